#include "xlsx/read/BindingsSheetReader.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "xlsx/package/WorkbookReadErrors.h"
#include "xlsx/read/SharedStrings.h"
#include "xlsx/read/SheetCellReader.h"

namespace TelmXlsx {

namespace {

constexpr std::uint32_t kFirstBindingsRow = 2;  // row 1 holds the note for a person

const char* KindName(CellContent::Kind kind) {
  switch (kind) {
    case CellContent::Kind::kNumber:
      return "a number";
    case CellContent::Kind::kBoolean:
      return "a truth value";
    case CellContent::Kind::kError:
      return "an error value";
    case CellContent::Kind::kUncalculated:
      return "a formula without a calculated value";
    default:
      return "something other than text";
  }
}

// The order of the bindings' text: by columns, then by rows.
bool TextOrderBefore(CellPosition a, CellPosition b) {
  return std::pair(a.column, a.row) < std::pair(b.column, b.row);
}

// A cell whose text is handed on at the end: one that comes before cells of
// the text still to come.
struct HeldCell {
  CellPosition position;
  SharedText text;
};

// A pass over the bindings sheet. A sheet lists its cells by rows, and the
// writer fills column A alone (a column holds a million cells of 32,000
// characters), so column A's cells are handed on as they come; the rest are
// held to be handed on in order at the end. Two things stop the handing on:
// a cell that holds a shared string, whose text is read later (a spreadsheet
// program saves every text so, the writer a few): the sheet is read again
// once the strings are, going on from that cell; and column A's rows out of
// their order (a sheet edited by hand): nothing handed on can be trusted, and
// the sheet is read again holding every cell.
class BindingsSheetPass {
 public:
  explicit BindingsSheetPass(const ZipPackage& package) : package_(package) {}

  void Read(const WorkbookSheet& sheet) {
    ReadSheetCells(
        package_, sheet.part,
        [&](CellPosition position) {
          // The rows handed on before are not read again.
          return position.row >= kFirstBindingsRow &&
                 (position.column != 1 || position.row >= skipBelowRow_);
        },
        [&](CellPosition position, SheetCell&& cell) { Take(position, std::move(cell)); });
  }

  // Whether what was handed on is the text in its order, with every text known.
  bool Whole() const { return !outOfOrder_ && needed_.Empty(); }
  // The shared strings the cells need.
  NeededSharedStrings& Needed() { return needed_; }

  // For the next Read, with the shared strings read: from where the handing
  // on stopped, or from the start holding every cell when the rows were out of order.
  void ReadAgain(const NeededSharedStrings& strings) {
    strings_ = &strings;
    if (outOfOrder_) {
      holdAll_ = true;
      reader_.emplace();
      readError_ = nullptr;  // of a text out of its order
    } else {
      // Column A was handed on up to where it stopped; all of it when it did not.
      skipBelowRow_ = stoppedAtRow_;
    }
    needed_ = NeededSharedStrings();
    outOfOrder_ = false;
    lastRowInA_ = 0;
    held_.clear();  // notText_ stays: the first pass met every cell
  }

  // The bindings, once the pass is Whole: hands on what was held.
  BindingsDocument Finish() {
    if (notText_) {
      throw WorkbookReadError(BindingsChanged(
          package_.Path(), "its cell " + CellReferenceText(notText_->first) + " holds " +
                               KindName(notText_->second) + ", where the bindings are text"));
    }
    if (readError_) {
      std::rethrow_exception(readError_);
    }
    std::stable_sort(held_.begin(), held_.end(), [](const HeldCell& a, const HeldCell& b) {
      return TextOrderBefore(a.position, b.position);
    });
    for (HeldCell& cell : held_) {
      reader_->Add(cell.text.Str());
      cell.text = SharedText();  // what was handed on need not stay
    }
    return reader_->Finish();
  }

 private:
  void Take(CellPosition position, SheetCell&& cell) {
    // An empty cell adds nothing to the text.
    if (cell.content.kind == CellContent::Kind::kEmpty) {
      return;
    }
    if (cell.content.kind != CellContent::Kind::kText) {
      // The first in the text's order is told, as a reader of the text meets it.
      if (!notText_ || TextOrderBefore(position, notText_->first)) {
        notText_ = {position, cell.content.kind};
      }
      return;
    }
    const bool inColumnA = position.column == 1;
    if (inColumnA && !holdAll_) {
      if (position.row <= lastRowInA_ && !outOfOrder_) {
        // Read again from the start: what was read of the bindings need not stay meanwhile.
        outOfOrder_ = true;
        reader_.reset();
        held_.clear();
        held_.shrink_to_fit();
      }
      lastRowInA_ = position.row;
    }
    if (cell.sharedString && strings_ == nullptr) {
      needed_.Need(*cell.sharedString);
    }
    if (!Whole()) {
      if (inColumnA && stoppedAtRow_ == kNotStopped) {
        stoppedAtRow_ = position.row;  // the next pass goes on from here
      }
      return;
    }
    SharedText text =
        cell.sharedString ? strings_->Text(*cell.sharedString) : std::move(cell.content.text);
    if (holdAll_ || !inColumnA) {
      held_.push_back({position, std::move(text)});
      return;
    }
    if (readError_ || notText_) {
      return;  // the reading fails: what comes after is not read
    }
    try {
      reader_->Add(text.Str());
    } catch (const BindingsFormError&) {
      // Told once the pass is known to have handed on the text in its order.
      readError_ = std::current_exception();
    }
  }

  static constexpr std::uint32_t kNotStopped = static_cast<std::uint32_t>(-1);

  const ZipPackage& package_;
  const NeededSharedStrings* strings_ = nullptr;  // once read
  bool holdAll_ = false;
  std::optional<BindingsTextReader> reader_{std::in_place};
  NeededSharedStrings needed_;
  std::vector<HeldCell> held_;
  std::uint32_t lastRowInA_ = 0;
  // The row of column A the handing on stopped at; the next pass goes on from
  // it, passing over the rows before it.
  std::uint32_t stoppedAtRow_ = kNotStopped;
  std::uint32_t skipBelowRow_ = 0;
  bool outOfOrder_ = false;
  std::optional<std::pair<CellPosition, CellContent::Kind>> notText_;
  std::exception_ptr readError_;
};

}  // namespace

std::string BindingsChanged(const std::string& path, const std::string& why) {
  return "the bindings of the workbook " + path + " (its sheet \"" + kBindingsSheet +
         "\") are not as telm-workbook writes them: " + why;
}

BindingsDocument ReadBindingsSheet(const ZipPackage& package, const WorkbookParts& parts) {
  const WorkbookSheet* sheet = parts.Worksheet(kBindingsSheet);
  if (sheet == nullptr) {
    throw WorkbookReadError("the workbook " + package.Path() + " has no sheet \"" + kBindingsSheet +
                            "\": it was not written by telm-workbook, or the sheet was deleted");
  }
  BindingsSheetPass pass(package);
  pass.Read(*sheet);
  if (pass.Whole()) {
    return pass.Finish();
  }
  NeededSharedStrings strings = std::move(pass.Needed());
  strings.Read(package, parts.sharedStrings);
  pass.ReadAgain(strings);
  pass.Read(*sheet);
  return pass.Finish();
}

}  // namespace TelmXlsx
