/*
 * Feeds the case loader wrong input and checks that it throws a CaseFileError naming the file and
 * the fault, while the active case stays as it was. One table of bad texts drives two
 * parameterized tests: one loads a text with nothing active, the other reads it inactive beside
 * the small case. The single tests after the table cover the accepted range of precisions, paths
 * that hold no readable file, a failed load over an active case, and the name a case takes from
 * its file. The active case, its catalogue and the unit system are shared by the whole process, so
 * a test holds its case in a local for as long as it checks them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/Document.h"
#include "host/UnitSystem.h"
#include "support/SmallCase.h"

namespace {

// Wraps `entries` in a case with one stream type, so each row shows one mistake.
std::string CaseWith(const std::string& entries) {
  // The entries land right after a comma, so they must be at least one complete top-level member
  // without a trailing comma; an empty string would leave invalid JSON. They must not bring
  // "types" or "variables" again, which would trip the check for repeated keys instead of the
  // mistake meant. The frame offers a scalar T, a list X and an attachment Feed on Stream, while
  // Tank has no variables at all.
  return R"({"types": [{"name": "Stream", "variables": ["T", "X", "Feed"]}, {"name": "Tank"}],
  "variables": [{"name": "T"}, {"name": "X", "dimensions": ["C"]}, {"name": "Feed", "attaches": "Stream"}],
  )" + entries +
         "}";
}

// One row of the table. Both tests build the same failure text from it, so a row needs no code of
// its own.
struct BadCase {
  // Completes the sentence "loaded although ...", so it is worded as a clause.
  const char* why;
  // An owning string, because many rows are put together at run time by CaseWith.
  std::string text;
  // Looked up with find, so it must be one unbroken stretch of the message, but may leave out the
  // start or the end.
  const char* expected;  // a part of the message
};

// Adds no state to the parameter; it exists so that two TEST_P bodies share one instantiation and
// each row runs under both.
class BadCaseFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCaseFile, IsRejectedWithAClearMessage) {
  const BadCase& bad = GetParam();
  try {
    LoadCaseText(bad.text, "bad.case.json");
    // Reached only when nothing was thrown. FAIL returns from the test at once, so the check on
    // the active case below is then skipped.
    FAIL() << "loaded although " << bad.why;
  } catch (const CaseFileError& error) {
    const std::string message = error.what();
    // The name is the one handed to the loader, not a path on disk: errors in text from memory are
    // labelled the same way.
    EXPECT_TRUE(message.starts_with("bad.case.json:")) << message;
    EXPECT_NE(message.find(bad.expected), std::string::npos) << message;
  }
  // A load makes its case active when it succeeds; after a failure no half-read case may remain
  // so. This counts on earlier tests having released their cases.
  EXPECT_EQ(SimulationCase::Active(), nullptr);
}

// Read aside while a case with names of its own is active: the same message, and the
// active case, its catalogue and its selected unit set as they were.
TEST_P(BadCaseFile, IsRejectedAlikeWhenReadInactiveWhileAnotherCaseIsActive) {
  const BadCase& bad = GetParam();
  // Held to the end of the test: the checks below compare addresses inside this case.
  const auto plant = LoadCaseText(kSmallCase, "small.case.json");
  // Field is the unit set with index 1. Choosing it instead of set 0 makes a silent reset visible,
  // since DefaultUnitSet() would then answer 0. ASSERT stops the test if the choice fails, as the
  // later check would mean nothing.
  ASSERT_TRUE(UnitSystem::Instance().SelectUnitSet(Text("Field")));
  try {
    LoadInactiveCaseText(bad.text, "bad.case.json");
    FAIL() << "loaded although " << bad.why;
  } catch (const CaseFileError& error) {
    const std::string message = error.what();
    EXPECT_TRUE(message.starts_with("bad.case.json:")) << message;
    EXPECT_NE(message.find(bad.expected), std::string::npos) << message;
  }
  EXPECT_EQ(SimulationCase::Active(), plant.get());
  EXPECT_EQ(ActiveDocument(), &plant->Document());
  // KValue is declared by the small case and by none of the bad texts, so its two dimensions show
  // that the lookup still goes to the small case's catalogue.
  EXPECT_EQ(VarDescription(":KValue").NFlexDimensions(), 2);
  EXPECT_EQ(UnitSystem::Instance().DefaultUnitSet(), 1);
}

// Rows on syntax and repeated keys expect a line and column, both counted from 1: in the first row
// "oops" follows two line breaks and two spaces, hence 3:3. Rows on meaning expect a path through
// the case, with list indexes from 0 and the entry's name in parentheses: the "a" in [1, "a"] is
// objects[0] (S1).values.X[1]. A text should hold one mistake, since the loader stops at an error
// and another one might be reported first.
INSTANTIATE_TEST_SUITE_P(
    CaseFiles, BadCaseFile,
    ::testing::Values(
        BadCase{"it is not JSON", "{\n  \"name\": \"x\",\n  oops\n}",
                "bad.case.json:3:3: not valid JSON"},
        BadCase{"a key appears twice", "{\"name\": \"a\",\n \"name\": \"b\"}",
                "bad.case.json:2:2: the key \"name\" appears twice"},
        // The second "name" is written with an escape: the message points at it all the same.
        BadCase{"a key appears twice, once written with an escape",
                "{\"name\": \"a\",\n \"n\\u0061me\": \"b\"}",
                "bad.case.json:2:2: the key \"name\" appears twice"},
        // A key may repeat in other objects; the one that counts is the second in the same object.
        BadCase{
            "a key appears twice in an object deep in a long list",
            "{\"objects\": [{\"name\": \"a\"},\n  {\"name\": \"b\"}, {\"type\": \"x\", \"values\": "
            "{\"name\": 1},\n \"type\": \"y\"}]}",
            "bad.case.json:3:2: the key \"type\" appears twice"},
        BadCase{"it is not an object", "[1, 2]", "holds one JSON object"},
        BadCase{"a top-level key is unknown", "{\"object\": []}", "unknown key \"object\""},
        BadCase{"an object's type is unknown",
                CaseWith(R"("objects": [{"name": "S1", "type": "Pump"}])"),
                "objects[0] (S1).type: the type \"Pump\" is not declared"},
        BadCase{
            "an attachment names a missing object",
            CaseWith(R"("objects": [{"name": "S1", "type": "Stream", "values": {"Feed": "S9"}}])"),
            "objects[0] (S1).values.Feed: the object \"S9\" does not exist"},
        BadCase{"an attachment names an object of another type",
                CaseWith(R"("objects": [{"name": "S1", "type": "Stream", "values": {"Feed": "T1"}},
                             {"name": "T1", "type": "Tank"}])"),
                "is a Tank, not a Stream"},
        BadCase{"a one-dimensional value is not a list",
                CaseWith(R"("objects": [{"name": "S1", "type": "Stream", "values": {"X": 1}}])"),
                "values.X: the variable has 1 flexible dimension(s), so its value is a list"},
        BadCase{"a scalar value is a list",
                CaseWith(R"("objects": [{"name": "S1", "type": "Stream", "values": {"T": [1]}}])"),
                "values.T: expects a number"},
        BadCase{"a two-dimensional value is ragged",
                R"({"types": [{"name": "C", "variables": ["K"]}],
                    "variables": [{"name": "K", "dimensions": ["a", "b"]}],
                    "objects": [{"name": "C1", "type": "C", "values": {"K": [[1, 2], [3]]}}]})",
                "values.K[1]: has 1 entries where the first has 2"},
        // An element's place is told down to its indexes.
        BadCase{
            "an element of a one-dimensional value is not a number",
            CaseWith(R"("objects": [{"name": "S1", "type": "Stream", "values": {"X": [1, "a"]}}])"),
            "objects[0] (S1).values.X[1]: expects a number"},
        BadCase{"an element of a two-dimensional value is not a number",
                R"({"types": [{"name": "C", "variables": ["K"]}],
                    "variables": [{"name": "K", "dimensions": ["a", "b"]}],
                    "objects": [{"name": "C1", "type": "C", "values": {"K": [[1, 2], [3, "x"]]}}]})",
                "objects[0] (C1).values.K[1][1]: expects a number"},
        BadCase{
            "an object name is used twice",
            CaseWith(
                R"("objects": [{"name": "S1", "type": "Stream"}, {"name": "S1", "type": "Tank"}])"),
            "objects[1] (S1): the object name \"S1\" is used twice"},
        BadCase{"a variable is declared twice",
                R"({"variables": [{"name": "T"}, {"name": "T", "type": "Text"}]})",
                "variables[1] (T): the variable \"T\" is declared twice"},
        BadCase{"a variable takes the host's own name", R"({"variables": [{"name": "Name"}]})",
                "is the host's own"},
        BadCase{"a type is declared twice", R"({"types": [{"name": "A"}, {"name": "A"}]})",
                "types[1] (A): the type \"A\" is declared twice"},
        BadCase{"a type lists an undeclared variable",
                R"({"types": [{"name": "A", "variables": ["T"]}]})",
                "types[0] (A).variables[0]: the variable \"T\" is not declared"},
        BadCase{"a parent type comes later",
                R"({"types": [{"name": "A", "parent": "B"}, {"name": "B"}]})",
                "is not declared before this one"},
        BadCase{"an object has a value for a variable its type lacks",
                CaseWith(R"("objects": [{"name": "T1", "type": "Tank", "values": {"T": 1}}])"),
                "the type \"Tank\" has no variable \"T\""},
        BadCase{"a name would change what a moniker means",
                CaseWith(R"("objects": [{"name": "S/1", "type": "Stream"}])"),
                "may not contain any of \"/:[]\""},
        BadCase{"a label variable does not exist",
                R"({"types": [{"name": "A", "variables": [{"name": "T", "labels": ["Missing"]}]}],
                    "variables": [{"name": "T"}]})",
                "the type \"A\" has no variable \"Missing\""},
        BadCase{"an enumerated value is not an entry",
                R"({"types": [{"name": "A", "variables": ["E"]}],
                    "variables": [{"name": "E", "enumeration": ["On", "Off"]}],
                    "objects": [{"name": "A1", "type": "A", "values": {"E": "Maybe"}}]})",
                "\"Maybe\" is not an entry of the enumeration"},
        BadCase{
            "a state is unknown",
            CaseWith(
                R"("objects": [{"name": "S1", "type": "Stream", "values": {"T": {"value": 1, "state": "fixed"}}}])"),
            "\"fixed\" is not a state"},
        BadCase{
            "a quantity lacks a unit for a unit set",
            R"({"unitSets": ["SI", "Field"], "quantities": [{"name": "P", "units": {"SI": "kPa"}}]})",
            "quantities[0] (P): has no unit for the unit set \"Field\""},
        BadCase{
            "a tag names a variable the type lacks",
            CaseWith(
                R"("objects": [{"name": "S1", "type": "Stream", "tags": [{"tag": "K", "variable": "Q"}]}])"),
            "tags[0].variable"},
        BadCase{"a number is too large for a double", "{\"name\": 1e400}", "not valid JSON"},
        BadCase{"a text is not UTF-8", "{\"name\": \"\xff\"}", "not valid JSON"},
        BadCase{
            "a label variable has other dimensions than written",
            R"({"types": [{"name": "A", "variables": [{"name": "T", "labels": ["L[*,*]"]}, "L"]}],
                    "variables": [{"name": "T"}, {"name": "L", "type": "Text", "dimensions": ["x"]}]})",
            "\"L\" has 1 flexible dimension(s)"},
        BadCase{
            "a unit scale is 0",
            R"({"unitSets": ["SI"], "quantities": [{"name": "P", "units": {"SI": {"unit": "kPa", "scale": 0}}}]})",
            "quantities[0] (P).units.SI.scale: a scale of 0"},
        BadCase{"a precision is negative",
                R"({"quantities": [{"name": "P", "precision": -1, "units": {}}]})",
                "quantities[0] (P).precision: the precision is the number of decimals shown, a "
                "whole number from 0 to 15"},
        BadCase{"a precision is more than a number format shows",
                R"({"quantities": [{"name": "P", "precision": 16, "units": {}}]})",
                "quantities[0] (P).precision: the precision is the number of decimals shown"},
        BadCase{"a precision is not whole",
                R"({"quantities": [{"name": "P", "precision": 2.5, "units": {}}]})",
                "quantities[0] (P).precision: the precision is the number of decimals shown"},
        BadCase{"a precision is a text",
                R"({"quantities": [{"name": "P", "precision": "3", "units": {}}]})",
                "quantities[0] (P).precision: must be a number"},
        BadCase{"a precision is huge",
                R"({"quantities": [{"name": "P", "precision": 1e300, "units": {}}]})",
                "quantities[0] (P).precision: the precision is the number of decimals shown"},
        BadCase{"a precision is misspelt",
                R"({"quantities": [{"name": "P", "decimals": 2, "units": {}}]})",
                "quantities[0] (P): unknown key \"decimals\" (expected name, units, precision)"},
        BadCase{"a variable type is unknown", R"({"variables": [{"name": "T", "type": "Heat"}]})",
                "\"Heat\" is neither Number, Text, ObjectDependent nor a declared quantity"}));

// 0 and 15 are the ends of the accepted range; the table above has -1 and 16 just outside it. What
// counts is the value and not its spelling: 2.0 is whole and gives 2, while 2.5 is refused.
TEST(CaseFileLoading, APrecisionFromNoneToTheMostDecimalsIsKept) {
  // The case is kept alive although it is not used again, because the quantities are read from the
  // shared UnitSystem and not from the case.
  auto loaded = LoadCaseText(R"({"unitSets": ["SI"], "quantities": [
      {"name": "Count", "precision": 0, "units": {"SI": ""}},
      {"name": "Fine", "precision": 15, "units": {"SI": "m"}},
      {"name": "Written as a decimal", "precision": 2.0, "units": {"SI": "m"}},
      {"name": "Unsaid", "units": {"SI": "m"}}]})",
                             "precision.case.json");
  const UnitSystem& units = UnitSystem::Instance();
  // Quantities are numbered from 0 in the order they are declared, so index 0 is Count and index 3
  // is Unsaid, which gives no precision and gets the default.
  EXPECT_EQ(units.FindQuantity(0)->decimals, 0);
  EXPECT_EQ(units.FindQuantity(1)->decimals, 15);
  EXPECT_EQ(units.FindQuantity(2)->decimals, 2);
  EXPECT_EQ(units.FindQuantity(3)->decimals, kDefaultDecimals);
}

TEST(CaseFileLoading, MissingFileIsNamed) {
  try {
    LoadCaseFile("/nonexistent/plant.case.json");
    FAIL();
  } catch (const CaseFileError& error) {
    // The whole message is compared. Its last part is the POSIX system's own text for a missing
    // file, passed on after the path.
    EXPECT_STREQ(error.what(),
                 "/nonexistent/plant.case.json: cannot be read: No such file or directory");
  }
}

TEST(CaseFileLoading, AFolderIsNotACaseFile) {
  // The temporary folder is used because it exists on the machine whatever the working directory.
  // The message is expected to repeat this path exactly as given.
  const std::string folder = std::filesystem::temp_directory_path().string();
  try {
    LoadCaseFile(folder);
    FAIL();
  } catch (const CaseFileError& error) {
    EXPECT_EQ(std::string(error.what()), folder + ": is a folder, not a case file");
  }
}

TEST(CaseFileLoading, AFailedLoadLeavesTheActiveCaseAsItWas) {
  auto plant = LoadCaseText(kSmallCase, "small.case.json");
  // The text is sound up to the type of its one object and declares T, X and Feed itself, so the
  // loader has names of another case in hand when it fails. The short name "bad" serves only to
  // label the error.
  EXPECT_THROW(LoadCaseText(CaseWith(R"("objects": [{"name": "S1", "type": "Pump"}])"), "bad"),
               CaseFileError);
  EXPECT_TRUE(plant->IsActive());
  EXPECT_EQ(ActiveDocument(), &plant->Document());
  EXPECT_EQ(VarDescription(":KValue").NFlexDimensions(), 2);  // its catalogue is back
  // Both cases declare Feed, so a read through it shows that the small case's own meaning of the
  // name is in force, beyond the mere presence of its catalogue.
  EXPECT_EQ(plant->FindObject("H1")->Value(VarDescription("Feed:Temperature")), 300.0);
}

TEST(CaseFileLoading, LoadsFromAFileNamedAfterItsStem) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "telm-case-loading-test.case.json";
  // The stream is a temporary, destroyed at the end of this statement: that flushes and closes the
  // file before the loader opens it. The text holds no "name", which leaves the file to supply
  // one.
  std::ofstream(path) << R"({"objects": []})";
  auto loaded = LoadCaseFile(path.string());
  // A stem drops only the last extension, so ".json" goes and ".case" stays. EXPECT lets the test
  // run on to remove the file even if the name is wrong.
  EXPECT_EQ(loaded->Name(), "telm-case-loading-test.case");
  std::filesystem::remove(path);
}

}  // namespace
