#include "host/HVector.h"

#include <gtest/gtest.h>

#include <string>

#include "host/Text.h"

namespace {

// Counts copies and moves, to see how many element moves growth costs.
struct Counted {
  static inline long moves = 0;
  int value = 0;
  explicit Counted(int v = 0) : value(v) {}
  Counted(const Counted& other) : value(other.value) { ++moves; }
  Counted(Counted&& other) noexcept : value(other.value) { ++moves; }
  Counted& operator=(const Counted&) = default;
  Counted& operator=(Counted&&) noexcept = default;
};

TEST(HVector, GrowsByWholeStepsForSmallShortages) {
  HVector<int> numbers;
  EXPECT_EQ(numbers.GrowthStep(), 10);
  numbers.Append(1);
  EXPECT_EQ(numbers.Capacity(), 10);
  for (int i = 2; i <= 10; ++i) {
    numbers.Append(i);
  }
  EXPECT_EQ(numbers.Capacity(), 10);
  numbers.Append(11);
  EXPECT_EQ(numbers.Capacity(), 20);

  HVector<int> byThree(3);
  HVector<int> seven;
  for (int i = 0; i < 7; ++i) {
    seven.Append(i);
  }
  byThree.Append(seven);  // shortage 7: the smallest multiple of 3 that covers it
  EXPECT_EQ(byThree.Capacity(), 9);
  EXPECT_EQ(byThree.Count(), 7);
}

TEST(HVector, AppendingIsAmortisedLinear) {
  constexpr int kCount = 200000;
  Counted::moves = 0;
  HVector<Counted> cells;  // default step of 10
  for (int i = 0; i < kCount; ++i) {
    cells.Append(Counted(i));
  }
  // One move into place per element plus the moves of geometric regrowth.
  EXPECT_LT(Counted::moves, 5L * kCount);
  EXPECT_EQ(cells.Count(), kCount);
  EXPECT_EQ(cells[kCount - 1].value, kCount - 1);
}

TEST(HVector, RemovalKeepsOrderAndCutsLargeSpare) {
  HVector<Text> texts(4);
  for (int i = 0; i < 20; ++i) {
    texts.Append(Text(std::to_string(i).c_str()));
  }
  texts.Remove(1, 2);
  EXPECT_EQ(texts.Count(), 18);
  EXPECT_EQ(texts[0], "0");
  EXPECT_EQ(texts[1], "3");
  const int spareBefore = texts.Spare();
  texts.Remove(0, 12);
  // 6 left, 12 more spare: a spare of at least twice the step is cut to the step plus what the
  // spare was beyond a whole number of steps.
  EXPECT_EQ(texts.Count(), 6);
  const int spare = spareBefore + 12;
  ASSERT_GE(spare, 2 * texts.GrowthStep());
  EXPECT_EQ(texts.Spare(), texts.GrowthStep() + spare % texts.GrowthStep());
  EXPECT_EQ(texts[0], "14");
  EXPECT_EQ(texts.Last(), "19");
  texts.Remove(-1);
  texts.Remove(6);
  EXPECT_EQ(texts.Count(), 6);  // out-of-range removals do nothing
}

TEST(HVector, ASpareCutAfterRemovalsKeepsTheStepAndTheRemainder) {
  HVector<int> numbers(4);
  for (int i = 0; i < 4; ++i) {
    numbers.Append(i);
  }
  numbers.Remove(0, 3);  // 1 left, spare 3: under twice the step, kept
  EXPECT_EQ(numbers.Spare(), 3);
  HVector<int> many(4);
  for (int i = 0; i < 16; ++i) {
    many.Append(i);
  }
  ASSERT_EQ(many.Spare(), 4);
  many.Remove(0, 11);  // 5 left, spare 15 = three steps and 3: cut to one step and the 3
  EXPECT_EQ(many.Spare(), 7);
  EXPECT_EQ(many.Capacity(), 12);
  EXPECT_EQ(many[0], 11);
  many.Remove(0, 1);  // spare 8 = two steps and 0: cut to one step
  EXPECT_EQ(many.Spare(), 4);
}

TEST(HVector, CopyTakesCountSpareAndStep) {
  HVector<Text> source(7);
  source.Append(Text("a"));
  source.Append(Text("b"));
  HVector<Text> copy(source);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Spare(), source.Spare());
  EXPECT_EQ(copy.GrowthStep(), 7);
  copy[0] = Text("changed");
  EXPECT_EQ(source[0], "a");  // deep copy

  HVector<Text> assigned;
  assigned = source;
  EXPECT_EQ(assigned.GrowthStep(), 7);
  EXPECT_TRUE(assigned == source);
}

TEST(HVector, AppendingAnElementOfItself) {
  HVector<Text> texts(1);
  texts.Append(Text("first"));
  texts.Append(texts[0]);  // the array grows while the argument lives inside it
  texts.Append(texts);
  ASSERT_EQ(texts.Count(), 4);
  for (const Text& text : texts) {
    EXPECT_EQ(text, "first");
  }
}

TEST(HVector, InsertAndPointerElements) {
  int a = 1, b = 2, c = 3;
  HVector<int*> pointers;
  pointers.Append(&a);
  pointers.Append(&c);
  pointers.Insert(1, &b);
  ASSERT_EQ(pointers.Count(), 3);
  EXPECT_EQ(*pointers[0], 1);
  EXPECT_EQ(*pointers[1], 2);
  EXPECT_EQ(*pointers[2], 3);
  pointers.RemoveAll();
  EXPECT_TRUE(pointers.IsEmpty());
  EXPECT_EQ(pointers.Capacity(), 0);
}

}  // namespace
