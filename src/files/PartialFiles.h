#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// The partial files a write leaves while it is under way, by name: the
// target's folder holds ".NAME.telm-partial-PID" until the new NAME is
// complete. A process that is killed outright (SIGKILL, a power cut) leaves
// its partial file behind; a later run can tell it from the name.
namespace TelmFiles {

// The partial file of process `pid` for `target`, in the target's folder. NAME is cut, at a
// character boundary, where the whole name would pass the file system's 255 bytes.
std::string PartialFileName(const std::string& target, pid_t pid);

// The process a partial file belongs to; 0 when `fileName` (a name without folder) is none.
pid_t PartialFileOwner(const std::string& fileName);

// Removes the partial files in `folder` whose process is no longer alive on this host and that
// were last written more than `minimumAge` ago; returns their paths.
std::vector<std::string> RemoveAbandonedPartialFiles(const std::string& folder,
                                                     std::chrono::seconds minimumAge);

}  // namespace TelmFiles
