/*
 * Builds and reads back partial file names that carry a process id, and uses that id to clear out
 * files whose process has ended. The cleanup trusts only names that PartialFileOwner can parse
 * completely.
 */
#include "files/PartialFiles.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <ctime>
#include <filesystem>

namespace TelmFiles {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = ".telm-partial-";
constexpr std::size_t kLongestName = 255;

bool Alive(pid_t pid) {
  // Signal 0 delivers nothing and only tests for the process. An error other than ESRCH, such as
  // EPERM for another user's process, still counts as alive.
  return ::kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

std::string PartialFileName(const std::string& target, pid_t pid) {
  const fs::path path(target);
  const std::string suffix = std::string(kMarker) + std::to_string(pid);
  std::string name = path.filename().string();
  // The 1 is the leading dot. For pid 1234 the suffix takes 18 bytes, leaving 236 for the name.
  const std::size_t room = kLongestName - 1 - suffix.size();
  if (name.size() > room) {
    std::size_t keep = room;
    // Steps back while the first byte to be cut is a UTF-8 continuation byte, so no character is
    // split.
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
      --keep;
    }
    name.resize(keep);
  }
  return (path.parent_path() / ("." + name + suffix)).string();
}

pid_t PartialFileOwner(const std::string& fileName) {
  const std::size_t marker = fileName.rfind(kMarker);
  if (fileName.empty() || fileName[0] != '.' || marker == std::string::npos) {
    return 0;
  }
  const char* digits = fileName.data() + marker + kMarker.size();
  const char* end = fileName.data() + fileName.size();
  pid_t pid = 0;
  const auto [stop, error] = std::from_chars(digits, end, pid);
  // Digits must run to the end of the name: a tail of "12" gives 12, but "12a" or "0" gives 0.
  return error == std::errc() && stop == end && pid > 0 ? pid : 0;
}

std::vector<std::string> RemoveAbandonedPartialFiles(const std::string& folder,
                                                     std::chrono::seconds minimumAge) {
  std::vector<std::string> removed;
  std::error_code error;
  const std::time_t now = std::time(nullptr);
  for (const fs::directory_entry& entry :
       fs::directory_iterator(folder.empty() ? "." : folder, error)) {
    const std::string name = entry.path().filename().string();
    const pid_t owner = PartialFileOwner(name);
    if (owner == 0 || owner == ::getpid() || Alive(owner)) {
      continue;
    }
    struct stat file {};
    // lstat looks at the entry itself, so a symbolic link is skipped rather than judged by its
    // target.
    if (::lstat(entry.path().c_str(), &file) != 0 || !S_ISREG(file.st_mode) ||
        now - file.st_mtime < minimumAge.count()) {
      continue;
    }
    if (::unlink(entry.path().c_str()) == 0) {
      removed.push_back(entry.path().string());
    }
  }
  return removed;
}

}  // namespace TelmFiles
