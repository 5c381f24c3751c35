#include "preview/FormattedNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "xlsx/sheet/SheetNumbers.h"

namespace TelmFrontEnd {

namespace {

// What the number part of a format asks for.
struct NumberPattern {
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
  pattern.integerPlaces = 0;
  bool afterPoint = false;
  std::size_t i = at;
  for (; i < code.size(); ++i) {
    const char c = code[i];
    if (IsPlaceholder(c)) {
      afterPoint ? ++pattern.decimals : ++pattern.integerPlaces;
    } else if (c == '.' && !afterPoint) {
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
      break;
    } else {
      break;
    }
  }
  pattern.integerPlaces = std::max(pattern.integerPlaces, 1);
  return i;
}

ReadFormat Read(std::string_view code) {
  ReadFormat format;
  bool numberRead = false;
  for (std::size_t i = 0; i < code.size();) {
    std::string& literal = numberRead ? format.after : format.before;
    const char c = code[i];
    if (c == ';') {
      break;  // the sections for negative numbers, zero and texts are not read
    }
    if (c == '"') {
      const std::size_t end = code.find('"', i + 1);
      literal += code.substr(i + 1, end == std::string_view::npos ? end : end - i - 1);
      i = end == std::string_view::npos ? code.size() : end + 1;
    } else if (c == '\\' && i + 1 < code.size()) {
      literal += code[i + 1];
      i += 2;
    } else if (c == '[') {
      const std::size_t end = code.find(']', i);  // a colour or a condition
      i = end == std::string_view::npos ? code.size() : end + 1;
    } else if (c == '_' || c == '*') {
      i += 2;  // room for a character, or a fill: nothing shown
    } else if (!numberRead && StartsWithGeneral(code, i)) {
      numberRead = true;
      i += 7;
    } else if (!numberRead && (IsPlaceholder(c) || c == '.')) {
      numberRead = true;
      i = ReadDigits(code, i, format.pattern);
    } else if (c == '%') {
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

// "1234567.5" as "1,234,567.5"; `number` without a sign.
std::string Grouped(const std::string& number) {
  std::size_t point = number.find('.');
  if (point == std::string::npos) {
    point = number.size();
  }
  std::string grouped;
  for (std::size_t i = 0; i < point; ++i) {
    grouped += number[i];
    const std::size_t left = point - i - 1;
    if (left > 0 && left % 3 == 0) {
      grouped += ',';
    }
  }
  return grouped + number.substr(point);
}

// A number as the 15 significant digits a sheet keeps of it, rounded from
// there as a spreadsheet rounds what it shows: half away from zero, in decimal
// (2.675 shows as 2.68 with two decimals, although its double is a little less).
struct Decimal {
  bool negative = false;
  std::string digits;  // significant digits, the first not 0; empty for zero
  int exponent = 0;    // the power of ten of the first digit

  static Decimal Of(double value) {
    Decimal decimal;
    if (value == 0.0) {
      return decimal;
    }
    char text[40];
    const auto written =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::scientific, 14);
    const std::string_view shown(text, static_cast<std::size_t>(written.ptr - text));
    decimal.negative = shown.front() == '-';
    const std::size_t e = shown.find('e');
    for (const char c : shown.substr(0, e)) {
      if (c >= '0' && c <= '9') {
        decimal.digits += c;
      }
    }
    decimal.exponent = std::atoi(std::string(shown.substr(e + 1)).c_str());
    decimal.Trim();
    return decimal;
  }

  void Trim() {
    while (!digits.empty() && digits.back() == '0') {
      digits.pop_back();
    }
  }

  // Rounded to the power of ten `last`: no digit below it is left.
  void RoundAt(int last) {
    if (digits.empty()) {
      return;
    }
    const int keep = exponent - last + 1;  // the digits that stay
    if (keep >= static_cast<int>(digits.size())) {
      return;
    }
    if (keep < 0 || (keep == 0 && digits.front() < '5')) {
      digits.clear();
      return;
    }
    if (keep == 0) {
      digits = "1";  // 0.6 at power 0 is 1
      exponent = last;
      return;
    }
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      int i = keep - 1;
      for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) {
        digits[static_cast<std::size_t>(i)] = '0';
      }
      if (i >= 0) {
        ++digits[static_cast<std::size_t>(i)];
      } else {
        digits.insert(0, "1");
        ++exponent;
      }
    }
    Trim();
  }

  // The digit of the power of ten `power`.
  char DigitAt(int power) const {
    const int index = exponent - power;
    return index >= 0 && index < static_cast<int>(digits.size())
               ? digits[static_cast<std::size_t>(index)]
               : '0';
  }

  // The digits of the powers `high` down to `low`, with a point after `unit`'s
  // digit when a lower one follows.
  std::string Digits(int high, int low, int unit) const {
    std::string text;
    for (int power = high; power >= low; --power) {
      text += DigitAt(power);
      if (power == unit && power != low) {
        text += '.';
      }
    }
    return text;
  }
};

std::string Sign(const Decimal& decimal) {
  return decimal.negative && !decimal.digits.empty() ? "-" : "";
}

std::string FixedText(double value, const NumberPattern& pattern) {
  Decimal decimal = Decimal::Of(value);
  decimal.RoundAt(-pattern.decimals);
  const int high = decimal.digits.empty() ? 0 : std::max(decimal.exponent, 0);
  const std::string digits = decimal.Digits(high, -pattern.decimals, 0);
  return Sign(decimal) + (pattern.grouping ? Grouped(digits) : digits);
}

std::string Scientific(double value, const NumberPattern& pattern) {
  Decimal decimal = Decimal::Of(value);
  // Engineering notation (##0.0E+0) keeps the exponent a multiple of its places.
  const int step = pattern.integerPlaces;
  const auto exponentFor = [step](int power) {
    return static_cast<int>(std::floor(static_cast<double>(power) / step)) * step;
  };
  int exponent = decimal.digits.empty() ? 0 : exponentFor(decimal.exponent);
  decimal.RoundAt(exponent - pattern.decimals);
  // Rounding may carry the mantissa to the next power of ten: 9.996 as 1.00E+01.
  if (!decimal.digits.empty() && exponentFor(decimal.exponent) != exponent) {
    exponent = exponentFor(decimal.exponent);
    decimal.RoundAt(exponent - pattern.decimals);
  }
  const int high = decimal.digits.empty() ? exponent : std::max(decimal.exponent, exponent);
  std::string exponentText = std::to_string(std::abs(exponent));
  while (static_cast<int>(exponentText.size()) < pattern.exponentDigits) {
    exponentText.insert(0, "0");
  }
  const char* sign = exponent < 0 ? "-" : pattern.exponentSign ? "+" : "";
  return Sign(decimal) + decimal.Digits(high, exponent - pattern.decimals, exponent) + "E" + sign +
         exponentText;
}

std::string NumberText(double value, const NumberPattern& pattern) {
  if (pattern.percent) {
    value *= 100.0;
  }
  if (pattern.general || !std::isfinite(value)) {
    return TelmXlsx::ShortestText(value);
  }
  return pattern.scientific ? Scientific(value, pattern) : FixedText(value, pattern);
}

}  // namespace

std::string FormattedNumber(double value, std::string_view formatCode) {
  const ReadFormat format = Read(formatCode);
  return format.before + NumberText(value, format.pattern) + format.after;
}

}  // namespace TelmFrontEnd
