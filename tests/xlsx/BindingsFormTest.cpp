/*
 * Checks that bindings written as lines of text by BindingsWriter come back from ParseBindings
 * with the same values, and that texts outside the form are refused with a message that says
 * where. The writer hands out numbers for sheets and details, which cells and layouts then refer
 * to, so those calls come first. Its text is spread over several cell texts, and the tests join
 * these in order before parsing. Texts of the older form, separated by tabs, are written out by
 * hand, since the writer produces the form separated by bars.
 */
#include "xlsx/bindings/BindingsForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace TelmXlsx;

// The cell texts are cut without regard to lines, so they are joined with nothing between them; a
// separator would change the text that is parsed.
std::string Joined(const BindingsWriter& writer) {
  std::string text;
  for (const std::string& cell : writer.CellTexts()) {
    text += cell;
  }
  return text;
}

// Counts the length of valid UTF-8 in UTF-16 units, the measure in which the limit of a cell is
// given.
std::size_t Utf16Units(const std::string& text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Continuation bytes (10xxxxxx) add nothing, a lead byte from 0xF0 up adds two for its
    // surrogate pair, and other bytes add one. So "é" (C3 A9) counts 1 and a four-byte emoji
    // counts 2.
    units += (byte & 0xC0) != 0x80 ? (byte >= 0xF0 ? 2 : 1) : 0;
  }
  return units;
}

TEST(BindingsForm, WhatIsWrittenReadsBack) {
  BindingsWriter writer("Gas plant", "Field");
  const BindingDetails temperature{ValueKind::kNumber, BoundState::kSpecified, "Temperature", "F",
                                   Access::kInput};
  const BindingDetails name{ValueKind::kText, BoundState::kCalculated, "", "", Access::kCalculated};
  const std::uint32_t first = writer.AddSheet("Stream S-456");
  const std::uint32_t second = writer.AddSheet("Été\tnew");
  EXPECT_EQ(writer.DetailsNumber(temperature), 1u);
  EXPECT_EQ(writer.DetailsNumber(name), 2u);
  // Asking again for equal details gives back the number 1 instead of adding a second line.
  EXPECT_EQ(writer.DetailsNumber(temperature), 1u);
  const std::vector<std::string_view> path = {"Inlet|Gas", "FP-1"};
  writer.AddCell(first, "B7", 1, "/S-456:Temperature", "300.15", "80.6");
  // The value has a line feed, a backslash and a control character, and the path a "|", each of
  // which would break a line or a field if it were written as it is.
  writer.AddCell(second, "C3", 2, "/S-456/Feed/Package:Name", "line\none\\two\x01", "", path);
  writer.AddLayout(second, 2, 1, "ab..-_/..cd");

  const BindingsDocument read = ParseBindings(Joined(writer));
  EXPECT_EQ(read.version, kBindingsFormVersion);
  EXPECT_EQ(read.caseName, "Gas plant");
  EXPECT_EQ(read.unitSet, "Field");
  EXPECT_THAT(read.sheets, testing::ElementsAre("Stream S-456", "Été\tnew"));
  ASSERT_EQ(read.details.size(), 2u);
  EXPECT_EQ(read.details[0], temperature);
  EXPECT_EQ(read.details[1], name);
  ASSERT_EQ(read.cells.size(), 2u);
  EXPECT_EQ(read.cells[0].sheet, 0u);
  EXPECT_EQ(read.cells[0].cell, "B7");
  EXPECT_EQ(read.cells[0].moniker, "/S-456:Temperature");
  EXPECT_EQ(read.cells[0].internal, "300.15");
  EXPECT_EQ(read.cells[0].shown, "80.6");
  EXPECT_EQ(read.cells[1].sheet, 1u);
  // Numbers in the text count from 1 and the parsed indexes from 0, so details 2 is read as index
  // 1.
  EXPECT_EQ(read.cells[1].details, 1u);
  EXPECT_EQ(read.cells[1].internal, "line\none\\two\x01");
  EXPECT_TRUE(read.cells[0].pathObjects.empty());
  EXPECT_THAT(read.cells[1].pathObjects, testing::ElementsAre("Inlet|Gas", "FP-1"));
  ASSERT_EQ(read.layout.size(), 1u);
  EXPECT_EQ(read.layout[0].sheet, 1u);
  EXPECT_EQ(read.layout[0].row, 2u);
  EXPECT_EQ(read.layout[0].column, 1u);
  EXPECT_EQ(read.layout[0].digests, "ab..-_/..cd");
  // No control character but the line feeds reaches a cell (an .ods file
  // keeps no tab), and a "|" in a field is escaped.
  const std::string joined = Joined(writer);
  EXPECT_TRUE(joined.starts_with("telm-bindings|2\n"));
  EXPECT_THAT(joined, testing::HasSubstr("|Inlet\\x7CGas|FP-1\n"));
  EXPECT_THAT(joined, testing::HasSubstr("sheet|2|\u00c9t\u00e9\\tnew\n"));
  for (const char c : joined) {
    EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n');
  }
}

