/*
 * Binds DATA and RAWMONIKER elements to objects of the small case and checks the monikers, labels
 * and cells that result. An element, its page and an optional sub-object path go into the
 * constructor, which binds the variable and expands its running dimensions; the tests then read
 * the grid, the labels or the finished cells. Other constructors start from a tag search result or
 * from a label moniker alone. Monikers in the grid are relative to the page's object, while those
 * of cells begin with its name.
 */
#include "binding/TableData.h"

#include "BindingFixture.h"
#include "host/UnitSystem.h"

namespace {

using namespace OrvexToExcelTransform;

class TableDataTest : public BindingTest {
 protected:
  // The outer filter is empty, so what is filtered out is due to the element's own attributes.
  TableData Data(const char* object, const std::string& xml, const char* subObject = "") {
    ObjectPath path = ResolveSteps(Text(subObject), Object(object).TypeInfo());
    return TableData(Element(xml), Page(object), path, PathFilter());
  }

  static std::vector<std::vector<std::string>> Grid(const TableData& data) {
    std::vector<std::vector<std::string>> grid;
    for (const MonikerLine& line : data.Monikers()) {
      grid.push_back(Texts(line));
    }
    return grid;
  }

  using Lines = std::vector<std::vector<std::string>>;
  using Labels = std::vector<std::string>;
};

TEST_F(TableDataTest, AScalarVariable) {
  const TableData data = Data("H1", "<DATA>Feed:Temperature</DATA>");
  EXPECT_EQ(Grid(data), (Lines{{"Feed:Temperature"}}));
  EXPECT_EQ(data.MaxLineLength(), 1);
  EXPECT_EQ(data.CellCount(), 1);
  EXPECT_TRUE(data.HasMonikers());
  EXPECT_FALSE(data.IsUnknown());
  // The label is the DATA text; the position label the name of the stream on the way.
  EXPECT_EQ(Texts(data.GetLineLabels()), (Labels{"Feed:Temperature"}));
  EXPECT_EQ(Texts(data.GetPositionLabels()), (Labels{"S1"}));
  // The parts are variable label, position label and line label, in that order. The DATA text
  // serves as both the first and the last.
  EXPECT_EQ(Texts(data.GetFlatLabels()), (Labels{"Feed:Temperature-S1-Feed:Temperature"}));

  const ExcelCell cell = data.GetCells()[0][0];
  // The object's name goes in front. The grid's moniker starts with an attachment, so a slash
  // joins them; one that starts with a colon, such as ":KValue", follows the name directly, as in
  // "/C1:KValue[1,2]".
  EXPECT_EQ(cell.Moniker(), "/H1/Feed:Temperature");
  EXPECT_EQ(cell.GetModifyState(), MS_Specified);
  // The type comes from the variable at the end, so the way through Feed makes no difference.
  EXPECT_EQ(cell.VarType(), VarDescription(":Temperature").Type());
  EXPECT_TRUE(cell.PossibleValues().IsEmpty());
}

TEST_F(TableDataTest, OneFlexibleDimensionIsOneLineLabelledThroughLabelVariables) {
  const TableData data = Data("H1", "<DATA>Feed:Composition</DATA>");
  EXPECT_EQ(Grid(data), (Lines{{"Feed:Composition[0]", "Feed:Composition[1]"}}));
  EXPECT_EQ(data.MaxLineLength(), 2);
  // The label variable belongs to the feed's fluid package, so its moniker needs the steps that
  // lead there, and "[*]" makes it read one name per component.
  EXPECT_EQ(data.LabelMoniker().GetMoniker(), "Feed/FluidPackage:ComponentName[*]");
  // There is one label per cell here, not per line: the single line has two cells and two line
  // labels.
  EXPECT_EQ(Texts(data.GetLineLabels()), (Labels{"Methane", "Ethane"}));
  EXPECT_EQ(data.RowLabelMoniker().GetMoniker(), "Feed:Name");
  EXPECT_EQ(Texts(data.GetPositionLabels()), (Labels{"S1"}));
  EXPECT_TRUE(data.LastStepKindIs3());
  EXPECT_EQ(data.GetCells()[0][1].Moniker(), "/H1/Feed:Composition[1]");
}

TEST_F(TableDataTest, TwoFlexibleDimensionsGiveALinePerIndexOfTheSecond) {
  const TableData data = Data("C1", "<DATA>KValue</DATA>");
  // The first index runs along a line and the second from line to line, so two components and
  // three stages give three lines of two.
  EXPECT_EQ(Grid(data), (Lines{{":KValue[0,0]", ":KValue[1,0]"},
                               {":KValue[0,1]", ":KValue[1,1]"},
                               {":KValue[0,2]", ":KValue[1,2]"}}));
  EXPECT_EQ(data.MaxLineLength(), 2);
  EXPECT_TRUE(data.HasEqualLines());
  EXPECT_EQ(data.GetCells()[2][1].Moniker(), "/C1:KValue[1,2]");
  EXPECT_EQ(data.GetFlatCells().Count(), 6);
}

// A fixed index in a moniker chooses that index of its dimension: the
// running dimensions expand over what the object holds, the fixed one gives
// its own index alone, and an index beyond the object's data gives no cell.
// The labels along a fixed dimension keep the one of its index.
TEST_F(TableDataTest, AFixedIndexChoosesOneIndexOfItsDimension) {
  struct Case {
    const char* object;
    const char* raw;
    Lines cells;
    Labels lineLabels;
  };
  // {{}} is one empty line and {} is no line at all. A first index beyond the data empties the
  // lines but keeps their number, so [999999999,*] still has a line for each of three stages. A
  // second index beyond the data leaves no line to make, as with [*,3]. A variable with one
  // dimension keeps its single line either way.
  for (const Case& c : {
           Case{"S1", ":Composition[1]", {{":Composition[1]"}}, {"Ethane"}},
           Case{"S1", ":Composition[2]", {{}}, {}},
           Case{"S1", ":Composition[999999999]", {{}}, {}},
           Case{"C1", ":StageTemperature[2]", {{":StageTemperature[2]"}}, {"Bottom"}},
           Case{"C1", ":KValue[*,1]", {{":KValue[0,1]", ":KValue[1,1]"}}, {}},
           Case{"C1", ":KValue[1,*]", {{":KValue[1,0]"}, {":KValue[1,1]"}, {":KValue[1,2]"}}, {}},
           Case{"C1", ":KValue[1,2]", {{":KValue[1,2]"}}, {}},
           Case{"C1", ":KValue[*,3]", {}, {}},
           Case{"C1", ":KValue[999999999,*]", {{}, {}, {}}, {}},
           Case{"C1", ":KValue[999999999,999999999]", {}, {}},
       }) {
    SCOPED_TRACE(c.raw);
    const TableData data = Data(c.object, std::string("<RAWMONIKER>") + c.raw + "</RAWMONIKER>");
    EXPECT_EQ(Grid(data), c.cells);
    EXPECT_EQ(Texts(data.GetLineLabels()), c.lineLabels);
    // Looking at the first line is enough, since in each case the lines are either all empty or
    // all filled.
    EXPECT_EQ(data.HasMonikers(), !c.cells.empty() && !c.cells[0].empty());
  }
  // A filter tests the index each cell has, the fixed one included.
  const TableData filtered = Data(
      "C1",
      R"(<RAWMONIKER PathFilter="KValue" PathFilterValue="0.55" FilterType="G">:KValue[*,0]</RAWMONIKER>)");
  // At stage 0 the K-values are 1.5 and 0.5, and only the first is above 0.55.
  EXPECT_EQ(Grid(filtered), (Lines{{":KValue[0,0]"}}));
  // The position labels keep the one of a fixed first index.
  const TableData labelled = Data("S1", R"(<RAWMONIKER Label="x">:Composition[1]</RAWMONIKER>)");
  // The element's own Label takes the lines, so the component names move to the positions, where
  // index 1 selects the second.
  EXPECT_EQ(Texts(labelled.GetPositionLabels()), (Labels{"Ethane"}));
}

TEST_F(TableDataTest, FiltersWithAFlexibleDimensionDropIndexes) {
  const TableData data = Data(
      "S1",
      R"(<DATA PathFilter="Composition" PathFilterValue="0.5" FilterType="G">Composition</DATA>)");
  // The filter is tested per index as the line is built: 0.9 is above 0.5 and stays, 0.1 is
  // dropped.
  EXPECT_EQ(Grid(data), (Lines{{":Composition[0]"}}));

  const TableData kValues = Data(
      "C1", R"(<DATA PathFilter="KValue" PathFilterValue="0.55" FilterType="G">KValue</DATA>)");
  // Only 0.5, component 1 at stage 0, is below 0.55. The later cells of its line would close up,
  // so a cell's place in a line need not equal its index; the moniker tells.
  EXPECT_EQ(Grid(kValues), (Lines{{":KValue[0,0]"},
                                  {":KValue[0,1]", ":KValue[1,1]"},
                                  {":KValue[0,2]", ":KValue[1,2]"}}));
  EXPECT_FALSE(kValues.HasEqualLines());
}

TEST_F(TableDataTest, AFailingFilterBindsNothing) {
  // No flexible dimension in the chain: tested once, before binding.
  const TableData data = Data(
      "S1",
      R"(<DATA PathFilter="Temperature" PathFilterValue="500" FilterType="G">Temperature</DATA>)");
  // S1 is at 300, not above 500. The variable is replaced by a placeholder moniker, which is what
  // makes the data count as unknown.
  EXPECT_TRUE(data.IsUnknown());
  EXPECT_EQ(data.Variable().GetMoniker(), ":Unknown.0");
  EXPECT_EQ(data.MaxLineLength(), 0);
  EXPECT_FALSE(data.HasMonikers());

  // A RAWMONIKER is not tested before binding: its line is empty, one long.
  const TableData raw = Data(
      "S1",
      R"(<RAWMONIKER PathFilter="Temperature" PathFilterValue="500" FilterType="G">:Temperature</RAWMONIKER>)");
  EXPECT_FALSE(raw.IsUnknown());
  EXPECT_EQ(Grid(raw), (Lines{{}}));
  // The length is the one set in binding, before the filter removed the cell, so it does not count
  // what is left.
  EXPECT_EQ(raw.MaxLineLength(), 1);
  EXPECT_FALSE(raw.HasMonikers());
}

TEST_F(TableDataTest, AnElementsFilterIsRelativeToThePagesObject) {
  // Below SubObject Feed the table reads the feed; the DATA's own filter still reads H1.
  const TableData data = Data(
      "H1",
      R"(<DATA PathFilter="Note" PathFilterValue="-32767" FilterText="hot">Temperature</DATA>)",
      "Feed");
  EXPECT_EQ(Grid(data), (Lines{{"Feed:Temperature"}}));
}

TEST_F(TableDataTest, RawMonikers) {
  const TableData known = Data("H1", "<RAWMONIKER>Feed:Temperature</RAWMONIKER>");
  // The path holds the variable's own step alone; Feed survives only in the moniker.
  ASSERT_EQ(known.Path().Count(), 1);
  EXPECT_EQ(known.Path()[0]->Name(), "Temperature");
  EXPECT_EQ(known.GetCells()[0][0].Moniker(), "/H1/Feed:Temperature");

  const TableData unknown = Data("H1", "<RAWMONIKER>Feed:Nothing</RAWMONIKER>");
  // A raw moniker is kept as written even when its name is unknown, so it still gives a cell. An
  // unknown name in a DATA element gives none.
  EXPECT_TRUE(unknown.Path().IsEmpty());
  EXPECT_EQ(unknown.GetCells()[0][0].Moniker(), "/H1/Feed:Nothing");
}

TEST_F(TableDataTest, UnknownVariables) {
  const TableData data = Data("H1", "<DATA>Nothing</DATA>");
  EXPECT_TRUE(data.IsUnknown());
  EXPECT_FALSE(data.HasMonikers());

  // Below a SubObject the variable is the path's, up to the first unknown name.
  const TableData partly = Data("H1", "<DATA>Nothing</DATA>", "Feed");
  EXPECT_FALSE(partly.IsUnknown());
  // The moniker ends at the attachment itself, so the data is bound to Feed and not to a variable
  // of it.
  EXPECT_EQ(partly.Variable().GetMoniker(), ":Feed");
}

TEST_F(TableDataTest, CellsOfEnumeratedAttachedAndObjectDependentVariables) {
  const ExcelCell method = Data("H1", "<DATA>Feed:FluidPackage:Method</DATA>").GetCells()[0][0];
  EXPECT_EQ(method.Moniker(), "/H1/Feed/FluidPackage:Method");
  // For an enumerated variable the choices are its texts; for an attachment, below, they are the
  // names of objects that may be attached.
  EXPECT_EQ(Texts(method.PossibleValues()), (Labels{"Peng-Robinson", "Ideal"}));
  EXPECT_EQ(method.GetModifyState(), MS_Specified);

  const ExcelCell feed = Data("H1", "<DATA>Feed</DATA>").GetCells()[0][0];
  EXPECT_EQ(feed.Moniker(), "/H1:Feed");
  EXPECT_EQ(Texts(feed.PossibleValues()), (Labels{"S1", "S2"}));  // S3 is not attachable

  const ExcelCell duty = Data("H1", "<DATA>Duty</DATA>").GetCells()[0][0];
  // Expected through the unit system by name, so the test does not depend on the number given to
  // the quantity.
  EXPECT_EQ(duty.VarType(), UnitSystem::Instance().QuantityType(Text("Power")));

  const ExcelCell calculated = Data("S2", "<DATA>Temperature</DATA>").GetCells()[0][0];
  // The state depends on the object as well as the variable: the temperature of S1, reached
  // through Feed above, is specified, while that of S2 is calculated.
  EXPECT_EQ(calculated.GetModifyState(), MS_Calculated);
}

TEST_F(TableDataTest, ViewOnlyCellsAreCalculated) {
  const TableData data = Data("H1", R"(<DATA ViewOnly="yes">Feed:FluidPackage:Method</DATA>)");
  EXPECT_TRUE(data.ViewOnly());
  // Without ViewOnly this same variable gives a specified cell, so the attribute overrides the
  // host's state. Only the full word counts: "Y" has no effect.
  EXPECT_EQ(data.GetCells()[0][0].GetModifyState(), MS_Calculated);
  EXPECT_FALSE(Data("H1", R"(<DATA ViewOnly="Y">Duty</DATA>)").ViewOnly());
}

TEST_F(TableDataTest, CellsOfUnreachableObjects) {
  const TableData data(Text(""), Text(""), Page("S3"));
  // S3 has no fluid package, so there is nothing to ask about state or choices. The cell is still
  // made, with its full moniker, specified and without possible values.
  const ExcelCell cell = data.MakeCell(Text("FluidPackage:Method"));
  EXPECT_EQ(cell.Moniker(), "/S3/FluidPackage:Method");
  EXPECT_EQ(cell.GetModifyState(), MS_Specified);
  EXPECT_TRUE(cell.PossibleValues().IsEmpty());
}

TEST_F(TableDataTest, FlatLabelsJoinTheVariableLabelPositionAndLine) {
  EXPECT_EQ(
      Texts(
          Data("H1", R"(<DATA IsVarNameDescriptive="NO">Feed:Temperature</DATA>)").GetFlatLabels()),
      (Labels{"S1-Feed:Temperature"}));
  // VarLabel takes the place of the DATA text, and the one position label is repeated for each of
  // the two line labels.
  EXPECT_EQ(Texts(Data("H1", R"(<DATA VarLabel="T">Feed:Composition</DATA>)").GetFlatLabels()),
            (Labels{"T-S1-Methane", "T-S1-Ethane"}));
  // Without the parent's name there is no position label, and its dash goes too.
  EXPECT_EQ(Texts(Data("H1", R"(<DATA UseParentObjectName="no" Label="In">Feed:Temperature</DATA>)")
                      .GetFlatLabels()),
            (Labels{"Feed:Temperature-In"}));
  // A single value's line label is the DATA text too, so by default it shows twice.
  struct Case {
    const char* xml;
    const char* label;
  };
  // Duty lies on H1 itself, so no stream name comes in between. IsVarNameDescriptive="NO" drops
  // only the DATA text: an explicit VarLabel is still shown. A raw moniker has no variable label,
  // which leaves its Label alone.
  for (const Case& c : {
           Case{"<DATA>Duty</DATA>", "Duty-Duty"},
           Case{R"(<DATA IsVarNameDescriptive="NO">Duty</DATA>)", "Duty"},
           Case{R"(<DATA Label="Heat duty">Duty</DATA>)", "Duty-Heat duty"},
           Case{R"(<DATA VarLabel="Q" IsVarNameDescriptive="NO">Duty</DATA>)", "Q-Duty"},
           Case{R"(<RAWMONIKER Label="Q">:Duty</RAWMONIKER>)", "Q"},
       }) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(Texts(Data("H1", c.xml).GetFlatLabels()), (Labels{c.label}));
  }
}

