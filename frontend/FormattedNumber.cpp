/*
 * Shows a number as text by a spreadsheet format code. One pass over the code's first section
 * splits it into the literal text before the number, a pattern for the number and the literal text
 * after it; the value is then laid out by that pattern and the three are joined. General formats,
 * non-finite values and numbers too long for the digit buffer go to ShortestText instead.
 */
#include "FormattedNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "roundtrip/SheetNumbers.h"

namespace TelmFrontEnd {

namespace {

// What the number part of a format asks for.
struct NumberPattern {
  // Stays true until ReadDigits runs, so the fields below count only once a placeholder or a point
  // was found.
  bool general = true;
  int decimals = 0;
  bool scientific = false;
  bool exponentSign = false;  // E+ rather than E-: a plus sign for positive exponents
  int exponentDigits = 0;
  int integerPlaces = 1;  // placeholders before the point: an exponent a multiple of it
  bool grouping = false;
  bool percent = false;
};

// The format read: the literal texts before and after its number part.
struct ReadFormat {
  std::string before;
  std::string after;
  NumberPattern pattern;
};

bool IsPlaceholder(char c) {
  return c == '0' || c == '#' || c == '?';
}

bool StartsWithGeneral(std::string_view code, std::size_t at) {
  constexpr std::string_view kGeneral = "general";
  // The caller keeps `at` below the code's size, so this subtraction cannot wrap.
  if (code.size() - at < kGeneral.size()) {
    return false;
  }
  for (std::size_t i = 0; i < kGeneral.size(); ++i) {
    const char c = code[at + i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kGeneral[i]) {
      return false;
    }
  }
  return true;
}

// Reads the placeholders of a number part that starts at `at`; returns where it ends.
std::size_t ReadDigits(std::string_view code, std::size_t at, NumberPattern& pattern) {
  pattern.general = false;
  // Counted from zero here, as the default of 1 would add a place: #,##0 gives 4.
  pattern.integerPlaces = 0;
  bool afterPoint = false;
  std::size_t i = at;
  for (; i < code.size(); ++i) {
    const char c = code[i];
    if (IsPlaceholder(c)) {
      afterPoint ? ++pattern.decimals : ++pattern.integerPlaces;
    } else if (c == '.' && !afterPoint) {
      // Only the first point belongs to the number; a second one ends the number part.
      afterPoint = true;
    } else if (c == ',' && !afterPoint && i + 1 < code.size() && IsPlaceholder(code[i + 1])) {
      pattern.grouping = true;
    } else if ((c == 'E' || c == 'e') && i + 1 < code.size() &&
               (code[i + 1] == '+' || code[i + 1] == '-')) {
      pattern.scientific = true;
      pattern.exponentSign = code[i + 1] == '+';
      i += 2;
      while (i < code.size() && IsPlaceholder(code[i])) {
        ++pattern.exponentDigits;
        ++i;
      }
      // i already stands after the exponent's digits, and leaving here skips the loop's own step.
      break;
    } else {
      break;
    }
  }
  // A code such as .00 has no place before the point, and Scientific divides by this count.
  pattern.integerPlaces = std::max(pattern.integerPlaces, 1);
  return i;
}

ReadFormat Read(std::string_view code) {
  ReadFormat format;
  bool numberRead = false;
  for (std::size_t i = 0; i < code.size();) {
    // Chosen anew on each turn, as the number part may have been read on the turn before.
    std::string& literal = numberRead ? format.after : format.before;
    const char c = code[i];
    if (c == ';') {
      break;  // the sections for negative numbers, zero and texts are not read
    }
    if (c == '"') {
      const std::size_t end = code.find('"', i + 1);
      // A quote that is never closed takes the rest of the code as literal text.
      literal += code.substr(i + 1, end == std::string_view::npos ? end : end - i - 1);
      i = end == std::string_view::npos ? code.size() : end + 1;
    } else if (c == '\\' && i + 1 < code.size()) {
      literal += code[i + 1];
      i += 2;
    } else if (c == '[') {
      const std::size_t end = code.find(']', i);  // a colour or a condition
      i = end == std::string_view::npos ? code.size() : end + 1;
    } else if (c == '_' || c == '*') {
      // This may step past the end of the code, which the loop's condition allows for.
      i += 2;  // room for a character, or a fill: nothing shown
    } else if (!numberRead && StartsWithGeneral(code, i)) {
      numberRead = true;
      i += 7;
    } else if (!numberRead && (IsPlaceholder(c) || c == '.')) {
      numberRead = true;
      i = ReadDigits(code, i, format.pattern);
    } else if (c == '%') {
      // The sign scales the value on either side of the number, and is shown where it stands.
      format.pattern.percent = true;
      literal += c;
      ++i;
    } else {
      literal += c;
      ++i;
    }
  }
  return format;
}

std::string Fixed(double value, int decimals) {
  // The largest double takes 309 digits before the point, which leaves room for a sign, the point
  // and 89 decimals. Beyond that to_chars reports an error and the shortest text is used.
  char digits[400];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), value,
                                     std::chars_format::fixed, decimals);
  if (written.ec != std::errc()) {
    return TelmRoundTrip::ShortestText(value);
  }
  return std::string(digits, written.ptr);
}

