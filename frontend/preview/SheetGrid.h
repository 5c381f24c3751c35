#pragma once

#include <cstdint>
#include <vector>

// The rows or columns the preview page draws of a sheet: from the first (row
// 1, column A) to the last one a cell is written to, a short run of empty
// ones drawn as they are and a longer run as one gap, so that the page stays
// in proportion to what the sheet holds.
namespace TelmFrontEnd {

// Runs of empty rows or columns longer than this become one gap.
inline constexpr std::uint32_t kLongestDrawnRun = 3;

struct GridLine {
  std::uint32_t first;  // the row or column (from 0); a gap: the first of its run
  std::uint32_t last;   // equal to `first` for a drawn line; a gap: the last of its run
  bool Gap() const { return last != first; }
};

// The lines for `used`, the rows or columns that hold a cell, in any order and
// with repeats; empty for none.
std::vector<GridLine> GridLines(std::vector<std::uint32_t> used);

}  // namespace TelmFrontEnd
