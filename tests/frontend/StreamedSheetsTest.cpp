// The cells written beside the workbook library: rows as the library would
// write them, in order or not at all, spliced into the parts it writes
// without cells; and the bindings, whose whole texts wait in a file of their
// own, come back complete and in order.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "package/SheetDataSplice.h"
#include "sheets/BindingsSheet.h"
#include "sheets/SheetCells.h"
#include "sheets/StatusReporter.h"
#include "sheets/StreamedSheets.h"
#include "xlsx/bindings/BindingsForm.h"
#include "xlsx/package/PartNames.h"

namespace TelmFrontEnd {
namespace {

// Declared first in each test, it is destroyed last, after the workbook and the rows that work in
// the folder.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "telm-streamed-XXXXXX").string();
    // mkdtemp writes the name it made over the six X in the buffer itself, so the pattern has to
    // be a string that can be changed.
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  std::string Path() const { return path_; }

 private:
  std::string path_;
};

// A workbook that is never saved, for its shared strings and formats.
class Workbook {
 public:
  // Members are set up in the order they are declared, so the workbook is there before the sheet
  // and the format are added to it. Both belong to the workbook and are freed with it.
  explicit Workbook(const ScratchFolder& folder)
      : workbook_(workbook_new((folder.Path() + "/never.xlsx").c_str())),
        sheet_(workbook_add_worksheet(workbook_, "S")),
        bold_(workbook_add_format(workbook_)) {
    format_set_bold(bold_);
  }
  ~Workbook() { lxw_workbook_free(workbook_); }
  lxw_sst* Strings() const { return workbook_->sst; }
  lxw_worksheet* Sheet() const { return sheet_; }
  lxw_format* Bold() const { return bold_; }

