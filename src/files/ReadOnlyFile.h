#pragma once

#include <string>

namespace TelmFiles {

// A file opened for reading only, closed when this goes. Not copied: one owner
// closes the descriptor once.
class ReadOnlyFile {
 public:
  enum class Opening {
    kWaiting,        // as a program reads a named input: a pipe is waited for
    kNeverBlocking,  // for a file a setting names: never waits on a pipe or a device, never
                     // takes a terminal
  };

  explicit ReadOnlyFile(const std::string& path, Opening opening = Opening::kWaiting);
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile();

  // Negative, with errno set by the opening, when the file could not be opened.
  int Descriptor() const { return descriptor_; }
  bool IsOpen() const { return descriptor_ >= 0; }

 private:
  int descriptor_;
};

}  // namespace TelmFiles