TEST(BindingsForm, TheFirstFormIsStillRead) {
  // With tabs as separators, the "|" in the case name is an ordinary character, while the two
  // characters "\t" in the sheet's name are an escape that reads as a tab.
  const BindingsDocument read = ParseBindings(
      "telm-bindings\t1\ncase\tC|1\nunit-set\tSI\nsheet\t1\tA\\tB\n"
      "details\t1\tnumber\tspecified\tTemperature\tK\tinput\n"
      "cell\t1\tB2\t1\t/S:T\t300\t300\nlayout\t1\t2\t1\tab\n");
  EXPECT_EQ(read.version, 1);
  EXPECT_EQ(read.caseName, "C|1");
  EXPECT_THAT(read.sheets, testing::ElementsAre("A\tB"));
  ASSERT_EQ(read.cells.size(), 1u);
  EXPECT_EQ(read.cells[0].shown, "300");
  EXPECT_TRUE(read.cells[0].pathObjects.empty());
  EXPECT_TRUE(read.layout.empty()) << "the first form has no layout";
}

TEST(BindingsForm, ManyBindingsFillFewCellsWithinTheirLimit) {
  BindingsWriter writer("Case", "SI");
  const std::uint32_t sheet = writer.AddSheet("Stream");
  const std::uint32_t details = writer.DetailsNumber(
      BindingDetails{ValueKind::kNumber, BoundState::kCalculated, "", "", Access::kCalculated});
  // The three long values try the splitting over cells in different ways: plain ASCII, characters
  // of two units each (40,000 units in 80,000 bytes), and a text ending in a broken sequence.
  const std::string longText(70000, 'x');
  const std::string wide = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
  std::string longWide;
  for (int i = 0; i < 20000; ++i) {
    longWide += wide;
  }
  for (int i = 0; i < 20000; ++i) {
    writer.AddCell(sheet, "A" + std::to_string(i + 1), details, "/S-1:Flow", "1.5", "1.5");
  }
  writer.AddCell(sheet, "B1", details, "/S-1:Text", longText, "");
  writer.AddCell(sheet, "B2", details, "/S-1:Text", longWide, "");
  EXPECT_LT(writer.CellTexts().size(), 40u);
  for (const std::string& cell : writer.CellTexts()) {
    EXPECT_LE(Utf16Units(cell), kBindingsCellUnits);
    // A byte of the form 10xxxxxx at the start of a cell would mean that the cut fell inside a
    // character.
    EXPECT_NE(static_cast<unsigned char>(cell[0]) & 0xC0, 0x80u) << "a character was split";
  }
  // Bytes that are no UTF-8 are still carried whole, never looped over.
  const std::string malformed = std::string(40000, 'y') + "\xF0";
  writer.AddCell(sheet, "B3", details, "/S-1:Text", malformed, "");
  const BindingsDocument read = ParseBindings(Joined(writer));
  // The 20,000 short cells come first, so the three long ones are at indexes 20000 to 20002.
  ASSERT_EQ(read.cells.size(), 20003u);
  EXPECT_EQ(read.cells[20002].internal, malformed);
  EXPECT_EQ(read.cells[20000].internal, longText);
  EXPECT_EQ(read.cells[20001].internal, longWide);
}

