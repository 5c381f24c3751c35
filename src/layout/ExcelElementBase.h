#pragma once

#include <cstdint>

#include "binding/PageObject.h"
#include "host/Text.h"
#include "layout/PlacementRect.h"
#include "xml/AttributeMap.h"
#include "xml/XMLElement.h"

namespace OrvexToExcelTransform {

// What every element placed on a worksheet shares: where it goes relative to
// the previous one, how far away, and on which condition it is shown.
class ExcelElementBase {
 public:
  ExcelElementBase(const MSXMLWrapper::XMLElement& element, PageObject* owner);
  ExcelElementBase(const ExcelElementBase&) = delete;
  ExcelElementBase& operator=(const ExcelElementBase&) = delete;

  // Writes the element below `parent`, placed after `previous`; returns the
  // rectangle it occupies.
  virtual PlacementRect Write(MSXMLWrapper::XMLElement& parent, const PlacementRect& previous) = 0;
  virtual ~ExcelElementBase() = default;
  virtual PlacementRect Place(const PlacementRect& previous) const;
  virtual bool IsDisplayed() const;
  // Reads the common attributes: Spacing, VerticalSpacing, HorizontalSpacing,
  // Location, DisplayVariable, DisplayValue.
  virtual void ParseAttributes(const MSXMLWrapper::AttributeMap& attributes);

  PageObject* Owner() const { return owner_; }
  // The line of the template the element starts on.
  long Line() const { return line_; }
  const Text& DisplayVariable() const { return displayVariable_; }
  double DisplayValue() const { return displayValue_; }
  bool PlaceBeside() const { return placeBeside_; }
  std::int32_t Spacing() const { return spacing_; }
  std::int32_t VerticalSpacing() const { return verticalSpacing_; }
  std::int32_t HorizontalSpacing() const { return horizontalSpacing_; }

 private:
  // Tells a listening sink when DisplayVariable names no variable of the object's type.
  void ReportUnknownDisplayVariable() const;

  PageObject* owner_;
  long line_;
  Text displayVariable_;
  double displayValue_;
  bool placeBeside_ = false;
  std::int32_t spacing_ = 1;
  std::int32_t verticalSpacing_ = 0;
  std::int32_t horizontalSpacing_ = 0;
};

}  // namespace OrvexToExcelTransform
