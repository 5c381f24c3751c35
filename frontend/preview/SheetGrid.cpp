/*
 * Sorts the used lines, drops repeats and fills the space before each with single empty lines or
 * one gap.
 */
#include "preview/SheetGrid.h"

#include <algorithm>

namespace TelmFrontEnd {

std::vector<GridLine> GridLines(std::vector<std::uint32_t> used) {
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  std::vector<GridLine> lines;
  std::uint32_t next = 0;  // the first line not yet drawn
  for (const std::uint32_t line : used) {
    // Used 0 and 5 leave 1 to 4 empty, four lines, so one gap {1, 4}; used 0 and 4 draw 1, 2 and 3
    // singly.
    if (line - next > kLongestDrawnRun) {
      lines.push_back({next, line - 1});
    } else {
      for (std::uint32_t empty = next; empty < line; ++empty) {
        lines.push_back({empty, empty});
      }
    }
    lines.push_back({line, line});
    next = line + 1;
  }
  return lines;
}

}  // namespace TelmFrontEnd
