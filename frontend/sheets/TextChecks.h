#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "xlsx/sheet/CharacterCodes.h"
#include "xlsx/sheet/Utf8Text.h"

// Texts from the description are checked here before the workbook library
// sees them: it trusts its input to be valid UTF-8 of bounded length.
namespace TelmFrontEnd {

// The longest text a cell holds, in UTF-16 code units.
inline constexpr std::size_t kMaxCellText = 32767;

// The sheet's rules for UTF-8 and the _xHHHH_ code, which the workbook
// reader follows too (src/xlsx/sheet/).
using TelmXlsx::CutToUtf16Length;
using TelmXlsx::EscapeCharacterCodes;
using TelmXlsx::HasCharacterCode;
using TelmXlsx::IsValidUtf8;
using TelmXlsx::ReplaceCodeUnderscores;
using TelmXlsx::ValidUtf8;
using TelmXlsx::WrittenPrefix;

// Valid UTF-8 without the control characters a workbook cannot hold (tab,
// line feed and carriage return stay): each bad byte becomes U+FFFD.
std::string CleanText(std::string_view text);

// The length in UTF-16 code units, as the spreadsheet counts; `text` valid UTF-8.
std::size_t Utf16Length(std::string_view text);

// A cell's text as it shows: cleaned and cut to what a cell holds once its
// character codes are escaped (which SheetCells does as it writes it).
// `cut` tells whether it was cut.
std::string CellText(std::string_view text, bool* cut = nullptr);

// A text of the description as a status quotes it: cleaned, and past
// kLongestQuote characters cut there, with "..." and its whole length.
inline constexpr std::size_t kLongestQuote = 60;
std::string Quoted(std::string_view text);

}  // namespace TelmFrontEnd
