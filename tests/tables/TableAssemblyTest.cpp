/*
 * Checks how a table puts together position labels, line labels and cells from its data sources.
 * Tests build a table from template text with the fixture's Table, then compare label texts or
 * counts. C1 serves for much of this, because filters on its stage temperatures give label lists
 * of different lengths and beginnings, which can agree or clash.
 */
#include "TableFixture.h"

namespace {

using namespace OrvexToExcelTransform;

// Copies the labels into plain strings, so that gtest can compare whole lists and print them when
// they differ.
std::vector<std::string> Texts(const LabelList& labels) {
  std::vector<std::string> texts;
  for (const Text& label : labels) {
    texts.push_back(label.Str());
  }
  return texts;
}

using TableAssembly = TableTest;
using Labels = std::vector<std::string>;

// On C1, stage temperatures (300, 310, 320) labelled by stage name as positions.
const char* kAllStages =
    R"(<DATA Label="all" RowMonikerLabel=":StageName">StageTemperature</DATA>)";
// Type G keeps the values above 305, so 310 and 320 remain and the labels begin with Middle.
const char* kWarmStages =
    R"(<DATA Label="warm" RowMonikerLabel=":StageName" PathFilter="StageTemperature" PathFilterValue="305" FilterType="G">StageTemperature</DATA>)";
// Type L keeps the values below 315, so 300 and 310 remain, and Top and Middle are the beginning
// of the full list.
const char* kCoolStages =
    R"(<DATA Label="cool" RowMonikerLabel=":StageName" PathFilter="StageTemperature" PathFilterValue="315" FilterType="L">StageTemperature</DATA>)";

// Lists are compared from the first position on. The cool list is a beginning of the full one, so
// the longer list wins in either order, while the warm list differs at the first position and
// leaves the table with no position labels at all. KValue names no row labels, and such a source
// does not disturb the agreement.
TEST_F(TableAssembly, PositionLabelsAreTheLongestListAllSourcesAgreeWith) {
  struct Case {
    std::string children;
    Labels expected;
  };
  for (const Case& c : {
           Case{std::string(kCoolStages) + kAllStages, {"Top", "Middle", "Bottom"}},
           Case{std::string(kAllStages) + kCoolStages, {"Top", "Middle", "Bottom"}},
           Case{std::string(kAllStages) + kWarmStages, {}},  // Top against Middle
           Case{std::string(R"(<DATA Label="x">KValue</DATA>)") + kCoolStages, {"Top", "Middle"}},
       }) {
    // The rows share the check below, so the trace is what tells which one failed.
    SCOPED_TRACE(c.children);
    EXPECT_EQ(Texts(Table("C1", "<TABLE>" + c.children + "</TABLE>")->GetTablePositionLabels()),
              c.expected);
  }
}

// The two sources bring one line label each and share the stage names as position labels. Without
// the attribute both kinds are gathered; ROW leaves the position labels only, COLUMN the line
// labels only.
TEST_F(TableAssembly, HeaderChoosesWhichLabelsAreGathered) {
  const std::string children = std::string(kAllStages) + kCoolStages;
  const auto both = Table("C1", "<TABLE>" + children + "</TABLE>");
  EXPECT_EQ(Texts(both->GetTableLineLabels()), (Labels{"all", "cool"}));
  EXPECT_EQ(both->GetTablePositionLabels().Count(), 3);

  const auto row = Table("C1", R"(<TABLE Header="ROW">)" + children + "</TABLE>");
  EXPECT_TRUE(row->GetTableLineLabels().IsEmpty());
  EXPECT_EQ(row->GetTablePositionLabels().Count(), 3);

  const auto column = Table("C1", R"(<TABLE Header="COLUMN">)" + children + "</TABLE>");
  EXPECT_EQ(column->GetTableLineLabels().Count(), 2);
  EXPECT_TRUE(column->GetTablePositionLabels().IsEmpty());

  const auto none = Table("C1", R"(<TABLE Header="NONE">)" + children + "</TABLE>");
  EXPECT_TRUE(none->GetTableLineLabels().IsEmpty());
  EXPECT_TRUE(none->GetTablePositionLabels().IsEmpty());
  EXPECT_EQ(none->GetTableCells().Count(), 2);  // cells do not depend on Header
}

// The moniker's values take the place of the sources' own labels: the cool source alone would give
// two names, StageName gives all three.
TEST_F(TableAssembly, ALabelMonikerGivesThePositionLabels) {
  const auto table =
      Table("C1", R"(<TABLE LabelMoniker=":StageName">)" + std::string(kCoolStages) + "</TABLE>");
  EXPECT_EQ(Texts(table->GetTablePositionLabels()), (Labels{"Top", "Middle", "Bottom"}));
  // Without any data source too, as long as the header asks for position labels.
  EXPECT_EQ(Table("C1", R"(<TABLE Header="ROW" LabelMoniker=":StageName"/>)")
                ->GetTablePositionLabels()
                .Count(),
            3);
  // Header outranks the moniker: COLUMN asks for no position labels, so naming where to find them
  // changes nothing.
  EXPECT_TRUE(Table("C1", R"(<TABLE Header="COLUMN" LabelMoniker=":StageName"/>)")
                  ->GetTablePositionLabels()
                  .IsEmpty());
  // Read from the page's object, also below a SubObject (H1's Note, not the feed's).
  EXPECT_EQ(Texts(Table("H1", R"(<TABLE SubObject="Feed" LabelMoniker=":Note">
      <DATA>Temperature</DATA></TABLE>)")
                      ->GetTablePositionLabels()),
            (Labels{"hot"}));
  // ":" is no moniker: the data sources are asked instead.
  EXPECT_EQ(Texts(Table("C1", R"(<TABLE LabelMoniker=":">)" + std::string(kCoolStages) + "</TABLE>")
                      ->GetTablePositionLabels()),
            (Labels{"Top", "Middle"}));
}

// The number of labels is independent of the number of lines: the two lines have one label in the
// first case, three in the second and two in the third. Padding or trimming the labels to fit the
// lines would break the first two.
TEST_F(TableAssembly, LineLabelsAreEachSourcesLabelsInTurnWhateverTheirLines) {
  // Two lines each time: a raw moniker has no label, a composition without Label has one per
  // component. The labels after such a source stand beside the wrong line.
  struct Case {
    std::string children;
    Labels expected;
  };
  for (const Case& c : {
           Case{R"(<RAWMONIKER>:Temperature</RAWMONIKER><DATA>FluidPackage</DATA>)",
                {"FluidPackage"}},
           Case{R"(<DATA>Composition</DATA><DATA Label="T">Temperature</DATA>)",
                {"Methane", "Ethane", "T"}},
           Case{R"(<DATA Label="C">Composition</DATA><DATA Label="T">Temperature</DATA>)",
                {"C", "T"}},
       }) {
    SCOPED_TRACE(c.children);
    const auto table = Table("S1", "<TABLE>" + c.children + "</TABLE>");
    // This counts lines, not single cells: Composition has two components and still makes one
    // line.
    EXPECT_EQ(table->GetTableCells().Count(), 2);
    EXPECT_EQ(Texts(table->GetTableLineLabels()), c.expected);
  }
}

TEST_F(TableAssembly, CellGridsFollowEachOther) {
  const auto table =
      Table("C1", R"(<TABLE><DATA>KValue</DATA><DATA>StageTemperature</DATA></TABLE>)");
  const CellGrid grid = table->GetTableCells();
  // Stops the test when lines are missing, because grid[3] is read below.
  ASSERT_EQ(grid.Count(), 4);
  EXPECT_EQ(grid[0][1].Moniker(), "/C1:KValue[1,0]");
  EXPECT_EQ(grid[3].Count(), 3);
  EXPECT_TRUE(Table("C1", "<TABLE/>")->GetTableCells().IsEmpty());
}

}  // namespace
