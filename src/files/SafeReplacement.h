#pragma once

#include <sys/types.h>

#include <string>

// One way to write a file that replaces another, for every file the project
// writes (the description, the workbook, a case file): the new content goes
// to a partial file beside the target, is flushed to the disk, and only then
// renamed over the target, whose folder is flushed too. A failure at any step
// leaves an existing target as it was and no partial file behind.
//
// A file the user named is, through a symbolic link, the file the link
// finally points to, so the link stays a link; a file the program names
// itself (FILE.bak, PAGE.stamp-KEY.js) replaces a link of that name instead.
// In a shared folder (sticky and writable by all, such as /tmp) a link that
// neither the user nor the folder's owner made is never followed or replaced:
// the system's own rule for such folders, applied before the system is asked.
// A target the user may not write is refused, not replaced. Partial files are
// named after the target and the writing process (PartialFiles.h), so that a
// user sees what they are and a later run can tell those of a process that is
// gone.
namespace TelmFiles {

// What a target that is a symbolic link means.
enum class LinkHandling {
  kFollow,   // the file the link finally points to is replaced; the link stays
  kReplace,  // the link itself is replaced by the new file
};

// Where a file replacing `requested` goes, and whether it may.
struct ReplacementTarget {
  std::string path;     // the file meant: symbolic links followed when they are to be
  std::string folder;   // its folder, where the partial file goes
  std::string problem;  // why it may not be written there; empty when it may
};

ReplacementTarget ResolveReplacementTarget(const std::string& requested,
                                           LinkHandling links = LinkHandling::kFollow);

struct ReplacementOptions {
  LinkHandling links = LinkHandling::kFollow;
  // The file whose permissions, group and owner the new file gets (so far as the user may
  // give them); empty: those of the file it replaces, or the umask's for a new file.
  std::string permissionsFrom;
};

class SafeReplacement {
 public:
  // Resolves the target and makes the partial file; Problem() says why when it cannot.
  explicit SafeReplacement(const std::string& requested, const ReplacementOptions& options = {});
  SafeReplacement(const SafeReplacement&) = delete;
  SafeReplacement& operator=(const SafeReplacement&) = delete;
  // Removes the partial file unless it was committed.
  ~SafeReplacement();

  bool Ready() const { return descriptor_ >= 0 || !partial_.empty(); }
  const std::string& Problem() const { return problem_; }
  // The file the content is for, and its folder.
  const std::string& Target() const { return target_.path; }
  const std::string& Folder() const { return target_.folder; }
  // The partial file: written through Descriptor(), or by a library that opens it by name.
  const std::string& PartialPath() const { return partial_; }
  int Descriptor() const { return descriptor_; }

  // The partial file was replaced by name (a library wrote a new file beside
  // it and renamed that over it): the new one gets the permissions the target
  // needs, and it is the one Commit flushes and renames.
  void PartialReplaced();

  // Flushes the partial file to the disk; false (with Problem()) when that failed. Commit
  // does it too; done first, the rename that follows is all that is left.
  bool Flush();

  // Flushes the partial file, renames it over the target and flushes the
  // folder; false (with Problem()) when any step failed, the target then as it was.
  bool Commit();

 private:
  void Fail(const std::string& what);
  void TakePermissions(const std::string& from);
  void GivePermissions() const;
  bool GroupGiven() const;
  int GiveOwner(uid_t owner, gid_t group) const;

  // What chown reads as "leave it".
  static constexpr uid_t kUnchangedOwner = static_cast<uid_t>(-1);
  static constexpr gid_t kUnchangedGroup = static_cast<gid_t>(-1);

  ReplacementTarget target_;
  std::string partial_;
  std::string problem_;
  int descriptor_ = -1;
  bool flushed_ = false;
  mode_t mode_ = 0600;             // the permissions the new file gets
  uid_t owner_ = kUnchangedOwner;  // the owner and group the new file gets, when not the user's
  gid_t group_ = kUnchangedGroup;
};

}  // namespace TelmFiles
