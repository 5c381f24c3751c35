#include "TerminalText.h"

#include <cstdio>

namespace {

// A character of a UTF-8 text: its code point and its length in bytes; length 0
// for a byte that starts no well-formed character.
struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 0;
};

Utf8Character CharacterAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    return {lead, 1};
  }
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) {
    return {};
  }
  char32_t code = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      return {};
    }
    code = (code << 6) | (next & 0x3Fu);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (code < kSmallest[length] || code > 0x10FFFF || surrogate) {
    return {};
  }
  return {code, length};
}

bool IsC0OrDelete(char32_t code) {
  return code < 0x20 || code == 0x7F;
}

bool IsC1(char32_t code) {
  return code >= 0x80 && code <= 0x9F;
}

bool IsBidirectionalControl(char32_t code) {
  return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

void AppendEscape(std::string& out, const char* format, unsigned value) {
  char escape[16];
  std::snprintf(escape, sizeof escape, format, value);
  out += escape;
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character character = CharacterAt(text, at);
    if (character.length == 0) {
      AppendEscape(safe, "\\x%02x", static_cast<unsigned char>(text[at]));
      ++at;
      continue;
    }
    const char32_t code = character.code;
    if (code == '\t' || code == '\n' || code == '\r') {
      safe += code == '\t' ? "\\t" : code == '\n' ? "\\n" : "\\r";
    } else if (IsC0OrDelete(code)) {
      AppendEscape(safe, "\\x%02x", static_cast<unsigned>(code));
    } else if (IsC1(code) || IsBidirectionalControl(code)) {
      AppendEscape(safe, "\\u%04x", static_cast<unsigned>(code));
    } else {
      safe.append(text.substr(at, character.length));
    }
    at += character.length;
  }
  return safe;
}

std::string TerminalSafeLines(std::string_view text) {
  std::string safe;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    safe += TerminalSafe(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) {
      return safe;
    }
    safe += '\n';
    start = end + 1;
  }
}

bool HoldsControlCharacter(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character character = CharacterAt(text, at);
    if (character.length == 0) {
      ++at;  // not a character, so no control character either
      continue;
    }
    if (IsC0OrDelete(character.code) || IsC1(character.code)) {
      return true;
    }
    at += character.length;
  }
  return false;
}
