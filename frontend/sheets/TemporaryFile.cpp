#include "sheets/TemporaryFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace TelmFrontEnd {

TemporaryFile::TemporaryFile(const std::string& folder) {
  const std::string where = folder.empty() ? std::string(".") : folder;
  std::string path = where + "/.telm-XXXXXX";
  file_ = mkstemp(path.data());
  if (file_ < 0) {
    problem_ = "no temporary file can be made in " + where + " (" + std::strerror(errno) + ")";
    return;
  }
  unlink(path.c_str());
  pending_.reserve(kWriteSize + kWriteSize / 4);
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
  written_ += pending_.size();
  pending_.clear();
}

bool TemporaryFile::Read(std::uint64_t offset, char* into, std::size_t size) const {
  std::size_t done = 0;
  while (done < size) {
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
