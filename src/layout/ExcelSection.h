#pragma once

#include "host/HVector.h"
#include "layout/ExcelElementBase.h"

namespace OrvexToExcelTransform {

// A SUBSECTION: placed elements laid out as one block. It writes nothing of
// its own; its children are written straight into the worksheet, the first
// shown one at the section's start, each later one relative to the one before.
class ExcelSection : public ExcelElementBase {
 public:
  ExcelSection(const MSXMLWrapper::XMLElement& element, PageObject* owner);
  ~ExcelSection() override;

  PlacementRect Write(MSXMLWrapper::XMLElement& parent, const PlacementRect& previous) override;
  // As the base, as an empty rectangle at the section's start.
  PlacementRect Place(const PlacementRect& previous) const override;

  const HVector<ExcelElementBase*>& Children() const { return children_; }

 private:
  HVector<ExcelElementBase*> children_;
};

}  // namespace OrvexToExcelTransform
