/*
 * Decides whether the file a path names may be embedded as a VBA project, and words the refusal
 * when not. VbaProjectProblem opens the file once and puts its checks to that descriptor, so that
 * they all speak of the same file even if the path changes meanwhile.
 */
#include "package/VbaProject.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "files/ReadOnlyFile.h"

namespace TelmFrontEnd {

namespace {

// A compound file (the format of vbaProject.bin) starts with these bytes.
constexpr std::array<unsigned char, 8> kCompoundFileSignature = {0xD0, 0xCF, 0x11, 0xE0,
                                                                 0xA1, 0xB1, 0x1A, 0xE1};

bool OnASystemFileSystem(int fd) {
  struct statfs where {};
  if (::fstatfs(fd, &where) != 0) {
    return true;  // cannot tell: not taken
  }
  switch (where.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string VbaProjectProblem(const std::string& path) {
  const std::string named = "the VBA project " + path + " (" + kVbaProjectSetting + ") ";
  const TelmFiles::ReadOnlyFile file(path, TelmFiles::ReadOnlyFile::Opening::kNeverBlocking);
  if (!file.IsOpen()) {
    return named + "cannot be read: " + std::strerror(errno);
  }
  struct stat info {};
  // The kind of file is settled before its size and bytes: files under proc can report themselves
  // as regular, so the file system is asked too.
  if (::fstat(file.Descriptor(), &info) != 0 || !S_ISREG(info.st_mode) ||
      OnASystemFileSystem(file.Descriptor())) {
    return named + "is not a file a VBA project can be in";
  }
  if (info.st_size < kSmallestVbaProject || info.st_size > kLargestVbaProject) {
    return named + "is " + std::to_string(info.st_size) +
           " bytes long; a VBA project file (vbaProject.bin) is 512 bytes to 64 MB";
  }
  std::array<unsigned char, kCompoundFileSignature.size()> start{};
  // The size was at least 512 bytes, so fewer than 8 read here means a failed or cut read, which
  // is refused.
  if (::read(file.Descriptor(), start.data(), start.size()) != static_cast<ssize_t>(start.size()) ||
      start != kCompoundFileSignature) {
    return named + "is not a VBA project: it does not start as a vbaProject.bin file does";
  }
  return std::string();
}

}  // namespace TelmFrontEnd
