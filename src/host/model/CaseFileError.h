#pragma once

#include <stdexcept>
#include <string>

#include "host/ZanthExport.h"

// A case file that cannot be loaded. what() names the file, where in it
// (line and column, or the entry) and what is wrong.
class ZANTH_API CaseFileError : public std::runtime_error {
 public:
  explicit CaseFileError(const std::string& message) : std::runtime_error(message) {}
};
