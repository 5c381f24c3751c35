/*
 * Formats counts and the load average as plain text for the benchmark's tables.
 */
#include "ReportFormat.h"

#include <cstdio>
#include <cstdlib>

std::string Grouped(std::int64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // The '-' test keeps a comma from following the sign: -123456 gives -123,456.
    if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-') {
      grouped += ',';
    }
    grouped += digits[i];
  }
  return grouped;
}

std::string LoadAverage() {
  double load = 0.0;
  if (getloadavg(&load, 1) != 1) {
    return "unknown";
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", load);
  return text;
}
