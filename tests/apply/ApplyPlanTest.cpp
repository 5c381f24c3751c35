// What apply makes of an edited workbook, on workbooks made here: the
// bindings as the front end writes them for a small case (its values shown in
// the Field unit set), and cells holding what the test says the user left.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ApplyProblemWords.h"
#include "apply/ApplyPlan.h"
#include "apply/CaseUpdate.h"
#include "apply/CaseVariables.h"
#include "apply/HostValueKind.h"
#include "apply/ShownNumbers.h"
#include "host/Document.h"
#include "host/UnitConversion.h"
#include "host/UnitSystem.h"
#include "host/VariableCatalogue.h"
#include "host/VariableReading.h"
#include "host/model/CaseFileLoader.h"
#include "xlsx/sheet/SheetNumbers.h"

namespace {

using namespace TelmApply;

using TelmXlsx::Access;
using TelmXlsx::BindingDetails;
using TelmXlsx::BoundState;
using TelmXlsx::CellContent;
using TelmXlsx::ValueKind;

constexpr const char* kCase = R"({
  "name": "Test plant",
  "unitSets": ["SI", "Field"],
  "quantities": [
    {"name": "Temperature", "units": {"SI": "K", "Field": {"unit": "F", "scale": 1.8, "offset": -459.67}}},
    {"name": "Pressure", "units": {"SI": "kPa", "Field": {"unit": "psia", "scale": 0.1450377}}}
  ],
  "variables": [
    {"name": "Temperature", "type": "Temperature", "state": "specified"},
    {"name": "Pressure", "type": "Pressure", "state": "specified"},
    {"name": "Composition", "dimensions": ["Component"], "state": "specified"},
    {"name": "Method", "enumeration": ["Peng-Robinson", {"text": "Ideal gas", "value": 7}], "state": "specified"},
    {"name": "FluidPackage", "attaches": "FluidPackage", "state": "specified"},
    {"name": "Feed", "attaches": "Stream", "state": "specified"},
    {"name": "Note", "type": "Text", "state": "specified"},
    {"name": "MolarFlow", "state": "specified"}
  ],
  "types": [
    {"name": "FluidPackage", "variables": ["Method"]},
    {"name": "Stream", "variables": ["Temperature", "Pressure", "Composition", "FluidPackage", "MolarFlow", "Note"]},
    {"name": "Heater", "variables": ["Feed", "Note"]}
  ],
  "objects": [
    {"name": "FP", "type": "FluidPackage", "values": {"Method": 7}},
    {"name": "S1", "type": "Stream", "values": {
      "Temperature": {"value": 300, "state": "specified"}, "Pressure": 6000,
      "Composition": [0.9, 0.1], "FluidPackage": "FP", "MolarFlow": 12}},
    {"name": "S2", "type": "Stream", "values": {"Temperature": 350}},
    {"name": "Lab", "type": "Stream", "attachable": false, "values": {"Note": "Line 1\r\nLine 2"}},
    {"name": "H1", "type": "Heater", "values": {"Feed": "S1", "Note": "hot"}},
    {"name": "S3", "type": "Stream", "attachable": false, "values": {
      "Temperature": {"value": 400, "state": "calculated"},
      "Pressure": {"value": 100, "state": "adjustable"}}}
  ]
})";

// Assigns the fields one by one, so a field that no argument sets, such as the formula, keeps its
// default.
CellContent Content(CellContent::Kind kind, double number, std::string text) {
  CellContent content;
  content.kind = kind;
  content.number = number;
  content.text = std::move(text);
  return content;
}
CellContent Number(double number) {
  return Content(CellContent::Kind::kNumber, number, {});
}
CellContent TextCell(std::string text) {
  return Content(CellContent::Kind::kText, 0.0, std::move(text));
}
// A default-made content stands for a cell with nothing in it, which the plan reads as "no value".
CellContent Empty() {
  return {};
}
// What a cell holds with the formula that gave it, or (uncalculated) did not yet.
CellContent Formula(std::string formula,
                    CellContent value = Content(CellContent::Kind::kUncalculated, 0.0, {})) {
  // The formula is laid over the value the caller passed, which keeps its own kind. The flag is
  // set apart from the text because a cell can have a formula whose text is empty, as Formula("")
  // does for a shared formula.
  value.formula = std::move(formula);
  value.hasFormula = true;
  return value;
}

// Holds one loaded case and one workbook that a test fills cell by cell, then compares with each
// other. Bind and BindAs only add entries, so cells pile up over a test and each call of Plan sees
// all that were bound before it. Several entries may bear the same cell name; the tests with a
// table do this and tell the entries apart by moniker.
class ApplyPlanTest : public ::testing::Test {
 protected:
  // The order of the sheets matters: BindAs refers to them by number, 0 for Streams and 1 for
  // "Heater 1". Version 1 is the form that records no objects of a path, so a test about paths
  // sets version 2 itself.
  void SetUp() override {
    plant = LoadCaseText(kCase, "plant.case.json");
    workbook.bindings.version = 1;
    workbook.bindings.caseName = "Test plant";
    workbook.bindings.unitSet = "Field";
    workbook.bindings.sheets = {"Streams", "Heater 1"};
  }

  // A cell bound to `moniker` as the front end writes it from the case as it
  // is (its value in the Field unit set), holding `now`.
  void Bind(const std::string& cell, const std::string& moniker, const CellContent& now,
            Access access = Access::kInput) {
    // What is recorded comes from the case itself, so a cell bound here matches the case and only
    // `now` can make it an edit. On an unknown moniker the ASSERT leaves this helper alone: the
    // test goes on without the cell.
    const CaseVariable variable = CaseVariables(*plant, plant->FindUnitSet("Field")).Find(moniker);
    ASSERT_EQ(variable.problem.kind, VariableProblemKind::kNone) << moniker;
    BindingDetails details{variable.kind, variable.state, variable.quantity, variable.unit, access};
    // Kinds other than numbers record their text and no shown form. A number records two: S1's
    // temperature gives "300" as internal and "80.33" as shown, rounded from 80.33000000000004. A
    // number the case has no value for gives two empty strings, which keeps it apart from a value
    // of 0.
    std::string internal = variable.text;
    std::string shown;
    if (variable.kind == ValueKind::kNumber) {
      internal = variable.hasValue ? TelmXlsx::ShortestText(variable.internal) : "";
      shown = variable.hasValue
                  ? TelmXlsx::ShortestText(TelmXlsx::RoundToSheetDigits(variable.shown))
                  : "";
    }
    BindAs(cell, moniker, details, internal, shown, now);
  }

  // A cell with the bindings given here.
  void BindAs(const std::string& cell, const std::string& moniker, const BindingDetails& details,
              const std::string& internal, const std::string& shown, const CellContent& now) {
    // Equal details are stored once and the cells refer to them by number, so ten temperature
    // cells in F share one entry.
    auto& bindings = workbook.bindings;
    auto found = std::find(bindings.details.begin(), bindings.details.end(), details);
    if (found == bindings.details.end()) {
      bindings.details.push_back(details);
      // Appending may move the vector's storage and leave `found` dangling, so it is taken anew
      // from the end before the number is worked out from it.
      found = bindings.details.end() - 1;
    }
    const auto detailsNumber = static_cast<std::uint32_t>(found - bindings.details.begin());
    const std::uint32_t sheet = cell.starts_with("H") ? 1 : 0;  // "H..." cells are on "Heater 1"
    // Both lists grow together: entry i of `bindings.cells` says what was written to a cell, and
    // entry i of `workbook.cells` what it holds now. Adding to one alone would pair every later
    // cell with another's content. The objects of a path are left empty; a test that needs them
    // fills them in afterwards.
    bindings.cells.push_back({sheet, cell, detailsNumber, moniker, internal, shown, {}});
    workbook.cells.push_back(now);
  }

