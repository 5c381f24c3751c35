/*
 * Builds data groups from DATAGROUP elements and checks how they merge the cells and labels of
 * their members. A group is made from XML on one object, and its cells are read back as moniker
 * texts, either line by line or as the flat list. The merge type decides how members' lines are
 * combined, and ShouldInvert decides whether the flat cells and labels run along the lines or
 * across them. The last tests cover which members are kept, what a copy owns and the placeholder
 * cell that fills gaps.
 */
#include "binding/TableDataGroup.h"

#include <thread>

#include "BindingFixture.h"
#include "binding/TableData.h"

namespace {

using namespace OrvexToExcelTransform;

class DataGroups : public BindingTest {
 protected:
  // The path and the outer filter are empty, so members are bound from the object itself and only
  // filters in the XML could apply.
  TableDataGroup Group(const char* object, const std::string& xml) {
    return TableDataGroup(Element(xml), Page(object), ObjectPath(), PathFilter());
  }

  // Keeps one inner list per line, so tests see where lines break and not just which cells there
  // are.
  static std::vector<std::vector<std::string>> Monikers(const CellGrid& grid) {
    std::vector<std::vector<std::string>> monikers;
    for (const CellLine& line : grid) {
      std::vector<std::string> texts;
      for (const ExcelCell& cell : line) {
        texts.push_back(cell.Moniker().Str());
      }
      monikers.push_back(texts);
    }
    return monikers;
  }

  static std::vector<std::string> Monikers(const FlatCellList& cells) {
    std::vector<std::string> monikers;
    for (const ExcelCell& cell : cells) {
      monikers.push_back(cell.Moniker().Str());
    }
    return monikers;
  }

