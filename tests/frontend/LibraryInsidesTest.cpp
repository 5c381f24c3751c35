// The workbook library's insides and bytes the front end relies on
// (sheets/LibraryInsides.h), pinned against the library it is built with: a
// library that writes them otherwise fails here, not in a user's save.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sheets/LibraryInsides.h"
#include "xlsx/package/PartNames.h"
#include "xlsx/package/ZipPackage.h"

namespace TelmFrontEnd {
namespace {

// Gives each test a folder of its own and removes it with all its files afterwards, whether the
// test passed or not.
class LibraryInsides : public ::testing::Test {
 protected:
  LibraryInsides() {
    // mkdtemp writes the chosen name over the six X in place, so the pattern has to be a string
    // that can be changed.
    std::string pattern = (std::filesystem::temp_directory_path() / "telm-library-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
  }
  ~LibraryInsides() override { std::filesystem::remove_all(folder_); }

  std::string folder_;
};

// The search goes on one character after each hit, so overlapping hits count as well: "aa" is
// found twice in "aaa".
std::size_t Occurrences(const std::string& text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(LibraryInsides, ASheetWithoutCellsAndTheWorkbookPartAreWrittenWithTheBytesTheSplicesFind) {
  const std::string path = folder_ + "/book.xlsx";
  lxw_workbook* workbook = workbook_new(path.c_str());
  ASSERT_NE(workbook, nullptr);
  ASSERT_NE(workbook_add_worksheet(workbook, "Empty"), nullptr);
  // Closing writes the file and frees the workbook, so the package can be read only after this and
  // the pointer is not used again.
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

  const TelmXlsx::ZipPackage package(path);
  const std::string sheet = package.ReadWhole(TelmXlsx::WorksheetPart(1));
  // Exactly one hit is asked for: with none a splice has no place to go, and with two the place is
  // ambiguous.
  EXPECT_EQ(Occurrences(sheet, kLibraryEmptyRows), 1u) << sheet;
  EXPECT_EQ(Occurrences(sheet, kLibraryEmptyDimension), 1u) << sheet;
  EXPECT_LT(sheet.find(kLibraryEmptyDimension), sheet.find(kLibraryEmptyRows));
  const std::string book = package.ReadWhole(TelmXlsx::kWorkbookPart);
  EXPECT_EQ(Occurrences(book, kLibraryBookViews), 1u) << book;
}

TEST_F(LibraryInsides, WorksheetsComeInTheOrderOfTheirPartsAndTextsAreSharedOnce) {
  // This workbook is freed at the end without being closed, so nothing is written under this path.
  lxw_workbook* workbook = workbook_new((folder_ + "/never.xlsx").c_str());
  ASSERT_NE(workbook, nullptr);
  std::vector<const lxw_worksheet*> added = {workbook_add_worksheet(workbook, "A"),
                                             workbook_add_worksheet(workbook, "B"),
                                             workbook_add_worksheet(workbook, "C")};
  std::vector<const lxw_worksheet*> visited;
  ForEachWorksheet(workbook, [&](const lxw_worksheet* sheet) { visited.push_back(sheet); });
  // The pointers themselves are compared, so both the order and the identity of the sheets have to
  // agree.
  EXPECT_EQ(visited, added);
  EXPECT_FALSE(WritesRowsAsItGoes(added[0]));

  lxw_sst* strings = SharedStringsOf(workbook);
  // A text gets the next index, from 0, when it is first seen; asking again returns the same index
  // and adds no entry.
  EXPECT_EQ(SharedStringIndex(strings, "first"), 0);
  EXPECT_EQ(SharedStringIndex(strings, "second"), 1);
  EXPECT_EQ(SharedStringIndex(strings, "first"), 0);
  EXPECT_EQ(strings->unique_count, 2u);
  // Each lookup counts a use, new or not; CountSharedStringUse counts as one does.
  EXPECT_EQ(strings->string_count, 3u);
  CountSharedStringUse(strings);
  EXPECT_EQ(strings->string_count, 4u);
  EXPECT_EQ(strings->unique_count, 2u);

  lxw_format* bold = workbook_add_format(workbook);
  // Set before the index is asked for, so that the format differs from the default one.
  format_set_bold(bold);
  EXPECT_GT(StyleIndexOf(bold), 0) << "style 0 is the default one";
  lxw_workbook_free(workbook);
}

// Everything a sheet of the workbook's is given besides cells: columns, a
// drop-down and a number check, protection, and the page setup.
void SetUpAsASheet(lxw_worksheet* sheet) {
  // An ASSERT that fails here ends only this function; the calling test goes on. Columns 1 and 4
  // leave a gap, so the two widths cannot be written as one run.
  ASSERT_EQ(worksheet_set_column(sheet, 1, 1, 17, nullptr), LXW_NO_ERROR);
  ASSERT_EQ(worksheet_set_column(sheet, 4, 4, 31, nullptr), LXW_NO_ERROR);
  // The braces set each field not named below to zero.
  lxw_data_validation list{};
  list.validate = LXW_VALIDATION_TYPE_LIST_FORMULA;
  list.value_formula = const_cast<char*>("=_Lists!$A$1:$A$3");
  list.input_title = const_cast<char*>("State");
  ASSERT_EQ(worksheet_data_validation_cell(sheet, 2, 1, &list), LXW_NO_ERROR);
  lxw_data_validation number{};
  number.validate = LXW_VALIDATION_TYPE_DECIMAL;
  number.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
  number.minimum_number = -1e300;
  number.maximum_number = 1e300;
  // The ampersand and the angle brackets have to be escaped in the XML, and both sheets must do it
  // alike.
  number.input_message = const_cast<char*>("A number in K & <more>");
  ASSERT_EQ(worksheet_data_validation_range(sheet, 3, 1, 9, 4, &number), LXW_NO_ERROR);
  lxw_protection options{};
  options.format_cells = LXW_TRUE;
  worksheet_protect(sheet, nullptr, &options);
  worksheet_set_landscape(sheet);
  // One page wide and, with 0, as many pages high as the rows need.
  worksheet_fit_to_pages(sheet, 1, 0);
  ASSERT_EQ(worksheet_set_header(sheet, "&LCase &amp; \"plant\"&R&A"), LXW_NO_ERROR);
  ASSERT_EQ(worksheet_set_footer(sheet, "&CPage &P of &N"), LXW_NO_ERROR);
}

TEST_F(LibraryInsides, ASheetOfNoWorkbookIsLaidOutAsTheSaveWritesItsTwin) {
  const std::string project = folder_ + "/vbaProject.bin";
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before a workbook is given its path.
  std::ofstream(project, std::ios::binary)
      << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(504, '\0');
  // Both kinds are tried because a workbook with macros gives its sheets a code name, which
  // changes the bytes of each part.
  for (const bool macros : {false, true}) {
    const std::string path = folder_ + (macros ? "/twins.xlsm" : "/twins.xlsx");
    lxw_workbook* workbook = workbook_new(path.c_str());
    ASSERT_NE(workbook, nullptr);
    if (macros) {
      ASSERT_EQ(workbook_add_vba_project(workbook, project.c_str()), LXW_NO_ERROR);
    }
    std::vector<std::string> parts;
    for (const char* name : {"First", "Second", "Hidden"}) {
      lxw_worksheet* twin = workbook_add_worksheet(workbook, name);
      ASSERT_NE(twin, nullptr);
      SetUpAsASheet(twin);
      lxw_worksheet* detached = NewDetachedWorksheet(workbook, twin);
      ASSERT_NE(detached, nullptr);
      // The detached sheet gets the same calls in the same order as its twin, so a difference in
      // the bytes can come only from how it was made or laid out.
      SetUpAsASheet(detached);
      if (std::string_view(name) == "Hidden") {
        // Only the twin is hidden, and the parts must still agree: the hidden state is kept in the
        // workbook part, not in the sheet's.
        worksheet_hide(twin);
      }
      // No part has been added yet when the first sheet comes by, so this has to run before the
      // emplace_back below.
      EXPECT_EQ(IsFirstWorksheet(twin), parts.empty());
      ASSERT_TRUE(WorksheetPartText(detached, IsFirstWorksheet(twin), parts.emplace_back()));
      // Belongs to no workbook, so workbook_close would not free it.
      FreeDetachedWorksheet(detached);
    }
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

    const TelmXlsx::ZipPackage package(path);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // Part names count from 1, the vector from 0. The whole text is compared byte for byte.
      EXPECT_EQ(parts[i],
                package.ReadWhole(TelmXlsx::WorksheetPart(static_cast<std::uint32_t>(i + 1))))
          << "sheet " << i + 1 << (macros ? " with macros" : "");
    }
    EXPECT_EQ(Occurrences(parts[0], "tabSelected=\"1\""), 1u) << "the save selects the first sheet";
    EXPECT_EQ(Occurrences(parts[1], "tabSelected"), 0u);
    // The code name follows the position of the sheet: the second one is "Sheet2" although it is
    // named "Second".
    EXPECT_EQ(Occurrences(parts[1], "codeName=\"Sheet2\""), macros ? 1u : 0u);
  }
}

}  // namespace
}  // namespace TelmFrontEnd
