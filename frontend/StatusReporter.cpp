/*
 * Passes statuses to one callback and keeps the two reserved texts for FailedSave and Done alone.
 * Count gathers totals by kind, which Summary passes to Send without clearing them.
 */
#include "StatusReporter.h"

namespace TelmFrontEnd {

namespace {

constexpr const char* kFailedSave = "FailedSave";

// Stands in for a null callback, so the methods can call callback_ unchecked.
void Ignore(const char*) {}

}  // namespace

StatusReporter::StatusReporter(StatusCallback callback)
    : callback_(callback == nullptr ? &Ignore : callback) {}

void StatusReporter::Send(const std::string& status) {
  // An ordinary "FailedSave" goes out as "Status: FailedSave", which differs from the signal.
  if (status.empty() || status == kFailedSave) {
    callback_(("Status: " + status).c_str());
    return;
  }
  callback_(status.c_str());
}

void StatusReporter::FailedSave() {
  callback_(kFailedSave);
}

void StatusReporter::Done() {
  callback_("");
}

void StatusReporter::Count(const std::string& kind, long long howMany) {
  for (auto& [name, count] : counts_) {
    if (name == kind) {
      count += howMany;
      return;
    }
  }
  counts_.emplace_back(kind, howMany);
}

long long StatusReporter::CountOf(const std::string& kind) const {
  for (const auto& [name, count] : counts_) {
    if (name == kind) {
      return count;
    }
  }
  return 0;
}

void StatusReporter::Summary() {
  for (const auto& [kind, count] : counts_) {
    Send("Left out or defaulted: " + std::to_string(count) + " " + kind);
  }
}

}  // namespace TelmFrontEnd
