/*
 * Turns attribute text into 32-bit numbers leniently: whatever leading number is there gets used,
 * and a stricter second check serves only to report text that was not a plain number. The two
 * steps share errno, so their order matters.
 */
#include "layout/TemplateNumbers.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "xml/TemplateProblems.h"

namespace OrvexToExcelTransform {

// Stops at the first character that does not fit: "12abc" gives 12, "abc" gives 0, and
// "3000000000" is clamped to 2147483647.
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

namespace {

// Whether the text is a whole number as written, within the 32-bit range (white space around
// it allowed).
bool WhollyANumber(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) {
    return false;
  }
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  std::size_t i = first;
  if (text[i] == '+' || text[i] == '-') {
    ++i;
  }
  // True for a lone sign, which has no digits after it.
  if (i > last) {
    return false;
  }
  for (std::size_t j = i; j <= last; ++j) {
    if (text[j] < '0' || text[j] > '9') {
      return false;
    }
  }
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  // Relies on the caller having cleared errno. ERANGE marks digits beyond even 64 bits.
  return errno != ERANGE && value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

std::int32_t ReadTemplateNumber(const char* attribute, const std::string& text) {
  // strtoll sets errno on overflow but never resets it, so an old ERANGE would get a valid number
  // reported.
  errno = 0;
  const std::int32_t value = LeadingInteger(text);
  // Empty text reads as 0 without a report, whereas "12 px" reads as 12 and is reported.
  if (TemplateProblemsWatched() && !text.empty() && !WhollyANumber(text)) {
    TemplateProblem problem;
    problem.kind = TemplateProblemKind::kNumberReadAs;
    problem.attribute = attribute;
    problem.value = text;
    problem.readAs = std::to_string(value);
    ReportTemplateProblem(std::move(problem));
  }
  return value;
}

}  // namespace OrvexToExcelTransform
