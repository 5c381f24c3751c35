#pragma once

#include <string_view>

// Control characters in texts read from a workbook: a moniker holding one names
// no variable (the host would read a NUL as the moniker's end), and the
// terminal shows them escaped.

namespace TelmApply {

inline bool IsC0OrDelete(char32_t code) {
  return code < 0x20 || code == 0x7F;
}

inline bool IsC1(char32_t code) {
  return code >= 0x80 && code <= 0x9F;
}

// Whether the text holds a C0 or C1 control character or DEL (a NUL too).
bool HoldsControlCharacter(std::string_view text);

}  // namespace TelmApply
