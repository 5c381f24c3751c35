#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 text as a sheet holds it: valid sequences, the UTF-16 units a cell's
// limits count, and cuts between characters.
namespace TelmXlsx {

// U+FFFD, which takes the place of each byte that is not valid UTF-8.
inline constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";

// A character of a UTF-8 text: its code point and its length in bytes; length 0
// for a byte that starts no well-formed character.
struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 0;
};

// The character whose sequence starts at `i`.
Utf8Character Utf8CharacterAt(std::string_view text, std::size_t i);

// The length of the valid UTF-8 sequence at `i`, or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

bool IsValidUtf8(std::string_view text);

// Valid UTF-8 with every control character kept: each bad byte becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

// UTF-16 units of a UTF-8 text, as a cell's limit counts them: one per
// character, two for one beyond U+FFFF.
std::size_t Utf16Units(std::string_view text);

// At most `units` UTF-16 code units of valid UTF-8 `text`, cut at a character boundary.
std::string CutToUtf16Length(std::string_view text, std::size_t units);

// Appends the UTF-8 bytes of one Unicode code point.
void AppendUtf8(std::string& out, char32_t code);

}  // namespace TelmXlsx
