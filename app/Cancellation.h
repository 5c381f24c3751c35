#pragma once

#include <signal.h>

#include <string>

#include "files/SafeReplacement.h"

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

// What a stop says from now on instead of the general "cancelled" words: `words` (a whole
// line, a text that lives as long as the program), for a command that can tell the user more.
void CancelledSays(const char* words);

// The run is about to write `target` (or replace it, `links` as it will be written): its
// partial file is removed if the run is stopped. Up to a few dozen files are remembered;
// more are not needed by any command.
void WillWrite(const std::string& target,
               TelmFiles::LinkHandling links = TelmFiles::LinkHandling::kFollow);

// `path`, a file the run made for itself alone, is removed if the run is stopped.
void RemovedWhenStopped(const std::string& path);

// While one lives, a stop (Ctrl-C, SIGTERM, SIGHUP) waits: for steps that belong together,
// such as the renames that replace a case file and keep its original. A stop asked for
// meanwhile comes once it is gone.
class HeldStops {
 public:
  HeldStops();
  HeldStops(const HeldStops&) = delete;
  HeldStops& operator=(const HeldStops&) = delete;
  ~HeldStops();

 private:
  sigset_t before_{};
};

}  // namespace Cancellation