 private:
  lxw_workbook* workbook_;
  lxw_worksheet* sheet_;
  lxw_format* bold_;
};

// The rows of all sheets stand in one file, so a sheet's are found by its offset and length.
std::string RowsOf(const StreamedSheets& rows, const StreamedSheet& sheet) {
  std::string text(sheet.length, '\0');
  EXPECT_TRUE(rows.Read(sheet.offset, text.data(), text.size()));
  return text;
}

TEST(StreamedSheets, RowsAreWrittenAsTheLibraryWritesThem) {
  const ScratchFolder folder;
  const Workbook book(folder);
  StreamedSheets rows(folder.Path(), book.Strings());
  ASSERT_EQ(rows.Problem(), "");
  rows.Start(book.Sheet(), TextStorage::kShared);
  // The index is asked of the library and put into the expected text, so the test does not depend
  // on the number it gives.
  const std::int32_t bold = lxw_format_get_xf_index(book.Bold());
  EXPECT_TRUE(rows.Text(1, 1, nullptr, "T [K]"));
  EXPECT_TRUE(rows.Number(1, 2, book.Bold(), 0.1));
  EXPECT_TRUE(rows.Text(1, 3, nullptr, ""));  // no cell at all
  EXPECT_TRUE(rows.Number(2, 1, nullptr, -2.5e-7));
  EXPECT_TRUE(rows.Text(2, 2, nullptr, "T [K]"));  // shared once
  EXPECT_TRUE(rows.Text(2, 3, book.Bold(), ""));   // a blank cell, as it has a format
  rows.Finish();

  ASSERT_EQ(rows.Sheets().size(), 1u);
  const std::string b = std::to_string(bold);
  // Rows and columns count from 0, so 1,1 is B2. A text is written as its place among the shared
  // strings, here 0 both times. The empty text without a format leaves no trace, so row 2 ends at
  // C2, while the one with a format becomes the blank cell D3.
  EXPECT_EQ(RowsOf(rows, rows.Sheets()[0]),
            "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c><c r=\"C2\" s=\"" + b +
                "\"><v>0.1</v></c></row><row r=\"3\"><c r=\"B3\"><v>-2.5e-07</v></c>"
                "<c r=\"C3\" t=\"s\"><v>0</v></c><c r=\"D3\" s=\"" +
                b + "\"/></row>");
  EXPECT_EQ(rows.Sheets()[0].dimension, "B2:D3");
  // The text is stored once but counted for both cells that show it.
  EXPECT_EQ(book.Strings()->unique_count, 1u);
  EXPECT_EQ(book.Strings()->string_count, 2u);
}

// A text with leading or trailing white space needs xml:space to keep it. One with a character
// code such as _x0041_ goes to the shared strings even when the sheet's texts are to be inline, so
// A2 holds a place and not the text.
TEST(StreamedSheets, InlineTextsAreEscapedAndCharacterCodesStillShared) {
  const ScratchFolder folder;
  const Workbook book(folder);
  StreamedSheets rows(folder.Path(), book.Strings());
  rows.Start(book.Sheet(), TextStorage::kInline);
  EXPECT_TRUE(rows.Text(0, 0, nullptr, " a<b & c>d\n"));
  EXPECT_TRUE(rows.Text(1, 0, nullptr, "_x005F_x0041_"));
  rows.Finish();
  EXPECT_EQ(RowsOf(rows, rows.Sheets()[0]),
            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> a&lt;b "
            "&amp; c&gt;d\n</t></is></c></row><row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>");
  EXPECT_EQ(rows.Sheets()[0].dimension, "A1:A2");
}

TEST(StreamedSheets, ACellBeforeTheLastOneWrittenIsRefused) {
  const ScratchFolder folder;
  const Workbook book(folder);
  StreamedSheets rows(folder.Path(), book.Strings());
  EXPECT_FALSE(rows.Number(0, 0, nullptr, 1.0)) << "no sheet started";
  rows.Start(book.Sheet(), TextStorage::kShared);
  struct Case {
    std::uint32_t row;
    std::uint16_t column;
    bool written;
  };
  // Cells have to come row by row and left to right. After 5,3 the same cell again, one to its
  // left and one in the row above are refused. A refusal does not move the place reached, so 5,4
  // is still taken.
  for (const Case& next : {Case{5, 3, true}, Case{5, 3, false}, Case{5, 2, false},
                           Case{4, 9, false}, Case{5, 4, true}, Case{6, 0, true}}) {
    EXPECT_EQ(rows.Number(next.row, next.column, nullptr, 1.0), next.written)
        << next.row << "," << next.column;
  }
  // Starting a sheet closes the one before it, so Finish is needed only after the last.
  rows.Start(book.Sheet(), TextStorage::kShared);  // the next sheet starts again at the top
  EXPECT_TRUE(rows.Blank(0, 0, book.Bold()));
  rows.Finish();
  ASSERT_EQ(rows.Sheets().size(), 2u);
  // The refused cell 4,9 leaves no mark: the range covers rows 6 and 7 and columns A, from the
  // last cell, to E.
  EXPECT_EQ(rows.Sheets()[0].dimension, "A6:E7");  // from the leftmost cell of any row
  EXPECT_EQ(rows.Sheets()[1].dimension, "A1");
  // The second sheet's rows begin right where the first one's end, with nothing between them.
  EXPECT_EQ(rows.Sheets()[1].offset, rows.Sheets()[0].offset + rows.Sheets()[0].length);
}

TEST(SheetDataSplice, OnlyAPartWrittenWithoutCellsIsSplit) {
  const std::string head = "<worksheet><dimension ref=\"A1\"/><cols/>";
  const std::string tail = "<pageMargins/></worksheet>";
  std::string before;
  std::string after;
  // The empty sheetData element is opened up: its start tag ends the first half and its end tag
  // begins the second, so the rows can be written between the two. The dimension the library wrote
  // for a sheet without cells is replaced by the real one.
  ASSERT_TRUE(SplitAroundRows(head + "<sheetData/>" + tail, "B2:C9", before, after));
  EXPECT_EQ(before, "<worksheet><dimension ref=\"B2:C9\"/><cols/><sheetData>");
  EXPECT_EQ(after, "</sheetData>" + tail);
  // With no dimension given, the one in the part is kept.
  ASSERT_TRUE(SplitAroundRows(head + "<sheetData/>" + tail, "", before, after));
  EXPECT_EQ(before, head + "<sheetData>");

  // Refused are a part with no sheetData, with two, with the dimension behind it, with no
  // dimension, and with rows already in it. In each of them the place for the rows or for the
  // dimension is not certain.
  for (const std::string& part :
       std::vector<std::string>{head + tail, head + "<sheetData/><sheetData/>" + tail,
                                "<worksheet><sheetData/><dimension ref=\"A1\"/></worksheet>",
                                "<worksheet><sheetData/></worksheet>",
                                head + "<sheetData><row r=\"1\"/></sheetData>" + tail}) {
    EXPECT_FALSE(SplitAroundRows(part, "A1:B2", before, after)) << part;
  }
  EXPECT_EQ(TelmXlsx::WorksheetPart(1), "xl/worksheets/sheet1.xml");
}

// The texts of the inline cells below row 1, joined in order.
std::string JoinedBindings(const std::string& rowsXml) {
  // The rows are many elements side by side, and XML allows only one root, so they are wrapped
  // before parsing.
  const std::string document = "<sheetData>" + rowsXml + "</sheetData>";
  xmlDocPtr parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr,
                                   nullptr, XML_PARSE_NONET);
  EXPECT_NE(parsed, nullptr);
  std::string joined;
  if (parsed == nullptr) {
    return joined;
  }
  for (xmlNode* row = xmlDocGetRootElement(parsed)->children; row != nullptr; row = row->next) {
    xmlChar* number = xmlGetProp(row, BAD_CAST "r");
    // Row 1 holds a note for people and not a part of the bindings, so it is left out by its
    // number.
    const bool note = std::string(reinterpret_cast<char*>(number)) == "1";
    xmlFree(number);
    if (!note) {
      // The content comes with its escapes undone, as a copy that has to be freed with xmlFree.
      xmlChar* text = xmlNodeGetContent(row);
      joined += reinterpret_cast<char*>(text);
      xmlFree(text);
    }
  }
  xmlFreeDoc(parsed);
  return joined;
}

