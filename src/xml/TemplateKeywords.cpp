#include "xml/TemplateKeywords.h"

#include <cctype>

namespace OrvexToExcelTransform {

std::string UpperCase(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

std::string UpperCaseAttribute(const MSXMLWrapper::AttributeMap& attributes, const char* name) {
  return UpperCase(MSXMLWrapper::GetAttribute(attributes, name));
}

void ReadYesNo(const MSXMLWrapper::AttributeMap& attributes, const char* name, bool& field) {
  const std::string value = UpperCaseAttribute(attributes, name);
  if (value == "YES") {
    field = true;
  } else if (value == "NO") {
    field = false;
  }
}

}  // namespace OrvexToExcelTransform
