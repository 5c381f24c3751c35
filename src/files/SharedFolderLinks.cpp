/*
 * Checks a link by metadata alone, cheapest test first, and returns the refusal as text, so an
 * empty result means no objection.
 */
#include "files/SharedFolderLinks.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace TelmFiles {

namespace fs = std::filesystem;

namespace {

// Mode 1777 passes; 0777 lacks the sticky bit and 1755 lacks write for others, so both fail.
bool Shared(const struct stat& folder) {
  return S_ISDIR(folder.st_mode) && (folder.st_mode & S_ISVTX) != 0 &&
         (folder.st_mode & S_IWOTH) != 0;
}

// "nobody (user id 65534)", or the number alone for a user the system does not name.
std::string UserWords(uid_t user) {
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  const std::string number = "user id " + std::to_string(user);
  // A user without an entry gives 0 with `found` null, hence both tests.
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    return std::string(found->pw_name) + " (" + number + ")";
  }
  return number;
}

}  // namespace

std::string PlantedLinkProblem(const std::string& link) {
  struct stat named {};
  // lstat reads the link itself, so st_uid is the link's owner, not its target's.
  if (::lstat(link.c_str(), &named) != 0 || !S_ISLNK(named.st_mode)) {
    return {};
  }
  const fs::path path(link);
  // A bare "out.xlsx" has an empty parent, which stat would reject.
  const fs::path folderPath = path.has_parent_path() ? path.parent_path() : fs::path(".");
  struct stat folder {};
  if (::stat(folderPath.c_str(), &folder) != 0 || !Shared(folder) || named.st_uid == ::geteuid() ||
      named.st_uid == folder.st_uid) {
    return {};
  }
  std::error_code error;
  // With `error` passed, a link removed since lstat changes the wording instead of throwing.
  const fs::path pointsTo = fs::read_symlink(path, error);
  return "refusing to write " + link + ": it is a symbolic link that " + UserWords(named.st_uid) +
         " made in the shared folder " + folderPath.string() + ", pointing to " +
         (error ? std::string("a place that cannot be read") : pointsTo.string()) +
         "; it is neither yours nor the folder owner's, so it is not followed: remove it or " +
         "choose another name";
}

}  // namespace TelmFiles