  // Plans from whatever the workbook holds at that moment, so a test may add cells or change the
  // version and plan again.
  ApplyPlan Plan() { return PlanApply(workbook, *plant); }

  // Null until SetUp has loaded the case.
  std::unique_ptr<SimulationCase> plant;
  TelmXlsx::BoundWorkbook workbook;
};

// Joins all problems into one text, one per line. Comparing it with "" then makes a failing test
// print every cell, its content and the reason, where a bare count would tell nothing.
std::string Whys(const std::vector<CellProblem>& problems) {
  std::string text;
  for (const CellProblem& problem : problems) {
    text += problem.place.Words() + ": " + problem.content + ": " + CellProblemWords(problem.why) +
            "\n";
  }
  return text;
}

// The cells come back as different programs may save them: unrounded, one step of a double away,
// as text, or blank. None of this may count as an edit, since it would write values nobody typed
// into the case.
TEST_F(ApplyPlanTest, CellsThatHoldWhatWasWrittenAreNoChangesAfterAnyResave) {
  const double shownT = 300 * 1.8 - 459.67;  // 80.33000000000004 before rounding
  Bind("A1", "/S1:Temperature", Number(shownT));
  Bind("A2", "/S1:Temperature", Number(80.33));  // re-saved at 15 digits
  // The next double above 80.33 differs in its last bit only, which a comparison of bare doubles
  // would take for an edit.
  Bind("A3", "/S1:Temperature", Number(std::nextafter(80.33, 100.0)));
  Bind("A4", "/S1:Temperature", TextCell("80.33"));  // kept as text
  Bind("A5", "/S1:Pressure", Number(6000 * 0.1450377));
  Bind("A6", "/S2:Pressure", Empty());  // no value, still none
  Bind("A7", "/S2:Pressure", TextCell(" "));
  Bind("A8", "/FP:Method", TextCell("Ideal gas"));
  Bind("A9", "/S1:FluidPackage", TextCell("FP"));
  Bind("H1", "/H1:Note", TextCell("hot"));
  Bind("A10", "/S2:Note", Empty());
  // A calculated value that still holds its 12 is not reported as ignored either; that list is for
  // cells somebody changed.
  Bind("A11", "/S1:MolarFlow", Number(12), Access::kCalculated);
  // A control character of a text shows as a space: the cell holds what was written.
  BindAs("H3", "/H1:Note", {ValueKind::kText, BoundState::kSpecified, "", "", Access::kInput},
         "h\x01t", "", TextCell("h t"));
  // Two rules meet here. The control character shows as a space, which gives "hot  and long", and
  // a cut cell need only hold the start of the text, which "hot  an" is.
  BindAs("H2", "/H1:Note", {ValueKind::kText, BoundState::kSpecified, "", "", Access::kCut},
         "hot\x01 and long", "", TextCell("hot  an"));
  const ApplyPlan plan = Plan();
  EXPECT_EQ(Whys(plan.errors), "");
  EXPECT_TRUE(plan.changes.empty());
  EXPECT_TRUE(plan.ignored.empty());
  EXPECT_TRUE(plan.mismatches.empty());
  EXPECT_EQ(DecideApply(plan, {}), ApplyVerdict::kNoChanges);
}

// Each row follows one edit to the JSON to be written and to the words shown for it. 90 F becomes
// (90 + 459.67) / 1.8 = 305.372... K. A value without a unit, an emptied one or a text has no
// internal form to show, so that column is empty. A number typed into a text variable becomes the
// text "42", and spaces around a typed number are dropped.
TEST_F(ApplyPlanTest, ChangedCellsGiveTheCaseValuesInItsOwnUnits) {
  const struct {
    const char* moniker;
    CellContent now;
    // The object that holds the value, not the one the moniker starts from: /H1/Feed:MolarFlow
    // starts at H1, number 4, but is held by S1, number 1. The path follows the case as it is,
    // although another row attaches S2 as that Feed.
    std::size_t object;
    const char* json;
    const char* oldShown;
    const char* newShown;
    const char* newInternal;
  } cases[] = {
      {"/S1:Temperature", Number(90), 1, "305.37222222222226", "80.33 F", "90 F",
       "305.37222222222226 K"},
      {"/S1:Pressure", TextCell(" 900 "), 1, "6205.283178097833", "870.2262 psia", "900 psia",
       "6205.283178097833 kPa"},
      {"/S1:Composition[1]", Number(0.25), 1, "0.25", "0.1", "0.25", ""},
      {"/H1/Feed:MolarFlow", Number(1e-5), 1, "1e-05", "12", "1e-05", ""},
      {"/S2:Pressure", Number(100), 2, "689.475908677537", "no value", "100 psia",
       "689.475908677537 kPa"},
      {"/S2:Temperature", Empty(), 2, "null", "170.33 F", "no value", ""},
      {"/FP:Method", TextCell("Peng-Robinson"), 0, "\"Peng-Robinson\"", "\"Ideal gas\"",
       "\"Peng-Robinson\"", ""},
      {"/H1:Feed", TextCell("S2"), 4, "\"S2\"", "\"S1\"", "\"S2\"", ""},
      {"/S2:FluidPackage", TextCell("FP"), 2, "\"FP\"", "no value", "\"FP\"", ""},
      {"/H1:Note", TextCell("warm \"\u00e9\"\n"), 4, "\"warm \\\"\u00e9\\\"\\n\"", "\"hot\"",
       "\"warm \"\u00e9\"\n\"", ""},
      {"/S1:Note", Number(42), 1, "\"42\"", "\"\"", "\"42\"", ""},
  };
  for (const auto& c : cases) {
    Bind("A1", c.moniker, c.now);
  }
  const ApplyPlan plan = Plan();
  EXPECT_EQ(Whys(plan.errors), "");
  EXPECT_TRUE(plan.conflicts.empty());
  // Each row names a variable of its own, so no two cells merge into one change. A new row for a
  // variable already listed would break this count.
  ASSERT_EQ(plan.changes.size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moniker);
    // Looked up by moniker because the changes are not in the order of binding: FP's method is
    // bound seventh, yet belongs to object 0.
    const auto change =
        std::find_if(plan.changes.begin(), plan.changes.end(),
                     [&](const ValueChange& v) { return v.cells.front().moniker == c.moniker; });
    ASSERT_NE(change, plan.changes.end());
    EXPECT_EQ(change->address.object, c.object);
    EXPECT_EQ(change->newValue.json, c.json);
    EXPECT_EQ(change->oldShown, c.oldShown);
    EXPECT_EQ(change->newShown, c.newShown);
    EXPECT_EQ(change->newInternal, c.newInternal);
  }
  // Changes are ordered by the object's place in the case. Those of the same object compare as
  // equal here, so their order among themselves is left open.
  EXPECT_TRUE(std::is_sorted(plan.changes.begin(), plan.changes.end(),
                             [](const ValueChange& a, const ValueChange& b) {
                               return a.address.object < b.address.object;
                             }));
  EXPECT_EQ(DecideApply(plan, {}), ApplyVerdict::kWrite);
}

