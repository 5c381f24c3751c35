/*
 * Walks a text one UTF-8 character at a time, writing what could steer a terminal as visible
 * escapes and copying the rest unchanged. The version for several lines cuts at line feeds and
 * sends each piece through the other, so both follow the same rules.
 */
#include "TerminalText.h"

#include <cstdio>

#include "apply/ControlCharacters.h"
#include "xlsx/sheet/Utf8Text.h"

namespace {

using TelmApply::IsC0OrDelete;
using TelmApply::IsC1;
using TelmXlsx::Utf8Character;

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
    const Utf8Character character = TelmXlsx::Utf8CharacterAt(text, at);
    if (character.length == 0) {
      // The cast keeps the byte from being sign-extended: 0xFF gives \xff, not \xffffffff. Only
      // one byte is passed over, since a character may begin at the next.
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
    // An npos count takes the rest, so "a\n" yields "a", the line feed and an empty last piece.
    safe += TerminalSafe(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) {
      return safe;
    }
    safe += '\n';
    start = end + 1;
  }
}
