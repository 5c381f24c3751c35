#include "layout/OverlapIndex.h"

#include <algorithm>

namespace OrvexToExcelTransform {

namespace {

// The first cell of a grid of 2^level whose rooms can reach `low`: a room starts
// at most 2^level - 1 before the last row or column it covers.
std::int64_t FirstReaching(std::int64_t low, int level) {
  return (low - (std::int64_t{1} << level) + 1) >> level;
}

}  // namespace

bool OverlapIndex::Overlap(const PlacementRect& a, const PlacementRect& b) {
  return a.top < b.bottom && b.top < a.bottom && a.left < b.right && b.left < a.right;
}

// Two rooms overlap only where the closed spans between their edges meet, in
// whichever order the edges come: the spans find the candidates, Overlap decides.
OverlapIndex::Span OverlapIndex::SpanOf(std::int32_t first, std::int32_t second) {
  const std::int64_t low = std::min<std::int64_t>(first, second);
  const std::int64_t high = std::max<std::int64_t>(first, second);
  int level = 0;
  while ((std::int64_t{1} << level) <= high - low) {
    ++level;
  }
  return {low, high, level};
}

void OverlapIndex::Add(const PlacementRect& room) {
  const Span rows = SpanOf(room.top, room.bottom);
  const Span columns = SpanOf(room.left, room.right);
  Grid& grid = grids_[{rows.level, columns.level}];
  grid[{rows.low >> rows.level, columns.low >> columns.level}].push_back(rooms_.size());
  rooms_.push_back(room);
}

std::vector<std::size_t> OverlapIndex::Overlapping(const PlacementRect& room) const {
  const Span rows = SpanOf(room.top, room.bottom);
  const Span columns = SpanOf(room.left, room.right);
  std::vector<std::size_t> found;
  for (const auto& [levels, grid] : grids_) {
    ++steps_;
    Candidates(grid, levels, rows, columns, found);
  }
  std::erase_if(found, [&](std::size_t earlier) {
    ++steps_;
    return !Overlap(rooms_[earlier], room);
  });
  std::sort(found.begin(), found.end());
  return found;
}

// Walks the grid's filled cells that rooms reaching the query's spans start in,
// skipping by search past the cells left or right of them.
void OverlapIndex::Candidates(const Grid& grid, Levels levels, const Span& rows,
                              const Span& columns, std::vector<std::size_t>& found) const {
  const std::int64_t firstRow = FirstReaching(rows.low, levels.first);
  const std::int64_t lastRow = rows.high >> levels.first;
  const std::int64_t firstColumn = FirstReaching(columns.low, levels.second);
  const std::int64_t lastColumn = columns.high >> levels.second;
  auto cell = grid.lower_bound({firstRow, firstColumn});
  while (cell != grid.end() && cell->first.first <= lastRow) {
    ++steps_;
    const auto [row, column] = cell->first;
    if (column < firstColumn) {
      cell = grid.lower_bound({row, firstColumn});
    } else if (column > lastColumn) {
      cell = grid.lower_bound({row + 1, firstColumn});
    } else {
      found.insert(found.end(), cell->second.begin(), cell->second.end());
      ++cell;
    }
  }
}

}  // namespace OrvexToExcelTransform
