/*
 * Hands progress, warnings and failures to one callback as plain texts. Deliver is the one way
 * out, and its lock lets a single status through at a time; the list of warnings has a lock of its
 * own. The counts have none, so Count must not run while another thread uses them.
 */
#include "sheets/StatusReporter.h"

#include <algorithm>
#include <string_view>

namespace TelmFrontEnd {

namespace {

constexpr const char* kFailedSave = "FailedSave";
constexpr std::string_view kWarningPrefix = "Warning: ";
constexpr std::string_view kErrorPrefix = "Error: ";
// The kind of warning that sums up what the description asked for and the workbook left out.
constexpr const char* kLeftOutKind = "left out or defaulted";

void Ignore(const char*) {}

// Whether an ordinary status would be read as one with a meaning of its own.
bool LooksSpecial(const std::string& status) {
  return status.empty() || status == kFailedSave || status.starts_with(kWarningPrefix) ||
         status.starts_with(kErrorPrefix);
}

}  // namespace

StatusReporter::StatusReporter(StatusCallback callback)
    : callback_(callback == nullptr ? &Ignore : callback) {}

void StatusReporter::Send(const std::string& status) {
  // With the prefix, an ordinary "FailedSave" arrives as "Status: FailedSave" and cannot be taken
  // for the failure signal.
  Deliver(LooksSpecial(status) ? "Status: " + status : status);
}

void StatusReporter::Warn(const std::string& kind, const std::string& detail) {
  {
    // Released before Deliver, so a callback may itself call Warnings() without a deadlock.
    const std::lock_guard lock(warning_);
    warnings_.push_back(kind + ": " + detail);
  }
  Deliver(std::string(kWarningPrefix) + kind + ": " + detail);
}

std::vector<std::string> StatusReporter::Warnings() const {
  const std::lock_guard lock(warning_);
  return warnings_;
}

void StatusReporter::Fail(const std::string& cause) {
  Deliver(std::string(kErrorPrefix) + cause);
  Deliver(kFailedSave);
}

void StatusReporter::Done() {
  // Goes past Send, which would turn the empty text into "Status: ".
  Deliver("");
}

void StatusReporter::Deliver(const std::string& status) {
  // Held during the callback and not recursive, so a callback must not send a status through this
  // object.
  const std::lock_guard lock(delivering_);
  callback_(status.c_str());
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
    // The counts stay, so a second call sends them again. One of "messages without a position"
    // goes out as "1 message without a position".
    Warn(kLeftOutKind, std::to_string(count) + " " + (count == 1 ? SingularOf(kind) : kind));
  }
}

std::string SingularOf(const std::string& kind) {
  std::size_t start = 0;
  while (start < kind.size()) {
    // The last word has no space after it: find gives npos, which min turns into the end of the
    // text.
    const std::size_t end = std::min(kind.find(' ', start), kind.size());
    if (end > start && kind[end - 1] == 's') {
      return kind.substr(0, end - 1) + kind.substr(end);
    }
    start = end + 1;
  }
  return kind;
}

std::string Counted(long long count, const std::string& singular) {
  return std::to_string(count) + " " + singular + (count == 1 ? "" : "s");
}

}  // namespace TelmFrontEnd
