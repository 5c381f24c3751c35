#pragma once

#include <string>

// One way to write a file that replaces another, for every file the project
// writes (the description, the workbook, a case file): the new content goes
// to a partial file beside the target, is flushed to the disk, and only then
// renamed over the target, whose folder is flushed too. A failure at any step
// leaves an existing target as it was and no partial file behind.
//
// The target is the file a symbolic link finally points to, so the link
// stays a link. A target the user may not write is refused, not replaced.
// Partial files are named ".NAME.telm-partial-PID" after the target and the
// writing process, so that a user sees what they are and a later run can
// tell those of a process that is gone (PartialFiles.h).
namespace TelmFiles {

// Where a file replacing `requested` goes, and whether it may.
struct ReplacementTarget {
  std::string path;     // the file finally meant: symbolic links followed
  std::string folder;   // its folder, where the partial file goes
  std::string problem;  // why it may not be written there; empty when it may
};

ReplacementTarget ResolveReplacementTarget(const std::string& requested);

class SafeReplacement {
 public:
  // Resolves the target and makes the partial file; Problem() says why when it cannot.
  explicit SafeReplacement(const std::string& requested);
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

  // Flushes the partial file, renames it over the target and flushes the
  // folder; false (with Problem()) when any step failed, the target then as it was.
  bool Commit();

 private:
  void Fail(const std::string& what);

  ReplacementTarget target_;
  std::string partial_;
  std::string problem_;
  int descriptor_ = -1;
  unsigned mode_ = 0600;  // the target's permissions
};

}  // namespace TelmFiles
