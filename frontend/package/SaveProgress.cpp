/*
 * Polls the size of a growing file on a watcher thread and sends a status whenever it has changed.
 * The destructor sets stopping_ under the mutex, wakes the watcher and joins it.
 */
#include "package/SaveProgress.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <system_error>

namespace TelmFrontEnd {

namespace {

constexpr auto kInterval = std::chrono::milliseconds(250);

}  // namespace

SaveProgress::SaveProgress(std::string file, std::string shownName, StatusReporter& report)
    : file_(std::move(file)), shownName_(std::move(shownName)), report_(report) {
  try {
    watcher_ = std::thread([this] { Watch(); });
  } catch (const std::system_error&) {
    // No thread to be had: the save goes on without its progress.
  }
}

SaveProgress::~SaveProgress() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  if (watcher_.joinable()) {
    watcher_.join();
  }
}

void SaveProgress::Watch() {
  std::unique_lock lock(mutex_);
  // No file has this size, so even an empty one is reported once.
  long long reported = -1;
  // The mutex is released only while waiting, so the destructor waits out a report being sent.
  while (!stop_.wait_for(lock, kInterval, [this] { return stopping_; })) {
    struct stat written {};
    // A file that does not exist yet is tried again at the next interval.
    if (::stat(file_.c_str(), &written) != 0 || written.st_size == reported) {
      continue;
    }
    reported = written.st_size;
    report_.Send("Saving the workbook " + shownName_ + ": " + ByteSize(reported) + " written");
  }
}

std::string ByteSize(long long bytes) {
  char text[32];
  // Units are powers of ten: 3,249,000 bytes give "3.2 MB".
  if (bytes < 1000 * 1000) {
    std::snprintf(text, sizeof text, "%.0f KB", static_cast<double>(bytes) / 1e3);
  } else if (bytes < 10 * 1000 * 1000) {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.0f MB", static_cast<double>(bytes) / 1e6);
  }
  return text;
}

}  // namespace TelmFrontEnd
