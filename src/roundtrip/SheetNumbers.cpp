/*
 * Rounds, prints, parses and compares numbers at the precision a sheet keeps. The conversions use
 * to_chars and from_chars, which ignore the locale.
 */
#include "roundtrip/SheetNumbers.h"

#include <charconv>
#include <cmath>
#include <iterator>

namespace TelmRoundTrip {

double RoundToSheetDigits(double value) {
  if (!std::isfinite(value) || value == 0.0) {
    return value;
  }
  // d.dddddddddddddde±NNN: one digit before the point and 14 after.
  char digits[40];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), value,
                                     std::chars_format::scientific, kSheetDigits - 1);
  double rounded = value;
  std::from_chars(digits, written.ptr, rounded);
  return rounded;
}

// Gives the fewest digits that read back as the same double.
std::string ShortestText(double value) {
  char digits[40];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
  return std::string(digits, written.ptr);
}

std::optional<double> ParseNumberText(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);  // from_chars takes no plus sign
    if (!text.empty() && text.front() == '-') {
      // Refuses "+-5", which would pass as -5 once the plus is gone.
      return std::nullopt;
    }
  }
  if (text.empty()) {
    return std::nullopt;
  }
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // The whole text must be used, so "12 kg" is refused; so are "inf" and "nan", which from_chars
  // accepts.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Makes 0.1 + 0.2 the same as 0.3; a NaN equals nothing, itself included.
bool SameSheetNumber(double cell, double written) {
  return RoundToSheetDigits(cell) == RoundToSheetDigits(written);
}

}  // namespace TelmRoundTrip
