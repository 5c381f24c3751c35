#include "layout/TemplateNumbers.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace OrvexToExcelTransform {

std::int32_t LeadingInteger(const std::string& text) {
  // strtoll clamps at 64 bits, which is still beyond every 32-bit value.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (value < std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace OrvexToExcelTransform
