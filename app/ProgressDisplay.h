#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

// How the program tells the user about long work and about what it adjusted:
// phases of work with their progress, warnings as they come, and at the end a
// summary of the warnings counted by kind. On a terminal the progress is one
// line redrawn in place; elsewhere it is one line when a phase starts and one
// when it ends, with its seconds. Quiet hides the progress only: warnings,
// errors and the summary always show. Safe to call from several threads.
class ProgressDisplay {
 public:
  // Progress goes to standard error, or to standard output when only that is a terminal.
  explicit ProgressDisplay(bool quiet);
  // For tests: progress to `progress`, redrawn in place when `inPlace`; the rest to `messages`.
  ProgressDisplay(std::FILE* progress, std::FILE* messages, bool inPlace, bool quiet);
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;
  ~ProgressDisplay();

  // A new phase: `startLine` says what it does ("Reading the case plant.case.json").
  void StartPhase(const std::string& startLine);
  // Where the phase has got to ("Reading templates: 3 of 12"); shown on a terminal only.
  void UpdatePhase(const std::string& status);
  // The phase is done: `endLine` says what it did ("Read 12 templates: 14 worksheets").
  void EndPhase(const std::string& endLine);

  // Something adjusted, skipped or dropped. `warning` is "KIND: DETAIL"; the first few of
  // each kind are shown as they come and all are counted in the summary.
  void Warn(const std::string& warning);
  // An error, shown at once on a line of its own.
  void Error(const std::string& message);
  // Ends a progress line drawn in place, before other output (such as a prompt).
  void ClearLine();

  // The warnings counted by kind, with the first few of each; nothing when there were none.
  void PrintSummary();
  int WarningCount() const;

 private:
  struct Kind {
    std::string name;
    std::vector<std::string> details;  // the first few
    int count = 0;
  };

  void Draw(const std::string& line);
  void ClearLineLocked();
  void RedrawLocked();
  Kind& KindOf(const std::string& name);

  std::FILE* progress_;
  std::FILE* messages_;
  const bool inPlace_;
  const bool quiet_;

  mutable std::mutex mutex_;
  std::string current_;  // the progress line shown, or to be shown again after a message
  bool lineOpen_ = false;
  std::chrono::steady_clock::time_point phaseStart_;
  std::chrono::steady_clock::time_point lastDraw_;
  std::vector<Kind> kinds_;  // in order of their first warning
  int warnings_ = 0;
};
