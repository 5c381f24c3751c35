/*
 * Checks that a list of names behaves as a vector of strings does when filled, copied, moved,
 * assigned and compared.
 */
#include "xlsx/bindings/PathObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TelmXlsx::PathObjects;

TEST(PathObjects, HoldsItsNamesThroughCopiesMovesAndAssignments) {
  PathObjects none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.begin(), none.end());
  EXPECT_EQ(none, std::vector<std::string>{});

  PathObjects path;
  path.push_back("Inlet-Gas");
  path.push_back("FP|1");
  const std::vector<std::string> names{"Inlet-Gas", "FP|1"};
  EXPECT_EQ(path.size(), 2u);
  EXPECT_EQ(path[1], "FP|1");
  EXPECT_EQ(path, names);

  PathObjects copy = path;
  copy.push_back("S-2");
  EXPECT_EQ(path, names);  // a copy holds names of its own
  EXPECT_EQ(copy.size(), 3u);
  // The copy has three names here, so assigning must drop the third.
  copy = path;
  EXPECT_EQ(copy, path);

  PathObjects moved = std::move(copy);
  EXPECT_EQ(moved, names);
  // Assigning an empty vector clears the names, and the object can then be filled again.
  moved = std::vector<std::string>{};
  EXPECT_TRUE(moved.empty());
  moved = names;
  EXPECT_EQ(std::vector<std::string>(moved.begin(), moved.end()), names);
}

}  // namespace
