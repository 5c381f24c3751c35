#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// What a file was when it was read, to tell before it is replaced that it is
// still that file with that content: an edit saved meanwhile (by an editor
// that writes in place or one that renames a new file over it) would
// otherwise be lost, in the new file and in the kept original alike.
namespace TelmFiles {

struct FileFingerprint {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::timespec modified{};  // to the nanosecond, as the file system keeps it
  // FNV-1a 64 of the bytes read: 64 bits, so that two contents agree by chance
  // practically never, and no library for it. It tells an edit from none; it
  // is no defence against someone who forges a content (they could as well
  // write the file after the check).
  std::uint64_t digest = 0;
};

std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t digest = 0xcbf29ce484222325ULL);

// A file read whole, and what it was.
struct FingerprintedFile {
  std::string text;
  FileFingerprint fingerprint;
  std::string problem;  // why it could not be read (the system's words); empty when it could
};

// Reads the regular file at `path` (links followed) through one descriptor, so the
// fingerprint is of the bytes read; a file that changed while it was read
// is read again, a few times at most.
FingerprintedFile ReadFingerprinted(const std::string& path);

// Whether `path` is still the file `read`: the same device, inode, size and
// modification time, and, read again, the same digest. `contentToo` false
// compares what the file system says alone, for a last look just before a rename.
bool StillTheSame(const std::string& path, const FileFingerprint& read, bool contentToo = true);

}  // namespace TelmFiles
