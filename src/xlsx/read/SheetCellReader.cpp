/*
 * Streams a worksheet part and hands over the cells the caller wants, one at a time. The start of
 * a row or cell settles its position, the wanted callback then decides whether the content is
 * gathered, and the end of the cell turns the gathered text into a SheetCell for the take
 * callback. Flags record which element the text belongs to, and the buffers are reused from cell
 * to cell. A shared string leaves here as a number alone, without its text.
 */
#include "xlsx/read/SheetCellReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "xlsx/package/PartXmlStream.h"
#include "xlsx/sheet/CellText.h"

namespace TelmXlsx {

namespace {

// Gives a view into the same characters, so it lives no longer than they do. A blank text gives an
// empty view, which the parsers below turn into no value.
std::string_view Trimmed(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) {
    return std::string_view();
  }
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// A number as a sheet writes it. A number written well but beyond a double
// (1E999, 1E-999: NaN, as its size is lost), NaN or INF reads as a number that
// is not finite, which no cell holds but an edit can leave: the user's input,
// not a damaged part.
std::optional<double> ParseNumber(std::string_view text) {
  text = Trimmed(text);
  // std::from_chars takes a minus sign but no plus, so "+5" is read as "5".
  if (text.starts_with('+')) {
    text.remove_prefix(1);
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Tested before the range error, because std::from_chars reports the end of the number even when
  // it is out of range: "1E999" goes on to become NaN, while "1E999x" is refused here.
  if (text.empty() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  if (error == std::errc::result_out_of_range) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (error != std::errc()) {
    return std::nullopt;
  }
  return value;
}

// Reads a whole number from 0 to 4294967295. A sign, a fraction, trailing characters or a larger
// number gives nothing, while leading zeros are accepted.
std::optional<std::uint32_t> ParseIndex(std::string_view text) {
  text = Trimmed(text);
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

std::optional<bool> ParseBoolean(std::string_view text) {
  text = Trimmed(text);
  if (text == "1" || text == "true") {
    return true;
  }
  if (text == "0" || text == "false") {
    return false;
  }
  return std::nullopt;
}

class SheetCellsHandler : public PartXmlHandler {
 public:
  SheetCellsHandler(const std::function<bool(CellPosition)>& wanted,
                    const std::function<void(CellPosition, SheetCell&&)>& take)
      : wanted_(wanted), take_(take) {}

  void StartElement(std::string_view name, const XmlAttributes& attributes) override {
    if (name == "sheetData") {
      // Rows and cells count only inside sheetData; elements of the same names elsewhere in the
      // part are ignored.
      inSheetData_ = true;
    } else if (!inSheetData_) {
      return;
    } else if (name == "row") {
      StartRow(attributes.Find("r"));
    } else if (name == "c") {
      StartCell(attributes.Find("r"), attributes.Find("t"));
    } else if (!cellWanted_) {
      return;
    } else if (name == "v") {
      inValue_ = true;
      // Set at the start of the element, since an empty <v> brings no characters and must still
      // differ from a missing one.
      hasValue_ = true;
    } else if (name == "f") {
      inFormula_ = true;
      hasFormula_ = true;
    } else if (name == "is") {
      inInline_ = true;
      hasInline_ = true;
    } else if (inInline_) {
      inlineText_.StartElement(name);
    }
  }

  void EndElement(std::string_view name) override {
    if (name == "sheetData") {
      inSheetData_ = false;
    } else if (!cellWanted_) {
      return;
    } else if (name == "c") {
      // FinishedCell moves the gathered text out, so it can run just once for a cell. Clearing
      // cellWanted_ afterwards makes the handler ignore whatever comes before the next cell.
      take_(position_, FinishedCell());
      cellWanted_ = false;
    } else if (name == "v") {
      inValue_ = false;
    } else if (name == "f") {
      inFormula_ = false;
    } else if (name == "is") {
      inInline_ = false;
    } else if (inInline_) {
      inlineText_.EndElement(name);
    }
  }

  void Characters(std::string_view text) override {
    if (!cellWanted_) {
      return;
    }
    if (inValue_) {
      // Checked before appending, so the buffer never grows past 7 * 32767 = 229369 bytes, even
      // when the text comes in several pieces.
      if (value_.size() + text.size() > kMaxCellTextBytes) {
        Fail("a value longer than a cell can hold");
      }
      value_ += text;
    } else if (inFormula_) {
      if (formula_.size() + text.size() > kMaxCellTextBytes) {
        Fail("a formula longer than a cell can hold");
      }
      formula_ += text;
    } else if (inInline_ && !inlineText_.Characters(text)) {
      Fail("a text longer than a cell can hold");
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw PartContentError("holds in cell " + CellReferenceText(position_) + " " + what);
  }

  // A row without a number follows the last position seen: after row 4 it is row 5. The column
  // goes back to 0, so that a first cell without a reference lands in column 1.
  void StartRow(std::optional<std::string_view> reference) {
    if (reference) {
      const std::optional<std::uint32_t> row = ParseIndex(*reference);
      if (!row || *row == 0 || *row > kSheetRows) {
        throw PartContentError("holds a row numbered \"" + std::string(*reference) +
                               "\", which no sheet has");
      }
      row_ = *row;
    } else {
      ++row_;
    }
    column_ = 0;
  }

  // Settles the cell's position before asking whether it is wanted. A cell without a reference
  // comes right after the one before it: after C5 it is D5. Unwanted cells are tracked too, since
  // a later cell may be counted from them.
  void StartCell(std::optional<std::string_view> reference, std::optional<std::string_view> type) {
    if (reference) {
      const std::optional<CellPosition> position = ParseCellReference(*reference);
      if (!position) {
        throw PartContentError("holds a cell reference \"" + std::string(*reference) +
                               "\", which names no cell");
      }
      position_ = *position;
    } else {
      // row_ is still 0 when a cell comes before any row element; it is then placed in row 1.
      position_ = CellPosition{row_ == 0 ? 1 : row_, column_ + 1};
      if (position_.column > kSheetColumns) {
        throw PartContentError("holds more cells in a row than a sheet has columns");
      }
    }
    // The cell's own reference wins over its row's number: B9 inside row 5 moves the count to row
    // 9, and the next unnumbered row is 10.
    row_ = position_.row;
    column_ = position_.column;
    cellWanted_ = wanted_(position_);
    if (cellWanted_) {
      // A cell without a type holds a number.
      type_ = type.value_or("n");
      value_.clear();
      formula_.clear();
      hasValue_ = hasInline_ = hasFormula_ = inValue_ = inInline_ = inFormula_ = false;
      // Called for its reset alone; the text it returns is dropped.
      inlineText_.Take();
    }
  }

  // A formula's cell holds no value until a spreadsheet program has calculated it: a
  // text result may be the empty text, any other result is never empty.
  bool Uncalculated() const {
    return hasFormula_ && (!hasValue_ || (value_.empty() && type_ != "str"));
  }

  // Decides the cell's kind from the type and from which elements were present. The order matters:
  // inline text is settled first, because its value may sit in <is> with no <v> at all, and the
  // tests after it look only at <v>. The type is judged last, so a cell with no value passes
  // whatever its type says.
  SheetCell FinishedCell() {
    SheetCell cell;
    CellContent& content = cell.content;
    content.hasFormula = hasFormula_;
    content.formula = std::move(formula_);
    if (type_ == "inlineStr") {
      if (hasInline_ || hasValue_) {
        content.kind = CellContent::Kind::kText;
        // Take gives text whose escapes are already decoded, whereas value_ is still as written.
        // Decoding twice would change a text that spells out an escape.
        content.text = hasInline_ ? inlineText_.Take() : DecodedEscapes(value_);
      }
      return cell;
    }
    if (Uncalculated()) {
      content.kind = CellContent::Kind::kUncalculated;
      return cell;
    }
    // No formula can be present here, as Uncalculated has already caught that case. An empty <v>
    // of type "str" goes on and becomes an empty text.
    if (!hasValue_ || (value_.empty() && type_ != "str")) {
      return cell;  // a cell with a style alone
    }
    if (type_ == "s") {
      // Only the number is known here, so content.text stays empty until the shared strings are
      // read.
      cell.sharedString = ParseIndex(value_);
      if (!cell.sharedString) {
        Fail("the shared string number \"" + value_ + "\", which is no number");
      }
      content.kind = CellContent::Kind::kText;
    } else if (type_ == "str" || type_ == "d") {
      // A date of type "d" stays the text it was written as and is not turned into a number.
      content.kind = CellContent::Kind::kText;
      content.text = DecodedEscapes(value_);
    } else if (type_ == "e") {
      content.kind = CellContent::Kind::kError;
      content.text = std::string(Trimmed(value_));
    } else if (type_ == "b") {
      const std::optional<bool> value = ParseBoolean(value_);
      if (!value) {
        Fail("the truth value \"" + value_ + "\", which is neither 0 nor 1");
      }
      content.kind = CellContent::Kind::kBoolean;
      content.number = *value ? 1.0 : 0.0;
    } else if (type_ == "n") {
      const std::optional<double> value = ParseNumber(value_);
      if (!value) {
        Fail("the number \"" + value_ + "\", which is no number a sheet can hold");
      }
      content.kind = CellContent::Kind::kNumber;
      content.number = *value;
      // NaN no longer tells what was written, so the text, such as "1E999", is kept beside it.
      if (!std::isfinite(*value)) {
        content.text = std::string(Trimmed(value_));
      }
    } else {
      Fail("the type \"" + type_ + "\", which no sheet has");
    }
    return cell;
  }

  // Both callbacks are held by reference and must outlive the handler, as they do in
  // ReadSheetCells.
  const std::function<bool(CellPosition)>& wanted_;
  const std::function<void(CellPosition, SheetCell&&)>& take_;
  bool inSheetData_ = false;
  // Row and column of the last cell started, counted from 1; 0 means none yet.
  std::uint32_t row_ = 0;
  std::uint32_t column_ = 0;
  CellPosition position_;
  bool cellWanted_ = false;
  std::string type_;
  std::string value_;
  std::string formula_;
  bool hasValue_ = false;
  bool inValue_ = false;
  bool hasFormula_ = false;
  bool inFormula_ = false;
  bool hasInline_ = false;
  bool inInline_ = false;
  StringItemText inlineText_;
};

}  // namespace

// take runs while the part is still being read, so cells ahead of a damaged place have already
// been handed over when the exception comes.
void ReadSheetCells(const ZipPackage& package, std::string_view part,
                    const std::function<bool(CellPosition)>& wanted,
                    const std::function<void(CellPosition, SheetCell&&)>& take) {
  SheetCellsHandler handler(wanted, take);
  StreamPart(package, part, handler);
}

}  // namespace TelmXlsx
