#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A file for what the front end need not keep in memory while it writes a
// workbook: it has no name in its folder, so it is gone when the program
// ends, however it ends. Appends are buffered; what was appended can be read
// back once flushed.
namespace TelmFrontEnd {

class TemporaryFile {
 public:
  // In `folder` (beside the workbook: a full system temporary folder must
  // not spoil it); the current folder when empty. Appends are written out
  // in pieces of about `writeSize` bytes.
  explicit TemporaryFile(const std::string& folder, std::size_t writeSize = kDefaultWriteSize);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Why the file cannot be made or written, empty while all is well:
  // "no temporary file can be made in FOLDER (REASON)", or the system's
  // reason a write failed ("No space left on device"). Appends after a
  // problem are dropped.
  const std::string& Problem() const { return problem_; }

  // The bytes appended so far: the offset of the next.
  std::uint64_t Size() const { return written_ + pending_.size(); }
  void Append(std::string_view bytes) {
    pending_.append(bytes);
    if (pending_.size() >= writeSize_) {
      Flush();
    }
  }
  void Append(char byte) {
    pending_.push_back(byte);
    if (pending_.size() >= writeSize_) {
      Flush();
    }
  }
  // Writes out what is buffered.
  void Flush();
  // Reads `size` bytes at `offset`, which must have been flushed; false when it cannot.
  bool Read(std::uint64_t offset, char* into, std::size_t size) const;

  static constexpr std::size_t kDefaultWriteSize = 1 << 20;

 private:
  std::size_t writeSize_;
  int file_ = -1;
  std::string problem_;
  std::string pending_;
  std::uint64_t written_ = 0;
};

}  // namespace TelmFrontEnd
