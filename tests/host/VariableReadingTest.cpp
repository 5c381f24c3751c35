/*
 * Checks the calls that read a case variable by its moniker into memory the caller owns. One
 * answers a kind and fills a number, a text and a unit; the other fills a details struct with
 * state, quantity, unit set, scale and the objects passed on the way. The caller must set the
 * struct's `size` before the call, because it tells which members may be written and so lets
 * callers with a shorter struct keep working. Both read the active case, which the small case
 * fixture supplies to all tests but one.
 */
#include "host/VariableReading.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "host/UnitConversion.h"
#include "host/UnitSystem.h"
#include "support/SmallCase.h"

namespace {

using VariableReading = SmallCaseTest;

// The kind decides which outputs carry the answer. A matrix variable with running indexes, an
// unknown object and a text that is no moniker all give no value, the same as a variable left
// empty.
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
    // The buffers start with old text to show that the call clears the one it does not use: a
    // number leaves the text empty, and a text leaves the unit empty.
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
  // Every pointer may be null, the moniker included.
  EXPECT_EQ(Zanth_ReadVariable(nullptr, nullptr, nullptr, 0, nullptr, 0), ZANTH_NO_VALUE);
}

TEST_F(VariableReading, TextsAreCutToFitAtACharacterBoundary) {
  // Room for four characters and the closing NUL, so "Methane" is cut to "Meth" and still ends
  // properly.
  char text[5];
  EXPECT_EQ(Zanth_ReadVariable("/FP:ComponentName[0]", nullptr, text, sizeof text, nullptr, 0),
            ZANTH_TEXT);
  EXPECT_STREQ(text, "Meth");
}

TEST_F(VariableReading, DetailsTellKindStateUnitsAndTheMapToTheUnitSet) {
  // Selecting another unit set changes the unit, the scale and the shown number, while `internal`
  // stays as stored: 300 for S1 in either set.
  ASSERT_TRUE(UnitSystem::Instance().SelectUnitSet(Text("Field")));
  struct Case {
    const char* moniker;
    int kind;
    int hasValue;
    int state;
    double internal;
    const char* text;  // the text, or for a number its quantity
    const char* unit;
  };
  // S3 has no value, yet its kind, quantity and unit are still told, so a caller can label an
  // empty cell. `hasValue` is what separates it from a stored 0.
  for (const Case& c : {
           Case{"/S1:Temperature", ZANTH_KIND_NUMBER, 1, 1, 300.0, "Temperature", "F"},
           Case{"/S2:Temperature", ZANTH_KIND_NUMBER, 1, 0, 350.0, "Temperature", "F"},
           Case{"/S3:Temperature", ZANTH_KIND_NUMBER, 0, 0, 0.0, "Temperature", "F"},
           Case{"/C1:KValue[1,2]", ZANTH_KIND_NUMBER, 1, 0, 0.7, "", ""},
           Case{"/FP:Method", ZANTH_KIND_ENUMERATION, 1, 1, 0.0, "Ideal", ""},
           Case{"/H1:Feed", ZANTH_KIND_ATTACHMENT, 1, 0, 0.0, "S1", ""},
           Case{"/H1:Note", ZANTH_KIND_TEXT, 1, 0, 0.0, "hot", ""},
           Case{"/Nowhere:Temperature", ZANTH_KIND_NONE, 0, 0, 0.0, "", ""},
       }) {
    SCOPED_TRACE(c.moniker);
    ZanthVariableDetails details{};
    details.size = sizeof details;
    EXPECT_EQ(Zanth_ReadVariableDetails(c.moniker, &details), c.kind);
    EXPECT_EQ(details.kind, c.kind);
    EXPECT_EQ(details.hasValue, c.hasValue);
    EXPECT_EQ(details.state, c.state);
    // The unit set is given even when the moniker leads nowhere.
    EXPECT_STREQ(details.unitSet, "Field");
    EXPECT_STREQ(details.unit, c.unit);
    if (c.kind == ZANTH_KIND_NUMBER) {
      EXPECT_STREQ(details.quantity, c.text);
      EXPECT_EQ(details.internal, c.internal);
      if (c.hasValue == 1) {
        // For S1 this is 300 * 1.8 - 459.67, or 80.33. The comparison is exact, so the shown
        // number has to come from this same scale and offset.
        EXPECT_EQ(details.shown, details.internal * details.scale + details.offset);
      }
    } else {
      EXPECT_STREQ(details.text, c.text);
    }
  }
  ZanthVariableDetails details{};
  details.size = sizeof details;
  Zanth_ReadVariableDetails("/S1:Temperature", &details);
  EXPECT_EQ(details.scale, 1.8);
  EXPECT_EQ(details.offset, -459.67);
  ZanthVariableDetails tooSmall{};
  // A size too small for even the first form of the struct is refused.
  tooSmall.size = 1;
  EXPECT_EQ(Zanth_ReadVariableDetails("/S1:Temperature", &tooSmall), ZANTH_KIND_NONE);
}

