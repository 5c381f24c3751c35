#pragma once

#include <string>

// The workbook is written to a temporary file beside the target and renamed
// into place, so a failure leaves an earlier workbook intact and no
// temporary file behind.
namespace TelmFrontEnd {

class TemporaryFile {
 public:
  // Makes the temporary file beside `target`; Path() is empty when it could not.
  explicit TemporaryFile(std::string target);
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  // Removes the temporary file unless it was renamed into place.
  ~TemporaryFile();

  const std::string& Path() const { return path_; }
  const std::string& Target() const { return target_; }
  const std::string& Problem() const { return problem_; }

  // Renames the written file to the target; false (with Problem()) when that failed.
  bool Commit();

  // Another target beside the same one (such as the other extension).
  void Retarget(std::string target) { target_ = std::move(target); }

 private:
  std::string target_;
  std::string path_;
  std::string problem_;
};

}  // namespace TelmFrontEnd
