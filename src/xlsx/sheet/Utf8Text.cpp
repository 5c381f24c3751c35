/*
 * Decodes, checks, repairs, measures, cuts and encodes UTF-8 text. Utf8CharacterAt holds the rules
 * for a well-formed sequence, and the validity check and the repair step through a text by the
 * lengths it yields. Utf16Units and CutToUtf16Length look only at bit patterns of single bytes, so
 * their counts hold only for text that is already valid.
 */
#include "xlsx/sheet/Utf8Text.h"

#include <cstdint>

namespace TelmXlsx {

// The length of the valid UTF-8 sequence at `i`, or 0 when it is not one.
Utf8Character Utf8CharacterAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  // Reads without a bounds check, so `i` must be below text.size().
  const unsigned char first = byte(i);
  if (first < 0x80) {
    return {first, 1};
  }
  std::size_t length = 0;
  char32_t point = 0;
  // 0xC0 and 0xC1 could start only overlong forms, so two-byte sequences need no overlong test
  // below.
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    point = first & 0x1Fu;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    point = first & 0x0Fu;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    point = first & 0x07u;
  } else {
    return {};
  }
  // Must come before the loop, which reads up to byte i + length - 1.
  if (i + length > text.size()) {
    return {};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) {
      return {};
    }
    // E2 82 AC goes 0x2, 0x82, 0x20AC.
    point = (point << 6) | (byte(i + k) & 0x3Fu);
  }
  // The lead byte alone cannot rule these out: E0 80 80 is overlong, and F4 90 80 80 gives
  // 0x110000.
  const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
  const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
  if (overlong || surrogate || point > 0x10FFFF) {
    return {};
  }
  return {point, length};
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  return Utf8CharacterAt(text, i).length;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string ValidUtf8(std::string_view text) {
  if (IsValidUtf8(text)) {
    return std::string(text);
  }
  std::string valid;
  valid.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      valid += kReplacementCharacter;
      // Only one byte is skipped, so a good character right after is kept: E2 82 41 becomes two
      // U+FFFD and "A".
      ++i;
    } else {
      valid.append(text.substr(i, length));
      i += length;
    }
  }
  return valid;
}

std::size_t Utf16Units(std::string_view text) {
  // Without a branch, so that the compiler may take many bytes at a time: a
  // byte that starts a character counts one, and one that starts a character
  // beyond U+FFFF (never a continuation byte) one more.
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    units +=
        static_cast<std::size_t>((byte & 0xC0) != 0x80) + static_cast<std::size_t>(byte >= 0xF0);
  }
  return units;
}

std::string CutToUtf16Length(std::string_view text, std::size_t units) {
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto first = static_cast<unsigned char>(text[i]);
    const std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    const std::size_t cost = length == 4 ? 2 : 1;
    // A character costing two units is never split: with one unit left, the cut falls before it.
    if (used + cost > units) {
      break;
    }
    used += cost;
    i += length;
  }
  return std::string(text.substr(0, i));
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // U+00E9 becomes C3 A9: 0xC0 | 0x03, then 0x80 | 0x29.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace TelmXlsx
