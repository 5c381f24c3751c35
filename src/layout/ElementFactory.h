#pragma once

#include "binding/PageObject.h"
#include "layout/ExcelElementBase.h"
#include "xml/XMLElement.h"

namespace OrvexToExcelTransform {

// A new placed element for a template element: a TableNode for TABLE, an
// ExcelSection for SUBSECTION (in any case); null for anything else, which
// places nothing.
// The caller owns the result.
ExcelElementBase* CreateElement(const MSXMLWrapper::XMLElement& element, PageObject* owner);

}  // namespace OrvexToExcelTransform
