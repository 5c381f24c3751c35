/*
 * Upper-cases attribute values so that keywords compare without regard to case, and passes the
 * value as written to the problem report.
 */
#include "xml/TemplateKeywords.h"

#include <cctype>

#include "xml/TemplateProblems.h"

namespace OrvexToExcelTransform {

std::string UpperCase(std::string text) {
  for (char& c : text) {
    // The inner cast keeps bytes of 0x80 and above from reaching toupper as negative numbers, for
    // which it is undefined.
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
  // Comes after the assignment because it reports field as it now stands: "maybe" over a default
  // of true is told as read as YES.
  ReportKeyword(name, MSXMLWrapper::GetAttribute(attributes, name), {"YES", "NO"},
                field ? "YES" : "NO", "any other word keeps the default");
}

}  // namespace OrvexToExcelTransform