// The whole way of the bindings: added one by one with the full texts moved to a file, written as
// inline cells, read back from the rows' XML, joined and parsed.
TEST(Bindings, WholeTextsKeptInAFileAllComeBackInOrder) {
  const ScratchFolder folder;
  const Workbook book(folder);
  constexpr std::size_t kCount = 100'000;
  Bindings bindings("Plant", "SI");
  // This comes before the first cell is added, so that every full text goes to the file.
  bindings.SpillTo(folder.Path());
  const std::uint32_t sheet = bindings.AddSheet("Streams");
  CellBinding number;
  number.details = {TelmXlsx::ValueKind::kNumber, TelmXlsx::BoundState::kSpecified, "Temperature",
                    "K", TelmXlsx::Access::kInput};
  number.internal = CellBinding::Internal::kNumber;
  std::vector<std::string> monikers;
  // All monikers are made before the first is used, so none of them moves while cells are added,
  // and they are there to compare with at the end.
  for (std::size_t i = 0; i < kCount; ++i) {
    monikers.push_back("/S-" + std::to_string(i) + ":T");
  }
  for (std::size_t i = 0; i < kCount; ++i) {
    number.moniker = monikers[i];
    number.number = static_cast<double>(i);
    bindings.Add(sheet, static_cast<std::uint32_t>(i), 1, number, &number.number);
  }
  EXPECT_EQ(bindings.Form().CellTexts().size(), 1u) << "only the text still growing is in memory";

  StreamedSheets rows(folder.Path(), book.Strings());
  StatusReporter report([](const char*) {});
  {
    // The inner block ends the use of the cells before the rows are finished. No formats of the
    // library are needed for the check, only the text.
    SheetCells cells(book.Sheet(), "TelmBindings", report, nullptr, &rows, TextStorage::kInline);
    bindings.Write(cells);
  }
  rows.Finish();
  // Asked after writing, so that a failure in keeping the texts or in reading them back would show
  // here.
  EXPECT_EQ(bindings.Problem(), "");
  const TelmXlsx::BindingsDocument read =
      TelmXlsx::ParseBindings(JoinedBindings(RowsOf(rows, rows.Sheets()[0])));
  ASSERT_EQ(read.cells.size(), kCount);
  // The first, one in the middle and the last cell are looked at. Their monikers and internal
  // values carry their own number, such as /S-4321:T and 4321, so a lost or swapped piece of text
  // would show.
  for (const std::size_t i : {std::size_t{0}, std::size_t{4321}, kCount - 1}) {
    EXPECT_EQ(read.cells[i].moniker, monikers[i]);
    EXPECT_EQ(read.cells[i].internal, std::to_string(i));
  }
}

}  // namespace
}  // namespace TelmFrontEnd
