/*
 * Packs NUL-ended copies one after another into fixed blocks, with an allocation of its own for a
 * text that needs over a quarter block, so views stay put as more are kept.
 */
#include "sheets/CopiedTexts.h"

#include <cstring>

namespace TelmFrontEnd {

std::string_view CopiedTexts::Keep(std::string_view text) {
  const std::size_t needed = text.size() + 1;
  char* place = nullptr;
  if (needed > kBlockBytes / 4) {
    place = longTexts_.emplace_back(std::make_unique_for_overwrite<char[]>(needed)).get();
  } else {
    if (used_ + needed > kBlockBytes) {
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
      used_ = 0;
    }
    place = blocks_.back().get() + used_;
    used_ += needed;
  }
  if (!text.empty()) {
    std::memcpy(place, text.data(), text.size());
  }
  place[text.size()] = '\0';
  return std::string_view(place, text.size());
}

void CopiedTexts::Clear() {
  blocks_.clear();
  longTexts_.clear();
  // Counts as full, so the next short text makes a block before blocks_.back() is used.
  used_ = kBlockBytes;
}

}  // namespace TelmFrontEnd
