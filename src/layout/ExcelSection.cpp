/*
 * Builds a block of child elements from a template element and writes them as one unit. The
 * constructor makes the children, which the section then owns. Writing passes a cursor rectangle
 * from child to child, so their order in the template decides the layout. The rectangle handed
 * back encloses the whole block, so the next sibling is placed clear of it.
 */
#include "layout/ExcelSection.h"

#include <algorithm>

#include "layout/ElementFactory.h"
#include "xml/TemplateProblems.h"

namespace OrvexToExcelTransform {

ExcelSection::ExcelSection(const MSXMLWrapper::XMLElement& element, PageObject* owner)
    : ExcelElementBase(element, owner) {
  const ElementReading reading(element, {"Location", "Spacing", "VerticalSpacing",
                                         "HorizontalSpacing", "DisplayVariable", "DisplayValue"});
  try {
    const MSXMLWrapper::NodeList nodes = element.GetChildNodes();
    const long count = nodes.Length();
    for (long i = 0; i < count; ++i) {
      const MSXMLWrapper::XMLElement node(nodes.Item(i));
      if (ExcelElementBase* child = CreateElement(node, owner)) {
        children_.Append(child);
      } else if (node.GetName() != "Message") {
        ReportUnknownElement(node);
      }
    }
  } catch (...) {
    // A throwing constructor never reaches the destructor, so the children made so far have to be
    // deleted here.
    for (ExcelElementBase* child : children_) {
      delete child;
    }
    throw;
  }
}

ExcelSection::~ExcelSection() {
  for (ExcelElementBase*& child : children_) {
    delete child;
    child = nullptr;
  }
  children_.RemoveAll();
}

PlacementRect ExcelSection::Place(const PlacementRect& previous) const {
  PlacementRect start = ExcelElementBase::Place(previous);
  start.bottom = start.top;
  start.right = start.left;
  return start;
}

PlacementRect ExcelSection::Write(MSXMLWrapper::XMLElement& parent, const PlacementRect& previous) {
  if (!IsDisplayed()) {
    // The cursor goes back untouched, startHere included, so the next sibling is placed as if this
    // section did not exist.
    return previous;
  }
  const PlacementRect start = Place(previous);
  PlacementRect cursor = start;
  cursor.startHere = true;
  std::int32_t maxBottom = start.bottom;
  std::int32_t maxRight = start.right;
  for (ExcelElementBase* child : children_) {
    cursor = child->Write(parent, cursor);
    // The last child need not reach furthest: children ending at row 9, column 4 and row 7, column
    // 8 give a block ending at 9, 8.
    maxBottom = std::max(maxBottom, cursor.bottom);
    maxRight = std::max(maxRight, cursor.right);
  }
  return {start.top, start.left, maxBottom, maxRight, false};
}

}  // namespace OrvexToExcelTransform
