/*
 * Shows phases, warnings and errors on two streams, and keeps one progress line that can be erased
 * and drawn again around other output. The text of that line outlives its erasure, so a warning
 * can interrupt a phase and the line returns below it. Public methods take the mutex and then call
 * the private helpers, which expect it to be held. The mutex is not recursive, so a method that
 * holds it must not call another public one.
 */
#include "ProgressDisplay.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>

namespace {

constexpr const char* kWarningPrefix = "telm-workbook: warning: ";
constexpr const char* kErrorPrefix = "telm-workbook: error: ";
// Warnings of one kind shown as they come; the rest are only counted.
constexpr int kShownPerKind = 5;
// Warnings of one kind that the summary quotes.
constexpr std::size_t kQuotedPerKind = 5;
// A terminal line is redrawn at most this often; the eye cannot follow faster.
constexpr auto kRedrawInterval = std::chrono::milliseconds(50);

std::FILE* ProgressStream() {
  // With standard error sent to a file and standard output on a terminal, the user still sees
  // progress.
  if (isatty(STDERR_FILENO) == 0 && isatty(STDOUT_FILENO) != 0) {
    return stdout;
  }
  return stderr;
}

std::size_t TerminalWidth(std::FILE* stream) {
  winsize size{};
  // Fails when the stream is not a terminal, and some terminals report zero columns; 80 is used
  // for both.
  if (ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  return 80;
}

// A line that fits the terminal: a wrapped line could not be redrawn in place.
std::string FittedTo(std::string line, std::size_t width) {
  if (line.size() < width) {
    return line;
  }
  // One column stays free so the cursor does not wrap. At width 10 the cut is at byte 9; if that
  // byte continues a UTF-8 character, the cut moves back to the character's start and drops it
  // whole.
  std::size_t keep = width > 1 ? width - 1 : 0;
  while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) {
    --keep;  // not inside a character
  }
  line.resize(keep);
  return line;
}

std::string Seconds(std::chrono::steady_clock::duration elapsed) {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  char text[32];
  // 3.14159 gives "3.14 s" and 12.34 gives "12.3 s".
  std::snprintf(text, sizeof text, seconds < 10 ? "%.2f s" : "%.1f s", seconds);
  return text;
}

// Continuation lines of a message start under its first word.
std::string Indented(const std::string& message) {
  std::string out;
  for (const char c : message) {
    out += c;
    if (c == '\n') {
      out += "  ";
    }
  }
  return out;
}

}  // namespace

ProgressDisplay::ProgressDisplay(bool quiet)
    : ProgressDisplay(ProgressStream(), stderr, isatty(fileno(ProgressStream())) != 0, quiet) {}

ProgressDisplay::ProgressDisplay(std::FILE* progress, std::FILE* messages, bool inPlace, bool quiet)
    : progress_(progress), messages_(messages), inPlace_(inPlace), quiet_(quiet) {}

ProgressDisplay::~ProgressDisplay() {
  ClearLine();
}

void ProgressDisplay::StartPhase(const std::string& startLine) {
  const std::lock_guard lock(mutex_);
  phaseStart_ = std::chrono::steady_clock::now();
  if (quiet_) {
    return;
  }
  if (inPlace_) {
    current_ = startLine;
    Draw(current_);
    // Matching the start to this draw is what lets UpdatePhase recognise the first step, which
    // then shows without waiting for the redraw interval.
    phaseStart_ = lastDraw_;
  } else {
    std::fprintf(progress_, "%s\n", startLine.c_str());
    std::fflush(progress_);
  }
}

void ProgressDisplay::UpdatePhase(const std::string& status) {
  const std::lock_guard lock(mutex_);
  if (quiet_ || !inPlace_) {
    return;
  }
  // Stored even when the draw is skipped, so a redraw after a warning shows the latest status.
  current_ = status;
  // The first step of a phase always shows; later ones as fast as the eye follows.
  if (lastDraw_ <= phaseStart_ || std::chrono::steady_clock::now() - lastDraw_ >= kRedrawInterval) {
    Draw(current_);
  }
}

void ProgressDisplay::EndPhase(const std::string& endLine) {
  const std::lock_guard lock(mutex_);
  if (quiet_) {
    return;
  }
  const std::string line =
      endLine + " in " + Seconds(std::chrono::steady_clock::now() - phaseStart_);
  if (inPlace_) {
    // In place the end line stays open: the next phase draws over it, and a warning in between is
    // followed by it again.
    current_ = line;
    Draw(current_);
  } else {
    std::fprintf(progress_, "%s\n", line.c_str());
    std::fflush(progress_);
  }
}