  using Lines = std::vector<std::vector<std::string>>;
  using Labels = std::vector<std::string>;
};

// On C1: K-values are three lines (stages) of two components; stage temperatures one line of three.
const char* kMembers = "<DATA>KValue</DATA><DATA Label=\"T\">StageTemperature</DATA>";

TEST_F(DataGroups, RowMergeLaysLinesSideBySide) {
  const TableDataGroup group = Group("C1", std::string("<DATAGROUP>") + kMembers + "</DATAGROUP>");
  EXPECT_EQ(group.GetMergeType(), MergeType::ROW);
  // Line i of the result is line i of each member in turn. Stage temperatures have one line only,
  // so the second and third lines end after the K-values: 5 + 2 + 2 = 9 cells.
  EXPECT_EQ(Monikers(group.GetCells()),
            (Lines{{"/C1:KValue[0,0]", "/C1:KValue[1,0]", "/C1:StageTemperature[0]",
                    "/C1:StageTemperature[1]", "/C1:StageTemperature[2]"},
                   {"/C1:KValue[0,1]", "/C1:KValue[1,1]"},
                   {"/C1:KValue[0,2]", "/C1:KValue[1,2]"}}));
  EXPECT_EQ(group.MaxLineLength(), 5);
  EXPECT_FALSE(group.HasEqualLines());
  EXPECT_EQ(group.CellCount(), 9);
  // Position labels of every member, in member order; the group's own line labels.
  EXPECT_EQ(Texts(group.GetPositionLabels()), (Labels{"Top", "Middle", "Bottom"}));
  // The Label "T" belongs to a member, and a row merge does not take it over as a line label.
  EXPECT_TRUE(group.GetLineLabels().IsEmpty());
}

TEST_F(DataGroups, ColumnMergeListsLinesOneAfterAnother) {
  const TableDataGroup group =
      Group("C1", std::string(R"(<DATAGROUP MergeType="column">)") + kMembers + "</DATAGROUP>");
  EXPECT_EQ(group.GetMergeType(), MergeType::COLUMN);
  // Nothing is joined here: three lines of two are followed by one line of three, again nine
  // cells.
  EXPECT_EQ(
      Monikers(group.GetCells()),
      (Lines{{"/C1:KValue[0,0]", "/C1:KValue[1,0]"},
             {"/C1:KValue[0,1]", "/C1:KValue[1,1]"},
             {"/C1:KValue[0,2]", "/C1:KValue[1,2]"},
             {"/C1:StageTemperature[0]", "/C1:StageTemperature[1]", "/C1:StageTemperature[2]"}}));
  EXPECT_TRUE(group.GetPositionLabels().IsEmpty());  // the first member's: K-values have none
  // Line labels are collected from the members, and the K-values contribute none, so "T" stands
  // alone although there are four lines.
  EXPECT_EQ(Texts(group.GetLineLabels()), (Labels{"T"}));
  // The members' labels only: the group's own Label is not used.
  EXPECT_EQ(Texts(Group("C1", std::string(R"(<DATAGROUP MergeType="COLUMN" Label="G">)") +
                                  kMembers + "</DATAGROUP>")
                      .GetLineLabels()),
            (Labels{"T"}));
}

TEST_F(DataGroups, AttributeValues) {
  struct Case {
    const char* attributes;
    MergeType merge;
    bool invert;
  };
  // Case does not matter, as "yes" here and "column" above show, but the whole value must match.
  // "COLUMNS", " COLUMN" and "Y" therefore fall back to a row merge and no inversion.
  for (const Case& c : {Case{"", MergeType::ROW, false},
                        Case{R"(MergeType="COLUMN" ShouldInvert="yes")", MergeType::COLUMN, true},
                        Case{R"(MergeType="COLUMNS" ShouldInvert="Y")", MergeType::ROW, false},
                        Case{R"(MergeType=" COLUMN" ShouldInvert="No")", MergeType::ROW, false}}) {
    SCOPED_TRACE(c.attributes);
    const TableDataGroup group = Group(
        "S1", std::string("<DATAGROUP ") + c.attributes + "><DATA>Temperature</DATA></DATAGROUP>");
    EXPECT_EQ(group.GetMergeType(), c.merge);
    EXPECT_EQ(group.ShouldInvert(), c.invert);
  }
}

TEST_F(DataGroups, InvertedFlatCellsArePaddedWithThePlaceholder) {
  // S1: the composition is a line of two, the temperature a line of one.
  const char* members = "<DATA>Composition</DATA><DATA>Temperature</DATA>";
  const TableDataGroup straight =
      Group("S1", std::string(R"(<DATAGROUP MergeType="COLUMN">)") + members + "</DATAGROUP>");
  EXPECT_EQ(Monikers(straight.GetFlatCells()),
            (Labels{"/S1:Composition[0]", "/S1:Composition[1]", "/S1:Temperature"}));
  const TableDataGroup inverted =
      Group("S1", std::string(R"(<DATAGROUP MergeType="COLUMN" ShouldInvert="YES">)") + members +
                      "</DATAGROUP>");
  // Inverted cells are read position by position across the lines. Position 0 gives Composition[0]
  // and Temperature; position 1 gives Composition[1] and, as the second line has ended, the
  // placeholder. That makes 2 lines times 2 positions, 4 cells, where the straight list has 3.
  EXPECT_EQ(Monikers(inverted.GetFlatCells()), (Labels{"/S1:Composition[0]", "/S1:Temperature",
                                                       "/S1:Composition[1]", "UnknownVar.0"}));
  const ExcelCell& placeholder = TableDataGroup::PlaceholderCell();
  EXPECT_EQ(placeholder.GetModifyState(), MS_Calculated);
  EXPECT_EQ(placeholder.VarType(), 111);
}

TEST_F(DataGroups, FlatLabelOrderFollowsShouldInvert) {
  // Position labels S1, S2 from the members; line labels Methane, Ethane through LabelMoniker.
  const std::string members = R"(LabelMoniker="Feed/FluidPackage:ComponentName">
      <DATA Label="x" RowMonikerLabel="Feed:Name">Feed:Temperature</DATA>
      <DATA Label="x" RowMonikerLabel="Product:Name">Product:Temperature</DATA></DATAGROUP>)";
  // Positions run fastest here, as cells do along a line; inverted, the lines run fastest. Either
  // way the position is written first, so only the order of the labels changes. Their number is 2
  // positions times 2 lines.
  EXPECT_EQ(Texts(Group("H1", "<DATAGROUP " + members).GetFlatLabels()),
            (Labels{"S1-Methane", "S2-Methane", "S1-Ethane", "S2-Ethane"}));
  EXPECT_EQ(Texts(Group("H1", R"(<DATAGROUP ShouldInvert="YES" )" + members).GetFlatLabels()),
            (Labels{"S1-Methane", "S1-Ethane", "S2-Methane", "S2-Ethane"}));
}

