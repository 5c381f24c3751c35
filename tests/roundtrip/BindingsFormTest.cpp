/*
 * Checks the text form that ties sheet cells to variables. BindingsWriter builds it: sheets and
 * details are entered first, and the numbers they return are then used in AddCell. CellTexts gives
 * the text in pieces within kBindingsCellUnits, which must be joined in order before ParseBindings
 * reads them. ParseBindings returns a document or throws a BindingsFormError that says what is
 * wrong.
 */
#include "roundtrip/BindingsForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace TelmRoundTrip;

// Nothing is put between the pieces, since they are cuts of one text and an added character would
// become part of it.
std::string Joined(const BindingsWriter& writer) {
  std::string text;
  for (const std::string& cell : writer.CellTexts()) {
    text += cell;
  }
  return text;
}

// Counts the UTF-16 units of a UTF-8 text from its bytes. Continuation bytes (10xxxxxx) add 0, a
// lead byte from 0xF0 up adds 2 because its character needs a surrogate pair, and other bytes add
// 1. So F0 9F 98 80 gives 2, and the two bytes of "É" give 1.
std::size_t Utf16Units(const std::string& text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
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
  // Equal details share one number, so many cells can refer to a single details line. The numbers
  // start at 1.
  EXPECT_EQ(writer.DetailsNumber(temperature), 1u);
  EXPECT_EQ(writer.DetailsNumber(name), 2u);
  EXPECT_EQ(writer.DetailsNumber(temperature), 1u);
  writer.AddCell(first, "B7", 1, "/S-456:Temperature", "300.15", "80.6");
  // Tab and line feed separate fields and lines, so inside a value they have to be escaped, and
  // with them the backslash that marks an escape.
  writer.AddCell(second, "C3", 2, "/S-456:Name", "line\none\\two\x01", "");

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
  // The numbers in the text count from 1 but are read as indexes from 0, so details number 2
  // becomes index 1 here.
  EXPECT_EQ(read.cells[1].details, 1u);
  EXPECT_EQ(read.cells[1].internal, "line\none\\two\x01");
  // No raw control character but the separators reaches a cell.
  for (const char c : Joined(writer)) {
    EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n');
  }
}

TEST(BindingsForm, ManyBindingsFillFewCellsWithinTheirLimit) {
  BindingsWriter writer("Case", "SI");
  const std::uint32_t sheet = writer.AddSheet("Stream");
  const std::uint32_t details = writer.DetailsNumber(
      BindingDetails{ValueKind::kNumber, BoundState::kCalculated, "", "", Access::kCalculated});
  const std::string longText(70000, 'x');
  const std::string wide = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
  std::string longWide;
  // Makes 20,000 characters that are 40,000 UTF-16 units and 80,000 bytes, so a limit counted in
  // characters would give pieces that are too long.
  for (int i = 0; i < 20000; ++i) {
    longWide += wide;
  }
  for (int i = 0; i < 20000; ++i) {
    writer.AddCell(sheet, "A" + std::to_string(i + 1), details, "/S-1:Flow", "1.5", "1.5");
  }
  writer.AddCell(sheet, "B1", details, "/S-1:Text", longText, "");
  writer.AddCell(sheet, "B2", details, "/S-1:Text", longWide, "");
  // More than 20,000 cell lines in fewer than 40 pieces: lines are packed together and do not get
  // a piece each.
  EXPECT_LT(writer.CellTexts().size(), 40u);
  for (const std::string& cell : writer.CellTexts()) {
    EXPECT_LE(Utf16Units(cell), kBindingsCellUnits);
    // A piece that starts with a continuation byte would mean that the piece before it ended
    // inside a character.
    EXPECT_NE(static_cast<unsigned char>(cell[0]) & 0xC0, 0x80u) << "a character was split";
  }
  // Bytes that are no UTF-8 are still carried whole, never looped over.
  const std::string malformed = std::string(40000, 'y') + "\xF0";
  // The last byte announces a four-byte character that never follows, so the search for a place to
  // cut has to stop at the end of the text.
  writer.AddCell(sheet, "B3", details, "/S-1:Text", malformed, "");
  const BindingsDocument read = ParseBindings(Joined(writer));
  ASSERT_EQ(read.cells.size(), 20003u);
  EXPECT_EQ(read.cells[20002].internal, malformed);
  EXPECT_EQ(read.cells[20000].internal, longText);
  EXPECT_EQ(read.cells[20001].internal, longWide);
}

TEST(BindingsForm, TextsNotInTheFormAreRefusedWithTheirLine) {
  const std::string start = "telm-bindings\t1\ncase\tC\nunit-set\tSI\n";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "the bindings are empty"},
      {"something\t1\n", "line 1 of the bindings: the bindings do not start with"},
      {"telm-bindings\t2\n", "line 1 of the bindings: the bindings are of form 2, newer"},
      {start + "sheet\t1\tS", "the last line does not end with a line feed"},
      {start + "sheet\t1\n", "line 4 of the bindings: a \"sheet\" line has 2 fields, not 3"},
      {start + "sheet\t0\tS\n", "the sheet number \"0\" is not a whole number from 1"},
      {start + "sheet\t1\tS\nsheet\t1\tT\n", "line 5 of the bindings: sheet 1 is given twice"},
      {start + "details\t1\tnumber\tsolid\t\t\tinput\n", "\"solid\" is not a known state"},
      {start + "sheet\t1\tS\ncell\t1\tA1\t3\t/X:Y\t\t\n",
       "line 5 of the bindings: the cell A1 refers to details 3, which no \"details\" line gives"},
  };
  for (const auto& each : cases) {
    try {
      ParseBindings(each.text);
      // Reached only if nothing was thrown. Without it, a text accepted by mistake would pass the
      // test.
      ADD_FAILURE() << "read without complaint: " << each.text;
    } catch (const BindingsFormError& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(each.message)) << each.text;
    }
  }
}

TEST(BindingsForm, LinesOfLaterRevisionsArePassedOver) {
  // The unknown "note" line is skipped. The cell stands before the sheet and details it refers to,
  // so references can be judged only once the whole text is read. An unknown kind of line is
  // accepted within form 1, while a higher form number is refused.
  const BindingsDocument read = ParseBindings(
      "telm-bindings\t1\nnote\tanything\ncell\t1\tA1\t1\t/X:Y\t2\t2\nsheet\t1\tS\n"
      "details\t1\tnumber\tspecified\t\t\tinput\n");
  ASSERT_EQ(read.cells.size(), 1u);
  EXPECT_EQ(read.sheets[0], "S");
}

}  // namespace
