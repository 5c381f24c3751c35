/*
 * Creates a file beside the target with mkstemp and renames it over the target on Commit. A
 * non-empty path_ means there is a temporary file this object must remove: the constructor sets it
 * last, and Commit clears it once the rename succeeds.
 */
#include "TemporaryFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace TelmFrontEnd {

namespace {

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a newly made file gets (mkstemp makes it private to the user).
mode_t NewFileMode() {
  // umask can only be read by setting it, so the old mask is put back at once; a mask of 022 gives
  // 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

TemporaryFile::TemporaryFile(std::string target) : target_(std::move(target)) {
  // Sharing the target's folder lets the rename replace the target in one step, without copying.
  std::string pattern = Folder(target_) + "." + FileName(target_) + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    problem_ = "no temporary file can be made beside " + target_ + ": " + std::strerror(errno);
    return;
  }
  struct stat existing {};
  const mode_t mode =
      stat(target_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NewFileMode();
  if (fchmod(fd, mode) != 0) {
    // The workbook is still written; only its permissions stay private.
  }
  close(fd);
  path_ = name.data();
}

TemporaryFile::~TemporaryFile() {
  if (!path_.empty()) {
    std::remove(path_.c_str());
  }
}

bool TemporaryFile::Commit() {
  if (path_.empty()) {
    return false;
  }
  if (std::rename(path_.c_str(), target_.c_str()) != 0) {
    problem_ = "the workbook cannot be moved to " + target_ + ": " + std::strerror(errno);
    return false;
  }
  path_.clear();
  return true;
}

}  // namespace TelmFrontEnd