// Guards both directions of the conversion: a value held by the case must survive being shown and
// typed back, and a typed number must show again exactly as typed.
TEST_F(ApplyPlanTest, NumbersShownOverScaleAndOffsetComeBackToWhatTheCaseHeld) {
  // The place of "Field" in the case's list of unit sets, counted from 0.
  const UnitSet field = 1;
  for (const char* quantity : {"Temperature", "Pressure"}) {
    // Scale and offset are looked up through the process-wide unit system, so this needs the case
    // that SetUp loaded to be the active one.
    const UnitConvList units(
        GetUnitConvTypeFromVarType(UnitSystem::Instance().QuantityType(Text(quantity))));
    // What the case held, shown and typed back unchanged, comes back within the 15 digits kept.
    for (const double internal :
         {1e-9, 0.001, 1.0, 255.372222, 273.15, 300.0, 6000.0, 1.23456789e9}) {
      SCOPED_TRACE(std::string(quantity) + " held " + std::to_string(internal));
      const double shown =
          TelmXlsx::SheetValueOf(internal, units.Scale(field), units.Offset(field));
      const double back = InternalShownAs(shown, units, field);
      // The fixed part of the tolerance is for values that the offset swamps. 1e-9 K shows close
      // to -459.67 F, where 15 digits end at the twelfth decimal, so a relative tolerance alone
      // would ask for digits that the shown number has lost.
      EXPECT_NEAR(back, internal, std::fabs(internal) * 1e-13 + 1e-11);
      // Exact on purpose, unlike the line above: the internal value may move in its last digits,
      // but the cell must not show another number after it.
      EXPECT_EQ(TelmXlsx::SheetValueOf(back, units.Scale(field), units.Offset(field)), shown);
    }
    // A typed number is stored as (typed - offset) / scale, and shows as typed again.
    for (const double typed : {-40.0, 0.001, 12.5, 45.0, 90.0, 100.0, 870.2262, 900.0, 1e6}) {
      SCOPED_TRACE(std::string(quantity) + " typed " + std::to_string(typed));
      const double internal = InternalShownAs(typed, units, field);
      EXPECT_EQ(internal, units.FromUnitSet(typed, field));
      EXPECT_EQ(TelmXlsx::SheetValueOf(internal, units.Scale(field), units.Offset(field)), typed);
    }
  }
  // 900 psia: (900 - 0) / 0.1450377, written as the shortest text of that very double.
  const UnitConvList pressure(
      GetUnitConvTypeFromVarType(UnitSystem::Instance().QuantityType(Text("Pressure"))));
  EXPECT_EQ(TelmXlsx::ShortestText(InternalShownAs(900, pressure, field)), "6205.283178097833");
}

// Each row fails for another reason. Some pass a first look: 1e308 psia is a valid double, but
// divided by 0.1450377 it exceeds the largest one, near 1.8e308. And -32767 is a plain number that
// the case uses as its mark for "no value".
TEST_F(ApplyPlanTest, EveryInvalidCellIsAnErrorThatNamesItAndNothingIsToBeWritten) {
  const struct {
    const char* moniker;
    CellContent now;
    // A part of the expected message, looked for anywhere within it.
    const char* why;
  } cases[] = {
      {"/S1:Temperature", TextCell("hot"), "\"hot\" is not a number"},
      {"/S1:Pressure", Content(CellContent::Kind::kBoolean, 1.0, {}),
       "TRUE is a true/false value, not a number"},
      {"/S1:Composition[0]", Content(CellContent::Kind::kError, 0.0, "#N/A"),
       "the cell holds the error #N/A, not a number"},
      {"/S2:Temperature", TextCell("1e400"), "\"1e400\" is not a number"},
      {"/S2:Pressure", Number(1e308), "1e+308 is too large for the case to hold"},
      {"/S1:Composition[1]", Number(-32767),
       "-32767 would be stored as -32767, which the case reads as \"no value\"; leave the cell "
       "empty for no value"},
      {"/FP:Method", TextCell("Ideal"),
       "\"Ideal\" is not one of the entries of Method: Peng-Robinson, Ideal gas"},
      {"/H1:Feed", TextCell("S9"),
       "\"S9\" cannot be attached as Feed: the case has no object of that name; the case offers "
       "S1, S2"},
      {"/H1:Feed", TextCell("FP"),
       "\"FP\" cannot be attached as Feed: it is a FluidPackage, not a Stream"},
      {"/S1:FluidPackage", TextCell("Lab"), "it is a Stream, not a FluidPackage"},
      {"/S2:FluidPackage", TextCell("S2"), "it is a Stream"},
  };
  for (const auto& c : cases) {
    Bind("B1", c.moniker, c.now);
  }
  // Its presence must not soften the verdict: with any error in the plan, the good edits wait too.
  Bind("B2", "/S1:MolarFlow", Number(20));  // a good edit among them
  const ApplyPlan plan = Plan();
  ASSERT_EQ(plan.errors.size(), std::size(cases)) << Whys(plan.errors);
  // Errors keep the order of the workbook's cells, so row i is compared with error i. Changes, by
  // contrast, are sorted by object.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(plan.errors[i].place.moniker, cases[i].moniker);
    EXPECT_NE(CellProblemWords(plan.errors[i].why).find(cases[i].why), std::string::npos)
        << CellProblemWords(plan.errors[i].why);
  }
  EXPECT_EQ(plan.errors[0].place.Words(), "Streams!B1 (/S1:Temperature)");
  EXPECT_EQ(plan.errors[0].content, "\"hot\"");
  // The options are, in order, --force and --partial. Neither gets past an invalid cell.
  EXPECT_EQ(DecideApply(plan, {true, true}), ApplyVerdict::kErrors);
}

// Lab is a Stream, the type that Feed takes, so its type is no obstacle and the mark in the case
// alone refuses it. The sheet's name contains a space and therefore stands in quotes in the place,
// unlike Streams.
TEST_F(ApplyPlanTest, ANotAttachableObjectIsRefusedAndItsCurrentAttachmentStays) {
  Bind("H2", "/H1:Feed", TextCell("Lab"));
  const ApplyPlan plan = Plan();
  ASSERT_EQ(plan.errors.size(), 1U);
  EXPECT_EQ(plan.errors[0].place.Words(), "'Heater 1'!H2 (/H1:Feed)");
  EXPECT_EQ(CellProblemWords(plan.errors[0].why),
            "\"Lab\" cannot be attached as Feed: the case marks it as not attachable; the case "
            "offers S1, S2");
}

