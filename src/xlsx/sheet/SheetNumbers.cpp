#include "xlsx/sheet/SheetNumbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace TelmXlsx {

namespace {

// The significant digits of a number's shortest text: "0.0025" has 2,
// "1.5e+20" 2. The zeros ending a whole number count too, which only sends
// such a number the longer way.
int SignificantDigits(std::string_view text) {
  int digits = 0;
  for (const char c : text) {
    if (c == 'e') {
      break;
    }
    if (c >= '1' && c <= '9') {
      ++digits;
    } else if (c == '0' && digits > 0) {
      ++digits;
    }
  }
  return digits;
}

}  // namespace

double RoundToSheetDigits(double value) {
  if (!std::isfinite(value) || value == 0.0) {
    return value;
  }
  // A number that reads back from at most 15 digits is the nearest of all
  // 15-digit numbers to itself, so its own rounding: the usual case, found
  // with one conversion instead of two.
  char shortest[kShortestTextRoom];
  if (SignificantDigits(std::string_view(shortest, WriteShortestText(value, shortest))) <=
      kSheetDigits) {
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

double SheetValueOf(double internal, double scale, double offset) {
  const double scaled = internal * scale;
  const double shown = scaled + offset;
  const double magnitude = std::max(std::fabs(scaled), std::fabs(offset));
  if (!std::isfinite(shown) || magnitude == 0.0 || offset == 0.0) {
    return RoundToSheetDigits(shown);
  }
  // The place of the largest term's 15th digit; the sum is rounded to it.
  const int decimals = kSheetDigits - 1 - static_cast<int>(std::floor(std::log10(magnitude)));
  if (decimals < 0 || decimals > 300) {
    return RoundToSheetDigits(shown);
  }
  char digits[400];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), shown,
                                     std::chars_format::fixed, decimals);
  double rounded = shown;
  std::from_chars(digits, written.ptr, rounded);
  return RoundToSheetDigits(rounded);
}

std::string ShortestText(double value) {
  char digits[kShortestTextRoom];
  return std::string(digits, WriteShortestText(value, digits));
}

std::size_t WriteShortestText(double value, char* into) {
  // A cell's number is made text several times, one right after another (its
  // rounding and width, then the sheet's text and its binding's): the last
  // text made is kept, by the number's bits, for the next to ask.
  struct Last {
    std::uint64_t bits = 0;
    std::size_t length = 0;  // 0: none yet
    char text[kShortestTextRoom];
  };
  thread_local Last last;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  if (last.length == 0 || last.bits != bits) {
    const auto written = std::to_chars(last.text, last.text + kShortestTextRoom, value);
    last.bits = bits;
    last.length = static_cast<std::size_t>(written.ptr - last.text);
  }
  std::memcpy(into, last.text, last.length);
  return last.length;
}

std::optional<double> ParseNumberText(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);  // from_chars takes no plus sign
    if (!text.empty() && text.front() == '-') {
      return std::nullopt;
    }
  }
  if (text.empty()) {
    return std::nullopt;
  }
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

bool SameSheetNumber(double cell, double written) {
  return RoundToSheetDigits(cell) == RoundToSheetDigits(written);
}

}  // namespace TelmXlsx
