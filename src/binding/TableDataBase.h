#pragma once

#include <memory>

#include "binding/PageObject.h"
#include "binding/SharedVarDescription.h"
#include "host/Text.h"
#include "host/VarDescription.h"
#include "writer/CellContainers.h"
#include "xml/XMLElement.h"

namespace OrvexToExcelTransform {

// Whether `moniker` names something the host reads from `object`: a variable of the object its
// path leads to, or that object's own Name.
bool NamesAVariable(const Viewable* object, const VarDescription& moniker);

// A data source of a table: the only route from a table, a data group or
// the writer to the cells and labels it shows.
class TableDataBase {
 public:
  TableDataBase(const TableDataBase& other);
  TableDataBase& operator=(const TableDataBase&) = delete;

  virtual TableDataBase* Clone() const = 0;
  virtual ~TableDataBase();
  virtual int CellCount() const = 0;
  // True when some moniker is neither empty nor ":".
  virtual bool HasMonikers() const = 0;
  virtual CellGrid GetCells() const = 0;
  virtual LabelList GetLineLabels() const = 0;
  virtual const LabelList& GetPositionLabels() const = 0;
  // One label per pair of line and position label, for the one-column layout.
  virtual LabelList GetFlatLabels() const = 0;
  virtual FlatCellList GetFlatCells() const = 0;
  virtual int MaxLineLength() const = 0;
  virtual bool HasEqualLines() const = 0;
  virtual bool HasNoLabel() const = 0;
  // Line label `i`, or the empty text when there is none.
  virtual Text GetLineLabel(int i) const;
  virtual bool IsUnknown() const = 0;
  virtual bool LastStepKindIs3() const = 0;
  // The line labels: the Label text when there is one, else those read through LabelMoniker.
  virtual void BuildLineLabels();

  const Text& Label() const { return label; }
  const VarDescription& LabelMoniker() const { return labelMoniker.Get(); }
  const PageObject& Owner() const { return *owner; }

 protected:
  // Reads Label and LabelMoniker of a template element.
  TableDataBase(const MSXMLWrapper::XMLElement& element, const PageObject* pageObject);
  TableDataBase(Text labelText, VarDescription labelVariable, const PageObject* pageObject);

  // As BuildLineLabels, keeping of the labels read through a LabelMoniker over
  // dimensions only the one at index `only` (all for VarDescription::kRunning):
  // the line that a fixed index leaves.
  void BuildLineLabelsAt(std::int32_t only);

  // The text `description` reads on the object it leads to from the page's
  // object; empty when there is no such object.
  Text TextThrough(const VarDescription& description) const;

  LabelList lineLabels;
  std::unique_ptr<PageObject> owner;
  Text label;
  SharedVarDescription labelMoniker;
};

}  // namespace OrvexToExcelTransform
