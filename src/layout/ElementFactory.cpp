#include "layout/ElementFactory.h"

#include "layout/ExcelSection.h"

namespace OrvexToExcelTransform {

ExcelElementBase* CreateElement(const MSXMLWrapper::XMLElement& element, PageObject* owner) {
  const std::string name = element.GetUpperName();
  if (name == "SUBSECTION") {
    return new ExcelSection(element, owner);
  }
  return nullptr;
}

}  // namespace OrvexToExcelTransform
