#pragma once

#include <string>

#include "ProgressDisplay.h"

// Rewrites the description saved at `path` with one element to a line,
// indented by its depth, shown as a phase of `display`. White space is added
// between elements only, never inside a text; the file is read and written
// as a stream, so a description of any size takes little memory. An input
// error when it cannot be done; the file is then left as it was.
void IndentDescription(const std::string& path, ProgressDisplay& display);