// "1234567.5" as "1,234,567.5".
std::string Grouped(const std::string& number) {
  const std::size_t sign = !number.empty() && number[0] == '-' ? 1 : 0;
  std::size_t point = number.find('.');
  if (point == std::string::npos) {
    point = number.size();
  }
  std::string grouped = number.substr(0, sign);
  for (std::size_t i = sign; i < point; ++i) {
    grouped += number[i];
    // Digits still to come before the point: in 1234567 six are left after the 1 and three after
    // the 4, so a comma follows each.
    const std::size_t left = point - i - 1;
    if (left > 0 && left % 3 == 0) {
      grouped += ',';
    }
  }
  return grouped + number.substr(point);
}

std::string Scientific(double value, const NumberPattern& pattern) {
  int exponent = 0;
  if (value != 0.0) {
    exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Engineering notation (##0.0E+0) keeps the exponent a multiple of its places.
    const int step = pattern.integerPlaces;
    // Rounded down, not towards zero, so that small values keep a mantissa of at least 1: 0.00012
    // with a step of 3 goes from -4 to -6 and shows 120.
    exponent = static_cast<int>(std::floor(static_cast<double>(exponent) / step)) * step;
  }
  double mantissa = value / std::pow(10.0, exponent);
  std::string digits = Fixed(mantissa, pattern.decimals);
  // Rounding may carry the mantissa to the next power of ten: 9.996 as 1.00E+01.
  const double carried = std::fabs(std::strtod(digits.c_str(), nullptr));
  // With ##0.0E+0, 999.96 is first rounded to 1000.0, one digit too many; the exponent then goes
  // up by 3 and the digits become 1.0.
  if (value != 0.0 && carried >= std::pow(10.0, pattern.integerPlaces)) {
    exponent += pattern.integerPlaces;
    mantissa = value / std::pow(10.0, exponent);
    digits = Fixed(mantissa, pattern.decimals);
  }
  std::string exponentText = std::to_string(std::abs(exponent));
  while (static_cast<int>(exponentText.size()) < pattern.exponentDigits) {
    exponentText.insert(0, "0");
  }
  const char* sign = exponent < 0 ? "-" : pattern.exponentSign ? "+" : "";
  return digits + "E" + sign + exponentText;
}

std::string NumberText(double value, const NumberPattern& pattern) {
  if (pattern.percent) {
    // Done before the finite check below, so that a product that overflows is caught there too.
    value *= 100.0;
  }
  if (pattern.general || !std::isfinite(value)) {
    return TelmRoundTrip::ShortestText(value);
  }
  if (pattern.scientific) {
    return Scientific(value, pattern);
  }
  const std::string fixed = Fixed(value, pattern.decimals);
  return pattern.grouping ? Grouped(fixed) : fixed;
}

}  // namespace

// For 2.5 and the code 0.00" kPa", the text before is empty, the pattern has two decimals and the
// text after is " kPa", which gives "2.50 kPa".
std::string FormattedNumber(double value, std::string_view formatCode) {
  const ReadFormat format = Read(formatCode);
  return format.before + NumberText(value, format.pattern) + format.after;
}

}  // namespace TelmFrontEnd
