/*
 * Decides whether a path can be written, whether writing it would replace an input, and what to
 * tidy up before the write. Paths are compared through a FileIdentity, built from stat when that
 * succeeds and from the resolved folder and name otherwise. CheckOutputPath and
 * CheckOutputIsNoInput throw an InputError and change nothing on disk, while PrepareToWrite
 * removes old partial files, so callers run the checks first.
 */
#include "OutputPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "AppError.h"
#include "Cancellation.h"
#include "files/PartialFiles.h"
#include "files/SafeReplacement.h"

namespace {

namespace fs = std::filesystem;

// A partial file this old, of a process that is gone, is no write still under way.
constexpr std::chrono::hours kAbandonedAfter{1};

// The file a path names, for comparing: its device and inode when it exists,
// else its canonical folder and name.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  // Set only when `exists` is false, just as the device and inode are set only when it is true.
  fs::path where;
};

FileIdentity IdentityOf(const std::string& path) {
  FileIdentity identity;
  struct stat file {};
  // stat follows symbolic links, so a link and the file it leads to get one identity. Any failure
  // of stat, not only a missing file, falls through to the comparison by path.
  if (::stat(path.c_str(), &file) == 0) {
    identity.exists = true;
    identity.device = file.st_dev;
    identity.inode = file.st_ino;
    return identity;
  }
  std::error_code error;
  const fs::path named(TelmFiles::ResolveReplacementTarget(path).path);
  // weakly_canonical accepts folders that do not exist yet, and the error code keeps a bad path
  // from throwing here.
  const fs::path folder = fs::weakly_canonical(fs::absolute(named.parent_path(), error), error);
  identity.where = folder / named.filename();
  return identity;
}

// A file that exists does not match one that does not. Two hard links to one file do match,
// whatever their names.
bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists != b.exists) {
    return false;
  }
  return a.exists ? a.device == b.device && a.inode == b.inode : a.where == b.where;
}

// The most bytes a file's name may have in `folder`, as its file system says.
std::size_t LongestNameIn(const std::string& folder) {
  const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  // pathconf gives -1 both for an error and for no fixed limit; 255 stands in for either.
  return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

// Told before the run, rather than as "File name too long" once all is written.
std::string NameLengthProblem(const TelmFiles::ReplacementTarget& target) {
  const std::string name = fs::path(target.path).filename().string();
  const std::size_t longest = LongestNameIn(target.folder);
  // The size counts bytes, not characters: 100 characters of three bytes each make 300 and fail a
  // limit of 255.
  if (name.size() <= longest) {
    return std::string();
  }
  return "the name of " + target.path + " is " + std::to_string(name.size()) +
         " bytes long, and its folder takes names of at most " + std::to_string(longest) +
         " bytes: choose a shorter name";
}

}  // namespace

std::string OutputPathProblem(const std::string& path, TelmFiles::LinkHandling links) {
  const TelmFiles::ReplacementTarget target = TelmFiles::ResolveReplacementTarget(path, links);
  // The name is measured only when the target has no problem of its own, so a single problem is
  // reported.
  return target.problem.empty() ? NameLengthProblem(target) : target.problem;
}

void CheckOutputPath(const std::string& path, TelmFiles::LinkHandling links) {
  if (const std::string problem = OutputPathProblem(path, links); !problem.empty()) {
    throw InputError(problem);
  }
}

bool IsSameFile(const std::string& a, const std::string& b) {
  return SameFile(IdentityOf(a), IdentityOf(b));
}

void CheckOutputIsNoInput(const std::string& output, const std::vector<std::string>& inputs) {
  const FileIdentity written = IdentityOf(output);
  for (const std::string& input : inputs) {
    // An empty input is one the run was not given, and is passed over.
    if (!input.empty() && SameFile(written, IdentityOf(input))) {
      throw InputError("the output " + output + " is " +
                       (input == output ? std::string("one of this run's inputs")
                                        : "the same file as the input " + input) +
                       "; writing it would replace what the run reads: choose another name");
    }
  }
}

void PrepareToWrite(const std::string& path, ProgressDisplay& display,
                    TelmFiles::LinkHandling links) {
  // The folder searched is that of the resolved target, which may differ from the folder in `path`
  // when a link is followed.
  const TelmFiles::ReplacementTarget target = TelmFiles::ResolveReplacementTarget(path, links);
  for (const TelmFiles::RemovedPartialFile& removed :
       TelmFiles::RemoveAbandonedPartialFiles(target.folder, kAbandonedAfter)) {
    display.Warn("partial file removed: " + removed.path +
                 (removed.byAgeAlone
                      ? " was left more than a day ago by a run whose process cannot be told "
                        "from here (it ran in another PID namespace, such as a container, or "
                        "was an earlier version of this program)"
                      : " was left by an earlier run that was stopped before it could finish"));
  }
  Cancellation::WillWrite(path, links);
}
