/*
 * Puts a bounded memory of short texts before the library's string table: a known text only has
 * its use counted, another is looked up there and remembered if its index is valid.
 */
#include "sheets/SharedStringPlaces.h"

#include "sheets/LibraryInsides.h"

namespace TelmFrontEnd {

std::int64_t SharedStringPlaces::IndexOf(const std::string& text) {
  if (const auto found = places_.find(text); found != places_.end()) {
    CountSharedStringUse(strings_);
    return found->second;
  }
  const std::int64_t index = SharedStringIndex(strings_, text);
  if (index >= 0 && text.size() <= kLongestRememberedText &&
      places_.size() < kMostRememberedTexts) {
    places_.emplace(text, static_cast<std::uint32_t>(index));
  }
  return index;
}

}  // namespace TelmFrontEnd
