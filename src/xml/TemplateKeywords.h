#pragma once

#include <string>

#include "xml/AttributeMap.h"

// The words of the template language are read the same way by every reader of
// templates (layout and binding alike), which all stand on the XML layer.
namespace OrvexToExcelTransform {

// Template keywords are compared after upper-casing, ASCII letters only.
std::string UpperCase(std::string text);

// The attribute's value upper-cased; "" when it is absent.
std::string UpperCaseAttribute(const MSXMLWrapper::AttributeMap& attributes, const char* name);

// "YES" or "NO", in any case, sets `field`; any other value leaves it.
void ReadYesNo(const MSXMLWrapper::AttributeMap& attributes, const char* name, bool& field);

}  // namespace OrvexToExcelTransform
