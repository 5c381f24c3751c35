#include "sheets/TextChecks.h"

#include <cstdint>

#include "xlsx/bindings/BindingsForm.h"

namespace TelmFrontEnd {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at `i`, or 0 when it is not one.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char first = byte(i);
  if (first < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  std::uint32_t point = 0;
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
    return 0;
  }
  if (i + length > text.size()) {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) {
      return 0;
    }
    point = (point << 6) | (byte(i + k) & 0x3Fu);
  }
  const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
  const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
  if (overlong || surrogate || point > 0x10FFFF) {
    return 0;
  }
  return length;
}

constexpr std::string_view kEscapedUnderscore = "_x005F_";

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// "_xHHHH_" starts at `at`; an upper-case X too, which some readers take as well.
bool CharacterCodeAt(std::string_view text, std::size_t at) {
  return at + 7 <= text.size() && text[at] == '_' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
         IsHexDigit(text[at + 2]) && IsHexDigit(text[at + 3]) && IsHexDigit(text[at + 4]) &&
         IsHexDigit(text[at + 5]) && text[at + 6] == '_';
}

bool IsUnwantedControl(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string CleanText(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) {
      clean += kReplacement;
      ++i;
    } else if (length == 1 && IsUnwantedControl(static_cast<unsigned char>(text[i]))) {
      clean += ' ';
      ++i;
    } else {
      clean.append(text.substr(i, length));
      i += length;
    }
  }
  return clean;
}

std::size_t Utf16Length(std::string_view text) {
  return TelmXlsx::Utf16Units(text);
}

std::string CutToUtf16Length(std::string_view text, std::size_t units) {
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto first = static_cast<unsigned char>(text[i]);
    const std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    const std::size_t cost = length == 4 ? 2 : 1;
    if (used + cost > units) {
      break;
    }
    used += cost;
    i += length;
  }
  return std::string(text.substr(0, i));
}

std::string ValidUtf8(std::string_view text) {
  if (IsValidUtf8(text)) {
    return std::string(text);
  }
  std::string valid;
  valid.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) {
      valid += kReplacement;
      ++i;
    } else {
      valid.append(text.substr(i, length));
      i += length;
    }
  }
  return valid;
}

bool HasCharacterCode(std::string_view text) {
  for (std::size_t at = text.find('_'); at != std::string_view::npos; at = text.find('_', at + 1)) {
    if (CharacterCodeAt(text, at)) {
      return true;
    }
  }
  return false;
}

std::string EscapeCharacterCodes(std::string_view text) {
  return ReplaceCodeUnderscores(text, kEscapedUnderscore);
}

std::string ReplaceCodeUnderscores(std::string_view text, std::string_view replacement) {
  std::string escaped;
  escaped.reserve(text.size() + 16);
  std::size_t done = 0;
  for (std::size_t at = text.find('_'); at != std::string_view::npos; at = text.find('_', at + 1)) {
    if (CharacterCodeAt(text, at)) {
      escaped.append(text.substr(done, at - done));
      escaped += replacement;
      done = at + 1;
    }
  }
  escaped.append(text.substr(done));
  return escaped;
}

std::size_t WrittenPrefix(std::string_view text, std::size_t units) {
  if (text.size() <= units && !HasCharacterCode(text)) {
    return text.size();  // each byte is at most one unit
  }
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto first = static_cast<unsigned char>(text[i]);
    const std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    std::size_t cost = length == 4 ? 2 : 1;
    if (first == '_' && CharacterCodeAt(text, i)) {
      cost += kEscapedUnderscore.size() - 1;
    }
    if (used + cost > units) {
      break;
    }
    used += cost;
    i += length;
  }
  return i;
}

std::string CellText(std::string_view text, bool* cut) {
  std::string clean = CleanText(text);
  const std::size_t kept = WrittenPrefix(clean, kMaxCellText);
  if (cut != nullptr) {
    *cut = kept < clean.size();
  }
  clean.resize(kept);
  return clean;
}

std::string Quoted(std::string_view text) {
  std::string clean = CleanText(text);
  const std::size_t length = Utf16Length(clean);
  if (length <= kLongestQuote) {
    return clean;
  }
  return CutToUtf16Length(clean, kLongestQuote) + "... (" + std::to_string(length) + " characters)";
}

}  // namespace TelmFrontEnd
