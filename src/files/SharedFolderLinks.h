#pragma once

#include <string>

// Symbolic links in shared folders: a folder that is sticky and that every
// user may write to (/tmp, /var/tmp) lets anyone put a link there under a name
// another user is about to write, pointing at that user's own files. Such a
// link is followed or replaced only when the user or the folder's owner made
// it, as the system's protected_symlinks rule has it; the program applies the
// rule itself, since it reads links before the system would.
namespace TelmFiles {

// Why the symbolic link `link` may not be followed or replaced: it names the link, its owner
// and where it points. Empty when `link` is no symbolic link, is not in a shared folder, or
// belongs to the user or to the folder's owner.
std::string PlantedLinkProblem(const std::string& link);

}  // namespace TelmFiles
