#include "files/FileFingerprint.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "files/ReadOnlyFile.h"

namespace TelmFiles {

namespace {

constexpr int kReadAttempts = 3;

FileFingerprint Identity(const struct stat& file) {
  FileFingerprint identity;
  identity.device = file.st_dev;
  identity.inode = file.st_ino;
  identity.size = file.st_size;
  identity.modified = file.st_mtim;
  return identity;
}

bool SameIdentity(const FileFingerprint& a, const FileFingerprint& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

// The whole content of the open file; false (with errno) when reading fails. A regular
// file's room is taken at its size at once: grown by doubling, a case of some megabytes
// would hold up to twice its size for as long as its text is kept.
bool ReadAll(int descriptor, const struct stat& opened, std::string& text) {
  text.clear();
  if (S_ISREG(opened.st_mode) && opened.st_size > 0) {
    text.reserve(static_cast<std::size_t>(opened.st_size));
  }
  std::array<char, 1 << 16> buffer{};
  for (;;) {
    const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return false;
    }
    if (got == 0) {
      return true;
    }
    text.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

// One read of the file: its content and fingerprint, the fingerprint's identity empty when
// the file changed while it was read.
bool ReadOnce(int descriptor, FingerprintedFile& file, bool& steady) {
  struct stat before {};
  struct stat after {};
  if (::lseek(descriptor, 0, SEEK_SET) != 0 || ::fstat(descriptor, &before) != 0 ||
      !ReadAll(descriptor, before, file.text) || ::fstat(descriptor, &after) != 0) {
    return false;
  }
  file.fingerprint = Identity(after);
  file.fingerprint.digest = Fnv1a64(file.text);
  steady = SameIdentity(Identity(before), file.fingerprint) &&
           static_cast<off_t>(file.text.size()) == after.st_size;
  return true;
}

}  // namespace

std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t digest) {
  for (const char byte : bytes) {
    digest ^= static_cast<unsigned char>(byte);
    digest *= 0x100000001b3ULL;
  }
  return digest;
}

FingerprintedFile ReadFingerprinted(const std::string& path) {
  FingerprintedFile file;
  // Without waiting: a pipe or a device put in the file's place must not hold the run up.
  const ReadOnlyFile opened(path, ReadOnlyFile::Opening::kNeverBlocking);
  if (!opened.IsOpen()) {
    file.problem = std::strerror(errno);
    return file;
  }
  const int descriptor = opened.Descriptor();
  struct stat kind {};
  if (::fstat(descriptor, &kind) != 0 || !S_ISREG(kind.st_mode)) {
    file.problem = "it is not a file";
    return file;
  }
  bool steady = false;
  for (int attempt = 0; attempt < kReadAttempts && !steady; ++attempt) {
    if (!ReadOnce(descriptor, file, steady)) {
      file.problem = std::strerror(errno);
      break;
    }
  }
  if (file.problem.empty() && !steady) {
    file.problem = "it kept changing while it was read";
  }
  return file;
}

bool StillTheSame(const std::string& path, const FileFingerprint& read, bool contentToo) {
  struct stat now {};
  if (::stat(path.c_str(), &now) != 0 || !SameIdentity(Identity(now), read)) {
    return false;
  }
  if (!contentToo) {
    return true;
  }
  const FingerprintedFile again = ReadFingerprinted(path);
  return again.problem.empty() && SameIdentity(again.fingerprint, read) &&
         again.fingerprint.digest == read.digest;
}

}  // namespace TelmFiles
