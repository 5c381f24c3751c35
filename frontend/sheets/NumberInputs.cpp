/*
 * Gathers a sheet's number input cells and turns them into as few validations as it can. Add gives
 * each cell a kind, a number standing for its quantity and unit, and Write builds one prompt per
 * kind, joins the cells into rectangles and hands the library one validation for each rectangle.
 * The kind is the shared key: it indexes both kindNames_ and the prompts made from it, so the two
 * must keep the same order. Write covers only the cells added before it.
 */
#include "sheets/NumberInputs.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <tuple>

#include "sheets/CellValues.h"
#include "sheets/TextChecks.h"

namespace TelmFrontEnd {

namespace {

// What a validation's boxes hold, in characters.
constexpr std::size_t kLongestTitle = 32;
constexpr std::size_t kLongestMessage = 255;

// Clean and on one line.
std::string OneLine(std::string_view text) {
  std::string clean = CleanText(text);
  std::replace_if(
      clean.begin(), clean.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return clean;
}

std::string Escaped(std::string text) {
  return HasCharacterCode(text) ? EscapeCharacterCodes(text) : text;
}

// The longest start of `text` that fits `units` once escaped, escaped.
std::string CutEscaped(const std::string& text, std::size_t units) {
  return Escaped(text.substr(0, WrittenPrefix(text, units)));
}

// Sorts the caller's cells in place, so that a cell can only continue the run opened last. Cells
// of one kind in row 2 at columns 1, 2 and 4 give two runs: columns 1 to 2, and 4 alone.
std::vector<CellBlock> RowRuns(std::vector<KindedCell>& cells) {
  std::sort(cells.begin(), cells.end(), [](const KindedCell& a, const KindedCell& b) {
    return std::tie(a.row, a.column) < std::tie(b.row, b.column);
  });
  std::vector<CellBlock> runs;
  for (const KindedCell& cell : cells) {
    if (!runs.empty()) {
      CellBlock& run = runs.back();
      if (run.lastRow == cell.row && run.lastColumn + 1 == cell.column && run.kind == cell.kind) {
        run.lastColumn = cell.column;
        continue;
      }
    }
    runs.push_back(CellBlock{cell.row, cell.column, cell.row, cell.column, cell.kind});
  }
  return runs;
}

}  // namespace

std::vector<CellBlock> JoinedBlocks(std::vector<KindedCell> cells) {
  std::vector<CellBlock> runs = RowRuns(cells);
  // Runs that can stack must be neighbours here, so columns and kind sort before the row. Runs
  // over columns 1 to 2 in rows 2, 3 and 5 become two blocks, rows 2 to 3 and row 5.
  std::sort(runs.begin(), runs.end(), [](const CellBlock& a, const CellBlock& b) {
    return std::tie(a.firstColumn, a.lastColumn, a.kind, a.firstRow) <
           std::tie(b.firstColumn, b.lastColumn, b.kind, b.firstRow);
  });
  std::vector<CellBlock> blocks;
  for (const CellBlock& run : runs) {
    if (!blocks.empty()) {
      CellBlock& block = blocks.back();
      if (block.firstColumn == run.firstColumn && block.lastColumn == run.lastColumn &&
          block.kind == run.kind && block.lastRow + 1 == run.firstRow) {
        block.lastRow = run.lastRow;
        continue;
      }
    }
    blocks.push_back(run);
  }
  return blocks;
}

NumberPrompt PromptFor(std::string_view quantity, std::string_view unit) {
  NumberPrompt prompt;
  const std::string name = OneLine(quantity);
  prompt.title = CutEscaped(name.empty() ? std::string("Number") : name, kLongestTitle);
  const std::string shown = OneLine(unit);
  const std::string in = shown.empty() ? std::string() : " in " + shown;
  prompt.message = Escaped("A number" + in + "; leave empty for no value");
  // Measured after escaping, since that is the text the validation holds. A unit that does not fit
  // is replaced by its length rather than cut, so the prompt never shows part of a unit as if it
  // were the whole.
  if (Utf16Length(prompt.message) > kLongestMessage) {
    prompt.message = "A number in its unit (" + std::to_string(Utf16Length(shown)) +
                     " characters long, too long to name here); leave empty for no value";
  }
  return prompt;
}

std::uint32_t NumberInputs::KindOf(std::string_view quantity, std::string_view unit) {
  // Successive cells of the same quantity and unit skip the map. The size check covers the first
  // call, when lastKind_ is 0 and there are no names yet.
  if (lastKind_ < kindNames_.size() && kindNames_[lastKind_].first == quantity &&
      kindNames_[lastKind_].second == unit) {
    return lastKind_;
  }
  // KindOrder compares through views, so this lookup builds no strings; they are made only for a
  // new kind.
  auto found = kinds_.find(std::pair(quantity, unit));
  if (found == kinds_.end()) {
    found = kinds_
                .emplace(std::pair(std::string(quantity), std::string(unit)),
                         static_cast<std::uint32_t>(kindNames_.size()))
                .first;
    // The views point at the map's own keys, which stay put as a std::map grows, and not at the
    // caller's arguments, which may be gone by the time Write runs.
    kindNames_.emplace_back(found->first.first, found->first.second);
  }
  lastKind_ = found->second;
  return lastKind_;
}

void NumberInputs::Add(std::uint32_t row, std::uint16_t column, std::string_view quantity,
                       std::string_view unit) {
  cells_.push_back(KindedCell{row, column, KindOf(quantity, unit)});
}

void NumberInputs::Write(SheetCells& sheet) const {
  std::vector<NumberPrompt> prompts;
  for (const auto& [quantity, unit] : kindNames_) {
    prompts.push_back(PromptFor(quantity, unit));
  }
  for (const CellBlock& block : JoinedBlocks(cells_)) {
    NumberPrompt& prompt = prompts[block.kind];
    lxw_data_validation validation{};
    validation.validate = LXW_VALIDATION_TYPE_DECIMAL;
    validation.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    validation.minimum_number = -kLargestSheetNumber;
    validation.maximum_number = kLargestSheetNumber;
    validation.ignore_blank = LXW_VALIDATION_ON;
    // The validation holds bare pointers into the prompt, so `prompts` has to outlive the library
    // call.
    validation.input_title = prompt.title.data();
    validation.input_message = prompt.message.data();
    sheet.Check(worksheet_data_validation_range(sheet.Sheet(), block.firstRow, block.firstColumn,
                                                block.lastRow, block.lastColumn, &validation));
  }
}

}  // namespace TelmFrontEnd