// How a cell that is no input counts as edited depends on its kind: a calculated one is compared
// with its value, a cut text with the start of the text, and a moniker cell with the moniker
// itself. The edited ones are set aside without holding back the good edit in C8.
TEST_F(ApplyPlanTest, EditedCellsThatAreNoInputsAreListedAsIgnoredAndTheRestApplies) {
  Bind("C1", "/S1:MolarFlow", Number(99), Access::kCalculated);
  Bind("C2", "/S1:MolarFlow", Number(12), Access::kCalculated);  // not edited
  Bind("C3", "/H1:Note", TextCell("h"), Access::kCut);           // the start of "hot": as written
  Bind("C4", "/H1:Note", TextCell("cold"), Access::kCut);
  // 1e309 is beyond what a double holds, so the cell was written with nothing shown. The 5 in it
  // now is an edit, but one to a cell that takes no input.
  BindAs("C5", "/S1:Pressure",
         {ValueKind::kNumber, BoundState::kSpecified, "Pressure", "psia", Access::kOutOfRange},
         "1e309", "", Number(5));
  BindAs("C6", "/S1:Pressure",
         {ValueKind::kNumber, BoundState::kSpecified, "", "", Access::kMoniker}, "", "",
         TextCell("/S1:Pressure"));  // as written
  // The case has no such variable, but the workbook already marked the cell as unknown. It counts
  // as ignored and not as a mismatch, which would have turned the verdict below into kMismatch.
  BindAs("C7", "/S1:Nothing",
         {ValueKind::kUnknown, BoundState::kCalculated, "", "", Access::kUnknown}, "", "",
         TextCell("x"));
  Bind("C8", "/S1:Temperature", Number(100));
  const ApplyPlan plan = Plan();
  ASSERT_EQ(plan.ignored.size(), 4U) << Whys(plan.ignored);
  EXPECT_EQ(plan.ignored[0].place.cell, "C1");
  EXPECT_EQ(plan.ignored[0].content, "99");
  EXPECT_EQ(CellProblemWords(plan.ignored[0].why),
            "the case calculates this value; edits to it are not applied");
  EXPECT_EQ(plan.ignored[1].place.cell, "C4");
  EXPECT_EQ(plan.ignored[2].place.cell, "C5");
  EXPECT_EQ(plan.ignored[3].place.cell, "C7");
  ASSERT_EQ(plan.changes.size(), 1U);
  EXPECT_EQ(plan.changes[0].cells.front().cell, "C8");
  EXPECT_EQ(DecideApply(plan, {}), ApplyVerdict::kWrite);
}

// Three values are weighed: what the workbook was made from (62.33 F), what the case holds now
// (80.33 F) and what the cell wants (70 F). All three differ, so writing would undo somebody's
// change to the case.
TEST_F(ApplyPlanTest, AValueTheCaseHoldsOtherwiseNowIsAConflictThatOnlyForceWritesOver) {
  const BindingDetails temperature{ValueKind::kNumber, BoundState::kSpecified, "Temperature", "F",
                                   Access::kInput};
  // Made when S1 was at 290 K (62.33 F); the case holds 300 K now.
  BindAs("D1", "/S1:Temperature", temperature, "290", "62.33", Number(70));
  Bind("D2", "/S2:Temperature", Number(200));  // no conflict
  ApplyPlan plan = Plan();
  ASSERT_EQ(plan.conflicts.size(), 1U);
  EXPECT_EQ(plan.conflicts[0].place.cell, "D1");
  EXPECT_EQ(plan.conflicts[0].madeFrom, "62.33 F");
  EXPECT_EQ(plan.conflicts[0].now, "80.33 F");
  EXPECT_EQ(plan.conflicts[0].wanted, "70 F");
  // The conflicting edit is listed among the changes as well, so that --force has it to write. The
  // list of conflicts is what holds it back.
  EXPECT_EQ(plan.changes.size(), 2U);
  EXPECT_EQ(DecideApply(plan, {}), ApplyVerdict::kConflicts);
  EXPECT_EQ(DecideApply(plan, {true, false}), ApplyVerdict::kWrite);
}

// The case differs from what the workbook was made from, which alone would look like a conflict.
// But it differs by holding exactly what the cells want: D1 was made from 10, and both the cell
// and the case now say 12.
TEST_F(ApplyPlanTest, AWorkbookAppliedTwiceHasNothingToWriteAndNoConflict) {
  // The case holds the workbook's new values already: the workbook was made from 10 and 290 K.
  const BindingDetails plain{ValueKind::kNumber, BoundState::kSpecified, "", "", Access::kInput};
  BindAs("D1", "/S1:MolarFlow", plain, "10", "10", Number(12));
  BindAs("D2", "/S1:Temperature",
         {ValueKind::kNumber, BoundState::kSpecified, "Temperature", "F", Access::kInput}, "290",
         "62.33", Number(80.33));
  BindAs("H1", "/H1:Note", {ValueKind::kText, BoundState::kSpecified, "", "", Access::kInput},
         "cold", "", TextCell("hot"));
  const ApplyPlan plan = Plan();
  EXPECT_TRUE(plan.conflicts.empty());
  // The edits stay in the plan, marked as already in the case, so a caller cannot take a filled
  // list of changes to mean that there is something to write. The verdict takes the mark into
  // account.
  ASSERT_EQ(plan.changes.size(), 3U);
  for (const ValueChange& change : plan.changes) {
    EXPECT_TRUE(change.alreadyInCase) << change.cells.front().Words();
  }
  EXPECT_EQ(DecideApply(plan, {}), ApplyVerdict::kNoChanges);
}

// The rows go from a path that leads nowhere, through a missing element or a moniker without a
// single value, to a variable whose kind, quantity or unit is not what the workbook recorded. In
// each, the number in the cell cannot be taken for a value of the case, so it must become a
// mismatch and not an edit or an invalid cell.
TEST_F(ApplyPlanTest, AWorkbookThatDoesNotMatchTheCaseIsRefusedUnlessPartial) {
  const BindingDetails temperature{ValueKind::kNumber, BoundState::kSpecified, "Temperature", "F",
                                   Access::kInput};
  const struct {
    const char* moniker;
    BindingDetails details;
    const char* why;
  } cases[] = {
      {"/S9:Temperature", temperature, "the case has no object \"S9\""},
      {"/S1:Viscosity", temperature, "the Stream \"S1\" has no variable \"Viscosity\""},
      {"/S1/Feed:Temperature", temperature, "the Stream \"S1\" has no attachment \"Feed\""},
      {"/S2/FluidPackage:Method", temperature,
       "the attachment \"FluidPackage\" of the Stream \"S2\" leads to no object"},
      {"/S1:Composition[2]",
       {ValueKind::kNumber, BoundState::kSpecified, "", "", Access::kInput},
       "\"Composition\" of the Stream \"S1\" has no element [2]"},
      {"/S1:Composition",
       {ValueKind::kNumber, BoundState::kSpecified, "", "", Access::kInput},
       "names no single value"},
      {"/S1:Note", temperature,
       "\"Note\" of the Stream \"S1\" is a text in the case; the "
       "workbook shows a number"},
      {"/S1:Pressure", temperature, "is a Pressure in the case; the workbook shows a Temperature"},
      {"/S2:Temperature",
       {ValueKind::kNumber, BoundState::kSpecified, "Temperature", "C", Access::kInput},
       "the case shows Temperature in \"F\" in the unit set \"Field\"; the workbook shows it in "
       "\"C\""},
  };
  for (const auto& c : cases) {
    BindAs("E1", c.moniker, c.details, "", "", Number(1));
  }
  // The same unit's name, another conversion: 300 K was shown as 27 (F), the case shows 80.33.
  BindAs("E2", "/S1:Temperature", temperature, "300", "27", Number(27));
  Bind("E3", "/H1:Note", TextCell("applied with --partial"));
  const ApplyPlan plan = Plan();
  // One more than the rows, for E2. Its mismatch comes last because mismatches of single cells
  // follow the order of binding.
  ASSERT_EQ(plan.mismatches.size(), std::size(cases) + 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_NE(MismatchWords(plan.mismatches[i]).find(cases[i].why), std::string::npos)
        << MismatchWords(plan.mismatches[i]);
    ASSERT_EQ(plan.mismatches[i].cells.size(), 1U);
    EXPECT_EQ(plan.mismatches[i].cells[0].moniker, cases[i].moniker);
  }
  EXPECT_NE(MismatchWords(plan.mismatches.back())
                .find("the case converts Temperature to \"F\" otherwise"),
            std::string::npos)
      << MismatchWords(plan.mismatches.back());
  // The 1 in the cell bound to a text would do as a text, and others would do as numbers, but a
  // mismatched cell is not judged by its content at all.
  EXPECT_EQ(Whys(plan.errors), "");
  ASSERT_EQ(plan.changes.size(), 1U);
  EXPECT_EQ(plan.changes[0].address.variable, "Note");
  EXPECT_EQ(DecideApply(plan, {}), ApplyVerdict::kMismatch);
  EXPECT_EQ(DecideApply(plan, {false, true}), ApplyVerdict::kWrite);
}

