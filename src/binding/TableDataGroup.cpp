/*
 * Merges several TableData sources into one that a table can use like a single source. The
 * constructor builds the children from the element's child nodes, measures their merged cells once
 * and stores the labels and line lengths. Cells are not stored: GetCells collects them from the
 * children on each call, side by side for ROW and stacked for COLUMN, and GetFlatCells lays that
 * grid out as one list. The group owns its children through plain pointers, so its copy
 * constructor clones them and its destructor deletes them.
 */
#include "binding/TableDataGroup.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "binding/FittedToCount.h"
#include "binding/TableData.h"
#include "host/VariableTypes.h"
#include "xml/TemplateKeywords.h"
#include "xml/TemplateProblems.h"

namespace OrvexToExcelTransform {

// Fills the gaps that short lines leave in an inverted flat list. It is marked MS_Calculated and
// has no possible values; callers share one object and copy it into their lists.
const ExcelCell& TableDataGroup::PlaceholderCell() {
  // A function-local static is made once even when threads race to it.
  static const ExcelCell placeholder(Text("UnknownVar.0"), MS_Calculated, kNumberVariableType,
                                     HVector<Text>());
  return placeholder;
}

TableDataGroup::TableDataGroup(const MSXMLWrapper::XMLElement& element,
                               const PageObject* pageObject, ObjectPath path,
                               const PathFilter& filters)
    : TableDataBase(element, pageObject) {
  const ElementReading reading(element, {"MergeType", "ShouldInvert", "Label", "LabelMoniker"});
  const MSXMLWrapper::AttributeMap attributes = element.GetAttributes();
  const std::string merge = UpperCaseAttribute(attributes, "MergeType");
  if (merge == "ROW") {
    mergeType = MergeType::ROW;
  } else if (merge == "COLUMN") {
    mergeType = MergeType::COLUMN;
  }
  ReportKeyword("MergeType", MSXMLWrapper::GetAttribute(attributes, "MergeType"), {"ROW", "COLUMN"},
                mergeType == MergeType::COLUMN ? "COLUMN" : "ROW",
                "any other word keeps the default");
  ReadYesNo(attributes, "ShouldInvert", shouldInvert);
  try {
    const MSXMLWrapper::NodeList nodes = element.GetChildNodes();
    for (long i = 0; i < nodes.Length(); ++i) {
      const MSXMLWrapper::XMLElement child(nodes.Item(i));
      const std::string name = child.GetUpperName();
      if (name != "DATA" && name != "RAWMONIKER") {
        if (child.GetName() != "Message") {
          ReportUnknownElement(child);
        }
        continue;
      }
      // The child is given the group's own page object, and the same path and filters as the
      // group, so each child is bound as if it stood in the table alone.
      auto member = std::make_unique<TableData>(child, owner.get(), path, filters);
      if (member->HasMonikers()) {
        // The pointer is released after Append has stored it. If Append throws, member still owns
        // the child and deletes it; a child without monikers is deleted the same way.
        children.Append(member.get());  // kept as built, not copied
        member.release();
      }
    }
    children = FittedToCount(std::move(children));
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the children taken so
    // far are deleted here.
    for (TableDataBase* child : children) {
      delete child;
    }
    throw;
  }
  // Makes the cells of each child once, just to measure them, so that MaxLineLength and
  // HasEqualLines can answer later without asking the host again.
  const CellGrid cells = GetCells();
  maxLineLength = PositionCount(cells);
  equalLines = std::all_of(cells.begin(), cells.end(), [&cells](const CellLine& line) {
    return line.Count() == cells[0].Count();
  });
  // Stacked children share their positions, so the first child's labels serve for the group. Side
  // by side, the positions add up: children with 3 and 2 position labels give 5.
  if (mergeType == MergeType::COLUMN) {
    if (!children.IsEmpty()) {
      positionLabels = children[0]->GetPositionLabels();
    }
  } else {
    for (const TableDataBase* child : children) {
      positionLabels.Append(child->GetPositionLabels());
    }
  }
  // Must follow the loop that fills children, because for COLUMN it reads their line labels.
  // Called from a constructor, it runs this class's version.
  BuildLineLabels();
  // Kept as long as the page: without the room they grew while being built.
  positionLabels = FittedToCount(std::move(positionLabels));
  lineLabels = FittedToCount(std::move(lineLabels));
}

TableDataGroup::TableDataGroup(const TableDataGroup& other)
    : TableDataBase(other),
      mergeType(other.mergeType),
      maxLineLength(other.maxLineLength),
      equalLines(other.equalLines),
      positionLabels(other.positionLabels),
      shouldInvert(other.shouldInvert) {
  try {
    // Making room first means that Append need not grow the list while a fresh clone is held by
    // nothing but its argument.
    children.Reserve(other.children.Count());
    for (const TableDataBase* child : other.children) {
      children.Append(child->Clone());
    }
  } catch (...) {
    for (TableDataBase* child : children) {
      delete child;
    }
    throw;
  }
}

TableDataBase* TableDataGroup::Clone() const {
  return new TableDataGroup(*this);
}

TableDataGroup::~TableDataGroup() {
  for (TableDataBase*& child : children) {
    delete child;
    child = nullptr;
  }
}

// Counts the children's own cells, without the placeholders that GetFlatCells may add.
int TableDataGroup::CellCount() const {
  int count = 0;
  for (const TableDataBase* child : children) {
    count += child->CellCount();
  }
  return count;
}

bool TableDataGroup::HasMonikers() const {
  return std::any_of(children.begin(), children.end(),
                     [](const TableDataBase* child) { return child->HasMonikers(); });
}

CellGrid TableDataGroup::GetCells() const {
  CellGrid merged;
  for (const TableDataBase* child : children) {
    CellGrid grid = child->GetCells();
    if (mergeType == MergeType::COLUMN) {
      AppendGrid(merged, std::move(grid));
      continue;
    }
    for (int k = 0; k < grid.Count(); ++k) {
      // k rises by one and each pass adds the line it lacks, so the merged grid is at most one
      // line short here. A child with lines of 2 and 2 cells followed by one with a single line of
      // 3 gives lines of 5 and 2.
      if (k == merged.Count()) {
        merged.Append(CellLine());
      }
      merged[k].Append(std::move(grid[k]));
    }
  }
  return merged;
}

// For COLUMN the labels are collected from the children at each call; for ROW the group's own
// stored labels count, since its lines run across the children.
LabelList TableDataGroup::GetLineLabels() const {
  if (mergeType == MergeType::ROW) {
    return lineLabels;
  }
  LabelList labels;
  for (const TableDataBase* child : children) {
    labels.Append(child->GetLineLabels());
  }
  return labels;
}

const LabelList& TableDataGroup::GetPositionLabels() const {
  return positionLabels;
}

void TableDataGroup::BuildLineLabels() {
  lineLabels.RemoveAll();
  if (mergeType == MergeType::COLUMN) {
    for (const TableDataBase* child : children) {
      lineLabels.Append(child->GetLineLabels());
    }
    return;
  }
  TableDataBase::BuildLineLabels();  // the Label text, or labels through LabelMoniker
}

LabelList TableDataGroup::GetFlatLabels() const {
  const LabelList positions = positionLabels.IsEmpty() ? LabelList{Text()} : positionLabels;
  const LabelList lines = lineLabels.IsEmpty() ? LabelList{Text()} : lineLabels;
  const auto labelOf = [&](int p, int l) {
    Text text = positions[p];
    if (!lines[l].IsEmpty()) {
      if (!text.IsEmpty()) {
        text.Append('-');
      }
      text.Append(lines[l]);
    }
    return text;
  };
  LabelList flat;
  const int outer = shouldInvert ? positions.Count() : lines.Count();
  const int inner = shouldInvert ? lines.Count() : positions.Count();
  for (int o = 0; o < outer; ++o) {
    for (int i = 0; i < inner; ++i) {
      const Text text = shouldInvert ? labelOf(o, i) : labelOf(i, o);
      if (!text.IsEmpty()) {
        flat.Append(text);
      }
    }
  }
  return flat;
}

FlatCellList TableDataGroup::GetFlatCells() const {
  CellGrid grid = GetCells();
  FlatCellList flat;
  if (!shouldInvert) {
    for (CellLine& line : grid) {
      flat.Append(std::move(line));
    }
    return flat;
  }
  // Goes position by position across the lines. Lines of 3 and 1 cells give six entries, with
  // placeholders in the fourth and sixth place, so each position takes up one entry per line.
  const int positions = MaxLineLength();
  for (int k = 0; k < positions; ++k) {
    for (CellLine& line : grid) {
      if (k < line.Count()) {
        flat.Append(std::move(line[k]));
      } else {
        flat.Append(PlaceholderCell());
      }
    }
  }
  return flat;
}

int TableDataGroup::MaxLineLength() const {
  return maxLineLength;
}

bool TableDataGroup::HasEqualLines() const {
  return equalLines;
}

// Looks at the Label text alone, where TableData also accepts a LabelMoniker.
bool TableDataGroup::HasNoLabel() const {
  return label.IsEmpty();
}

// An empty group gives false, though all_of alone would give true. The call through the member
// pointer is virtual, so each child answers with its own override.
bool TableDataGroup::AllChildren(bool (TableDataBase::*test)() const) const {
  return !children.IsEmpty() &&
         std::all_of(children.begin(), children.end(),
                     [test](const TableDataBase* child) { return (child->*test)(); });
}

bool TableDataGroup::IsUnknown() const {
  return AllChildren(&TableDataBase::IsUnknown);
}

bool TableDataGroup::LastStepKindIs3() const {
  return AllChildren(&TableDataBase::LastStepKindIs3);
}

}  // namespace OrvexToExcelTransform
