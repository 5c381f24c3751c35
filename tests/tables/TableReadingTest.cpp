/*
 * Checks what a table takes from template text: its attributes, its data sources and their order,
 * filters, tag searches and whether it is shown. Many checks go through SourceMonikers, which
 * turns the sources into strings, so that one comparison covers both which sources were kept and
 * where they stand. The last tests are about size, with nesting of 200 and 300 levels and a table
 * of a million cells. They use the small case, except for the million cells, which come from a
 * case built in the test.
 */
#include "TableFixture.h"
#include "binding/TableData.h"
#include "binding/TableDataGroup.h"
#include "layout/PageNode.h"
#include "xml/XMLExceptions.h"

namespace {

using namespace OrvexToExcelTransform;

// Gives one entry per source, in the table's order. A source that is not a TableData becomes
// "(group)" and so still holds its place in the comparison.
std::vector<std::string> SourceMonikers(const TableNode& table) {
  std::vector<std::string> monikers;
  for (const TableDataBase* source : table.DataSources()) {
    const auto* data = dynamic_cast<const TableData*>(source);
    monikers.push_back(data ? data->Variable().GetMoniker().Str() : "(group)");
  }
  return monikers;
}

using TableReading = TableTest;

// Case is ignored, so "row" gives ROW, but "ROWS" is no known word and leaves the header at its
// default. The defaults differ: BOTH for Header, NONE for Units.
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

// Case is ignored here too. "VERT" is enough for a vertical table and "VE" is too short; a leading
// t sets OneColumn, so "Yes" does not. The other values tried read as horizontal and as not one
// column.
TEST_F(TableReading, OrientationAndOneColumnLookAtTheirFirstCharacters) {
  struct Case {
    const char* attributes;
    bool vertical;
    bool oneColumn;
  };
  // The last row gives no OneColumn at all, which reads as false.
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
  // The text attributes come back as written, "none" in UniqueTag included, while Spacing is
  // turned into a number.
  const auto texts =
      Table("S1", R"(<TABLE Title="T" LabelMoniker=":Name" UniqueTag="none" Spacing="4"/>)");
  EXPECT_EQ(texts->Title(), "T");
  EXPECT_EQ(texts->LabelMoniker(), ":Name");
  EXPECT_EQ(texts->UniqueTag(), "none");
  EXPECT_EQ(texts->Spacing(), 4);
}

// Sources stand in document order, those of a sub-table in its place and not after the table's
// own. Element names match in any case, and the SubObject of each level adds to the one above,
// which gives Feed/FluidPackage. A DATA inside the unknown element Other is not read, so Duty
// appears once.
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

// Type L keeps a value below the bound. The feed S1 is at 300 and passes 320; the product S2 is at
// 350 and does not.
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
  // A filter that fails on the outer level takes the sub-table's source with it, although the
  // sub-table has no filter of its own.
  const auto failing =
      Table("H1", R"(<TABLE PathFilter="Note" PathFilterValue="-32767" FilterText="cold">
      <SUBTABLE SubObject="Feed"><DATA>Temperature</DATA></SUBTABLE></TABLE>)");
  EXPECT_TRUE(failing->DataSources().IsEmpty());
}