// Two faults of the whole workbook are kept apart: the other case's name goes to `otherCase`, and
// the unknown unit set becomes a single mismatch that gathers the cells it stops, so that a large
// workbook does not repeat it for each number.
TEST_F(ApplyPlanTest, AnotherCaseOrUnitSetIsAMismatchOfTheWholeWorkbook) {
  workbook.bindings.caseName = "Other plant";
  workbook.bindings.unitSet = "Metric";
  const BindingDetails temperature{ValueKind::kNumber, BoundState::kSpecified, "Temperature", "F",
                                   Access::kInput};
  BindAs("F1", "/S1:Temperature", temperature, "300", "80.33", Number(81));
  BindAs("F2", "/S2:Temperature", temperature, "350", "170.33", Number(171));
  Bind("F3", "/S1:MolarFlow", Number(13));  // a plain number needs no unit set
  const ApplyPlan plan = Plan();
  EXPECT_EQ(plan.otherCase, "Other plant");
  EXPECT_EQ(plan.caseName, "Test plant");
  ASSERT_EQ(plan.mismatches.size(), 1U);
  EXPECT_EQ(MismatchWords(plan.mismatches[0]),
            "the workbook shows numbers in the unit set \"Metric\", which the case does not have "
            "(it has SI, Field)");
  EXPECT_EQ(plan.mismatches[0].cells.size(), 2U);  // the numbers it stops
  ASSERT_EQ(plan.changes.size(), 1U);
  EXPECT_EQ(plan.changes[0].address.variable, "MolarFlow");
  // Another case needs its own consent, --partial the rest.
  EXPECT_EQ(DecideApply(plan, {}), ApplyVerdict::kMismatch);
  // The third option is the consent to another case. Each of the two alone leaves the other
  // obstacle standing, hence four verdicts for the combinations.
  EXPECT_EQ(DecideApply(plan, {false, true, false}), ApplyVerdict::kMismatch);
  EXPECT_EQ(DecideApply(plan, {false, false, true}), ApplyVerdict::kMismatch);
  EXPECT_EQ(DecideApply(plan, {false, true, true}), ApplyVerdict::kWrite);
}

// A formula counts by its last calculated value, so three outcomes are possible: no value is an
// error, a value equal to the one written is no edit, and any other is judged like a typed one.
TEST_F(ApplyPlanTest, FormulasGiveTheirCalculatedValuesAndAreErrorsWithoutThem) {
  Bind("A1", "/S1:Temperature", Formula("B6/50"));
  Bind("A2", "/S1:Pressure", Formula(""));  // a shared formula's other cell
  // Without a calculated value too, but the cell is no input, so it ends up as ignored and not as
  // an error. Its content is then shown as the formula.
  Bind("A3", "/S1:MolarFlow", Formula("B6/50"), Access::kCalculated);
  Bind("A4", "/S2:Temperature", Formula("A9*2", Number(100)));
  Bind("A5", "/S1:Composition[0]", Formula("1-A6", Number(0.9)));  // as written: no edit
  Bind("H1", "/H1:Note", Formula("\"warm\"", TextCell("warm")));
  Bind("A6", "/S2:Pressure", Formula("\"x\"", TextCell("x")));
  const ApplyPlan plan = Plan();
  ASSERT_EQ(plan.errors.size(), 3U) << Whys(plan.errors);
  EXPECT_EQ(plan.errors[0].place.cell, "A1");
  EXPECT_EQ(plan.errors[0].content, "=B6/50");
  EXPECT_EQ(CellProblemWords(plan.errors[0].why),
            "the cell holds the formula =B6/50 and no calculated value; open and save the "
            "workbook in a spreadsheet program first");
  EXPECT_EQ(CellProblemWords(plan.errors[1].why),
            "the cell holds a formula and no calculated value; open and save the workbook in a "
            "spreadsheet program first");
  EXPECT_EQ(CellProblemWords(plan.errors[2].why),
            "\"x\" (from the formula =\"x\") is not a number");
  ASSERT_EQ(plan.ignored.size(), 1U);
  EXPECT_EQ(plan.ignored[0].content, "=B6/50");
  ASSERT_EQ(plan.changes.size(), 2U);
  // S2 comes before H1 in the case, so the temperature from A4 is the first change. The formula is
  // kept beside the value so that a reader can see where the new number came from.
  EXPECT_EQ(plan.changes[0].newShown, "100 F");
  EXPECT_EQ(plan.changes[0].formula, "the formula =A9*2");
  EXPECT_EQ(plan.changes[1].newValue.json, "\"warm\"");
  EXPECT_EQ(plan.changes[1].formula, "the formula =\"warm\"");
  EXPECT_EQ(DecideApply(plan, {true, true, true}), ApplyVerdict::kErrors);
}

// LF, CR and CR LF count as one and the same break when texts are compared. When an edited text is
// written, its breaks take the form that the case's current text uses.
TEST_F(ApplyPlanTest, LineBreaksCountAlikeAndAnEditKeepsTheCasesOwn) {
  // Lab's note is "Line 1\r\nLine 2" in the case; H1's "hot" has no line break.
  Bind("A1", "/Lab:Note", TextCell("Line 1\nLine 2"));  // as LibreOffice saves it
  Bind("A2", "/Lab:Note", TextCell("Line 1\rLine 2"));
  Bind("A3", "/Lab:Note", TextCell("Line 1\r\nLine 2"));
  BindAs("A4", "/Lab:Note", {ValueKind::kText, BoundState::kSpecified, "", "", Access::kCut},
         "Line 1\r\nLine 2 and more", "", TextCell("Line 1\nLine"));
  {
    // Planned before the edits below are bound, so these four cells are judged alone. A4 also
    // shows that a cut text is compared by its start after its breaks are made alike.
    const ApplyPlan plan = Plan();
    EXPECT_EQ(Whys(plan.errors), "");
    EXPECT_TRUE(plan.ignored.empty()) << Whys(plan.ignored);
    EXPECT_TRUE(plan.changes.empty());
    EXPECT_EQ(DecideApply(plan, {}), ApplyVerdict::kNoChanges);
  }
  // Made when the case's text had LF line breaks, which an editor has made CR LF since.
  BindAs("A5", "/Lab:Note", {ValueKind::kText, BoundState::kSpecified, "", "", Access::kInput},
         "Line 1\nLine 2", "", TextCell("Line 1\nLine 3\rLine 4"));
  Bind("H1", "/H1:Note", TextCell("warm\nand dry"));
  const ApplyPlan plan = Plan();
  EXPECT_EQ(Whys(plan.errors), "");
  EXPECT_TRUE(plan.conflicts.empty());
  // One change for Lab's note and one for H1's. The cells A1 to A4 are still bound to Lab's note,
  // but as they were not edited they do not compete with A5.
  ASSERT_EQ(plan.changes.size(), 2U);
  // The cell mixes LF and CR; both become CR LF as in the case. H1's old note has no break to
  // follow, so the LF typed there stays.
  EXPECT_EQ(plan.changes[0].newValue.text, "Line 1\r\nLine 3\r\nLine 4");
  EXPECT_EQ(plan.changes[0].newValue.json, "\"Line 1\\r\\nLine 3\\r\\nLine 4\"");
  EXPECT_EQ(plan.changes[1].newValue.text, "warm\nand dry");
  const std::string updated = UpdatedCaseText(kCase, "plant.case.json", plan.changes);
  EXPECT_NE(updated.find("\"Note\": \"Line 1\\r\\nLine 3\\r\\nLine 4\""), std::string::npos)
      << updated;
}

