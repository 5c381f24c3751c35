/*
 * Writes the cells of one worksheet at a time as row XML to a temporary file, and notes where each
 * sheet's rows lie in it. Start opens a sheet; Text, Number and Blank each let Begin check the
 * order and open the cell, then add the content and close it. EndSheet closes the last row and
 * fixes the sheet's length and range, and Finish also flushes the file.
 */
#include "sheets/StreamedSheets.h"

#include <algorithm>
#include <charconv>

#include "sheets/LibraryInsides.h"
#include "sheets/XmlText.h"
#include "xlsx/sheet/CellReference.h"
#include "xlsx/sheet/SheetNumbers.h"

namespace TelmFrontEnd {

namespace {

void AppendCellReference(TemporaryFile& to, std::uint32_t row, std::uint16_t column) {
  char reference[TelmXlsx::kCellReferenceRoom];
  to.Append(std::string_view(reference, TelmXlsx::WriteCellReference(row, column, reference)));
}

void AppendNumber(TemporaryFile& to, std::uint64_t number) {
  // A 64-bit number has at most 20 digits, so the conversion cannot run out of room.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  to.Append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

StreamedSheets::StreamedSheets(const std::string& folder, lxw_sst* sharedStrings,
                               std::size_t writeSize)
    : file_(folder, writeSize), sharedStrings_(sharedStrings) {}

void StreamedSheets::Start(const lxw_worksheet* sheet, TextStorage texts) {
  // Must come before the new entry is added: EndSheet completes the last one in the list.
  EndSheet();
  sheets_.push_back(StreamedSheet{sheet, file_.Size(), 0, std::string()});
  open_ = true;
  texts_ = texts;
  // Below any real position, so that a cell in row 0 or column 0 still follows.
  row_ = -1;
  column_ = -1;
}

// Leaves the cell's start tag open after its last attribute; the caller must add the rest and the
// closing, or the XML is broken.
bool StreamedSheets::Begin(std::uint32_t row, std::uint16_t column, lxw_format* format) {
  if (!Follows(row, column)) {
    return false;
  }
  if (row != row_) {
    if (row_ >= 0) {
      file_.Append("</row>");
    } else {
      firstRow_ = row;
      firstColumn_ = column;
      lastColumn_ = column;
    }
    file_.Append("<row r=\"");
    // Rows count from 0 here and from 1 in the file: row 2 is written as "3". The sum is made in
    // 64 bits, so it cannot wrap.
    AppendNumber(file_, row + 1ULL);
    file_.Append("\">");
    row_ = row;
    lastRow_ = row;
  }
  column_ = column;
  // A lower row may start further left or end further right than those above, so both bounds are
  // kept over all rows.
  firstColumn_ = std::min(firstColumn_, column);
  lastColumn_ = std::max(lastColumn_, column);
  file_.Append("<c r=\"");
  AppendCellReference(file_, row, column);
  if (format != nullptr) {
    file_.Append("\" s=\"");
    AppendNumber(file_, static_cast<std::uint64_t>(StyleIndexOf(format)));
  }
  file_.Append('"');
  return true;
}

bool StreamedSheets::Text(std::uint32_t row, std::uint16_t column, lxw_format* format,
                          const std::string& text) {
  // Checked before the text is shared, so that a cell out of order adds nothing to the shared
  // strings.
  if (!Follows(row, column)) {
    return false;
  }
  // As the library writes one: an empty text is a blank cell, or none.
  if (text.empty()) {
    // Without a format nothing is written and the position stays, yet the call succeeds.
    return format == nullptr || Blank(row, column, format);
  }
  // A coarse test: any "_x", even in "max_x", sends the text to the shared strings.
  const bool inlined = texts_ == TextStorage::kInline && text.find("_x") == std::string::npos;
  std::int64_t shared = -1;
  if (!inlined) {
    // The library keeps a copy of the text.
    shared = sharedStrings_.IndexOf(text);
    // Given up before Begin, which would leave half a cell in the file.
    if (shared < 0) {
      return false;
    }
  }
  if (!Begin(row, column, format)) {
    return false;
  }
  if (inlined) {
    // Without the attribute, a reader may drop spaces at either end of the text.
    const bool preserve = !text.empty() && (IsSpace(text.front()) || IsSpace(text.back()));
    file_.Append(preserve ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                          : " t=\"inlineStr\"><is><t>");
    ForXmlText(text, [this](std::string_view piece) { file_.Append(piece); });
    file_.Append("</t></is></c>");
  } else {
    file_.Append(" t=\"s\"><v>");
    AppendNumber(file_, static_cast<std::uint64_t>(shared));
    file_.Append("</v></c>");
  }
  return true;
}

bool StreamedSheets::Number(std::uint32_t row, std::uint16_t column, lxw_format* format,
                            double number) {
  if (!Begin(row, column, format)) {
    return false;
  }
  file_.Append("><v>");
  char digits[TelmXlsx::kShortestTextRoom];
  // The shortest text that reads back as the same double.
  file_.Append(std::string_view(digits, TelmXlsx::WriteShortestText(number, digits)));
  file_.Append("</v></c>");
  return true;
}

bool StreamedSheets::Blank(std::uint32_t row, std::uint16_t column, lxw_format* format) {
  if (!Begin(row, column, format)) {
    return false;
  }
  file_.Append("/>");
  return true;
}

void StreamedSheets::EndSheet() {
  // Makes a repeated call harmless, as when Finish follows EndSheet.
  if (!open_) {
    return;
  }
  StreamedSheet& sheet = sheets_.back();
  if (row_ >= 0) {
    file_.Append("</row>");
    sheet.dimension = TelmXlsx::CellReference(firstRow_, firstColumn_);
    // A single cell gives "B2", several give "B2:F30".
    if (firstRow_ != lastRow_ || firstColumn_ != lastColumn_) {
      sheet.dimension += ":" + TelmXlsx::CellReference(lastRow_, lastColumn_);
    }
  }
  sheet.length = file_.Size() - sheet.offset;
  open_ = false;
}

void StreamedSheets::Finish() {
  EndSheet();
  file_.Flush();
}

bool StreamedSheets::Keep(std::string_view text, std::uint64_t& offset) {
  // Taken before the append, so it points at the first byte of the text. A sheet still open would
  // count the text in its length.
  offset = file_.Size();
  file_.Append(text);
  return Problem().empty();
}

}  // namespace TelmFrontEnd
