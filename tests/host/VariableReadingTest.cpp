#include "host/VariableReading.h"

#include <gtest/gtest.h>

#include "support/SmallCase.h"

namespace {

using VariableReading = SmallCaseTest;

TEST_F(VariableReading, AnswersNumbersWithUnitsAndTexts) {
  struct Case {
    const char* moniker;
    int kind;
    double number;
    const char* text;  // the text, or for a number its unit
  };
  for (const Case& c : {
           Case{"/S1:Temperature", ZANTH_NUMBER, 300.0, "K"},
           Case{"/H1/Feed:Temperature", ZANTH_NUMBER, 300.0, "K"},
           Case{"/H1:Duty", ZANTH_NUMBER, 120.5, "kW"},  // its type depends on the object
           Case{"/C1:KValue[1,2]", ZANTH_NUMBER, 0.7, ""},
           Case{"/FP:Method", ZANTH_TEXT, 0.0, "Ideal"},
           Case{"/H1:Feed", ZANTH_TEXT, 0.0, "S1"},
           Case{"/H1:Note", ZANTH_TEXT, 0.0, "hot"},
           Case{"/H1:Name", ZANTH_TEXT, 0.0, "H1"},
           Case{"/S3:Temperature", ZANTH_NO_VALUE, 0.0, ""},
           Case{"/C1:KValue[*,*]", ZANTH_NO_VALUE, 0.0, ""},
           Case{"/Nowhere:Temperature", ZANTH_NO_VALUE, 0.0, ""},
           Case{"not a moniker[", ZANTH_NO_VALUE, 0.0, ""},
       }) {
    SCOPED_TRACE(c.moniker);
    double number = 0.0;
    char text[64] = "stale";
    char unit[16] = "stale";
    const int kind = Zanth_ReadVariable(c.moniker, &number, text, sizeof text, unit, sizeof unit);
    EXPECT_EQ(kind, c.kind);
    if (kind == ZANTH_NUMBER) {
      EXPECT_DOUBLE_EQ(number, c.number);
      EXPECT_STREQ(unit, c.text);
      EXPECT_STREQ(text, "");
    } else {
      EXPECT_STREQ(text, c.text);
      EXPECT_STREQ(unit, "");
    }
  }
  EXPECT_EQ(Zanth_ReadVariable(nullptr, nullptr, nullptr, 0, nullptr, 0), ZANTH_NO_VALUE);
}

TEST_F(VariableReading, TextsAreCutToFitAtACharacterBoundary) {
  char text[5];
  EXPECT_EQ(Zanth_ReadVariable("/FP:ComponentName[0]", nullptr, text, sizeof text, nullptr, 0),
            ZANTH_TEXT);
  EXPECT_STREQ(text, "Meth");
}

TEST(VariableReadingWithoutACase, AnswersNothing) {
  char text[8] = "stale";
  EXPECT_EQ(Zanth_ReadVariable("/S1:Temperature", nullptr, text, sizeof text, nullptr, 0),
            ZANTH_NO_VALUE);
  EXPECT_STREQ(text, "");
}

}  // namespace
