#pragma once

#include <memory>
#include <utility>

#include "binding/ObjectPath.h"
#include "binding/PathFilter.h"
#include "binding/TableDataBase.h"
#include "host/HVector.h"
#include "host/Text.h"
#include "layout/ExcelElementBase.h"
#include "layout/HeaderMode.h"
#include "writer/CellContainers.h"

namespace OrvexToExcelTransform {

// A TABLE: the placed element that carries data. It is read from the
// template (its options, and a data source for each DATA, RAWMONIKER,
// DATAGROUP and unique-tag result, through SUBTABLE levels), gathers its
// cells and labels from its data sources and writes itself in one of three
// layouts. Reading is in TableNode.cpp; cell assembly and writing in the writer.
class TableNode : public ExcelElementBase {
 public:
  TableNode(const MSXMLWrapper::XMLElement& element, PageObject* owner);
  ~TableNode() override;

  PlacementRect Write(MSXMLWrapper::XMLElement& parent, const PlacementRect& previous) override;
  // Not shown without data sources, or when every one names an unknown variable.
  bool IsDisplayed() const override;
  // Header, Units, Orientation, OneColumn, Title, LabelMoniker, UniqueTag,
  // then the common attributes.
  void ParseAttributes(const MSXMLWrapper::AttributeMap& attributes) override;

  // Makes the data sources of `element`'s children, below the sub-object and
  // filters of `element` and of the levels above it.
  void ParseChildren(const MSXMLWrapper::XMLElement& element, PageObject* pageObject,
                     ObjectPath path, PathFilter chain);
  // Keeps `source` among the table's data sources when it binds some variable.
  void KeepIfBound(std::unique_ptr<TableDataBase> source);
  // A data source for every variable the host finds carrying `tag`, from the
  // object at the end of `path`.
  void AddUniqueTagSources(const Text& tag, const Text& lineLabelMoniker, PageObject* pageObject,
                           ObjectPath path);

  // The cells and labels gathered over the data sources.
  CellGrid GetTableCells() const;
  LabelList GetTableLineLabels() const;
  LabelList GetTablePositionLabels() const;
  LabelList CommonPositionLabels() const;

  HeaderMode Header() const { return header; }
  HeaderMode Units() const { return units; }
  bool VerticalOrientation() const { return verticalOrientation; }
  const Text& Title() const { return title; }
  bool OneColumn() const { return oneColumn; }
  const Text& LabelMoniker() const { return labelMoniker; }
  const Text& UniqueTag() const { return uniqueTag; }
  const HVector<TableDataBase*>& DataSources() const { return dataSources; }

 private:
  // Height and width a layout takes, in rows and columns of a horizontal table.
  using Extent = std::pair<std::int32_t, std::int32_t>;

  Extent WriteByPosition(MSXMLWrapper::XMLElement& table) const;
  Extent WriteByLine(MSXMLWrapper::XMLElement& table) const;
  Extent WriteOneColumn(MSXMLWrapper::XMLElement& table);
  LabelledCellList GetLabelledCells();
  bool UnitsOnLineLabels() const;
  bool UnitsOnPositionLabels() const;

  HeaderMode header = HeaderMode::BOTH;
  HeaderMode units = HeaderMode::NONE;
  bool verticalOrientation = false;
  Text title;
  Text labelMoniker;
  Text uniqueTag;
  bool oneColumn = false;
  HVector<TableDataBase*> dataSources;
};

}  // namespace OrvexToExcelTransform
