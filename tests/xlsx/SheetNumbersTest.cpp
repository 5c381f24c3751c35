/*
 * Checks how doubles become the numbers and texts of a sheet and how texts are read back. Rounding
 * to 15 significant digits is compared with what printf and strtod give, over picked values and a
 * generated sequence. Conversion by scale and offset is checked apart, since an offset can cancel
 * leading digits and leave error in the last ones. The shortest text is compared with
 * std::to_chars, and parsing must give back the same double or no value at all.
 */
#include "xlsx/sheet/SheetNumbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using TelmXlsx::ParseNumberText;
using TelmXlsx::RoundToSheetDigits;
using TelmXlsx::SameSheetNumber;
using TelmXlsx::ShortestText;

TEST(SheetNumbers, RoundingKeepsFifteenSignificantDigits) {
  // 303.15 K shown in Fahrenheit is 85.99999999999994: 16 digits, of which 15 stay.
  EXPECT_EQ(RoundToSheetDigits(303.15 * 1.8 - 459.67), 85.9999999999999);
  // The sum is 0.30000000000000004, whose 17 digits round to 0.3.
  EXPECT_EQ(RoundToSheetDigits(0.1 + 0.2), 0.3);
  EXPECT_EQ(RoundToSheetDigits(-1.23456789012345678e-200), -1.23456789012346e-200);
  EXPECT_EQ(RoundToSheetDigits(0.0), 0.0);
  EXPECT_TRUE(std::isinf(RoundToSheetDigits(std::numeric_limits<double>::infinity())));
}

// The rounding is what printf's %.15g and reading back make of a number,
// whether it already has at most 15 digits (taken as it is) or not.
TEST(SheetNumbers, RoundingIsThatOfFifteenDigitsPrintedAndReadBack) {
  const auto printedAndRead = [](double value) {
    char printed[40];
    std::snprintf(printed, sizeof printed, "%.15g", value);
    return std::strtod(printed, nullptr);
  };
  // The picked values lie about the limit of 15 digits and the ends of the range: 999999999999999
  // stays, while 9999999999999999 has 16 digits and rounds to 1e16.
  std::vector<double> values = {1e17,
                                123000.0,
                                1e22,
                                9.999999999999999e22,
                                999999999999999.0,
                                9999999999999999.0,
                                1e-5,
                                5e-324,
                                -0.5,
                                2.2250738585072014e-308,
                                0.1,
                                1.0 / 3.0,
                                100.0,
                                123456789012345.6,
                                12345678901234.56,
                                -4.35e-7};
  // Numbers of every length of digits and many magnitudes, from a fixed sequence.
  std::uint64_t state = 42;
  for (int i = 0; i < 100000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // One to 17 digits, and powers of ten from -40 to 39.
    const int digits = 1 + static_cast<int>((state >> 33) % 17);
    const int exponent = static_cast<int>((state >> 40) % 80) - 40;
    char text[64];
    // The shift leaves 53 bits, which the division brings below 1, so the number printed lies
    // between 1 and 10; `digits - 1` decimals after its first digit make `digits` in all.
    std::snprintf(text, sizeof text, "%.*e", digits - 1,
                  static_cast<double>(state >> 11) / 9007199254740992.0 * 9.0 + 1.0);
    values.push_back(std::strtod(text, nullptr) * std::pow(10.0, exponent));
  }
  for (const double value : values) {
    ASSERT_EQ(RoundToSheetDigits(value), printedAndRead(value)) << ShortestText(value);
    ASSERT_EQ(RoundToSheetDigits(-value), printedAndRead(-value)) << ShortestText(-value);
  }
  // Whose 15 digits read back would be beyond the largest double stays as it is.
  const double largest = std::numeric_limits<double>::max();
  // Fifteen digits would print 1.79769313486232e+308, which reads back as infinity, so this value
  // cannot stand in the list above.
  EXPECT_EQ(RoundToSheetDigits(largest), largest);
}