TEST_F(DataGroups, FlatLabelsWithoutPositionsOrLines) {
  const TableDataGroup lines = Group(
      "H1",
      R"(<DATAGROUP LabelMoniker="Feed/FluidPackage:ComponentName"><DATA>Duty</DATA></DATAGROUP>)");
  // A missing side adds neither text nor a dash.
  EXPECT_EQ(Texts(lines.GetFlatLabels()), (Labels{"Methane", "Ethane"}));
  const TableDataGroup single = Group(
      "H1",
      R"(<DATAGROUP Label="Duties"><DATA>Duty</DATA><DATA>Feed:Composition</DATA></DATAGROUP>)");
  EXPECT_EQ(Texts(single.GetLineLabels()), (Labels{"Duties"}));  // however many lines
  // Unlike a DATA element on its own, a group does not fall back to the DATA text, so no labels
  // are left to join.
  const TableDataGroup neither = Group("C1", "<DATAGROUP><DATA>KValue</DATA></DATAGROUP>");
  EXPECT_TRUE(neither.GetFlatLabels().IsEmpty());
}

TEST_F(DataGroups, MembersWithoutMonikersAreNotKept) {
  // A TABLE element, plain text and an XML comment make no members. Such a group has no monikers,
  // yet it does not count as unknown.
  const TableDataGroup empty = Group("S1", "<DATAGROUP><TABLE/>text<!-- c --></DATAGROUP>");
  EXPECT_TRUE(empty.Children().IsEmpty());
  EXPECT_FALSE(empty.HasMonikers());
  EXPECT_FALSE(empty.IsUnknown());
  EXPECT_FALSE(empty.LastStepKindIs3());
  EXPECT_TRUE(empty.GetCells().IsEmpty());

  const TableDataGroup unusable =
      Group("S1", "<DATAGROUP><DATA>Nothing</DATA><RAWMONIKER>:</RAWMONIKER></DATAGROUP>");
  EXPECT_FALSE(unusable.HasMonikers());

  // The unknown variable is dropped while its neighbour stays, so one bad member does not spoil
  // the group. The lower-case tag is accepted as well.
  const TableDataGroup mixed =
      Group("S1", "<DATAGROUP><DATA>Nothing</DATA><data>Temperature</data></DATAGROUP>");
  EXPECT_EQ(mixed.Children().Count(), 1);
  EXPECT_FALSE(mixed.IsUnknown());
}

TEST_F(DataGroups, ACopyOwnsItsMembers) {
  auto source = std::make_unique<TableDataGroup>(
      Group("C1", std::string("<DATAGROUP>") + kMembers + "</DATAGROUP>"));
  // Clone hands over a new object, which the unique_ptr must delete. The source is destroyed
  // before the copy is read, so members shared between them would dangle.
  std::unique_ptr<TableDataBase> copy(source->Clone());
  source.reset();
  EXPECT_EQ(copy->CellCount(), 9);
  EXPECT_EQ(copy->GetCells()[0].Count(), 5);
}

TEST_F(DataGroups, ThePlaceholderIsMadeOnce) {
  // Each thread writes its own element, and both are joined before the array is read, so the test
  // itself has no race. Equal addresses show that both first calls got the same cell.
  const ExcelCell* seen[2] = {nullptr, nullptr};
  std::thread first([&] { seen[0] = &TableDataGroup::PlaceholderCell(); });
  std::thread second([&] { seen[1] = &TableDataGroup::PlaceholderCell(); });
  first.join();
  second.join();
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0]->Moniker(), "UnknownVar.0");
}

}  // namespace
