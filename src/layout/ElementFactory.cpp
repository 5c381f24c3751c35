/*
 * Picks the layout class by the element's upper-case name, so "Table" and "table" both make a
 * TableNode; callers must expect null for other names.
 */
#include "layout/ElementFactory.h"

#include "layout/ExcelSection.h"
#include "layout/TableNode.h"

namespace OrvexToExcelTransform {

ExcelElementBase* CreateElement(const MSXMLWrapper::XMLElement& element, PageObject* owner) {
  const std::string name = element.GetUpperName();
  if (name == "TABLE") {
    return new TableNode(element, owner);
  }
  if (name == "SUBSECTION") {
    return new ExcelSection(element, owner);
  }
  return nullptr;
}

}  // namespace OrvexToExcelTransform