// A moniker is refused as a whole when it holds a control character, wherever that stands: after a
// name that would otherwise be found, inside it, or as U+0085, which takes two bytes in UTF-8 and
// is above the ASCII range.
TEST_F(ApplyPlanTest, AMonikerWithAControlCharacterNamesNoVariable) {
  using namespace std::string_literals;
  // These details fit S1's temperature, so the moniker is the one thing wrong with the cells. The
  // literals need the s suffix: made from a plain character pointer, the first string would end at
  // its NUL.
  const BindingDetails temperature{ValueKind::kNumber, BoundState::kSpecified, "Temperature", "F",
                                   Access::kInput};
  // The host would read the moniker to its NUL, and find S1's temperature.
  for (const std::string& moniker :
       {"/S1:Temperature\0\x1b[2J"s, "/S1:Temper\x1b[8mature"s, "/S1:Temperature\u0085"s}) {
    BindAs("B1", moniker, temperature, "300", "80.33", Number(90));
  }
  const ApplyPlan plan = Plan();
  ASSERT_EQ(plan.mismatches.size(), 3U);
  EXPECT_EQ(MismatchWords(plan.mismatches[0]),
            "the moniker \"/S1:Temperature\0\x1b[2J\" holds a control character; it names no "
            "variable"s);
  EXPECT_TRUE(plan.changes.empty());
}

// Cells are grouped by the variable they lead to and not by the text of the moniker. Unedited
// cells have no say, so G3's 180 stands against G2's old 170.33.
TEST_F(ApplyPlanTest, TwoCellsOfOneVariableAreOneEditWhenTheyAgreeAndAnErrorWhenNot) {
  Bind("G1", "/S1:Temperature", Number(90));
  Bind("H1", "/H1/Feed:Temperature", Number(90));  // the same variable, through the heater
  Bind("G2", "/S2:Temperature", Number(170.33));   // unchanged, so no second value
  Bind("G3", "/S2:Temperature", Number(180));
  Bind("G4", "/S1:Pressure", Number(900));
  Bind("G5", "/S1:Pressure", Number(901));
  const ApplyPlan plan = Plan();
  ASSERT_EQ(plan.errors.size(), 1U) << Whys(plan.errors);
  // The error goes to the later of the two cells and names the earlier one. The pressure then has
  // no agreed value, so it is missing from the changes below.
  EXPECT_EQ(plan.errors[0].place.cell, "G5");
  EXPECT_EQ(CellProblemWords(plan.errors[0].why),
            "it gives 901 psia, but Streams!G4 (/S1:Pressure), bound to the same variable, gives "
            "900 psia; give both cells the same value");
  ASSERT_EQ(plan.changes.size(), 2U);
  // Both cells are kept in the change. For S2 there is just one, as the unedited G2 is left out.
  EXPECT_EQ(plan.changes[0].cells.size(), 2U);
  EXPECT_EQ(plan.changes[0].objectName, "S1");
  EXPECT_EQ(plan.changes[1].cells.size(), 1U);
  EXPECT_EQ(plan.changes[1].objectName, "S2");
}

// Goes the whole way: plan, write the new text, load that text and read the values back. This
// catches a value that looks right in the plan but lands in the wrong place of the text.
TEST_F(ApplyPlanTest, TheUpdatedCaseLoadsAndHoldsEveryNewValue) {
  Bind("A1", "/S1:Temperature", Number(90));
  Bind("A2", "/S1:Composition[0]", Number(0.8));
  Bind("A3", "/S2:Pressure", Number(100));  // absent from "values"
  Bind("A4", "/FP:Method", TextCell("Peng-Robinson"));
  Bind("A5", "/H1:Feed", Empty());
  Bind("A6", "/S1:Note", TextCell("new note"));
  const ApplyPlan plan = Plan();
  ASSERT_EQ(plan.changes.size(), 6U);
  const std::string updated = UpdatedCaseText(kCase, "plant.case.json", plan.changes);
  // Must come before the next load, which makes the newly loaded case the active one.
  EXPECT_EQ(SimulationCase::Active(), plant.get());
  const std::unique_ptr<SimulationCase> loaded = LoadCaseText(updated, "plant.case.json");
  // The values read back equal the planned ones exactly, so the number's text in the file must
  // give the very same double.
  EXPECT_EQ(loaded->FindObject("S1")->Value(VarDescription(":Temperature")), 305.37222222222226);
  EXPECT_EQ(loaded->FindObject("S1")->Value(VarDescription(":Composition[0]")), 0.8);
  EXPECT_EQ(loaded->FindObject("S2")->Value(VarDescription(":Pressure")), 689.475908677537);
  EXPECT_EQ(loaded->FindObject("FP")->TextValue(VarDescription(":Method")), "Peng-Robinson");
  EXPECT_EQ(loaded->FindObject("H1")->TextValue(VarDescription(":Feed")), "");
  EXPECT_EQ(loaded->FindObject("S1")->TextValue(VarDescription(":Note")), "new note");
  // Only the values changed: the rest of the text is as it was.
  EXPECT_NE(updated.find(R"("Temperature": {"value": 305.37222222222226, "state": "specified"})"),
            std::string::npos);
  // S2 had no pressure in its values, so one is added after the temperature as a bare number,
  // without a state.
  EXPECT_NE(updated.find(R"({"Temperature": 350, "Pressure": 689.475908677537})"),
            std::string::npos);
}

