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

// One pass over the bindings sheet. A sheet lists its cells by rows, and the
// writer fills column A alone (a column holds a million cells of 32,000
// characters), so column A's cells are handed on as they come; the rest are
// held to be handed on in order at the end. Two things make a pass stop
// handing on, to be made again: column A's rows do not come in order (a
// sheet edited by hand), and a cell holds a shared string whose text is not
// known yet (a workbook saved by a spreadsheet program): the pass then only
// notes which strings the next one needs.
class BindingsSheetPass {
 public:
  // `strings`: the shared strings the cells need, once read; null for none yet.
  BindingsSheetPass(const ZipPackage& package, const NeededSharedStrings* strings, bool holdAll)
      : package_(package), strings_(strings), holdAll_(holdAll) {}

  void Read(const WorkbookSheet& sheet) {
    ReadSheetCells(
        package_, sheet.part,
        [](CellPosition position) { return position.row >= kFirstBindingsRow; },
        [&](CellPosition position, SheetCell&& cell) { Take(position, std::move(cell)); });
  }

  // Whether what was handed on is the text in its order, with every text known.
  bool Whole() const { return !outOfOrder_ && needed_.Empty(); }
  bool OutOfOrder() const { return outOfOrder_; }
  // The shared strings the cells need, for the next pass.
  NeededSharedStrings& Needed() { return needed_; }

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
  // The pass is made again: what was read of the bindings need not stay meanwhile.
  void Stop() {
    reader_.reset();
    held_.clear();
    held_.shrink_to_fit();
  }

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
    if (position.column == 1) {
      if (position.row <= lastRowInA_ && !holdAll_) {
        outOfOrder_ = true;
        Stop();
      }
      lastRowInA_ = position.row;
    }
    if (cell.sharedString && strings_ == nullptr) {
      needed_.Need(*cell.sharedString);
      Stop();
      return;
    }
    SharedText text =
        cell.sharedString ? strings_->Text(*cell.sharedString) : std::move(cell.content.text);
    if (!Whole()) {
      return;  // this pass is made again
    }
    if (holdAll_ || position.column != 1) {
      held_.push_back({position, std::move(text)});
      return;
    }
    if (readError_ || notText_) {
      return;  // this pass fails: what comes after is not read
    }
    try {
      reader_->Add(text.Str());
    } catch (const BindingsFormError&) {
      // Told once the pass is known to have handed on the text in its order.
      readError_ = std::current_exception();
    }
  }

  const ZipPackage& package_;
  const NeededSharedStrings* strings_;
  const bool holdAll_;
  std::optional<BindingsTextReader> reader_{std::in_place};
  NeededSharedStrings needed_;
  std::vector<HeldCell> held_;
  std::uint32_t lastRowInA_ = 0;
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
  NeededSharedStrings strings;
  bool outOfOrder = false;
  {
    BindingsSheetPass first(package, nullptr, false);
    first.Read(*sheet);
    if (first.Whole()) {
      return first.Finish();
    }
    strings = std::move(first.Needed());
    outOfOrder = first.OutOfOrder();
  }
  strings.Read(package, parts.sharedStrings);
  BindingsSheetPass again(package, &strings, outOfOrder);
  again.Read(*sheet);
  return again.Finish();
}

}  // namespace TelmXlsx
