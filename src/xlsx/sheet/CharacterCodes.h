#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The _xHHHH_ code of a sheet's texts, written and read. A reader of a
// workbook takes "_x0041_" in a text for the character U+0041, so a writer
// writes the underscore of such a pattern as "_x005F_" ("_x005F_x0041_"),
// and the text shows as written.
namespace TelmXlsx {

bool HasCharacterCode(std::string_view text);
std::string EscapeCharacterCodes(std::string_view text);
// Each underscore that starts a character code replaced by `replacement`,
// for texts where "_x005F_" is not read (EscapeCharacterCodes uses it).
std::string ReplaceCodeUnderscores(std::string_view text, std::string_view replacement);

// The bytes of the longest start of valid UTF-8 `text` that takes at most
// `units` UTF-16 code units once its character codes are escaped, cut
// between characters.
std::size_t WrittenPrefix(std::string_view text, std::size_t units);

// The text with its _xHHHH_ escapes read: "_x000D_" is a carriage return,
// "_x005F_" an underscore (so "_x005F_x0041_" is the text "_x0041_"), and a
// surrogate pair one character. What is not an escape stays as it is.
std::string DecodedEscapes(std::string_view text);

}  // namespace TelmXlsx
