#pragma once

#include <filesystem>
#include <string>

// A fresh folder for the files of one test, removed with it.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes `text` to the file `name` in the folder; returns its path.
  std::string Write(const std::string& name, const std::string& text) const;
  // The text of the file `name` in the folder; "" when there is none.
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};