// A workbook can be out of date or altered, so its own word on states and paths is checked against
// the case. Such edits go to `unforceable`: the value typed may have been meant for another object
// or for a variable that is no longer an input, which --force cannot make right.
TEST_F(ApplyPlanTest, TheCaseDecidesWhatIsAnInputAndWhereAPathLeadsWhateverTheWorkbookSays) {
  workbook.bindings.version = 2;
  const BindingDetails input{ValueKind::kNumber, BoundState::kSpecified, "", "", Access::kInput};
  const BindingDetails temperature{ValueKind::kNumber, BoundState::kSpecified, "Temperature", "F",
                                   Access::kInput};
  const BindingDetails pressure{ValueKind::kNumber, BoundState::kSpecified, "Pressure", "psia",
                                Access::kInput};
  const auto bindThrough = [&](const char* cell, const char* moniker,
                               std::vector<std::string> objects) {
    // The recorded 12 is also what S1 holds, so the value itself gives no conflict and the path
    // alone decides. The object names are set on the entry BindAs has just appended, one for each
    // attachment on the path.
    BindAs(cell, moniker, input, "12", "12", Number(20));
    workbook.bindings.cells.back().pathObjects = std::move(objects);
  };
  // Made when H1's feed was S2; it is S1 now.
  bindThrough("G1", "/H1/Feed:MolarFlow", {"S2"});
  bindThrough("G2", "/H1/Feed:MolarFlow", {});  // the path's objects not recorded
  bindThrough("G3", "/S1:MolarFlow", {});       // no path: nothing to record
  BindAs("G4", "/S3:Temperature", temperature, "400", "260.33", Number(250));  // calculated
  BindAs("G5", "/S3:Pressure", pressure, "100", "14.50377", Number(15));       // adjustable
  // A workbook that marks an input calculated, or view-only, keeps it no input.
  BindAs("G6", "/S1:Pressure",
         {ValueKind::kNumber, BoundState::kCalculated, "Pressure", "psia", Access::kInput}, "6000",
         "870.2262", Number(1));
  // G6 is the opposite case: the case would take the input, but the workbook records the state as
  // calculated, so the cell stays no input. An edit needs both sides to agree that it is one.
  const ApplyPlan plan = Plan();
  EXPECT_EQ(Whys(plan.errors), "");
  // Joined into one text, so that the comparison checks which cells are listed, their order and
  // their words at once.
  std::string unforceable;
  for (const Unforceable& cell : plan.unforceable) {
    unforceable += cell.place.cell + ": " + UnforceableWords(cell) + "\n";
  }
  EXPECT_EQ(unforceable,
            "G1: the Feed of H1 was S2 when the workbook was made and is S1 now\n"
            "G2: the workbook does not say which objects the path of /H1/Feed:MolarFlow led to "
            "when it was made\n"
            "G4: the case calculates \"Temperature\" of the Stream \"S3\" now (the workbook shows "
            "it as specified): it is no input, and its edit is not applied\n"
            "G5: \"Pressure\" of the Stream \"S3\" was specified when the workbook was made and is "
            "adjustable now\n");
  ASSERT_EQ(plan.ignored.size(), 1U);
  EXPECT_EQ(plan.ignored[0].place.cell, "G6");
  ASSERT_EQ(plan.changes.size(), 1U);
  EXPECT_EQ(plan.changes[0].cells.front().cell, "G3");
  EXPECT_EQ(DecideApply(plan, {}), ApplyVerdict::kConflicts);
  // --force is for values that changed. These cells are not written by it, so the verdict stays
  // kConflicts; --partial goes on without them.
  EXPECT_EQ(DecideApply(plan, {true, false}), ApplyVerdict::kConflicts) << "--force writes none";
  EXPECT_EQ(DecideApply(plan, {false, true}), ApplyVerdict::kWrite) << "--partial skips them";

  // The first form records no paths: the path is not checked, the states are.
  workbook.bindings.version = 1;
  const ApplyPlan first = Plan();
  // G4 and G5 remain, as their states are checked in either form. G1 to G3 now all lead to S1's
  // flow with the same 20 and merge into one change, and the plan carries a warning.
  EXPECT_EQ(first.unforceable.size(), 2U);
  EXPECT_EQ(first.changes.size(), 1U);  // G1 to G3: one variable, one value
  EXPECT_EQ(first.warnings.size(), 1U);
}

TEST_F(ApplyPlanTest, ASheetWhoseCellsMovedIsAMismatchAndItsCellsAreSkipped) {
  workbook.bindings.version = 2;
  Bind("A1", "/S1:MolarFlow", Number(20));
  Bind("H1", "/H1:Note", TextCell("cold"));  // on "Heater 1"
  // One entry for each sheet, in the order of the sheets: the cell where the first move was
  // noticed, or empty for a sheet left in place. A moved sheet is given up as a whole, because any
  // of its cells may now hold a value meant for another variable.
  workbook.movedAt = {"A7", ""};
  const ApplyPlan plan = Plan();
  ASSERT_EQ(plan.mismatches.size(), 1U);
  EXPECT_EQ(plan.mismatches[0].kind, MismatchKind::kCellsMoved);
  EXPECT_EQ(MismatchWords(plan.mismatches[0]),
            "the cells of the sheet 'Streams' have moved since the workbook was made (first at "
            "A7): rows or columns were inserted, deleted or sorted, or cells cut and pasted; its "
            "inputs were not applied");
  ASSERT_EQ(plan.changes.size(), 1U);
  EXPECT_EQ(plan.changes[0].address.variable, "Note");
  EXPECT_EQ(DecideApply(plan, {}), ApplyVerdict::kMismatch);
  EXPECT_EQ(DecideApply(plan, {false, true}), ApplyVerdict::kWrite);
  EXPECT_TRUE(plan.warnings.empty());
}

// A second case with unit sets of its own, to be planned beside the first.
constexpr const char* kOtherCase = R"({
  "name": "Pilot plant",
  "unitSets": ["SI", "Lab"],
  "quantities": [
    {"name": "Temperature", "units": {"SI": "K", "Lab": {"unit": "C", "offset": -273.15}}}
  ],
  "variables": [{"name": "Temperature", "type": "Temperature", "state": "specified"}],
  "types": [{"name": "Reactor", "variables": ["Temperature"]}],
  "objects": [{"name": "R1", "type": "Reactor", "values": {"Temperature": 320}}]
})";

// A workbook of `plant` shown in `unitSet`, whose one cell, bound to `moniker`
// (a number held in the case), now holds `now`.
TelmXlsx::BoundWorkbook OneEditedNumber(const SimulationCase& plant, const std::string& unitSet,
                                        const std::string& moniker, double now) {
  // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and so cannot be
  // used in a function that returns one.
  const CaseVariable variable = CaseVariables(plant, plant.FindUnitSet(unitSet)).Find(moniker);
  EXPECT_EQ(variable.problem.kind, VariableProblemKind::kNone) << moniker;
  TelmXlsx::BoundWorkbook workbook;
  workbook.bindings.version = 1;
  workbook.bindings.caseName = plant.Name().Str();
  workbook.bindings.unitSet = unitSet;
  workbook.bindings.sheets = {"Sheet"};
  // The single entry of details and the single sheet are both number 0, to which the cell below
  // refers.
  workbook.bindings.details.push_back(
      {variable.kind, variable.state, variable.quantity, variable.unit, Access::kInput});
  workbook.bindings.cells.push_back(
      {0,
       "A1",
       0,
       moniker,
       TelmXlsx::ShortestText(variable.internal),
       TelmXlsx::ShortestText(TelmXlsx::RoundToSheetDigits(variable.shown)),
       {}});
  workbook.cells.push_back(Number(now));
  return workbook;
}