TEST_F(TableDataTest, LabelsFromLabelVariablesComeBeforeParentNames) {
  // StageTemperature carries StageName as its label variable.
  const TableData stages = Data("C1", "<DATA>StageTemperature</DATA>");
  EXPECT_EQ(Texts(stages.GetLineLabels()), (Labels{"Top", "Middle", "Bottom"}));
  EXPECT_TRUE(stages.GetPositionLabels().IsEmpty());

  // With a Label of its own, the label variable labels the positions instead.
  const TableData labelled = Data("C1", R"(<DATA Label="Stage T">StageTemperature</DATA>)");
  EXPECT_EQ(Texts(labelled.GetLineLabels()), (Labels{"Stage T"}));
  EXPECT_EQ(Texts(labelled.GetPositionLabels()), (Labels{"Top", "Middle", "Bottom"}));

  const TableData rowLabels =
      Data("H1", R"(<DATA Label="T" RowMonikerLabel=":Note">Temperature</DATA>)", "Feed");
  // The row label's moniker is joined to the sub-object's path, so ":Note" means the note of the
  // feed.
  EXPECT_EQ(rowLabels.RowLabelMoniker().GetMoniker(), "Feed:Note");
}

TEST_F(TableDataTest, LabelMonikersReadFromThePagesObjectRowMonikerLabelsFromTheSubObject) {
  const TableData data = Data(
      "H1", R"(<DATA LabelMoniker=":Note" RowMonikerLabel=":Name">Temperature</DATA>)", "Feed");
  EXPECT_EQ(Texts(data.GetLineLabels()), (Labels{"hot"}));     // H1's note
  EXPECT_EQ(Texts(data.GetPositionLabels()), (Labels{"S1"}));  // the feed's name
  // A row moniker label without ":" names an object, not a variable: no label.
  EXPECT_TRUE(Data("H1", R"(<DATA Label="D" RowMonikerLabel="Name">Duty</DATA>)")
                  .GetPositionLabels()
                  .IsEmpty());
}

