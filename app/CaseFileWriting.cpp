/*
 * Puts a text on the disk in two steps, so that a caller can stage files before replacing their
 * targets: staging creates the replacement, writes the bytes and flushes them, and committing
 * makes it final. A failure in either step is raised as an input error, and a half-staged
 * replacement is destroyed by its unique_ptr as the exception passes.
 */
#include "CaseFileWriting.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "AppError.h"

std::unique_ptr<TelmFiles::SafeReplacement> StageTextFile(
    const std::string& path, const std::string& text,
    const TelmFiles::ReplacementOptions& options) {
  auto file = std::make_unique<TelmFiles::SafeReplacement>(path, options);
  if (!file->Ready()) {
    throw InputError(file->Problem());
  }
  // write may take fewer bytes than it is offered, so each pass goes on from `done`: when 4 of 10
  // bytes were taken, the next call offers 6 from offset 4. An empty text skips the loop and is
  // still flushed.
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t written = ::write(file->Descriptor(), text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      throw InputError("writing " + path + " failed: " +
                       (written < 0 ? std::strerror(errno) : "nothing could be written") +
                       "; the file is as it was");
    }
    done += static_cast<std::size_t>(written);
  }
  if (!file->Flush()) {
    throw InputError(file->Problem());
  }
  return file;
}

void CommitStagedFile(TelmFiles::SafeReplacement& file) {
  if (!file.Commit()) {
    throw InputError(file.Problem());
  }
}

void WriteTextFile(const std::string& path, const std::string& text,
                   const TelmFiles::ReplacementOptions& options) {
  // The temporary unique_ptr lives to the end of this statement, so the reference stays valid
  // throughout the commit.
  CommitStagedFile(*StageTextFile(path, text, options));
}
