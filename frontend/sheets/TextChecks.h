#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts from the description are checked here before the workbook library
// sees them: it trusts its input to be valid UTF-8 of bounded length.
namespace TelmFrontEnd {

// The longest text a cell holds, in UTF-16 code units.
inline constexpr std::size_t kMaxCellText = 32767;

bool IsValidUtf8(std::string_view text);

// Valid UTF-8 without the control characters a workbook cannot hold (tab,
// line feed and carriage return stay): each bad byte becomes U+FFFD.
std::string CleanText(std::string_view text);

// The length in UTF-16 code units, as the spreadsheet counts; `text` valid UTF-8.
std::size_t Utf16Length(std::string_view text);

// At most `units` UTF-16 code units of valid UTF-8 `text`, cut at a character boundary.
std::string CutToUtf16Length(std::string_view text, std::size_t units);

// Valid UTF-8 with every control character kept: each bad byte becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

// A reader of a workbook takes "_x0041_" in a text for the character U+0041,
// so the front end writes the underscore of such a pattern as "_x005F_"
// ("_x005F_x0041_"), and the text shows as written.
bool HasCharacterCode(std::string_view text);
std::string EscapeCharacterCodes(std::string_view text);
// Each underscore that starts a character code replaced by `replacement`,
// for texts where "_x005F_" is not read (EscapeCharacterCodes uses it).
std::string ReplaceCodeUnderscores(std::string_view text, std::string_view replacement);

// The bytes of the longest start of valid UTF-8 `text` that takes at most
// `units` UTF-16 code units once its character codes are escaped, cut
// between characters.
std::size_t WrittenPrefix(std::string_view text, std::size_t units);

// A cell's text as it shows: cleaned and cut to what a cell holds once its
// character codes are escaped (which SheetCells does as it writes it).
// `cut` tells whether it was cut.
std::string CellText(std::string_view text, bool* cut = nullptr);

// A text of the description as a status quotes it: cleaned, and past
// kLongestQuote characters cut there, with "..." and its whole length.
inline constexpr std::size_t kLongestQuote = 60;
std::string Quoted(std::string_view text);

}  // namespace TelmFrontEnd
