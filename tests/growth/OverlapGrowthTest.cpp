#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "layout/OverlapIndex.h"

namespace {

using OrvexToExcelTransform::OverlapIndex;
using OrvexToExcelTransform::PlacementRect;

using Layout = std::function<PlacementRect(int)>;

// The steps finding takes over `count` tables placed by `layout`, each found
// against the ones before it, as a page writes them.
std::uint64_t StepsFor(int count, const Layout& layout) {
  OverlapIndex index;
  for (int i = 0; i < count; ++i) {
    const PlacementRect room = layout(i);
    EXPECT_TRUE(index.Overlapping(room).empty()) << "table " << i;
    index.Add(room);
  }
  return index.Steps();
}

struct GrowthCase {
  const char* name;
  Layout layout;
};

// Tables below each other, beside each other, in a grid, and one-row tables as
// wide as a sheet: ten times the tables takes little more than ten times the steps.
TEST(OverlapGrowth, StepsGrowInProportionToTheTablesOnASheet) {
  const std::vector<GrowthCase> cases = {
      {"below each other",
       [](int i) {
         return PlacementRect{i * 5, 0, i * 5 + 4, 3, false};
       }},
      {"beside each other",
       [](int i) {
         return PlacementRect{0, i * 4, 7, i * 4 + 3, false};
       }},
      {"in a grid",
       [](int i) {
         return PlacementRect{(i / 100) * 6, (i % 100) * 4, (i / 100) * 6 + 5, (i % 100) * 4 + 3,
                              false};
       }},
      {"a sheet wide",
       [](int i) {
         return PlacementRect{i, 0, i + 1, 16384, false};
       }},
      {"empty tables in a row",
       [](int i) {
         return PlacementRect{0, i, 2, i, false};
       }},
  };
  constexpr int kTables = 4000;
  for (const GrowthCase& growth : cases) {
    const double steps = static_cast<double>(StepsFor(kTables, growth.layout));
    const double tenfold = static_cast<double>(StepsFor(10 * kTables, growth.layout));
    EXPECT_LT(tenfold / steps, 15.0) << growth.name;
  }
}

// What comparing every pair answers, in the same order.
std::vector<std::size_t> EveryEarlierOverlapping(const std::vector<PlacementRect>& earlier,
                                                 const PlacementRect& room) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < earlier.size(); ++i) {
    if (OverlapIndex::Overlap(earlier[i], room)) {
      found.push_back(i);
    }
  }
  return found;
}

// Rooms of any size, empty ones, and rooms whose sums wrapped past the largest
// row or column: the index answers what comparing with every earlier room answers.
TEST(OverlapGrowth, FindsWhatComparingEveryPairFinds) {
  std::mt19937 random(20270103);
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  const std::vector<std::int32_t> edges = {
      0,  1,    2,  3,  5,     8,         13,
      64, 1000, -1, -7, kMost, kMost - 3, std::numeric_limits<std::int32_t>::min()};
  auto edge = [&] {
    const std::uint32_t pick = random() % (edges.size() + 3);
    return pick < edges.size() ? edges[pick] : static_cast<std::int32_t>(random() % 40);
  };
  std::vector<PlacementRect> earlier;
  OverlapIndex index;
  for (int i = 0; i < 3000; ++i) {
    const PlacementRect room{edge(), edge(), edge(), edge(), false};
    ASSERT_EQ(index.Overlapping(room), EveryEarlierOverlapping(earlier, room)) << "room " << i;
    index.Add(room);
    earlier.push_back(room);
  }
}

}  // namespace
