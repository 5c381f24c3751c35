#include "files/SafeReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "files/PartialFiles.h"
#include "files/SharedFolderLinks.h"

namespace TelmFiles {

namespace fs = std::filesystem;

namespace {

// Symbolic links are followed at most this far, as the system itself does.
constexpr int kMaxLinks = 40;

std::string SystemError() {
  return std::strerror(errno);
}

// The file a chain of symbolic links from `path` ends at (which may not exist yet); a link
// planted in a shared folder stops the chain, with `problem` saying so.
fs::path FinalTarget(fs::path path, std::string& problem) {
  for (int links = 0; links < kMaxLinks; ++links) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) {
      return path;
    }
    problem = PlantedLinkProblem(path.string());
    if (!problem.empty()) {
      return path;
    }
    const fs::path next = fs::read_symlink(path, error);
    if (error) {
      return path;
    }
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return path;
}

// Whether the user may change the existing file at `path`. A file without any
// write permission is taken as read-only also for a user (such as root) whom
// the system would let write it: its owner made it so on purpose.
bool Writable(const std::string& path, const struct stat& file) {
  return (file.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// The mode a new file gets from the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

ReplacementTarget ResolveReplacementTarget(const std::string& requested, LinkHandling links) {
  ReplacementTarget target;
  if (requested.empty()) {
    target.problem = "no file name was given";
    return target;
  }
  const fs::path file =
      links == LinkHandling::kFollow ? FinalTarget(requested, target.problem) : fs::path(requested);
  target.path = file.string();
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  target.folder = folder.string();
  if (links == LinkHandling::kReplace) {
    target.problem = PlantedLinkProblem(target.path);
  }
  if (!target.problem.empty()) {
    return target;
  }
  std::error_code error;
  const fs::file_status status =
      links == LinkHandling::kFollow ? fs::status(file, error) : fs::symlink_status(file, error);
  if (fs::is_directory(status)) {
    target.problem = target.path + " is a folder; give the name of a file to write in it";
    return target;
  }
  if (!fs::exists(folder, error)) {
    target.problem =
        "the folder " + target.folder + " does not exist; create it first or choose another folder";
    return target;
  }
  if (!fs::is_directory(folder, error)) {
    target.problem = target.folder + " is not a folder, so " + target.path + " cannot be written";
    return target;
  }
  struct stat existing {};
  const int found = links == LinkHandling::kFollow ? ::stat(target.path.c_str(), &existing)
                                                   : ::lstat(target.path.c_str(), &existing);
  if (found == 0 && S_ISLNK(existing.st_mode)) {
    // The user's own link, which the new file replaces.
    if (::access(target.folder.c_str(), W_OK | X_OK) != 0) {
      target.problem = target.folder + " must be writable to replace " + target.path + " safely";
    }
    return target;
  }
  if (found == 0) {
    if (!S_ISREG(existing.st_mode)) {
      target.problem = "cannot replace " + target.path + ": it is not a regular file";
    } else if (!Writable(target.path, existing)) {
      target.problem = "cannot replace " + target.path +
                       ": it is read-only; make it writable or choose another name";
    } else if (::access(target.folder.c_str(), W_OK | X_OK) != 0) {
      target.problem = target.folder + " must be writable to replace " + target.path + " safely";
    }
    return target;
  }
  if (::access(target.folder.c_str(), W_OK | X_OK) != 0) {
    target.problem =
        "the folder " + target.folder + " cannot be written to (" + SystemError() + ")";
  }
  return target;
}

SafeReplacement::SafeReplacement(const std::string& requested, const ReplacementOptions& options)
    : target_(ResolveReplacementTarget(requested, options.links)) {
  if (!target_.problem.empty()) {
    problem_ = target_.problem;
    return;
  }
  const std::string partial = PartialFileName(target_.path, ::getpid());
  // A partial file of this very process and target can only be a leftover of it: start afresh.
  ::unlink(partial.c_str());
  // Readable by the user alone until it has the permissions it is meant to have.
  descriptor_ = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor_ < 0) {
    problem_ = "no file can be made in " + target_.folder + " to write " + target_.path + " (" +
               SystemError() + ")";
    return;
  }
  partial_ = partial;
  TakePermissions(options.permissionsFrom.empty() ? target_.path : options.permissionsFrom);
  GivePermissions();
}

// A replaced file keeps its permissions, group and owner; a new one gets the umask's
// permissions and the user's own group.
void SafeReplacement::TakePermissions(const std::string& from) {
  struct stat model {};
  // A link the new file replaces gives nothing: only a file does.
  const bool found =
      (::lstat(from.c_str(), &model) == 0 && S_ISREG(model.st_mode)) ||
      (from != target_.path && ::stat(from.c_str(), &model) == 0 && S_ISREG(model.st_mode));
  if (!found) {
    mode_ = NewFileMode();
    return;
  }
  mode_ = model.st_mode & 07777;
  owner_ = model.st_uid == ::geteuid() ? kUnchangedOwner : model.st_uid;
  group_ = model.st_gid == ::getegid() ? kUnchangedGroup : model.st_gid;
}

int SafeReplacement::GiveOwner(uid_t owner, gid_t group) const {
  return descriptor_ >= 0 ? ::fchown(descriptor_, owner, group)
                          : ::chown(partial_.c_str(), owner, group);
}

// Whether the partial file has the group it is to have: the owner and the group together, or
// the group alone where the user may not give the owner (only root may).
bool SafeReplacement::GroupGiven() const {
  if (owner_ == kUnchangedOwner && group_ == kUnchangedGroup) {
    return true;
  }
  if (GiveOwner(owner_, group_) == 0 || group_ == kUnchangedGroup) {
    return true;
  }
  return owner_ != kUnchangedOwner && GiveOwner(kUnchangedOwner, group_) == 0;
}

// Applied to the partial file. A group the user may not give takes the group's permissions
// with it, so that the new file is never readable by more users than the one it replaces.
void SafeReplacement::GivePermissions() const {
  mode_t mode = mode_;
  if (!GroupGiven()) {
    mode &= ~static_cast<mode_t>(S_IRWXG);
  }
  // After the owner: changing it clears the set-user and set-group bits.
  if (descriptor_ >= 0) {
    ::fchmod(descriptor_, mode);
  } else {
    ::chmod(partial_.c_str(), mode);
  }
}

void SafeReplacement::PartialReplaced() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);  // the file it was open on is gone
    descriptor_ = -1;
  }
  if (!partial_.empty()) {
    GivePermissions();
  }
}

