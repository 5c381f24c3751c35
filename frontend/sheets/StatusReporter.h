#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Status texts to the plug-in's progress view. Two texts mean something
// there: "FailedSave" (saving failed) and the empty text (the front end is
// done); ordinary statuses are never allowed to be either. A warning starts
// with "Warning: " and names its kind up to the next ": "; the cause of a
// failure starts with "Error: ". Statuses may be sent from several threads:
// they reach the callback one at a time.
namespace TelmFrontEnd {

using StatusCallback = void (*)(const char* status);

class StatusReporter {
 public:
  explicit StatusReporter(StatusCallback callback);

  // How far the work has got.
  void Send(const std::string& status);
  // Something adjusted, skipped or dropped, of a kind such as "worksheet renamed".
  void Warn(const std::string& kind, const std::string& detail);
  // The workbook could not be written, and why: the cause, then "FailedSave".
  void Fail(const std::string& cause);
  void Done();

  // Something of the description left out or defaulted, counted by kind, a
  // phrase whose first plural noun is the counted thing ("messages without a
  // position"), and reported by Summary().
  void Count(const std::string& kind, long long howMany = 1);
  long long CountOf(const std::string& kind) const;
  // Sends one warning per kind counted; nothing when none was.
  void Summary();
  // Every warning sent so far, "KIND: DETAIL", in order.
  std::vector<std::string> Warnings() const;

 private:
  void Deliver(const std::string& status);

  StatusCallback callback_;
  std::mutex delivering_;
  std::vector<std::pair<std::string, long long>> counts_;  // in order of first count
  mutable std::mutex warning_;
  std::vector<std::string> warnings_;
};

// "1 cell", "3 cells": a count with its noun in agreement.
std::string Counted(long long count, const std::string& singular);
// A counted kind for one thing: its first word that ends in "s" without the "s"
// ("extra monikers in a cell" becomes "extra moniker in a cell").
std::string SingularOf(const std::string& kind);

}  // namespace TelmFrontEnd