// Loading the second case makes it the active one, so the first is planned while inactive. Had the
// planning used the process's unit system, 90 would be read in the wrong units.
TEST(ApplyPlanSideBySide, TwoCasesArePlannedInTheirOwnUnitSetsAndTheProcessKeepsItsOwn) {
  const std::unique_ptr<SimulationCase> first = LoadCaseText(kCase, "plant.case.json");
  const std::unique_ptr<SimulationCase> second = LoadCaseText(kOtherCase, "pilot.case.json");
  const UnitSet shownBefore = DefaultUnits();
  const TelmXlsx::BoundWorkbook inField = OneEditedNumber(*first, "Field", "/S1:Temperature", 90);
  const TelmXlsx::BoundWorkbook inLab = OneEditedNumber(*second, "Lab", "/R1:Temperature", 50);

  // The first case is not the active one, and neither workbook's unit set is selected.
  const ApplyPlan fieldPlan = PlanApply(inField, *first);
  const ApplyPlan labPlan = PlanApply(inLab, *second);
  // Planned again after the other case, to show that the plan in between left nothing behind that
  // changes the result.
  const ApplyPlan fieldAgain = PlanApply(inField, *first);
  EXPECT_EQ(SimulationCase::Active(), second.get());
  EXPECT_EQ(DefaultUnits(), shownBefore);

  for (const ApplyPlan* plan : {&fieldPlan, &fieldAgain}) {
    EXPECT_TRUE(plan->mismatches.empty());
    ASSERT_EQ(plan->changes.size(), 1U);
    EXPECT_EQ(plan->changes[0].newValue.json, "305.37222222222226");  // 90 F
    EXPECT_EQ(plan->changes[0].oldShown, "80.33 F");
    EXPECT_EQ(plan->changes[0].newInternal, "305.37222222222226 K");
  }
  EXPECT_TRUE(labPlan.mismatches.empty());
  ASSERT_EQ(labPlan.changes.size(), 1U);
  // Lab gives an offset but no scale, so 50 C is 50 + 273.15 = 323.15 K, and the 320 K held before
  // shows as 46.85 C.
  EXPECT_EQ(labPlan.changes[0].newValue.json, "323.15");  // 50 C
  EXPECT_EQ(labPlan.changes[0].oldShown, "46.85 C");
  EXPECT_EQ(labPlan.changes[0].objectType, "Reactor");
}

// What the process holds as active: the case, its document, its variables in the host's
// catalogue, and its unit sets with the one selected.
struct ActiveState {
  // The pointers are compared by address and not by content, so a document or variable definition
  // replaced by an equal one at another address counts as a change.
  const SimulationCase* active;
  const Viewable* document;
  const VariableDefinition* temperature;
  std::vector<Text> unitSets;
  int selectedUnitSet;
  bool operator==(const ActiveState&) const = default;
};

ActiveState ActiveNow() {
  return {SimulationCase::Active(), ActiveDocument(),
          VariableCatalogue::Instance().Find("Temperature"), UnitSystem::Instance().UnitSetNames(),
          UnitSystem::Instance().DefaultUnitSet()};
}

// The new text has to be checked by reading it as a case, while loading a case normally makes it
// active. The test shows that the check leaves no trace, whichever case is active.
TEST(UpdatedCaseTextSideBySide, IsCheckedWithoutTouchingTheActiveCaseOrItsSelectedUnitSet) {
  const std::unique_ptr<SimulationCase> plant = LoadCaseText(kCase, "plant.case.json");
  const ApplyPlan plan = PlanApply(OneEditedNumber(*plant, "Field", "/S1:Temperature", 90), *plant);
  ASSERT_EQ(plan.changes.size(), 1U);
  const std::unique_ptr<SimulationCase> other = LoadCaseText(kOtherCase, "pilot.case.json");
  // The case whose text is updated, another case, and none; each in a unit set not its default.
  for (SimulationCase* active : {plant.get(), other.get(), static_cast<SimulationCase*>(nullptr)}) {
    if (active != nullptr) {
      active->Activate();
      // The last of the case's unit sets is selected, so a check that put back the default set
      // instead of the selected one would be noticed.
      ASSERT_TRUE(UnitSystem::Instance().SelectUnitSet(active->UnitSetNames().back()));
    } else {
      SimulationCase::Active()->Deactivate();
    }
    const ActiveState before = ActiveNow();
    const std::string updated = UpdatedCaseText(kCase, "plant.case.json", plan.changes);
    EXPECT_NE(updated.find("305.37222222222226"), std::string::npos);
    EXPECT_TRUE(ActiveNow() == before) << (active != nullptr ? active->Name().Str() : "none");
  }
}

// What the host's own lookup reads for a moniker of the active case, as a CaseVariable holds it.
struct HostReading {
  // ReadByHost and AsRead fill these fields by position, so a new field must go into the same
  // place in all three. The comparison is exact, doubles included: both readings must agree to the
  // last bit.
  ValueKind kind;
  BoundState state;
  bool hasValue;
  double internal;
  double shown;
  double scale;
  double offset;
  std::string text;
  std::string quantity;
  std::string unit;
  auto operator<=>(const HostReading&) const = default;
};

using TelmApply::ValueKindOfHostKind;

HostReading ReadByHost(const std::string& moniker) {
  ZanthVariableDetails details{};
  // The size is filled in before the call, with the rest of the structure zeroed, so a field the
  // host leaves alone reads as zero or empty.
  details.size = sizeof details;
  const ValueKind kind = ValueKindOfHostKind(Zanth_ReadVariableDetails(moniker.c_str(), &details));
  // The host gives the state as a number: 2 is adjustable, 1 specified, and any other value is
  // taken as calculated.
  const BoundState state = details.state == 2   ? BoundState::kAdjustable
                           : details.state == 1 ? BoundState::kSpecified
                                                : BoundState::kCalculated;
  // The host gives the internal value with its scale and offset but not the shown number, so that
  // is worked out here: 300 with 1.8 and -459.67 gives 80.33.
  return {kind,
          state,
          details.hasValue != 0,
          details.internal,
          TelmXlsx::SheetValueOf(details.internal, details.scale, details.offset),
          details.scale,
          details.offset,
          details.text,
          details.quantity,
          details.unit};
}

HostReading AsRead(const CaseVariable& variable) {
  return {variable.kind,  variable.state,  variable.hasValue, variable.internal, variable.shown,
          variable.scale, variable.offset, variable.text,     variable.quantity, variable.unit};
}

// The host's lookup works on the active case, so its readings are taken first, before another case
// is loaded. CaseVariables then has to give the same for the first case while it is inactive.
TEST(CaseVariablesOfAnInactiveCase, AreWhatTheHostReadsWhileTheCaseIsActive) {
  const std::unique_ptr<SimulationCase> plant = LoadCaseText(kCase, "plant.case.json");
  // Chosen to cover each way of reading: a plain number, an absent one, an array element, an
  // enumeration, an attachment, a path through one, a text, and calculated and adjustable states.
  const std::vector<std::string> monikers{
      "/S1:Temperature",    "/S2:Pressure",  // a value absent from "values": the default state
      "/S1:Composition[1]", "/FP:Method",      "/H1:Feed",     "/H1/Feed:Pressure",
      "/Lab:Note",          "/S3:Temperature", "/S3:Pressure", "/S2:MolarFlow"};
  std::vector<HostReading> byHost;
  for (const std::string& moniker : monikers) {
    byHost.push_back(ReadByHost(moniker));
  }
  const std::unique_ptr<SimulationCase> other = LoadCaseText(kOtherCase, "pilot.case.json");
  ASSERT_FALSE(plant->IsActive());
  // The host read the values in the unit set selected when the case was loaded. The default set is
  // asked for here so that shown numbers, scales and units can match.
  const CaseVariables variables(*plant, plant->DefaultUnitSet());
  for (std::size_t m = 0; m < monikers.size(); ++m) {
    const CaseVariable variable = variables.Find(monikers[m]);
    EXPECT_EQ(variable.problem.kind, VariableProblemKind::kNone) << monikers[m];
    EXPECT_TRUE(AsRead(variable) == byHost[m]) << monikers[m];
  }
}

}  // namespace
