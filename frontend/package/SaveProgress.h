#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "sheets/StatusReporter.h"

// While the workbook library saves (compressing every part into the file,
// which takes long for a large workbook and tells nobody how far it has
// got), a thread of its own reports how much of the file has been written,
// from the file's size, every fraction of a second.
namespace TelmFrontEnd {

class SaveProgress {
 public:
  // Reports "Saving the workbook `shownName`: N MB written" while `file` grows.
  SaveProgress(std::string file, std::string shownName, StatusReporter& report);
  SaveProgress(const SaveProgress&) = delete;
  SaveProgress& operator=(const SaveProgress&) = delete;
  // Stops the reports; none comes after.
  ~SaveProgress();

 private:
  void Watch();

  std::string file_;
  std::string shownName_;
  StatusReporter& report_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread watcher_;
};

// "640 KB", "3.2 MB", "109 MB".
std::string ByteSize(long long bytes);

}  // namespace TelmFrontEnd