// -1 means there is no quantity to take decimals from, as for plain numbers and for variables that
// are no numbers. A quantity without a precision of its own gets the default instead.
TEST_F(VariableReading, DetailsGiveTheDecimalsOfANumbersQuantity) {
  struct Case {
    const char* moniker;
    int decimals;
  };
  for (const Case& c : {
           Case{"/S1:Temperature", kDefaultDecimals},  // the case gives none
           Case{"/H1:Duty", 1},                        // Power's precision
           Case{"/S3:Temperature", kDefaultDecimals},  // without a value too
           Case{"/C1:KValue[1,2]", -1},                // a plain number
           Case{"/FP:Method", -1},
           Case{"/Nowhere:Temperature", -1},
       }) {
    SCOPED_TRACE(c.moniker);
    ZanthVariableDetails details{};
    details.size = sizeof details;
    Zanth_ReadVariableDetails(c.moniker, &details);
    EXPECT_EQ(details.decimals, c.decimals);
    // The size belongs to the caller and must come back as it was set.
    EXPECT_EQ(details.size, sizeof details);
  }
}

TEST_F(VariableReading, ACallerOfTheFirstFormOfTheDetailsGetsWhatItKnowsAndNoMore) {
  // A caller built before `decimals` was added knows only the members before it.
  ZanthVariableDetails details{};
  // The struct is full size, but the call is told only of its first part. `decimals` lies beyond
  // that, which makes it a marker for writes past the stated end.
  details.size = ZANTH_VARIABLE_DETAILS_FIRST_SIZE;
  details.decimals = 12345;  // stands for whatever the caller keeps after its details
  EXPECT_EQ(Zanth_ReadVariableDetails("/H1:Duty", &details), ZANTH_KIND_NUMBER);
  EXPECT_EQ(details.size, ZANTH_VARIABLE_DETAILS_FIRST_SIZE);
  EXPECT_EQ(details.internal, 120.5);
  EXPECT_STREQ(details.quantity, "Power");
  EXPECT_STREQ(details.unit, "kW");
  EXPECT_STREQ(details.unitSet, "SI");
  EXPECT_EQ(details.decimals, 12345);

  ZanthVariableDetails shorter{};
  // One byte less than the first form is refused outright, and the struct stays untouched: the
  // size is kept and `unit` is still null.
  shorter.size = ZANTH_VARIABLE_DETAILS_FIRST_SIZE - 1;
  EXPECT_EQ(Zanth_ReadVariableDetails("/H1:Duty", &shorter), ZANTH_KIND_NONE);
  EXPECT_EQ(shorter.size, ZANTH_VARIABLE_DETAILS_FIRST_SIZE - 1);
  EXPECT_EQ(shorter.unit, nullptr);
}

// Entry 1 of the list has a scale and an offset, so going there and back rounds, and a small
// tolerance is needed.
TEST_F(VariableReading, FromUnitSetUndoesToUnitSet) {
  const UnitConvList temperature(GetUnitConvTypeFromVarType(kFirstCaseQuantityType));
  for (const double internal : {0.0, 255.37, 300.0, 1e6}) {
    EXPECT_NEAR(temperature.FromUnitSet(temperature.ToUnitSet(internal, 1), 1), internal, 1e-9);
  }
  // Entry 0 and an entry the list does not have, 7, hand the number back unchanged, which is why
  // these two comparisons can be exact.
  EXPECT_EQ(temperature.FromUnitSet(80.33, 0), 80.33);
  EXPECT_EQ(temperature.FromUnitSet(80.33, 7), 80.33);
}

// This is a plain TEST under a suite name of its own because no case may be loaded, and GoogleTest
// does not allow TEST and TEST_F in one suite. Even without a case the text buffer is emptied.
TEST(VariableReadingWithoutACase, AnswersNothing) {
  char text[8] = "stale";
  EXPECT_EQ(Zanth_ReadVariable("/S1:Temperature", nullptr, text, sizeof text, nullptr, 0),
            ZANTH_NO_VALUE);
  EXPECT_STREQ(text, "");
}

// The names, each ended by a NUL, of the objects the path's steps led to.
std::vector<std::string> PathObjects(const ZanthVariableDetails& details) {
  std::vector<std::string> names;
  const char* name = details.pathObjects;
  for (int step = 0; step < details.pathSteps; ++step) {
    names.emplace_back(name);
    name += names.back().size() + 1;
  }
  return names;
}

TEST_F(VariableReading, DetailsNameTheObjectsThePathsStepsLedTo) {
  struct Case {
    const char* moniker;
    std::vector<std::string> objects;
  };
  // The object a path starts from is not listed, only those its attachments lead to.
  // "/H1/Feed/FluidPackage:Method" therefore gives S1 and FP, without H1.
  for (const Case& c : {
           Case{"/S1:Temperature", {}},
           Case{"/H1/Feed:Temperature", {"S1"}},
           Case{"/H1/Feed/FluidPackage:Method", {"S1", "FP"}},
           Case{"/H1:Feed", {}},  // the attachment itself takes no step
           Case{"/Nowhere:Temperature", {}},
       }) {
    SCOPED_TRACE(c.moniker);
    ZanthVariableDetails details{};
    details.size = sizeof details;
    Zanth_ReadVariableDetails(c.moniker, &details);
    EXPECT_EQ(PathObjects(details), c.objects);
  }
  // A caller built before the path's members were added keeps its own.
  constexpr std::size_t kBeforePath = offsetof(ZanthVariableDetails, pathSteps);
  ZanthVariableDetails older{};
  // The size ends just where `pathSteps` begins, so 777 must survive the call and `pathObjects`
  // must stay null.
  older.size = kBeforePath;
  older.pathSteps = 777;
  Zanth_ReadVariableDetails("/H1/Feed:Temperature", &older);
  EXPECT_EQ(older.size, kBeforePath);
  EXPECT_EQ(older.pathSteps, 777);
  EXPECT_EQ(older.pathObjects, nullptr);
}

}  // namespace
