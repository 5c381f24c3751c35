// Gathering a table's cells and labels over its data sources.
#include <algorithm>

#include "binding/TableData.h"
#include "layout/TableNode.h"

namespace OrvexToExcelTransform {

namespace {

// A lone ":" counts as no moniker, just like empty text.
bool IsMoniker(const Text& moniker) {
  return !moniker.IsEmpty() && moniker != ":";
}

}  // namespace

CellGrid TableNode::GetTableCells() const {
  CellGrid grid;
  // Lines stack up in the order of the sources, the same order GetTableLineLabels uses, so labels
  // and lines can be matched by index.
  for (const TableDataBase* source : dataSources) {
    AppendGrid(grid, source->GetCells());
  }
  return grid;
}

LabelList TableNode::GetTableLineLabels() const {
  LabelList labels;
  if (header != HeaderMode::COLUMN && header != HeaderMode::BOTH) {
    return labels;
  }
  for (const TableDataBase* source : dataSources) {
    labels.Append(source->GetLineLabels());
  }
  return labels;
}

LabelList TableNode::GetTablePositionLabels() const {
  if (header != HeaderMode::ROW && header != HeaderMode::BOTH) {
    return LabelList();
  }
  // A label moniker of the table's own takes precedence over whatever labels the data sources
  // carry.
  if (IsMoniker(labelMoniker)) {
    const TableData labels(Text(), labelMoniker, Owner());
    return labels.GetLineLabels();
  }
  return CommonPositionLabels();
}

// Gives the longest list when the shorter ones agree with its start: {A, B} and {A, B, C} give {A,
// B, C}, but {A, B} and {A, X} give none. A source without labels has no say.
LabelList TableNode::CommonPositionLabels() const {
  LabelList common;
  for (const TableDataBase* source : dataSources) {
    const LabelList& labels = source->GetPositionLabels();
    if (common.IsEmpty()) {
      common = labels;
      continue;
    }
    const int shared = std::min(common.Count(), labels.Count());
    for (int i = 0; i < shared; ++i) {
      if (common[i] != labels[i]) {
        return LabelList();  // the data sources disagree
      }
    }
    if (labels.Count() > common.Count()) {
      common = labels;
    }
  }
  return common;
}

}  // namespace OrvexToExcelTransform
