#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "host/ZanthExport.h"

// Parses the text of a case file as JSON. A syntax error, or a key that
// appears twice in one object (which would silently lose one of the
// values), raises CaseFileError naming the line and column.
ZANTH_API nlohmann::json ParseCaseJson(const std::string& text, const std::string& sourceName);
