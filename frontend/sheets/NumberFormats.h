#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Number formats that show a number with its quantity's decimals and its
// unit after it, 0.000" kPa": the cell keeps the whole number, only what it
// shows is rounded. The unit is shown exactly as written: the characters a
// format reads as codes are escaped, never dropped.
namespace TelmFrontEnd {

// The longest number format code a spreadsheet program takes, in characters.
inline constexpr std::size_t kLongestFormatCode = 255;
// The most decimals a format shows (a double holds no more significant digits).
inline constexpr int kMostFormatDecimals = 15;

// The format code for `decimals` decimals (0 to 15; any other value shows
// the number as General) and `unit` after it, if any. Empty when no format
// can show the unit: one with a line break or tab, or one that makes the code
// longer than kLongestFormatCode; UnitFormatProblem says which.
std::string NumberFormatCode(std::string_view unit, int decimals);

// Why `unit` cannot be shown by a number format with `decimals`, in words
// for the user; empty when it can.
std::string UnitFormatProblem(std::string_view unit, int decimals);

}  // namespace TelmFrontEnd
