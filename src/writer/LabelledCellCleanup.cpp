#include "writer/LabelledCellCleanup.h"

#include <set>
#include <utility>
#include <vector>

namespace OrvexToExcelTransform {

namespace {

// Orders monikers seen so far by pointing into the list, so the set copies
// no text.
struct MonikerBefore {
  bool operator()(const Text* a, const Text* b) const { return *a < *b; }
};

// Moves the kept entries into a fresh list and swaps it in. Erasing one entry
// at a time would shift the tail each time: quadratic on long lists.
void KeepOnly(LabelledCellList& list, const std::vector<bool>& keep, int keptCount) {
  LabelledCellList kept(list.GrowthStep());
  kept.Reserve(keptCount);
  for (int i = 0; i < list.Count(); ++i) {
    if (keep[i]) {
      kept.Append(std::move(list[i]));
    }
  }
  list.Swap(kept);
}

}  // namespace

void RemoveDuplicateMonikers(LabelledCellList& list) {
  // An ordered set of the monikers seen: the same equality as Text's order
  // and O(log n) a look-up. It points into the list, which stays untouched
  // until every entry has been judged.
  std::set<const Text*, MonikerBefore> seen;
  std::vector<bool> keep(list.Count());
  int keptCount = 0;
  for (int i = 0; i < list.Count(); ++i) {
    if (seen.insert(&list[i].cell.Moniker()).second) {
      keep[i] = true;
      ++keptCount;
    }
  }
  if (keptCount < list.Count()) {
    KeepOnly(list, keep, keptCount);
  }
}

void MoveCalculatedToEnd(LabelledCellList& list) {
  LabelledCellList ordered(list.GrowthStep());
  ordered.Reserve(list.Count());
  // Judge each entry once, before any of them is moved from.
  std::vector<bool> calculated(list.Count());
  for (int i = 0; i < list.Count(); ++i) {
    calculated[i] = list[i].cell.GetModifyState() == MS_Calculated;
  }
  for (int i = 0; i < list.Count(); ++i) {
    if (!calculated[i]) {
      ordered.Append(std::move(list[i]));
    }
  }
  for (int i = 0; i < list.Count(); ++i) {
    if (calculated[i]) {
      ordered.Append(std::move(list[i]));
    }
  }
  list.Swap(ordered);
}

}  // namespace OrvexToExcelTransform
