/*
 * Checks the two passes that tidy a list of labelled cells: one drops entries whose moniker has
 * already occurred, the other moves calculated entries behind the rest. Both change the list in
 * place and keep the remaining order. The tests describe lists as plain entries, convert them with
 * ListOf, run a pass and compare what EntriesOf reads back. A long list at the end runs both
 * passes in sequence.
 */
#include "writer/LabelledCellCleanup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HVector.h"
#include "host/Text.h"
#include "host/VariableTypes.h"
#include "writer/CellContainers.h"

namespace OrvexToExcelTransform {
namespace {

// The default state lets cases that do not care about states name a label and a moniker only.
struct Entry {
  std::string label;
  std::string moniker;
  ModifyState state = MS_Specified;
};

LabelledCellList ListOf(const std::vector<Entry>& entries) {
  LabelledCellList list;
  for (const Entry& entry : entries) {
    list.Append(LabelledCell{Text(entry.label), ExcelCell(Text(entry.moniker), entry.state,
                                                          kNumberVariableType, HVector<Text>())});
  }
  return list;
}

std::vector<Entry> EntriesOf(const LabelledCellList& list) {
  std::vector<Entry> entries;
  for (const LabelledCell& entry : list) {
    entries.push_back({entry.label.Str(), entry.cell.Moniker().Str(), entry.cell.GetModifyState()});
  }
  return entries;
}

// The size check is an ASSERT, which leaves this helper at once, so the loop never indexes past
// the end of a shorter actual list.
void ExpectEntries(const LabelledCellList& list, const std::vector<Entry>& expected) {
  const std::vector<Entry> actual = EntriesOf(list);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_EQ(actual[i].label, expected[i].label);
    EXPECT_EQ(actual[i].moniker, expected[i].moniker);
    EXPECT_EQ(actual[i].state, expected[i].state);
  }
}

struct Case {
  const char* name;
  std::vector<Entry> input;
  std::vector<Entry> expected;
};

// Monikers alone decide what counts as a duplicate. In the second case a2 and b2 go because A and
// B came earlier, though their labels differ; in the last one, equal labels on A and B do not make
// them duplicates.
TEST(RemoveDuplicateMonikers, KeepsTheFirstOfEachMoniker) {
  const std::vector<Case> cases = {
      {"empty list", {}, {}},
      {"later duplicates go, first labels stay",
       {{"a1", "A"}, {"b1", "B"}, {"a2", "A"}, {"c1", "C"}, {"b2", "B"}},
       {{"a1", "A"}, {"b1", "B"}, {"c1", "C"}}},
      {"the empty moniker is one moniker",
       {{"first", ""}, {"x", "X"}, {"second", ""}},
       {{"first", ""}, {"x", "X"}}},
      {"labels play no part",
       {{"same", "A"}, {"same", "B"}, {"other", "A"}},
       {{"same", "A"}, {"same", "B"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelledCellList list = ListOf(c.input);
    RemoveDuplicateMonikers(list);
    ExpectEntries(list, c.expected);
  }
}

// Only MS_Calculated moves. Constrained and defaulted entries stay in front, and both groups keep
// their order: a, b, c, d becomes b, d, a, c when a and c are calculated.
TEST(MoveCalculatedToEnd, CalculatedFollowInListOrder) {
  const std::vector<Case> cases = {
      {"empty list", {}, {}},
      {"calculated go behind",
       {{"a", "A", MS_Calculated},
        {"b", "B", MS_Specified},
        {"c", "C", MS_Calculated},
        {"d", "D", MS_Adjustable}},
       {{"b", "B", MS_Specified},
        {"d", "D", MS_Adjustable},
        {"a", "A", MS_Calculated},
        {"c", "C", MS_Calculated}}},
      {"defaulted stays in front",
       {{"a", "A", MS_Calculated}, {"b", "B", MS_Defaulted}, {"c", "C", MS_Constrained}},
       {{"b", "B", MS_Defaulted}, {"c", "C", MS_Constrained}, {"a", "A", MS_Calculated}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelledCellList list = ListOf(c.input);
    MoveCalculatedToEnd(list);
    ExpectEntries(list, c.expected);
  }
}

// A long list with many duplicates: an algorithm that erases entries one at a
// time, or compares every pair, does not finish in reasonable time.
TEST(LabelledCellCleanup, LongListComesOutRight) {
  constexpr int kEntries = 200000;
  constexpr int kMonikers = 1000;
  // Every third moniker is calculated; each moniker keeps its state throughout.
  auto stateOf = [](int key) { return key % 3 == 0 ? MS_Calculated : MS_Specified; };
  LabelledCellList list;
  for (int i = 0; i < kEntries; ++i) {
    // Steps of 7 scatter the monikers: entries 0, 1 and 143 get keys 0, 7 and 1. The keys repeat
    // after 1000 entries, so each moniker occurs 200 times.
    const int key = (i * 7) % kMonikers;
    list.Append(LabelledCell{Text("L" + std::to_string(i)),
                             ExcelCell(Text("M" + std::to_string(key)), stateOf(key),
                                       kNumberVariableType, HVector<Text>())});
  }
  MoveCalculatedToEnd(list);
  // Moving must neither lose nor double an entry; duplicates go in the next step.
  ASSERT_EQ(list.Count(), kEntries);
  RemoveDuplicateMonikers(list);

  // Entry i < kMonikers is the first of its moniker, since 7 and kMonikers
  // share no factor.
  std::vector<Entry> expected;
  // The first pass collects the entries that are not calculated, the second the calculated ones,
  // each in list order. Entry 0 has key 0 and is calculated, so the expected list opens with L1
  // and M7 instead.
  for (int calculated = 0; calculated < 2; ++calculated) {
    for (int i = 0; i < kMonikers; ++i) {
      const int key = (i * 7) % kMonikers;
      if ((stateOf(key) == MS_Calculated) == (calculated == 1)) {
        expected.push_back({"L" + std::to_string(i), "M" + std::to_string(key), stateOf(key)});
      }
    }
  }
  ExpectEntries(list, expected);
}

}  // namespace
}  // namespace OrvexToExcelTransform
