#pragma once

#include <memory>
#include <string>

#include "host/ZanthExport.h"
#include "host/model/CaseFileError.h"
#include "host/model/SimulationCase.h"

// Loads a case file (format: docs/case-files.md). The loaded case becomes the
// active case. A file that cannot be loaded raises CaseFileError and leaves
// the case that was active before active: nothing half-loaded is ever used.
ZANTH_API std::unique_ptr<SimulationCase> LoadCaseFile(const std::string& path);

// As LoadCaseFile, from the text of a case file; `sourceName` names it in messages.
ZANTH_API std::unique_ptr<SimulationCase> LoadCaseText(const std::string& text,
                                                       const std::string& sourceName);
