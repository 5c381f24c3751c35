#pragma once

#include <cstdint>

#include "binding/ObjectPath.h"
#include "binding/PathFilter.h"
#include "binding/TableDataBase.h"
#include "host/HVector.h"
#include "writer/ExcelCell.h"

namespace OrvexToExcelTransform {

enum class MergeType : std::int32_t { ROW = 0, COLUMN = 1 };

// A DATAGROUP: several data sources answered as one. ROW lays the members'
// lines side by side (line k holds every member's line k); COLUMN lists the
// members' lines one after another. ShouldInvert only changes the order of
// the flat cells and labels of the one-column layout.
class TableDataGroup : public TableDataBase {
 public:
  TableDataGroup(const MSXMLWrapper::XMLElement& element, const PageObject* pageObject,
                 ObjectPath path, const PathFilter& filters);
  // Copies every member with its own Clone.
  TableDataGroup(const TableDataGroup& other);

  TableDataBase* Clone() const override;
  ~TableDataGroup() override;
  int CellCount() const override;
  bool HasMonikers() const override;
  // The merged grid, from the members as they are now.
  CellGrid GetCells() const override;
  LabelList GetLineLabels() const override;
  const LabelList& GetPositionLabels() const override;
  LabelList GetFlatLabels() const override;
  FlatCellList GetFlatCells() const override;
  // From the grid as it was when the group was made.
  int MaxLineLength() const override;
  bool HasEqualLines() const override;
  bool HasNoLabel() const override;
  bool IsUnknown() const override;
  bool LastStepKindIs3() const override;
  void BuildLineLabels() override;

  const HVector<TableDataBase*>& Children() const { return children; }
  MergeType GetMergeType() const { return mergeType; }
  bool ShouldInvert() const { return shouldInvert; }

  // The cell that fills the gaps of inverted flat cells: "UnknownVar.0",
  // calculated, of type 111. Made once, on first use.
  static const ExcelCell& PlaceholderCell();

 private:
  bool AllChildren(bool (TableDataBase::*test)() const) const;

  HVector<TableDataBase*> children;
  MergeType mergeType = MergeType::ROW;
  // What MaxLineLength and HasEqualLines answer, from the grid when the group was made: the
  // grid itself is made again whenever it is asked for.
  int maxLineLength = 0;
  bool equalLines = true;
  LabelList positionLabels;
  bool shouldInvert = false;
};

}  // namespace OrvexToExcelTransform
