/*
 * Joins each worksheet's streamed cells with the head and tail laid out for it, as a part of three
 * pieces: head, cells, tail. Add records where the cells lie and passes the detached sheet on;
 * Keep writes finished heads and tails to the rows' file and fills in their pieces; NameParts
 * waits for the rest and names the parts. The first problem sticks and makes later calls of Add
 * fail.
 */
#include "package/SheetParts.h"

#include <unordered_map>

#include "package/SheetLayouts.h"
#include "sheets/LibraryInsides.h"
#include "xlsx/package/PartNames.h"

namespace TelmFrontEnd {

DetachedSheet::DetachedSheet(lxw_workbook* workbook, const lxw_worksheet* twin)
    : sheet_(NewDetachedWorksheet(workbook, twin)), twin_(twin) {}

DetachedSheet::~DetachedSheet() {
  FreeDetachedWorksheet(sheet_);
}

SheetParts::SheetParts(StreamedSheets& rows)
    : rows_(rows), layouts_(std::make_unique<SheetLayouts>()) {}

// Defined here, where SheetLayouts is complete, as the unique_ptr needs that to delete it.
SheetParts::~SheetParts() = default;

bool SheetParts::Add(std::unique_ptr<DetachedSheet> setup) {
  if (!problem_.empty()) {
    return false;
  }
  const std::string name = setup->Twin()->name;
  if (setup->Sheet() == nullptr) {
    problem_ = "there is not enough memory for the worksheet " + name;
    return false;
  }
  rows_.EndSheet();
  if (rows_.Sheets().empty() || rows_.Sheets().back().sheet != setup->Sheet()) {
    problem_ = "the cells of the worksheet " + name + " are not where they were written";
    return false;
  }
  const StreamedSheet& cells = rows_.Sheets().back();
  SplicedPart& part = parts_.emplace_back();
  part.pieces[1] = {cells.offset, cells.length};
  twins_.push_back(setup->Twin());
  const bool selected = IsFirstWorksheet(setup->Twin());
  // The part goes by its index, which stays right when parts_ grows and moves its elements.
  layouts_->LayOut(parts_.size() - 1, std::move(setup), name, selected,
                   cells.length == 0 ? std::string() : cells.dimension);
  Keep(false);
  return problem_.empty();
}

// Keeps the heads and tails laid out so far (all of them, with `all`) in
// the rows' file, between two sheets' cells.
void SheetParts::Keep(bool all) {
  for (LaidOutSheet& laid : layouts_->Done(all)) {
    if (!problem_.empty()) {
      continue;
    }
    SplicedPart& part = parts_[laid.part];
    part.pieces[0].length = laid.head.size();
    part.pieces[2].length = laid.tail.size();
    if (!laid.problem.empty()) {
      problem_ = laid.problem;
    } else if (!rows_.Keep(laid.head, part.pieces[0].offset) ||
               !rows_.Keep(laid.tail, part.pieces[2].offset)) {
      problem_ = rows_.Problem();
    }
  }
}

std::vector<SplicedPart>& SheetParts::NameParts(const lxw_workbook* workbook) {
  Keep(true);
  std::unordered_map<const lxw_worksheet*, std::uint32_t> places;
  std::uint32_t place = 0;
  ForEachWorksheet(workbook, [&](const lxw_worksheet* sheet) { places.emplace(sheet, ++place); });
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const auto found = places.find(twins_[i]);
    // Places count from 1 in the workbook's order; a twin not found there leaves its part's name
    // empty.
    parts_[i].name = found == places.end() ? std::string() : TelmXlsx::WorksheetPart(found->second);
  }
  return parts_;
}

}  // namespace TelmFrontEnd
