#pragma once

#include <string>
#include <utility>
#include <vector>

// Status texts to the plug-in's progress view. Two texts mean something
// there: "FailedSave" (saving failed) and the empty text (the front end is
// done); ordinary statuses are never allowed to be either.
namespace TelmFrontEnd {

using StatusCallback = void (*)(const char* status);

class StatusReporter {
 public:
  explicit StatusReporter(StatusCallback callback);

  void Send(const std::string& status);
  void FailedSave();
  void Done();

  // Something of the description left out or defaulted, counted by kind
  // (such as "messages without a position") and reported by Summary().
  void Count(const std::string& kind, long long howMany = 1);
  long long CountOf(const std::string& kind) const;
  // Sends one status per kind counted; nothing when none was.
  void Summary();

 private:
  StatusCallback callback_;
  std::vector<std::pair<std::string, long long>> counts_;  // in order of first count
};

}  // namespace TelmFrontEnd
