#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Numbers as a workbook keeps them. Spreadsheet programs re-save numbers at
// 15 significant digits, so a cell holds its value rounded to that many: the
// value then survives any number of re-saves unchanged. A value written back
// into a case is the shortest text that reads back to the same double.
namespace TelmXlsx {

inline constexpr int kSheetDigits = 15;

// `value` rounded to 15 significant digits; infinities and NaN stay as they are.
double RoundToSheetDigits(double value);

// The number a cell holds for `internal` shown through a unit's map,
// internal * scale + offset, rounded to 15 significant digits of the larger of
// the two terms: that is all the digits the sum can be trusted to, so 278.15 K
// shows as 41 F and not as 40.9999999999999 F.
double SheetValueOf(double internal, double scale, double offset);

// The shortest decimal text that reads back to exactly `value` ("300.15", "1e-05").
std::string ShortestText(double value);
// Room for ShortestText of any double ("-2.2250738585072014e-308" takes 24).
inline constexpr std::size_t kShortestTextRoom = 32;
// ShortestText written into `into` (kShortestTextRoom bytes), without a
// string for each number; its length.
std::size_t WriteShortestText(double value, char* into);

// A decimal number making up all of `text` (an optional sign, digits, a point, an
// exponent), in any locale; nothing for any other text, infinities and NaN included.
std::optional<double> ParseNumberText(std::string_view text);

// True when a cell holding `cell` still holds the number `written` (which was
// rounded to 15 significant digits when written): re-saving may change the last
// digits' binary form, never the 15 digits themselves.
bool SameSheetNumber(double cell, double written);

}  // namespace TelmXlsx
