#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// "1 template", "3 templates": a count with its noun in agreement. `plural`
// is needed only where adding an "s" is wrong.
inline std::string Counted(long long count, std::string_view singular,
                           std::string_view plural = {}) {
  std::string text = std::to_string(count) + " ";
  if (count == 1) {
    return text.append(singular);
  }
  return plural.empty() ? text.append(singular).append("s") : text.append(plural);
}

// A size in bytes as a reader takes it in: "640 KB", "3.2 MB", "109 MB".
inline std::string ByteSize(long long bytes) {
  constexpr double kKilobyte = 1000.0;
  constexpr double kMegabyte = 1000.0 * 1000.0;
  char text[32];
  if (bytes < 1000 * 1000) {
    std::snprintf(text, sizeof text, "%.0f KB", static_cast<double>(bytes) / kKilobyte);
  } else if (bytes < 10 * 1000 * 1000) {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / kMegabyte);
  } else {
    std::snprintf(text, sizeof text, "%.0f MB", static_cast<double>(bytes) / kMegabyte);
  }
  return text;
}
