// The workbook library's insides and bytes the front end relies on
// (sheets/LibraryInsides.h), pinned against the library it is built with: a
// library that writes them otherwise fails here, not in a user's save.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sheets/LibraryInsides.h"
#include "xlsx/package/PartNames.h"
#include "xlsx/package/ZipPackage.h"

namespace TelmFrontEnd {
namespace {

class LibraryInsides : public ::testing::Test {
 protected:
  LibraryInsides() {
    std::string pattern = (std::filesystem::temp_directory_path() / "telm-library-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
  }
  ~LibraryInsides() override { std::filesystem::remove_all(folder_); }

  std::string folder_;
};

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
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

  const TelmXlsx::ZipPackage package(path);
  const std::string sheet = package.ReadWhole(TelmXlsx::WorksheetPart(1));
  EXPECT_EQ(Occurrences(sheet, kLibraryEmptyRows), 1u) << sheet;
  EXPECT_EQ(Occurrences(sheet, kLibraryEmptyDimension), 1u) << sheet;
  EXPECT_LT(sheet.find(kLibraryEmptyDimension), sheet.find(kLibraryEmptyRows));
  const std::string book = package.ReadWhole(TelmXlsx::kWorkbookPart);
  EXPECT_EQ(Occurrences(book, kLibraryBookViews), 1u) << book;
}

TEST_F(LibraryInsides, WorksheetsComeInTheOrderOfTheirPartsAndTextsAreSharedOnce) {
  lxw_workbook* workbook = workbook_new((folder_ + "/never.xlsx").c_str());
  ASSERT_NE(workbook, nullptr);
  std::vector<const lxw_worksheet*> added = {workbook_add_worksheet(workbook, "A"),
                                             workbook_add_worksheet(workbook, "B"),
                                             workbook_add_worksheet(workbook, "C")};
  std::vector<const lxw_worksheet*> visited;
  ForEachWorksheet(workbook, [&](const lxw_worksheet* sheet) { visited.push_back(sheet); });
  EXPECT_EQ(visited, added);
  EXPECT_FALSE(WritesRowsAsItGoes(added[0]));

  lxw_sst* strings = SharedStringsOf(workbook);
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
  format_set_bold(bold);
  EXPECT_GT(StyleIndexOf(bold), 0) << "style 0 is the default one";
  lxw_workbook_free(workbook);
}

}  // namespace
}  // namespace TelmFrontEnd
