#include "TableFixture.h"
#include "binding/TableData.h"

namespace {

using namespace OrvexToExcelTransform;

std::vector<std::string> SourceMonikers(const TableNode& table) {
  std::vector<std::string> monikers;
  for (const TableDataBase* source : table.DataSources()) {
    const auto* data = dynamic_cast<const TableData*>(source);
    monikers.push_back(data ? data->Variable().GetMoniker().Str() : "(group)");
  }
  return monikers;
}

using TableReading = TableTest;

TEST_F(TableReading, HeaderAndUnitsCompareTheWholeWord) {
  struct Case {
    const char* attributes;
    HeaderMode header;
    HeaderMode units;
  };
  for (const Case& c :
       {Case{"", HeaderMode::BOTH, HeaderMode::NONE},
        Case{R"(Header="row" Units="Column")", HeaderMode::ROW, HeaderMode::COLUMN},
        Case{R"(Header="ROWS" Units="both")", HeaderMode::BOTH, HeaderMode::BOTH},
        Case{R"(Header="none" Units="NONE ")", HeaderMode::NONE, HeaderMode::NONE}}) {
    SCOPED_TRACE(c.attributes);
    const auto table = Table("S1", std::string("<TABLE ") + c.attributes + "/>");
    EXPECT_EQ(table->Header(), c.header);
    EXPECT_EQ(table->Units(), c.units);
  }
}

TEST_F(TableReading, OrientationAndOneColumnLookAtTheirFirstCharacters) {
  struct Case {
    const char* attributes;
    bool vertical;
    bool oneColumn;
  };
  for (const Case& c : {Case{R"(Orientation="vertical" OneColumn="t")", true, true},
                        Case{R"(Orientation="VERT" OneColumn="True")", true, true},
                        Case{R"(Orientation="VE" OneColumn="false")", false, false},
                        Case{R"(Orientation="Horizontal" OneColumn="Yes")", false, false},
                        Case{R"(Orientation="sideways")", false, false}}) {
    SCOPED_TRACE(c.attributes);
    const auto table = Table("S1", std::string("<TABLE ") + c.attributes + "/>");
    EXPECT_EQ(table->VerticalOrientation(), c.vertical);
    EXPECT_EQ(table->OneColumn(), c.oneColumn);
  }
  const auto texts =
      Table("S1", R"(<TABLE Title="T" LabelMoniker=":Name" UniqueTag="none" Spacing="4"/>)");
  EXPECT_EQ(texts->Title(), "T");
  EXPECT_EQ(texts->LabelMoniker(), ":Name");
  EXPECT_EQ(texts->UniqueTag(), "none");
  EXPECT_EQ(texts->Spacing(), 4);
}

TEST_F(TableReading, SubTablesAddTheirSourcesWhereTheyStand) {
  const auto table = Table("H1", R"(<TABLE>
      <DATA>Duty</DATA>
      <subtable SubObject="Feed"><DATA>Temperature</DATA>
        <SUBTABLE SubObject="FluidPackage"><Data>Method</Data></SUBTABLE></subtable>
      <DATA>Note</DATA>
      <Other><DATA>Duty</DATA></Other>
    </TABLE>)");
  EXPECT_EQ(
      SourceMonikers(*table),
      (std::vector<std::string>{":Duty", "Feed:Temperature", "Feed/FluidPackage:Method", ":Note"}));
}

TEST_F(TableReading, FiltersOfEveryLevelApply) {
  // The outer filter passes (H1 Note is "hot"); the sub-table's own filter drops S2.
  const auto table =
      Table("H1", R"(<TABLE PathFilter="Note" PathFilterValue="-32767" FilterText="hot">
      <SUBTABLE SubObject="Feed" PathFilter="Temperature" PathFilterValue="320" FilterType="L">
        <DATA>Temperature</DATA></SUBTABLE>
      <SUBTABLE SubObject="Product" PathFilter="Temperature" PathFilterValue="320" FilterType="L">
        <DATA>Temperature</DATA></SUBTABLE>
    </TABLE>)");
  EXPECT_EQ(SourceMonikers(*table), (std::vector<std::string>{"Feed:Temperature"}));
  const auto failing =
      Table("H1", R"(<TABLE PathFilter="Note" PathFilterValue="-32767" FilterText="cold">
      <SUBTABLE SubObject="Feed"><DATA>Temperature</DATA></SUBTABLE></TABLE>)");
  EXPECT_TRUE(failing->DataSources().IsEmpty());
}

TEST_F(TableReading, UniqueTagChildrenStandWhereTheyAreAndTheAttributeComesLast) {
  const auto table = Table("H1", R"(<TABLE UniqueTag="Path">
      <UNIQUETAG RowLabelMoniker=":Note">Key</UNIQUETAG>
      <DATA>Note</DATA>
      <UNIQUETAG></UNIQUETAG>
    </TABLE>)");
  EXPECT_EQ(SourceMonikers(*table),
            (std::vector<std::string>{":Duty", "Feed:Temperature", ":Note", "Feed:Temperature"}));
  // From a sub-object that is not there, the search finds nothing.
  EXPECT_TRUE(
      Table("S3", R"(<TABLE SubObject="FluidPackage" UniqueTag="Key"/>)")->DataSources().IsEmpty());
}

TEST_F(TableReading, KeepTestsAndDisplay) {
  EXPECT_TRUE(Table("S1", "<TABLE><DATA>Nothing</DATA></TABLE>")->DataSources().IsEmpty());
  EXPECT_TRUE(Table("S1", "<TABLE><DATAGROUP><DATA>Nothing</DATA></DATAGROUP></TABLE>")
                  ->DataSources()
                  .IsEmpty());
  EXPECT_FALSE(Table("S1", "<TABLE><DATA>Nothing</DATA></TABLE>")->IsDisplayed());

  // Kept, but every source names the unknown variable: not shown.
  const auto unknown = Table("H1", R"(<TABLE SubObject="Feed"><DATA>Unknown Var</DATA></TABLE>)");
  EXPECT_EQ(unknown->DataSources().Count(), 1);
  EXPECT_FALSE(unknown->IsDisplayed());

  EXPECT_TRUE(Table("S1", "<TABLE><DATA>Temperature</DATA></TABLE>")->IsDisplayed());
  EXPECT_TRUE(
      Table(
          "S1",
          R"(<TABLE DisplayVariable="Temperature" DisplayValue="300"><DATA>Temperature</DATA></TABLE>)")
          ->IsDisplayed());
  EXPECT_FALSE(
      Table(
          "S1",
          R"(<TABLE DisplayVariable="Temperature" DisplayValue="1"><DATA>Temperature</DATA></TABLE>)")
          ->IsDisplayed());
  EXPECT_EQ(Table("S1", "<TABLE><DATAGROUP><DATA>Temperature</DATA></DATAGROUP></TABLE>")
                ->DataSources()
                .Count(),
            1);
}

}  // namespace
