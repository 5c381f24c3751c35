#include "xlsx/sheet/SheetNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using TelmXlsx::ParseNumberText;
using TelmXlsx::RoundToSheetDigits;
using TelmXlsx::SameSheetNumber;
using TelmXlsx::ShortestText;

TEST(SheetNumbers, RoundingKeepsFifteenSignificantDigits) {
  // 303.15 K shown in Fahrenheit is 85.99999999999994: 16 digits, of which 15 stay.
  EXPECT_EQ(RoundToSheetDigits(303.15 * 1.8 - 459.67), 85.9999999999999);
  EXPECT_EQ(RoundToSheetDigits(0.1 + 0.2), 0.3);
  EXPECT_EQ(RoundToSheetDigits(-1.23456789012345678e-200), -1.23456789012346e-200);
  EXPECT_EQ(RoundToSheetDigits(0.0), 0.0);
  EXPECT_TRUE(std::isinf(RoundToSheetDigits(std::numeric_limits<double>::infinity())));
}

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
    EXPECT_EQ(std::strtod(resaved, nullptr), written) << value;
    EXPECT_TRUE(SameSheetNumber(std::strtod(resaved, nullptr), written));
  }
  EXPECT_FALSE(SameSheetNumber(80.34, 80.33));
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
  for (const char* text :
       {"", "+", "abc", "300 K", "1,5", "0x10", "inf", "nan", "1e999", "+-1", " 1", "1 "}) {
    EXPECT_FALSE(ParseNumberText(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
