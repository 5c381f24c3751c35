#pragma once

#include <xlsxwriter.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

// The places of the texts a streamed sheet puts among the workbook's shared
// strings, remembered for the texts met again: a large workbook's labels and
// headings repeat on every sheet, and the library's own lookup copies the text
// it is asked for and walks its tree each time. A text not remembered goes to
// the library; each use is counted as the library counts its own.
namespace TelmFrontEnd {

// Only short texts are remembered, and at most this many: what repeats is
// met early (on the first sheets), and so the memory stays bounded however
// many texts a workbook has.
inline constexpr std::size_t kLongestRememberedText = 64;
inline constexpr std::size_t kMostRememberedTexts = 16384;

class SharedStringPlaces {
 public:
  explicit SharedStringPlaces(lxw_sst* strings) : strings_(strings) {}

  // The place of `text` among the shared strings, added when new; -1 when
  // the library could not add it.
  std::int64_t IndexOf(const std::string& text);

 private:
  lxw_sst* strings_;
  std::unordered_map<std::string, std::uint32_t> places_;
};

}  // namespace TelmFrontEnd