// For 303.15 the scaled value is 545.67, whose 15 digits reach twelve decimals; the 6e-14 missing
// from 86 lies below them and goes. Rounding the result alone would keep 85.9999999999999, as the
// first test shows.
TEST(SheetNumbers, ConvertedValuesKeepOnlyTheDigitsTheConversionCarries) {
  const struct {
    double internal, scale, offset, shown;
  } cases[] = {
      {278.15, 1.8, -459.67, 41.0},            // 40.99999999999994 before rounding
      {303.15, 1.8, -459.67, 86.0},            // 85.99999999999994
      {255.3722222222222, 1.8, -459.67, 0.0},  // the offset cancels the scaled value
      {300.0, 1.0, 0.0, 300.0},
      {1.0 / 3.0, 1.0, 0.0, 0.333333333333333},  // no offset: 15 digits of the value itself
      {6205.28317809783, 0.1450377, 0.0, RoundToSheetDigits(6205.28317809783 * 0.1450377)},
      {1e300, 10.0, 1.0, RoundToSheetDigits(1e301)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TelmXlsx::SheetValueOf(c.internal, c.scale, c.offset), c.shown)
        << c.internal << " * " << c.scale << " + " << c.offset;
  }
}

TEST(SheetNumbers, RoundedValueSurvivesReSavingAtFifteenDigits) {
  for (const double value : {1.0 / 3.0, 2.0 / 3.0, 6.02214076e23, 1e-300, 80.33, 459.67}) {
    const double written = RoundToSheetDigits(value);
    char resaved[40];
    std::snprintf(resaved, sizeof resaved, "%.15g", written);
    // Printing with %.15g stands for a program that saves 15 digits: the rounded number must come
    // through it unchanged.
    EXPECT_EQ(std::strtod(resaved, nullptr), written) << value;
    EXPECT_TRUE(SameSheetNumber(std::strtod(resaved, nullptr), written));
  }
  EXPECT_FALSE(SameSheetNumber(80.34, 80.33));
}

// The text kept of the number before is given only for the very same bits.
TEST(SheetNumbers, ShortestTextOfNumbersInARowIsEachOnesOwn) {
  // Order matters: a repeated value may take the kept text, but 0.0 after -0.0 may not, since the
  // two compare equal and print as 0 and -0. The last 1.5 returns after other numbers.
  const double sequence[] = {1.5,    1.5,          -0.0,  0.0,       0.0,
                             -0.0,   std::nan(""), 0.1,   0.1 + 0.2, 0.30000000000000004 - 1e-17,
                             5e-324, -5e-324,      1e300, 1.5};
  for (const double value : sequence) {
    char expected[40];
    const auto end = std::to_chars(expected, expected + sizeof expected, value).ptr;
    char written[TelmXlsx::kShortestTextRoom];
    const std::size_t length = TelmXlsx::WriteShortestText(value, written);
    EXPECT_EQ(std::string(written, length), std::string(expected, end));
    EXPECT_EQ(ShortestText(value), std::string(expected, end));
  }
}

TEST(SheetNumbers, ShortestTextReadsBackExactly) {
  for (const double value : {300.15, 0.1, 1e-5, -2.5e300, 1.0 / 3.0, 5e-324, 0.0}) {
    const std::string text = ShortestText(value);
    EXPECT_EQ(ParseNumberText(text), value) << text;
  }
  EXPECT_EQ(ShortestText(300.15), "300.15");
  EXPECT_EQ(ShortestText(1e-05), "1e-05");
}

TEST(SheetNumbers, ParsesOnlyWholeDecimalNumbers) {
  EXPECT_EQ(ParseNumberText("12.5"), 12.5);
  EXPECT_EQ(ParseNumberText("+3"), 3.0);
  EXPECT_EQ(ParseNumberText("-4e2"), -400.0);
  EXPECT_EQ(ParseNumberText(".5"), 0.5);
  // The whole text must be the number: spaces, units, a second sign, hexadecimal, names and 1e999,
  // which overflows a double, give no value.
  for (const char* text :
       {"", "+", "abc", "300 K", "1,5", "0x10", "inf", "nan", "1e999", "+-1", " 1", "1 "}) {
    EXPECT_FALSE(ParseNumberText(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