TEST(BindingsForm, TextsNotInTheFormAreRefusedWithTheirLine) {
  const std::string first = "telm-bindings\t1\ncase\tC\nunit-set\tSI\n";
  const std::string start = "telm-bindings|2\ncase|C\nunit-set|SI\n";
  // The message is a part of the error's text, not the whole of it.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "the bindings are empty"},
      {"something\t1\n", "line 1 of the bindings: the bindings do not start with"},
      {"telm-bindings|3\n", "line 1 of the bindings: the bindings are of form 3, newer"},
      {"telm-bindings\t2\n", "the bindings of form 2 are separated by tabs"},
      {"telm-bindings2\ncase C\n",
       "the workbook was saved in a format that lost the bindings' separators (tabs; an .ods"},
      {first + "sheet\t1\tS", "the last line does not end with a line feed"},
      {first + "sheet\t1\n", "line 4 of the bindings: a \"sheet\" line has 2 fields, not 3"},
      {first + "sheet\t0\tS\n", "the sheet number \"0\" is not a whole number from 1"},
      {first + "sheet\t1\tS\nsheet\t1\tT\n", "line 5 of the bindings: sheet 1 is given twice"},
      {first + "details\t1\tnumber\tsolid\t\t\tinput\n", "\"solid\" is not a known state"},
      {first + "sheet\t1\tS\ncell\t1\tA1\t3\t/X:Y\t\t\n",
       "line 5 of the bindings: the cell A1 refers to details 3, which no \"details\" line gives"},
      {first + "sheet\t1\tS\ndetails\t1\tnumber\tspecified\t\t\tinput\n"
               "cell\t1\tA1\t1\t/X/F:Y\t\t\tObject\n",
       "line 6 of the bindings: a \"cell\" line has 8 fields, not 7"},
      {start + "sheet|1|S\ncell|1|A1|1|/X:Y|\n", "a \"cell\" line has 6 fields, not 7"},
      {start + "sheet|1|S\nlayout|1|2|1|ab.\n", "the digests \"ab.\" of a \"layout\" line"},
      {start + "sheet|1|S\nlayout|1|2|1|a|\n", "a \"layout\" line has 6 fields, not 5"},
      {start + "sheet|1|S\nlayout|1|2|1|a.\n", "the digests \"a.\" of a \"layout\" line"},
      {start + "sheet|1|S\nlayout|1|0|1|ab\n", "the row number \"0\" is not a whole number"},
      {start + "layout|2|2|1|ab\n",
       "line 4 of the bindings: the layout of a row refers to sheet 2, which no \"sheet\" line"},
  };
  for (const auto& each : cases) {
    try {
      ParseBindings(each.text);
      // Records the failure and goes on, so that one text read by mistake doesn't hide the cases
      // after it.
      ADD_FAILURE() << "read without complaint: " << each.text;
    } catch (const BindingsFormError& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(each.message)) << each.text;
    }
  }
}

TEST(BindingsForm, LinesOfLaterRevisionsArePassedOver) {
  // In both texts an unknown kind of line is skipped, and the cell comes before the sheet and
  // details it refers to. References can therefore be checked only once the whole text is read.
  for (const char* text :
       {"telm-bindings\t1\nnote\tanything\ncell\t1\tA1\t1\t/X:Y\t2\t2\nsheet\t1\tS\n"
        "details\t1\tnumber\tspecified\t\t\tinput\n",
        "telm-bindings|2\nname|Total|'S'!A1\ncell|1|A1|1|/X:Y|2|2\nsheet|1|S\n"
        "details|1|number|specified|||input\n"}) {
    const BindingsDocument read = ParseBindings(text);
    ASSERT_EQ(read.cells.size(), 1u) << text;
    EXPECT_EQ(read.sheets[0], "S");
  }
}

}  // namespace