// On H1 the tag Key marks Duty and Path marks Feed:Temperature; on S1 Key marks Temperature. A
// search for Key from H1 follows the attachment and finds Duty and the feed's temperature. Then
// come Note, nothing for the empty element, and last the attribute's Path. That names
// Feed:Temperature again, and the repeat is kept.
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
  // The attribute searches from the page's object whatever SubObject says; the element from
  // the level's sub-object. Neither result is filtered (the Note filter drops the DATA only).
  EXPECT_EQ(SourceMonikers(*Table("H1", R"(<TABLE SubObject="Feed" UniqueTag="Key"/>)")),
            (std::vector<std::string>{":Duty", "Feed:Temperature"}));
  // Searched from the feed, only S1's own Key is found; Duty belongs to H1 and is not reached.
  EXPECT_EQ(SourceMonikers(*Table("H1", R"(<TABLE SubObject="Feed"><UNIQUETAG>Key</UNIQUETAG>
      </TABLE>)")),
            (std::vector<std::string>{"Feed:Temperature"}));
  EXPECT_EQ(SourceMonikers(
                *Table("H1", R"(<TABLE PathFilter="Note" PathFilterValue="-32767" FilterText="cold">
      <UNIQUETAG>Key</UNIQUETAG><DATA>Duty</DATA></TABLE>)")),
            (std::vector<std::string>{":Duty", "Feed:Temperature"}));
}

// A path that meets an unknown name keeps what was found before it: Feed:Nothing still leads to
// the feed, and an unknown SubObject leaves the table on the page's own object. So these templates
// give one source and not an empty table.
TEST_F(TableReading, NamesAreFollowedUpToTheFirstUnknownOne) {
  struct Case {
    const char* subObject;
    const char* child;
    const char* moniker;
  };
  for (const Case& c : {
           Case{"Feed:Nothing", "<DATA>Temperature</DATA>", "Feed:Temperature"},
           Case{"Nothing", "<DATA>Duty</DATA>", ":Duty"},
           // Duty is no attachment: the variable is looked up on the page's object again.
           Case{"Duty", "<DATA>Note</DATA>", ":Note"},
           // A misspelt variable after an attachment binds the attachment.
           Case{"", "<DATA>Feed:Nothing</DATA>", ":Feed"},
           // A raw moniker is read from the page's object whatever SubObject says.
           Case{"Feed", "<RAWMONIKER>:Duty</RAWMONIKER>", ":Duty"},
       }) {
    // Both parts are needed in the trace, because SubObject and child together make the case.
    SCOPED_TRACE(std::string(c.subObject) + " " + c.child);
    const auto table = Table(
        "H1", std::string(R"(<TABLE SubObject=")") + c.subObject + "\">" + c.child + "</TABLE>");
    EXPECT_EQ(SourceMonikers(*table), (std::vector<std::string>{c.moniker}));
  }
}

// The DATA in the group is looked up on the feed and gives Feed:Temperature. If the group's own
// SubObject counted, it would be sought on FP, and if its filter counted, the source would be
// gone.
TEST_F(TableReading, AGroupTakesItsLevelsSubObjectAndFiltersNotItsOwn) {
  // The group's SubObject and failing filter are not read, nor is a SUBTABLE inside it.
  const auto table = Table("H1", R"(<TABLE SubObject="Feed">
      <DATAGROUP SubObject="FluidPackage" PathFilter="Note" PathFilterValue="-32767" FilterText="cold">
        <DATA>Temperature</DATA><SUBTABLE><DATA>Composition</DATA></SUBTABLE>
      </DATAGROUP></TABLE>)");
  // ASSERT and not EXPECT, since the lines below index the list and use the result of the cast,
  // which is null for a source of another type.
  ASSERT_EQ(table->DataSources().Count(), 1);
  const auto* group = dynamic_cast<const TableDataGroup*>(table->DataSources()[0]);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Children().Count(), 1);
  EXPECT_EQ(dynamic_cast<const TableData*>(group->Children()[0])->Variable().GetMoniker(),
            "Feed:Temperature");
}

// Two questions are kept apart: whether a source stays in the list and whether the table is shown.
// An unknown name directly on S1 is dropped, and a group left without children goes too. Below
// SubObject Feed an unknown name still leaves a source, and only the display test turns the table
// down.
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
  // The variable's value is compared with DisplayValue: S1 is at 300, so 300 shows the table and 1
  // hides it.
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
  // A group counts as one source, whatever it holds, and is kept because its child is known.
  EXPECT_EQ(Table("S1", "<TABLE><DATAGROUP><DATA>Temperature</DATA></DATAGROUP></TABLE>")
                ->DataSources()
                .Count(),
            1);
}

}  // namespace

