/*
 * Keeps one process-wide sink pointer and reports each phase to it from construction to
 * destruction.
 */
#include "driver/ProgressSink.h"

namespace OrvexToExcelTransform {

namespace {

ProgressSink* installedSink = nullptr;

}  // namespace

ProgressSink* InstallProgressSink(ProgressSink* sink) {
  ProgressSink* previous = installedSink;
  installedSink = sink;
  return previous;
}

ProgressSink* CurrentProgressSink() {
  return installedSink;
}

// The sink is picked up once here, so a phase reports its start, advances and end to the same sink
// even if another is installed meanwhile.
PhaseProgress::PhaseProgress(ProgressPhase phase, long long total)
    : sink_(CurrentProgressSink()), phase_(phase) {
  if (sink_ != nullptr) {
    sink_->Started(phase_, total);
  }
}

PhaseProgress::~PhaseProgress() {
  if (sink_ != nullptr) {
    sink_->Ended(phase_, done_, completed_);
  }
}

void PhaseProgress::Advance(long long done) {
  done_ = done;
  if (sink_ != nullptr) {
    sink_->Advanced(phase_, done);
  }
}

}  // namespace OrvexToExcelTransform
