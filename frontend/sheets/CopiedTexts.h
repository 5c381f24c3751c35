#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

// Copies of texts that must outlive the document they came from, each ended
// by a NUL (the host's value lookup takes C strings), packed into large
// blocks: a million short monikers cost their bytes, not a string each.
namespace TelmFrontEnd {

class CopiedTexts {
 public:
  CopiedTexts() = default;
  CopiedTexts(const CopiedTexts&) = delete;
  CopiedTexts& operator=(const CopiedTexts&) = delete;

  // A copy of `text`, valid until Clear() or the end of this.
  std::string_view Keep(std::string_view text);
  void Clear();

 private:
  static constexpr std::size_t kBlockBytes = 1 << 20;

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = kBlockBytes;                  // of the last block: a full one to begin with
  std::vector<std::unique_ptr<char[]>> longTexts_;  // each in a block of its own
};

}  // namespace TelmFrontEnd
