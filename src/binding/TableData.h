#pragma once

#include <cstdint>
#include <memory>

#include "binding/ObjectPath.h"
#include "binding/PathFilter.h"
#include "binding/SharedVarDescription.h"
#include "binding/TableDataBase.h"
#include "host/MessageInfo.h"
#include "writer/ExcelCell.h"

namespace OrvexToExcelTransform {

// The data source of one DATA or RAWMONIKER element, of one result of a
// unique-tag search, or of a label moniker alone. It binds one host variable,
// expands it over up to two flexible dimensions into a grid of cells (kept as
// the indexes that passed the filters), derives the labels of its lines and
// positions, and makes each cell from its moniker when asked.
class TableData : public TableDataBase {
 public:
  // A DATA or RAWMONIKER element, below the tables levels that `path` and
  // `filters` stand for.
  TableData(const MSXMLWrapper::XMLElement& element, const PageObject* pageObject, ObjectPath path,
            const PathFilter& filters);
  // A variable found by a unique-tag search from the end of `path`.
  TableData(const TagSearchResult& result, const Text& lineLabelMoniker,
            const PageObject* pageObject, ObjectPath path);
  // Labels read through `labelMonikerText` alone.
  TableData(const Text& labelText, const Text& labelMonikerText, const PageObject* pageObject);
  // The filters and label monikers, which never change, are shared with `other`.
  TableData(const TableData& other);

  TableDataBase* Clone() const override;
  ~TableData() override;
  int CellCount() const override;
  bool HasMonikers() const override;
  CellGrid GetCells() const override;
  LabelList GetLineLabels() const override;
  const LabelList& GetPositionLabels() const override;
  LabelList GetFlatLabels() const override;
  FlatCellList GetFlatCells() const override;
  int MaxLineLength() const override;
  bool HasEqualLines() const override;
  bool HasNoLabel() const override;
  bool IsUnknown() const override;
  bool LastStepKindIs3() const override;

  // Builds the position labels, the line labels and the moniker grid again.
  void Rebuild();
  // The cell of the variable `moniker` names, relative to the page's object.
  ExcelCell MakeCell(const Text& moniker) const;

  const VarDescription& Variable() const { return variable; }
  const VarDescription& RowLabelMoniker() const { return rowLabelMoniker.Get(); }
  // The monikers of the cells, line by line, relative to the page's object: made when asked for.
  MonikerGrid Monikers() const;
  const ObjectPath& Path() const { return path; }
  const Text& DataText() const { return dataText; }
  const Text& VarLabel() const { return varLabel; }
  // The filters of the levels above and of the element itself; one inactive
  // filter when none of them tests anything.
  const PathFilter& Filters() const;
  bool ViewOnly() const { return viewOnly; }
  bool UseParentObjectName() const { return useParentObjectName; }

 private:
  bool DeriveLabelMonikers();
  void DeriveParentNameLabels();
  // How many steps from the start of the path lead to objects that are there.
  int StepsToLastObject() const;
  bool HasText(const VarDescription& description) const;
  // Puts `description` where the next missing label source goes: the line
  // labels' moniker first, then the position labels'. False when both are set.
  bool TakeLabelSource(const VarDescription& description);
  void BuildPositionLabels();
  void ExpandMonikers();
  // The moniker of the cell at `position` along the variable's first dimension on line `line`.
  Text MonikerAt(int line, std::int32_t position) const;
  void ReadViewAttributes(const MSXMLWrapper::AttributeMap& attributes);
  // Keeps `chain` when some filter of it tests something.
  void KeepFilters(const PathFilter& chain);
  // Tells a listening sink of each fixed index beyond what the object holds.
  void ReportIndexesBeyondTheData() const;

  Text dataText;
  VarDescription variable;
  std::shared_ptr<const PathFilter> filters;  // null when no filter tests anything
  std::int32_t maxLineLength = 0;
  SharedVarDescription rowLabelMoniker;
  // For every line, the indexes along the variable's first dimension that passed the filters;
  // line k is index firstLine + k of its second dimension.
  using IndexLine = HVector<std::int32_t>;
  HVector<IndexLine> cellIndexes;
  std::int32_t firstLine = 0;
  LabelList positionLabels;
  ObjectPath path;
  Text varLabel;
  bool useParentObjectName = true;
  bool viewOnly = false;
};

}  // namespace OrvexToExcelTransform
