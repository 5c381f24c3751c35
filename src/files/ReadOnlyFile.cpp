/*
 * Opens a file for reading, with flags chosen by whether the caller may wait, and holds the
 * descriptor until destruction.
 */
#include "files/ReadOnlyFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace TelmFiles {

namespace {

int FlagsOf(ReadOnlyFile::Opening opening) {
  constexpr int kReading = O_RDONLY | O_CLOEXEC;
  return opening == ReadOnlyFile::Opening::kNeverBlocking ? kReading | O_NONBLOCK | O_NOCTTY
                                                          : kReading;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path, Opening opening)
    : descriptor_(::open(path.c_str(), FlagsOf(opening))) {}

ReadOnlyFile::~ReadOnlyFile() {
  // A failed open leaves -1, and there is nothing to close.
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
}

}  // namespace TelmFiles
