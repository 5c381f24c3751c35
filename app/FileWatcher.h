#pragma once

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Changes to a few files, seen through their folders with inotify: editors
// save by writing a new file and renaming it over the old one, which a watch
// on the file itself would lose after the first save.
class FileWatcher {
 public:
  // An input error when the system gives no inotify instance.
  FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;
  ~FileWatcher();

  // From now on the files to watch are `files` (and, for a symbolic link, the file it points
  // to). Returns the folders that cannot be watched, each with why.
  std::vector<std::string> Watch(const std::vector<std::string>& files);
  // How many folders are watched.
  std::size_t FolderCount() const { return folders_.size(); }

  // Waits for a change to a watched file, then until `quiet` passes without another one;
  // returns the files that changed, as Watch was given them.
  std::vector<std::string> WaitForChanges(std::chrono::milliseconds quiet);

 private:
  // Reads what is there to read, waiting up to `timeout` (-1: for ever) for it; adds the
  // files that changed to `changed`. False when the time passed with nothing to read.
  bool ReadEvents(int timeoutMilliseconds, std::set<std::string>& changed);

  int descriptor_;
  std::map<int, std::string> folders_;                        // by watch descriptor
  std::map<std::pair<int, std::string>, std::string> files_;  // (folder, name) -> as given
};