SafeReplacement::~SafeReplacement() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
  if (!partial_.empty()) {
    ::unlink(partial_.c_str());
  }
}

void SafeReplacement::Fail(const std::string& what) {
  problem_ = what + " (" + SystemError() + ")";
}

bool SafeReplacement::Flush() {
  if (partial_.empty()) {
    if (problem_.empty()) {
      problem_ = "nothing was written for " + target_.path;
    }
    return false;
  }
  if (flushed_) {
    return true;
  }
  // A library may have written the file by its name, past the descriptor made here.
  if (descriptor_ < 0) {
    descriptor_ = ::open(partial_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  }
  if (descriptor_ < 0 || ::fsync(descriptor_) != 0) {
    Fail("writing " + target_.path + " to the disk failed");
    return false;
  }
  const int closed = ::close(descriptor_);
  descriptor_ = -1;
  if (closed != 0) {
    Fail("writing " + target_.path + " to the disk failed");
    return false;
  }
  flushed_ = true;
  return true;
}

bool SafeReplacement::Commit() {
  if (!Flush()) {
    return false;
  }
  if (std::rename(partial_.c_str(), target_.path.c_str()) != 0) {
    Fail(target_.path + " could not be replaced");
    return false;
  }
  partial_.clear();
  // The rename lasts only once the folder that records it is on the disk too.
  const int folder = ::open(target_.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

}  // namespace TelmFiles
