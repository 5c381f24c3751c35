#pragma once

#include <cstdint>
#include <string>

namespace OrvexToExcelTransform {

// Numbers in templates are read as C's atol and strtol read them in base 10
// (leading white space, an optional sign, digits up to the first other
// character; no digits give 0), with a 32-bit long: values beyond the
// 32-bit range are clamped to it.
std::int32_t LeadingInteger(const std::string& text);

// LeadingInteger of the attribute's text, with a report to a listening sink
// when the text is not wholly a whole number within the 32-bit range ("7px",
// "2.9", "abc", "99999999999").
std::int32_t ReadTemplateNumber(const char* attribute, const std::string& text);

}  // namespace OrvexToExcelTransform
