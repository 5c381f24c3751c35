#pragma once

#include "host/Text.h"
#include "host/ZanthExport.h"

// A file path chosen by the user.
class ZANTH_API FileName {
 public:
  FileName() = default;
  explicit FileName(Text path) : path_(std::move(path)) {}

  const Text& Path() const { return path_; }
  // Replaces the extension of the last path component by `extension`
  // (without the dot); an empty `extension` removes it.
  void SetExtension(const Text& extension);

 private:
  Text path_;
};
