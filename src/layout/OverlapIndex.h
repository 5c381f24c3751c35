#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "layout/PlacementRect.h"

namespace OrvexToExcelTransform {

// The rooms of the tables placed on one worksheet, for finding which earlier
// ones a new room overlaps without comparing it with every one of them.
//
// A room is kept in a grid whose cells are a power of two larger than the room
// in each direction, at the cell of its top-left corner: a room then reaches at
// most the next cell down and right, so a query looks only at the few cells of
// each grid its own room reaches, and rooms that do not overlap fill no cell
// with more than a few. Rooms whose sums wrapped (bottom above top) are kept
// by the rows and columns they span either way; every candidate is checked with
// the exact test, so the answer is the one comparing with every room would give.
class OverlapIndex {
 public:
  // Keeps `room` as the next one; rooms are numbered from 0 in the order kept.
  void Add(const PlacementRect& room);
  // The numbers of the kept rooms that overlap `room`, in the order they were kept.
  std::vector<std::size_t> Overlapping(const PlacementRect& room) const;
  // The cells and rooms looked at so far: what finding costs, for tests of its growth.
  std::uint64_t Steps() const { return steps_; }

  // The test itself: the rows from top up to, but not including, bottom meet,
  // and the columns likewise.
  static bool Overlap(const PlacementRect& a, const PlacementRect& b);

 private:
  struct Span {
    std::int64_t low;
    std::int64_t high;  // included
    int level;          // high - low < 2^level
  };
  using Cell = std::pair<std::int64_t, std::int64_t>;  // row and column of a grid's cell
  using Grid = std::map<Cell, std::vector<std::size_t>>;
  using Levels = std::pair<int, int>;  // of the rows and of the columns

  static Span SpanOf(std::int32_t first, std::int32_t second);
  void Candidates(const Grid& grid, Levels levels, const Span& rows, const Span& columns,
                  std::vector<std::size_t>& found) const;

  std::vector<PlacementRect> rooms_;
  std::map<Levels, Grid> grids_;
  mutable std::uint64_t steps_ = 0;
};

}  // namespace OrvexToExcelTransform