namespace {

using namespace OrvexToExcelTransform;

// Nesting as deep as templates can go is read without exhausting the stack;
// deeper templates are refused by the XML layer before anything is read.
TEST_F(TableTest, DeeplyNestedSubTablesAndSections) {
  // The single DATA stands inside 200 sub-tables that add nothing themselves, so exactly one
  // source must come up through all the levels.
  std::string table = "<TABLE>";
  for (int i = 0; i < 200; ++i) {
    table += "<SUBTABLE>";
  }
  table += "<DATA>Temperature</DATA>";
  for (int i = 0; i < 200; ++i) {
    table += "</SUBTABLE>";
  }
  table += "</TABLE>";
  EXPECT_EQ(Table("S1", table)->DataSources().Count(), 1);

  // Sections are tested separately, because they are read by PageNode and not by TableNode.
  std::string sections;
  for (int i = 0; i < 200; ++i) {
    sections += "<SUBSECTION>";
  }
  sections += "<TABLE><DATA>Temperature</DATA></TABLE>";
  for (int i = 0; i < 200; ++i) {
    sections += "</SUBSECTION>";
  }
  MSXMLWrapper::XMLDOM document;
  document.LoadXML("<B><WorkSheet>" + sections + "</WorkSheet></B>");
  // The page is read from the WorkSheet element and then written below a fresh root. One Table
  // element there shows that the innermost table survived both ways through the nesting.
  PageNode page(&Object("S1"));
  page.ParseChildren(
      MSXMLWrapper::XMLElement(document.GetRoot().GetElementsByTagName("WorkSheet").Item(0)));
  MSXMLWrapper::XMLDOM description;
  description.LoadXML("<Root/>");
  MSXMLWrapper::XMLElement root = description.GetRoot();
  page.Write(root);
  EXPECT_EQ(description.GetRoot().GetElementsByTagName("Table").Length(), 1);

  // The tags are balanced, so it is the depth of 300 alone that must bring the exception, and it
  // must come from LoadXML itself.
  std::string tooDeep;
  for (int i = 0; i < 300; ++i) {
    tooDeep += "<SUBSECTION>";
  }
  for (int i = 0; i < 300; ++i) {
    tooDeep += "</SUBSECTION>";
  }
  MSXMLWrapper::XMLDOM refused;
  EXPECT_THROW(refused.LoadXML(tooDeep), MSXMLWrapper::BadXMLFile);
}

// A million cells in one table: read, gathered and written whole.
TEST(MillionCellTable, IsWrittenWhole) {
  // Builds the JSON text of a 1000 by 1000 array, with a comma before each entry but the first of
  // its row.
  std::string values = "[";
  for (int i = 0; i < 1000; ++i) {
    values += std::string(i ? "," : "") + "[";
    for (int j = 0; j < 1000; ++j) {
      values += std::string(j ? "," : "") + "1.5";
    }
    values += "]";
  }
  values += "]";
  // The case has just one type, one two-dimensional variable and one object. It is declared before
  // the page and the table made from it, and so is destroyed after them.
  const auto plant = LoadCaseText(R"({"types": [{"name": "Grid", "variables": ["K"]}],
    "variables": [{"name": "K", "dimensions": ["i", "j"]}],
    "objects": [{"name": "G", "type": "Grid", "values": {"K": )" +
                                      values + "}}]}",
                                  "million.case.json");
  const PageObject page(plant->FindObject("G"));
  MSXMLWrapper::XMLDOM document;
  // Header NONE leaves out both kinds of label, so the number of cells to expect is simply 1000
  // times 1000.
  document.LoadXML(R"(<TABLE Header="NONE"><DATA>K</DATA></TABLE>)");
  TableNode table(document.GetRoot(), const_cast<PageObject*>(&page));
  MSXMLWrapper::XMLDOM description;
  description.LoadXML("<WorkSheet/>");
  MSXMLWrapper::XMLElement sheet = description.GetRoot();
  const PlacementRect written = table.Write(sheet, PlacementRect{});
  EXPECT_EQ(description.GetRoot().GetElementsByTagName("Cell").Length(), 1000000);
  EXPECT_EQ(written.right, 1000);  // a column per line
}

}  // namespace
