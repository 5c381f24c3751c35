#pragma once

#include "driver/TelmExport.h"

namespace OrvexToExcelTransform {

// The generator's long phases, as a host may show them.
enum class ProgressPhase {
  kReadingTemplates,  // counted in templates
  kAssembling,        // counted in worksheets
  kSaving,            // counted in bytes written; no total is known beforehand
};

// Told how the long phases advance, for a host that shows their progress.
// Optional: without one installed the generator computes nothing for it, and
// with one it writes the same and calls the same host services. Called on
// the thread that runs the generator.
class ProgressSink {
 public:
  ProgressSink() = default;
  ProgressSink(const ProgressSink&) = delete;
  ProgressSink& operator=(const ProgressSink&) = delete;
  virtual ~ProgressSink() = default;

  // `total` is what `done` will reach, or -1 when it is not known.
  virtual void Started(ProgressPhase phase, long long total) = 0;
  virtual void Advanced(ProgressPhase phase, long long done) = 0;
  // `completed` is false for a phase that stopped early (an error, or an exception); the
  // error itself reaches the host as before. Must not throw.
  virtual void Ended(ProgressPhase phase, long long done, bool completed) = 0;
};

// Installs `sink` (not owned; null: none) and returns the one installed before.
TELM_API ProgressSink* InstallProgressSink(ProgressSink* sink);
// The installed sink, or null.
TELM_API ProgressSink* CurrentProgressSink();

// One phase from start to end on the installed sink, if there is one.
class PhaseProgress {
 public:
  PhaseProgress(ProgressPhase phase, long long total);
  PhaseProgress(const PhaseProgress&) = delete;
  PhaseProgress& operator=(const PhaseProgress&) = delete;
  ~PhaseProgress();

  void Advance(long long done);
  // The phase did all it had to; without this its end is told as an early stop.
  void Complete() { completed_ = true; }

 private:
  ProgressSink* sink_;
  ProgressPhase phase_;
  long long done_ = 0;
  bool completed_ = false;
};

}  // namespace OrvexToExcelTransform
