#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The partial files a write leaves while it is under way, by name: the
// target's folder holds ".NAME.telm-partial-PID-nsNS" until the new NAME is
// complete, PID being the writing process and NS its PID namespace (the inode
// of /proc/self/ns/pid; left out where /proc cannot tell). A process that is
// killed outright (SIGKILL, a power cut) leaves its partial file behind; a
// later run can tell it from the name. A process id means something only in
// its own namespace (a container's process 12 is another process outside it),
// so the namespace is part of the name rather than guessed from the folder.
namespace TelmFiles {

// The partial file of process `pid` (of this process's PID namespace) for `target`, in the
// target's folder. NAME is cut, at a character boundary, where the whole name would pass
// the file system's 255 bytes less the 7 that the rewrite of a workbook's package adds
// for a file of its own beside it ("PARTIAL.XXXXXX").
std::string PartialFileName(const std::string& target, pid_t pid);

// Who wrote a partial file, by its name.
struct PartialFileWriter {
  pid_t pid = 0;                   // 0: the name is that of no partial file
  std::uint64_t pidNamespace = 0;  // 0: not told (a name from an earlier version)
};

PartialFileWriter PartialFileOwner(const std::string& fileName);

// A partial file a run left behind, removed.
struct RemovedPartialFile {
  std::string path;
  // Its process could not be told to be gone (it was of another PID namespace, or its name
  // does not say), so it was removed for its age alone: more than a day.
  bool byAgeAlone = false;
};

// Removes the user's own partial files in `folder` (never another user's) that were last
// written more than `minimumAge` ago and whose process is no longer alive; one whose process
// cannot be told (another PID namespace) only once it is more than a day old.
std::vector<RemovedPartialFile> RemoveAbandonedPartialFiles(const std::string& folder,
                                                            std::chrono::seconds minimumAge);

}  // namespace TelmFiles
