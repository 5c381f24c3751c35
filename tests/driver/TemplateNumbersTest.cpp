/*
 * Checks LeadingInteger on a table of texts: leading blanks and a sign are accepted, reading stops
 * at the first character that is not a digit, and no digits give 0.
 */
#include "layout/TemplateNumbers.h"

#include <gtest/gtest.h>

namespace {

TEST(TemplateNumbers, ReadAsCWouldWithA32BitLong) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  // Values out of range go to the nearest limit, and "0x10" gives 0 because decimal reading stops
  // at the x.
  for (const Case& c :
       {Case{"12abc", 12}, Case{"   ", 0}, Case{"", 0}, Case{"-3", -3}, Case{"  +5", 5},
        Case{"7px", 7}, Case{"2.7", 2}, Case{"0x10", 0}, Case{"abc", 0},
        Case{"2147483647", 2147483647}, Case{"2147483648", 2147483647},
        Case{"99999999999999999999", 2147483647}, Case{"-2147483649", -2147483647 - 1}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(OrvexToExcelTransform::LeadingInteger(c.text), c.expected);
  }
}

}  // namespace
