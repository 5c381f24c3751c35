/*
 * Handles the _xHHHH_ escapes that stand for UTF-16 units in cell text. Writing protects a text
 * that merely looks like an escape by escaping its first underscore, and reading turns escapes
 * back into UTF-8. The test used for writing also accepts a capital X, which the decoder here
 * leaves as plain text.
 */
#include "xlsx/sheet/CharacterCodes.h"

#include <charconv>
#include <optional>

#include "xlsx/sheet/Utf8Text.h"

namespace TelmXlsx {

namespace {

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

constexpr std::size_t kEscapeLength = 7;  // "_xHHHH_"
constexpr char32_t kReplacement = 0xFFFD;

// The unit of the escape at text[at], if one starts there.
std::optional<char16_t> EscapeAt(std::string_view text, std::size_t at) {
  // `at` must not exceed the text's size, or the subtraction would wrap around; at the very end it
  // gives 0 and so no escape.
  if (text.size() - at < kEscapeLength || text[at] != '_' || text[at + 1] != 'x' ||
      text[at + 6] != '_') {
    return std::nullopt;
  }
  unsigned value = 0;
  const char* digits = text.data() + at + 2;
  if (std::from_chars(digits, digits + 4, value, 16).ptr != digits + 4) {
    return std::nullopt;
  }
  return static_cast<char16_t>(value);
}

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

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

// Replaces only the underscore that opens a code: with "_x005F_", "_x000D_" becomes
// "_x005F_x000D_". The search resumes one character on, because the closing underscore of one code
// may open the next.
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

// Returns the bytes of the longest prefix that fits in `units` UTF-16 units once escaped, without
// splitting a character. Four-byte characters cost 2 and an underscore to be escaped costs 7. For
// "_x0041_" and 10 units, the underscore and "x00" use all 10, so the result is 4.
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

std::string DecodedEscapes(std::string_view text) {
  if (text.find("_x") == std::string_view::npos) {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::optional<char16_t> unit = EscapeAt(text, i);
    if (!unit) {
      // Decoded output is not scanned again, so "_x005F_x0041_" gives the plain text "_x0041_".
      out += text[i++];
      continue;
    }
    i += kEscapeLength;
    if (IsHighSurrogate(*unit)) {
      const std::optional<char16_t> low = EscapeAt(text, i);
      if (low && IsLowSurrogate(*low)) {
        i += kEscapeLength;
        // The pair D83D, DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((char32_t(*unit) - 0xD800) << 10) + (char32_t(*low) - 0xDC00));
        continue;
      }
    }
    // Half a surrogate pair has no UTF-8 form and becomes U+FFFD. An escape after an unpaired high
    // half is not consumed and is read in the next round.
    AppendUtf8(out, IsHighSurrogate(*unit) || IsLowSurrogate(*unit) ? kReplacement : *unit);
  }
  return out;
}

}  // namespace TelmXlsx
