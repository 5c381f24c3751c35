#include "package/SheetParts.h"

#include <unordered_map>

#include "sheets/LibraryInsides.h"
#include "xlsx/package/PartNames.h"

namespace TelmFrontEnd {

DetachedSheet::DetachedSheet(lxw_workbook* workbook, const lxw_worksheet* twin)
    : sheet_(NewDetachedWorksheet(twin, SharedStringsOf(workbook))), twin_(twin) {}

DetachedSheet::~DetachedSheet() {
  FreeDetachedWorksheet(sheet_);
}

bool SheetParts::Add(const DetachedSheet& setup) {
  if (!problem_.empty()) {
    return false;
  }
  rows_.Finish();
  const std::string name = setup.Twin()->name;
  if (rows_.Sheets().empty() || rows_.Sheets().back().sheet != setup.Sheet()) {
    problem_ = "the cells of the worksheet " + name + " are not where they were written";
    return false;
  }
  const StreamedSheet& cells = rows_.Sheets().back();
  std::string text;
  if (!WorksheetPartText(setup.Sheet(), IsFirstWorksheet(setup.Twin()), text)) {
    problem_ = "the worksheet " + name + " could not be laid out (there is not enough memory)";
    return false;
  }
  std::string head;
  std::string tail;
  if (cells.length == 0) {
    head = std::move(text);  // no cells: the library's part is right as it is
  } else if (!SplitAroundRows(text, cells.dimension, head, tail)) {
    problem_ = "the worksheet " + name + " is not laid out as the workbook library writes it";
    return false;
  }
  SplicedPart& part = parts_.emplace_back();
  part.pieces[0].length = head.size();
  part.pieces[1] = {cells.offset, cells.length};
  part.pieces[2].length = tail.size();
  twins_.push_back(setup.Twin());
  if (!rows_.Keep(head, part.pieces[0].offset) || !rows_.Keep(tail, part.pieces[2].offset)) {
    problem_ = rows_.Problem();
    return false;
  }
  return true;
}

std::vector<SplicedPart>& SheetParts::NameParts(const lxw_workbook* workbook) {
  std::unordered_map<const lxw_worksheet*, std::uint32_t> places;
  std::uint32_t place = 0;
  ForEachWorksheet(workbook, [&](const lxw_worksheet* sheet) { places.emplace(sheet, ++place); });
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const auto found = places.find(twins_[i]);
    parts_[i].name = found == places.end() ? std::string() : TelmXlsx::WorksheetPart(found->second);
  }
  return parts_;
}

}  // namespace TelmFrontEnd
