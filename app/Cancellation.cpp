/*
 * Removes registered partial files and ends the process when a stop signal arrives. Callers
 * register paths and set the closing words beforehand; the handler then only reads that prepared
 * static state. HeldStops delays the signals for as long as it lives.
 */
#include "Cancellation.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>

#include "files/PartialFiles.h"
#include "files/SafeReplacement.h"

namespace Cancellation {

namespace {

// Everything the handler touches is made beforehand: it may only call
// functions that are safe in a signal handler (unlink, write, _exit).
constexpr std::size_t kMostTargets = 32;
std::array<std::array<char, PATH_MAX>, kMostTargets> partialFiles{};
std::atomic<std::size_t> partialCount{0};
bool onTerminal = false;
std::atomic<const char*> interruptWords{nullptr};
std::atomic<const char*> cancelledWords{nullptr};
constexpr std::array<int, 3> kStopSignals{SIGINT, SIGTERM, SIGHUP};

// write may take only part of the text, so the rest is sent in further calls; an error ends the
// loop.
void Write(const char* text) {
  const std::size_t length = std::strlen(text);
  for (std::size_t done = 0; done < length;) {
    const ssize_t written = ::write(STDERR_FILENO, text + done, length - done);
    if (written <= 0) {
      return;
    }
    done += static_cast<std::size_t>(written);
  }
}

void Cancel(int signal) {
  const std::size_t count = partialCount.load();
  for (std::size_t i = 0; i < count && i < kMostTargets; ++i) {
    ::unlink(partialFiles[i].data());
  }
  // On a terminal this clears the current line, such as a half-drawn one.
  Write(onTerminal ? "\r\033[K" : "\n");
  const char* endWords = interruptWords.load();
  // Only SIGINT can end in success, and only with words set; otherwise the status is 128 plus the
  // signal, so SIGTERM (15) gives 143.
  if (signal == SIGINT && endWords != nullptr) {
    Write(endWords);
    ::_exit(0);
  }
  const char* cancelled = cancelledWords.load();
  Write(cancelled != nullptr ? cancelled
                             : "telm-workbook: cancelled: nothing more was written, and files "
                               "that were there are as they were\n");
  ::_exit(128 + signal);
}

}  // namespace

void Install() {
  onTerminal = ::isatty(STDERR_FILENO) != 0;
  struct sigaction action {};
  action.sa_handler = &Cancel;
  sigemptyset(&action.sa_mask);
  // Blocking all three while the handler runs keeps a second stop from interrupting the clean-up.
  for (const int signal : kStopSignals) {
    sigaddset(&action.sa_mask, signal);
  }
  for (const int signal : kStopSignals) {
    ::sigaction(signal, &action, nullptr);
  }
}

// The pointer is kept, not the text, so the words must stay valid until the process ends.
void InterruptEnds(const char* words) {
  interruptWords.store(words);
}

void CancelledSays(const char* words) {
  cancelledWords.store(words);
}

void RemovedWhenStopped(const std::string& path) {
  const std::size_t slot = partialCount.load();
  if (slot >= kMostTargets || path.size() >= PATH_MAX) {
    return;
  }
  std::memcpy(partialFiles[slot].data(), path.c_str(), path.size() + 1);
  // The count is raised after the copy, so the handler does not see a half-written path.
  partialCount.store(slot + 1);
}

void WillWrite(const std::string& target, TelmFiles::LinkHandling links) {
  const std::string resolved = TelmFiles::ResolveReplacementTarget(target, links).path;
  RemovedWhenStopped(TelmFiles::PartialFileName(resolved.empty() ? target : resolved, ::getpid()));
}

HeldStops::HeldStops() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : kStopSignals) {
    sigaddset(&stops, signal);
  }
  ::sigprocmask(SIG_BLOCK, &stops, &before_);
}

// A stop that arrived meanwhile is delivered once unblocked; a nested hold leaves the outer one in
// force.
HeldStops::~HeldStops() {
  ::sigprocmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace Cancellation
