/*
 * Makes a folder of its own below the system's temporary directory, and writes and reads whole
 * files in it as plain bytes, without line-end conversion.
 */
#include "support/TemplateFiles.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

ScratchFolder::ScratchFolder() {
  static std::atomic<int> made{0};
  // The process id separates test programs running side by side, the counter the folders of one
  // process: process 812 makes telm-test-812-0, then telm-test-812-1.
  path_ = std::filesystem::temp_directory_path() /
          ("telm-test-" + std::to_string(getpid()) + "-" + std::to_string(made++));
  // Process ids come round again, so a run that was cut short may have left a folder of this name.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  // The overload taking an error code does not throw for a failed removal; an exception leaving a
  // destructor would end the whole test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& text) const {
  const std::filesystem::path file = path_ / name;
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its path is returned.
  std::ofstream(file, std::ios::binary) << text;
  return file.string();
}

std::string ScratchFolder::Read(const std::string& name) const {
  std::ifstream file(path_ / name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}