TEST_F(TableDataTest, AUniqueTagResult) {
  MatrixInfoMessage search{Text("Key")};
  // The result is dereferenced next, so a search that finds nothing must end the test here.
  ASSERT_TRUE(Object("H1").GenMessage(search));
  const TableData data(*search.result, Text(":Note"), Page("H1"), ObjectPath());
  EXPECT_EQ(data.DataText(), "Duty");
  EXPECT_EQ(data.Variable().GetMoniker(), ":Duty");
  EXPECT_EQ(data.LabelMoniker().GetMoniker(), ":Note");
  EXPECT_EQ(Texts(data.GetLineLabels()), (Labels{"hot"}));
  // No row label is given, and the label moniker serves the positions as well as the lines.
  EXPECT_EQ(Texts(data.GetPositionLabels()), (Labels{"hot"}));
  ASSERT_EQ(data.Path().Count(), 1);
  EXPECT_EQ(data.GetCells()[0][0].GetModifyState(), MS_Calculated);  // the tag is view only

  // Found below a sub-object: the variable joins the path.
  ObjectPath feed = ResolveSteps(Text("Feed"), Object("H1").TypeInfo());
  // Moves the same search on to the match at index 1.
  search.index = 1;
  ASSERT_TRUE(Object("H1").GenMessage(search));
  // A copy is changed, so the variable can be replaced by one of the feed without touching the
  // search's own result.
  TagSearchResult onFeed = *search.result;
  onFeed.variable = VarDescription(":Temperature");
  const TableData below(onFeed, Text(""), Page("H1"), feed);
  EXPECT_EQ(below.DataText(), "Temperature");
  // The result names its variable relative to the object it was found on, so the path's steps are
  // put in front to reach it from H1.
  EXPECT_EQ(below.Variable().GetMoniker(), "Feed:Temperature");
  EXPECT_EQ(below.GetCells()[0][0].Moniker(), "/H1/Feed:Temperature");

  const TableData none(TagSearchResult{}, Text(""), Page("H1"), ObjectPath());
  // This placeholder has no leading colon, unlike the ":Unknown.0" of a failed filter, and it does
  // not count as unknown.
  EXPECT_EQ(none.Variable().GetMoniker(), "Unknown.0");
  EXPECT_FALSE(none.IsUnknown());
}

TEST_F(TableDataTest, ALabelMonikerAlone) {
  const TableData labels(Text(""), Text("Feed/FluidPackage:ComponentName"), Page("H1"));
  // Labels are read through their own moniker, so they are there although no variable is bound.
  EXPECT_EQ(Texts(labels.GetLineLabels()), (Labels{"Methane", "Ethane"}));
  EXPECT_TRUE(labels.IsUnknown());
}

TEST_F(TableDataTest, CopiesAndRebuildsAreIndependent) {
  TableData original = Data(
      "S1",
      R"(<DATA PathFilter="Composition" PathFilterValue="0.5" FilterType="G">Composition</DATA>)");
  std::unique_ptr<TableDataBase> copy(original.Clone());
  // Rebuilding starts over: the grid must again hold one line, not the old line and a new one. The
  // copy was taken before and keeps its own cells and page, so it still gives the full moniker.
  original.Rebuild();
  EXPECT_EQ(Grid(original), (Lines{{":Composition[0]"}}));
  EXPECT_EQ(copy->CellCount(), 1);
  EXPECT_EQ(copy->GetFlatCells()[0].Moniker(), "/S1:Composition[0]");
}

}  // namespace
