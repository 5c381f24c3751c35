#pragma once

#include <initializer_list>
#include <string>

#include "ExitCodes.h"

// The help's list of exit statuses, for a command that can end with `codes`;
// `errorMeaning` says what status 1 means where the common words do not fit.
std::string ExitCodesHelp(std::initializer_list<ExitCode> codes,
                          const char* errorMeaning = nullptr);