void ProgressDisplay::Warn(const std::string& warning) {
  const std::lock_guard lock(mutex_);
  // The kind is the text before the first ": ". Without one the whole warning is the kind, and an
  // empty detail is stored.
  const std::size_t colon = warning.find(": ");
  Kind& kind = KindOf(warning.substr(0, colon));
  ++kind.count;
  ++warnings_;
  if (kind.details.size() < kQuotedPerKind) {
    kind.details.push_back(colon == std::string::npos ? std::string() : warning.substr(colon + 2));
  }
  // The first five of a kind are shown, the sixth gives the notice that more follow, and from the
  // seventh on they are just counted.
  if (kind.count > kShownPerKind + 1) {
    return;
  }
  // The progress line is erased first, or the warning would be written onto its end.
  ClearLineLocked();
  std::fflush(progress_);
  if (kind.count <= kShownPerKind) {
    std::fprintf(messages_, "%s%s\n", kWarningPrefix, warning.c_str());
  } else {
    std::fprintf(messages_, "%s%s: more of these follow; the summary at the end counts them\n",
                 kWarningPrefix, kind.name.c_str());
  }
  std::fflush(messages_);
  RedrawLocked();
}

void ProgressDisplay::Error(const std::string& message) {
  const std::lock_guard lock(mutex_);
  ClearLineLocked();
  // Buffered normal output goes out first, so that on a shared terminal it stands before the
  // error.
  std::fflush(stdout);
  std::fprintf(messages_, "%s%s\n", kErrorPrefix, Indented(message).c_str());
  std::fflush(messages_);
  // Unlike a warning, an error does not bring the progress line back.
  current_.clear();
}

void ProgressDisplay::ClearLine() {
  const std::lock_guard lock(mutex_);
  ClearLineLocked();
  current_.clear();
}

void ProgressDisplay::PrintSummary() {
  const std::lock_guard lock(mutex_);
  ClearLineLocked();
  current_.clear();
  if (warnings_ == 0) {
    return;
  }
  std::fflush(stdout);
  std::fprintf(messages_, "Adjusted, skipped or dropped: %d %s\n", warnings_,
               warnings_ == 1 ? "warning" : "warnings");
  for (const Kind& kind : kinds_) {
    // The colon is left out when the first warning of the kind had no detail.
    std::fprintf(messages_, "  %s (%d)%s\n", kind.name.c_str(), kind.count,
                 kind.details.empty() || kind.details.front().empty() ? "" : ":");
    for (const std::string& detail : kind.details) {
      if (!detail.empty()) {
        std::fprintf(messages_, "    %s\n", detail.c_str());
      }
    }
    const auto quoted = static_cast<int>(kind.details.size());
    // With 8 warnings of a kind and 5 quoted, this says "and 3 more". The list has at least one
    // entry, as Warn stores a detail with the first warning of a kind.
    if (kind.count > quoted && !kind.details.front().empty()) {
      std::fprintf(messages_, "    and %d more\n", kind.count - quoted);
    }
  }
  std::fflush(messages_);
}

int ProgressDisplay::WarningCount() const {
  const std::lock_guard lock(mutex_);
  return warnings_;
}

void ProgressDisplay::Draw(const std::string& line) {
  // Returns to the line's start, writes the text and erases what a longer earlier line left to its
  // right.
  std::fprintf(progress_, "\r%s\033[K", FittedTo(line, TerminalWidth(progress_)).c_str());
  std::fflush(progress_);
  lineOpen_ = true;
  lastDraw_ = std::chrono::steady_clock::now();
}

void ProgressDisplay::ClearLineLocked() {
  // Without an open line nothing is written, so plain files get no control codes.
  if (lineOpen_) {
    std::fputs("\r\033[K", progress_);
    std::fflush(progress_);
    lineOpen_ = false;
  }
}

void ProgressDisplay::RedrawLocked() {
  if (inPlace_ && !quiet_ && !current_.empty()) {
    Draw(current_);
  }
}

ProgressDisplay::Kind& ProgressDisplay::KindOf(const std::string& name) {
  const auto found = std::find_if(kinds_.begin(), kinds_.end(),
                                  [&](const Kind& kind) { return kind.name == name; });
  if (found != kinds_.end()) {
    return *found;
  }
  // Adding a kind can move the others in memory, so a reference returned earlier must not be used
  // after this.
  kinds_.push_back(Kind{name, {}, 0});
  return kinds_.back();
}
