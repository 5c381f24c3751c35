#include "sheets/BindingsSheet.h"

#include <algorithm>
#include <bit>

#include "sheets/TextChecks.h"
#include "xlsx/bindings/LayoutDigest.h"
#include "xlsx/sheet/CellReference.h"
#include "xlsx/sheet/CellText.h"
#include "xlsx/sheet/SheetNumbers.h"

namespace TelmFrontEnd {

namespace {

// Row 1 holds the note; the text takes the rows below it.
constexpr std::int64_t kTextRows = TelmXlsx::kSheetRows - 1;
// Fixed cells further apart than this many columns or rows start a new layout line.
constexpr std::uint16_t kLayoutGap = 8;
// A layout line is ended at about this length, so that it stays within a bindings cell.
constexpr std::size_t kLayoutLineLength = 4096;

// The objects' names, each ended by a NUL, one by one, into `objects`.
void SplitPathObjects(std::string_view names, std::vector<std::string_view>& objects) {
  objects.clear();
  while (!names.empty()) {
    const std::size_t end = std::min(names.find('\0'), names.size());
    objects.push_back(names.substr(0, end));
    names.remove_prefix(std::min(end + 1, names.size()));
  }
}

}  // namespace

CellPlace BindingsTextPlace(std::size_t index) {
  const auto at = static_cast<std::int64_t>(index);
  return CellPlace{1 + at % kTextRows, at / kTextRows};
}

Bindings::Bindings(std::string_view caseName, std::string_view unitSet)
    : form_(ValidUtf8(caseName), ValidUtf8(unitSet)) {}

std::uint32_t Bindings::AddSheet(std::string_view name) {
  counts_.emplace_back();
  return form_.AddSheet(name);
}

void Bindings::Add(std::uint32_t sheet, std::uint32_t row, std::uint16_t column,
                   const CellBinding& binding, const double* number) {
  SheetBindingCounts& counts = counts_.at(sheet - 1);  // sheets count from 1
  ++counts.bound;
  if (binding.details.access == TelmXlsx::Access::kInput) {
    ++counts.inputs;
  }
  // The numbers' texts and the cell's reference are made on the stack: this
  // runs for every bound cell. The shown number's text first: the sheet's
  // text of it was made just before (WriteShortestText keeps it). In a unit
  // set that shows the internal unit the internal number is usually the same,
  // and so its text (the same bits: 0 and -0 are equal but written apart).
  char shownDigits[TelmXlsx::kShortestTextRoom];
  const std::string_view shown =
      number != nullptr
          ? std::string_view(shownDigits, TelmXlsx::WriteShortestText(*number, shownDigits))
          : std::string_view();
  char internalDigits[TelmXlsx::kShortestTextRoom];
  std::string_view internal;
  if (binding.internal == CellBinding::Internal::kNumber) {
    internal = number != nullptr && std::bit_cast<std::uint64_t>(*number) ==
                                        std::bit_cast<std::uint64_t>(binding.number)
                   ? shown
                   : std::string_view(internalDigits,
                                      TelmXlsx::WriteShortestText(binding.number, internalDigits));
  } else if (binding.internal == CellBinding::Internal::kText) {
    internal = binding.text;
  }
  char reference[TelmXlsx::kCellReferenceRoom];
  const std::string_view cell(reference, TelmXlsx::WriteCellReference(row, column, reference));
  // The form holds valid UTF-8 only (its cutting counts characters); a
  // moniker normally is, coming from the description.
  const std::string fixed =
      IsValidUtf8(binding.moniker) ? std::string() : ValidUtf8(binding.moniker);
  SplitPathObjects(binding.pathObjects, pathObjects_);
  form_.AddCell(sheet, cell, form_.DetailsNumber(binding.details),
                fixed.empty() ? binding.moniker : std::string_view(fixed), internal, shown,
                pathObjects_);
}

void Bindings::AddFixed(std::uint32_t sheet, std::uint32_t row, std::uint16_t column,
                        std::string_view text, const double* number) {
  if (number == nullptr && text.empty()) {
    return;  // an empty text is written as no value: nothing to see moved
  }
  // A cell goes on the line of the cells before it when it is a little to the
  // right of them in their row, or in a row a little below, not left of the first.
  const bool open = !layout_.digests.empty() && layout_.sheet == sheet &&
                    layout_.digests.size() < kLayoutLineLength;
  const bool sameRow = open && row == layout_.row && column >= layout_.nextColumn &&
                       column - layout_.nextColumn <= kLayoutGap;
  const bool rowBelow = open && row > layout_.row && row - layout_.row <= kLayoutGap &&
                        column >= layout_.firstColumn && column - layout_.firstColumn <= kLayoutGap;
  if (rowBelow) {
    for (; layout_.row < row; ++layout_.row) {
      layout_.digests += TelmXlsx::kNextRow;
    }
    layout_.nextColumn = layout_.firstColumn;
  } else if (!sameRow) {
    EndLayout();
    layout_ = LayoutCells{sheet, row, column, row, column, std::string()};
  }
  TelmXlsx::AppendSkippedColumns(layout_.digests, column - layout_.nextColumn);
  if (number != nullptr) {
    layout_.digests += TelmXlsx::LayoutDigestOfNumber(*number);
  } else if (text.find("_x") != std::string_view::npos) {
    layout_.digests += TelmXlsx::LayoutDigestOfText(TelmXlsx::DecodedEscapes(text));
  } else {
    layout_.digests += TelmXlsx::LayoutDigestOfText(text);
  }
  layout_.nextColumn = static_cast<std::uint16_t>(column + 1);
}

void Bindings::EndLayout() {
  if (!layout_.digests.empty()) {
    // The form counts rows and columns from 1.
    form_.AddLayout(layout_.sheet, layout_.firstRow + 1, layout_.firstColumn + 1u, layout_.digests);
    layout_.digests.clear();
  }
}

void Bindings::SpillTo(const std::string& folder, std::size_t writeSize) {
  spill_ = std::make_unique<TemporaryFile>(folder, writeSize);
  form_.HandOverWholeTexts([this](std::string_view text) {
    spilled_.push_back(Spilled{spill_->Size(), text.size()});
    spill_->Append(text);
  });
}

void Bindings::Write(SheetCells& sheet) {
  EndLayout();
  sheet.WriteText(0, 0, kBindingsNote, nullptr, "bindings");
  sheet.Flush();
  std::size_t index = 0;
  // A text whose character codes are escaped may no longer fit one cell as
  // written: it goes on in the next, which the joining undoes.
  const auto write = [&](std::string_view text) {
    for (std::string_view rest = text; !rest.empty();) {
      const std::size_t piece = WrittenPrefix(rest, kMaxCellText);
      const CellPlace place = BindingsTextPlace(index++);
      if (!sheet.WriteText(place.row, place.column, rest.substr(0, piece), nullptr, "bindings")) {
        // A workbook that cannot take back what it shows is not written.
        unwritten_ = "the bindings do not fit their sheet";
        return false;
      }
      sheet.Flush();  // the sheet keeps the text; the queue need not
      rest.remove_prefix(piece);
    }
    return true;
  };
  if (spill_) {
    spill_->Flush();
    std::string text;
    for (const Spilled& spilled : spilled_) {
      text.resize(spilled.length);
      if (!spill_->Read(spilled.offset, text.data(), text.size())) {
        unwritten_ = "the bindings could not be read back from their temporary file";
        return;
      }
      if (!write(text)) {
        return;
      }
    }
  }
  for (const std::string& text : form_.CellTexts()) {
    if (!write(text)) {
      return;
    }
  }
}

}  // namespace TelmFrontEnd
