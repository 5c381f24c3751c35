/*
 * Checks the value behaviour of a cell and of a cell paired with its label: defaults,
 * construction, copying, moving and swapping. ChoiceCell supplies a cell in which each field
 * differs from the default, and the two Expect helpers compare all four fields, so a field
 * forgotten by one of these operations shows up.
 */
#include "writer/ExcelCell.h"

#include <gtest/gtest.h>

#include <utility>

#include "host/HVector.h"
#include "host/Text.h"
#include "host/VariableTypes.h"
#include "writer/LabelledCell.h"

namespace OrvexToExcelTransform {
namespace {

ExcelCell ChoiceCell() {
  return ExcelCell("Feed.Phase", MS_Adjustable, kEnumerationVariableType,
                   HVector<Text>{"Vapour", "Liquid"});
}

void ExpectFiller(const ExcelCell& cell) {
  EXPECT_TRUE(cell.Moniker().IsEmpty());
  EXPECT_EQ(cell.GetModifyState(), MS_Specified);
  EXPECT_EQ(cell.VarType(), kNoVariableType);
  EXPECT_TRUE(cell.PossibleValues().IsEmpty());
}

void ExpectChoiceCell(const ExcelCell& cell) {
  EXPECT_EQ(cell.Moniker(), "Feed.Phase");
  EXPECT_EQ(cell.GetModifyState(), MS_Adjustable);
  EXPECT_EQ(cell.VarType(), kEnumerationVariableType);
  EXPECT_EQ(cell.PossibleValues(), (HVector<Text>{"Vapour", "Liquid"}));
}

TEST(ExcelCell, DefaultIsTheFiller) {
  const ExcelCell filler;
  ExpectFiller(filler);
  // The plain numbers are pinned beside the named constants, so renumbering either constant fails
  // here.
  EXPECT_EQ(filler.GetModifyState(), 1);
  EXPECT_EQ(filler.VarType(), -32767);
}

TEST(ExcelCell, KeepsWhatItIsBuiltFrom) {
  ExpectChoiceCell(ChoiceCell());
}

TEST(ExcelCell, CopyIsDeep) {
  const ExcelCell source = ChoiceCell();
  ExcelCell copy(source);
  ExpectChoiceCell(copy);
  // The copy owns its own possible values, so changing them leaves the source's.
  EXPECT_NE(&copy.PossibleValues()[0], &source.PossibleValues()[0]);
  // Replacing the copy's values must leave the source alone; the addresses compared above show
  // that the two lists are separate storage.
  copy = ExcelCell("Feed.Phase", MS_Adjustable, kEnumerationVariableType, HVector<Text>{"Solid"});
  EXPECT_EQ(copy.PossibleValues(), (HVector<Text>{"Solid"}));
  ExpectChoiceCell(source);

  ExcelCell assigned;
  assigned = source;
  ExpectChoiceCell(assigned);
  EXPECT_NE(&assigned.PossibleValues()[0], &source.PossibleValues()[0]);
}

TEST(ExcelCell, SelfAssignmentChangesNothing) {
  ExcelCell cell = ChoiceCell();
  // The reference puts the same object on both sides of the assignment. An assignment that
  // released its old values before reading the new ones would lose the choices here, in the copy
  // as well as in the move.
  ExcelCell& same = cell;
  cell = same;
  ExpectChoiceCell(cell);
  cell = std::move(same);
  ExpectChoiceCell(cell);
}

// Only the receiving cells are checked; nothing is assumed about what a cell holds after it has
// been moved from.
TEST(ExcelCell, MovesCarryEverything) {
  ExcelCell source = ChoiceCell();
  ExcelCell moved(std::move(source));
  ExpectChoiceCell(moved);
  ExcelCell target;
  target = std::move(moved);
  ExpectChoiceCell(target);
}

// Starting from a filler and a full cell makes a field that stays behind visible on both sides.
TEST(ExcelCell, SwapExchangesAllFields) {
  ExcelCell choice = ChoiceCell();
  ExcelCell filler;
  choice.Swap(filler);
  ExpectFiller(choice);
  ExpectChoiceCell(filler);
}

TEST(LabelledCell, DefaultIsAnEmptyLabelBesideTheFiller) {
  const LabelledCell entry;
  EXPECT_TRUE(entry.label.IsEmpty());
  ExpectFiller(entry.cell);
}

TEST(LabelledCell, CopiesLabelAndCell) {
  const LabelledCell source{"Phase", ChoiceCell()};
  LabelledCell copy(source);
  EXPECT_EQ(copy.label, "Phase");
  ExpectChoiceCell(copy.cell);
  LabelledCell assigned;
  assigned = source;
  EXPECT_EQ(assigned.label, "Phase");
  ExpectChoiceCell(assigned.cell);
}

}  // namespace
}  // namespace OrvexToExcelTransform
