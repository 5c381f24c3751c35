/*
 * Gathers appended bytes in a buffer, moves them to the end of an unnamed file in Flush, and
 * fetches them by offset in Read. The first failure stays in problem_ and stops all later writes.
 * Nothing is thrown for it; it shows through Problem().
 */
#include "sheets/TemporaryFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace TelmFrontEnd {

TemporaryFile::TemporaryFile(const std::string& folder, std::size_t writeSize)
    : writeSize_(writeSize) {
  const std::string where = folder.empty() ? std::string(".") : folder;
  // Nameless from the start where the file system can: a named file removed
  // just after it is made would be left behind by a stop in between.
  file_ = open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (file_ < 0) {
    std::string path = where + "/.telm-XXXXXX";
    // mkostemp puts the real name into `path` itself, which the unlink below needs; the open
    // descriptor keeps the file usable.
    file_ = mkostemp(path.data(), O_CLOEXEC);
    if (file_ < 0) {
      problem_ = "no temporary file can be made in " + where + " (" + std::strerror(errno) + ")";
      return;
    }
    unlink(path.c_str());
  }
  pending_.reserve(writeSize_ + writeSize_ / 4);
}

TemporaryFile::~TemporaryFile() {
  if (file_ >= 0) {
    close(file_);
  }
}

void TemporaryFile::Flush() {
  std::size_t done = 0;
  while (file_ >= 0 && problem_.empty() && done < pending_.size()) {
    const ssize_t wrote = write(file_, pending_.data() + done, pending_.size() - done);
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote <= 0) {
      problem_ = wrote < 0 ? std::strerror(errno) : "no room is left on the disk";
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
  // Counted after a failure too, so Size() keeps growing although the bytes are dropped.
  written_ += pending_.size();
  pending_.clear();
}

bool TemporaryFile::Read(std::uint64_t offset, char* into, std::size_t size) const {
  std::size_t done = 0;
  while (done < size) {
    // pread leaves the file position alone, so the next Flush still writes at the end.
    const ssize_t got = pread(file_, into + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace TelmFrontEnd
