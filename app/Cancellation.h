#pragma once

#include <string>

// What happens when the user stops a run (Ctrl-C, or SIGTERM or SIGHUP from
// the system): the program says "cancelled", removes the partial files the
// run may have begun (by their names, PartialFiles.h), leaves every existing
// output as it was, and ends with 128 + the signal's number (130, 143, 129).
namespace Cancellation {

// Installs the handlers, once at start.
void Install();

// From now on SIGINT (Ctrl-C) is the ordinary end of a command that runs until the user stops
// it: partial files are removed all the same, `words` (a text that lives as long as the
// program) are said, and the status is 0. SIGTERM and SIGHUP still cancel.
void InterruptEnds(const char* words);

// The run is about to write `target` (or replace it): its partial file is removed if the run
// is stopped. Up to a few dozen targets are remembered; more are not needed by any command.
void WillWrite(const std::string& target);

}  // namespace Cancellation
