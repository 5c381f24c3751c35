#pragma once

#include <stdexcept>
#include <string>

#include "ExitCodes.h"

// A problem the user has to fix, with the exit code it ends the program with.
// main() shows the message once, prefixed with the program's name.
class AppError : public std::runtime_error {
 public:
  AppError(ExitCode code, const std::string& message) : std::runtime_error(message), code_(code) {}

  ExitCode Code() const { return code_; }

 private:
  ExitCode code_;
};

// Shorthands for the two kinds met most.
inline AppError InputError(const std::string& message) {
  return AppError(kExitError, message);
}
inline AppError UsageError(const std::string& message) {
  return AppError(kExitUsage, message);
}
