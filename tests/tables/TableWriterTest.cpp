/*
 * Checks the sheet XML written for a table definition, and the rectangle the table then reserves
 * for whatever is placed after it. Write takes an object name, the table's XML and, where given,
 * the rectangle of the preceding table; it returns the sheet as text and passes back the new
 * rectangle through written. The expected rectangles follow one sum: bottom is top + rows + 2 and
 * right is left + columns, where (rows, columns) is the extent, unless a taller neighbour sets the
 * bottom. Cell builds the expected XML of one cell, so whole sheets can be compared exactly.
 */
#include "TableFixture.h"
#include "writer/CellWriter.h"

namespace {

using namespace OrvexToExcelTransform;

using TableWriter = TableTest;

const PlacementRect kAbove{4, 2, 4, 2, false};  // a table below it starts at row 5, column 2

// Two scalar variables of S1, labelled A and B: the by-position layout.
const char* kScalars = R"(<DATA Label="A">Temperature</DATA><DATA Label="B">FluidPackage</DATA>)";

// Both variables are scalars, so their cells share a single Column, and the line labels A and B
// stand in the LabelColumn in the same order. The cell order and the label order must agree, since
// nothing else ties a label to its cell.
TEST_F(TableWriter, ByPositionPutsLineLabelsInTheLabelColumn) {
  PlacementRect written;
  EXPECT_EQ(Write("S1", std::string("<TABLE>") + kScalars + "</TABLE>", kAbove, &written),
            "<WorkSheet><Table Vertical=\"False\" Top=\"5\" Left=\"2\">"
            "<LabelColumn><Label>A</Label><Label>B</Label></LabelColumn>"
            "<Column>" +
                Cell("/S1:Temperature") + Cell("/S1:FluidPackage", "Calculated") +
                "</Column></Table></WorkSheet>");
  // Top 5 + 2 rows + 2 gives bottom 9; left 2 + 2 columns gives right 4.
  EXPECT_EQ(written, (PlacementRect{5, 2, 9, 4, false}));  // extent (2, 2)

  // Vertical: the attribute turns, the extent turns (the same here).
  EXPECT_NE(Write("S1", std::string(R"(<TABLE Orientation="Vertical">)") + kScalars + "</TABLE>",
                  kAbove, &written)
                .find("<Table Vertical=\"True\" Top=\"5\" Left=\"2\">"),
            std::string::npos);
  EXPECT_EQ(written, (PlacementRect{5, 2, 9, 4, false}));
}

// The same line labels take their unit with COLUMN while the table is horizontal, but with ROW
// once it is vertical, because turning the table turns the direction in which the labels run. BOTH
// includes the matching direction. B stays bare throughout, as FluidPackage has no unit to show.
TEST_F(TableWriter, UnitsGoOnTheLabelsOfTheSheetDirectionTheyName) {
  struct Case {
    const char* attributes;
    const char* firstLabel;
  };
  for (const Case& c :
       {Case{R"(Units="COLUMN")", "<Label>A [K]</Label><Label>B</Label>"},
        Case{R"(Units="COLUMN" Orientation="VER")", "<Label>A</Label><Label>B</Label>"},
        Case{R"(Units="ROW")", "<Label>A</Label><Label>B</Label>"},
        Case{R"(Units="ROW" Orientation="VER")", "<Label>A [K]</Label><Label>B</Label>"},
        Case{R"(Units="BOTH")", "<Label>A [K]</Label><Label>B</Label>"},
        // A position label takes the unit of the first line's cell there, whatever the others hold.
        Case{R"(Units="ROW" LabelMoniker=":Name")", R"(<Column Label="S1 [K]">)"}}) {
    SCOPED_TRACE(c.attributes);
    // The search covers a fragment only, so these cases do not depend on where the table is
    // placed.
    EXPECT_NE(Write("S1", std::string("<TABLE ") + c.attributes + ">" + kScalars + "</TABLE>")
                  .find(c.firstLabel),
              std::string::npos);
  }
}

// With lines of several cells the default orientation gives Vertical True, where the scalars above
// give False. The filter leaves line B with stages 1 and 2, and its Column closes after those two
// cells, without a filler for a third. ROW puts [K] on the position labels and leaves the headings
// A and B bare.
TEST_F(TableWriter, ByLinePutsPositionLabelsInTheLabelColumn) {
  // Lines of 3 (all stages) and 2 (the warm ones), position labels from the stage names.
  PlacementRect written;
  EXPECT_EQ(Write("C1", R"(<TABLE LabelMoniker=":StageName" Units="ROW">
      <DATA Label="A">StageTemperature</DATA>
      <DATA Label="B" PathFilter="StageTemperature" PathFilterValue="305" FilterType="G">StageTemperature</DATA>
    </TABLE>)",
                  kAbove, &written),
            "<WorkSheet><Table Vertical=\"True\" Top=\"5\" Left=\"2\">"
            "<LabelColumn><Label>Top [K]</Label><Label>Middle [K]</Label><Label>Bottom "
            "[K]</Label></LabelColumn>"
            "<Column Label=\"A\">" +
                Cell("/C1:StageTemperature[0]", "Calculated") +
                Cell("/C1:StageTemperature[1]", "Calculated") +
                Cell("/C1:StageTemperature[2]", "Calculated") + "</Column><Column Label=\"B\">" +
                Cell("/C1:StageTemperature[1]", "Calculated") +
                Cell("/C1:StageTemperature[2]", "Calculated") + "</Column></Table></WorkSheet>");
  // The added ones are the heading row and the label column: 5 + 4 + 2 = 11 and 2 + 3 = 5.
  EXPECT_EQ(written, (PlacementRect{5, 2, 11, 5, false}));  // extent (3 + 1, 2 + 1)
}

// Header NONE drops the LabelColumn as well as the Label attributes, so the extent is the bare
// grid of K-values and gains no extra row or column: 5 + 2 + 2 = 9 and 2 + 3 = 5.
TEST_F(TableWriter, ByLineWithoutLabels) {
  PlacementRect written;
  const std::string sheet =
      Write("C1", R"(<TABLE Header="NONE"><DATA>KValue</DATA></TABLE>)", kAbove, &written);
  EXPECT_EQ(sheet.find("LabelColumn"), std::string::npos);
  EXPECT_EQ(sheet.find("Label="), std::string::npos);
  EXPECT_EQ(written, (PlacementRect{5, 2, 9, 5, false}));  // extent (2, 3)
}

// Temperature is asked for twice and keeps its first label, T, so "again" must not appear.
// FluidPackage comes first in the XML but is calculated, so it moves behind Temperature, and its
// label moves with it. Two cells remain in one row: 5 + 1 + 2 = 8 and 2 + 2 = 4.
TEST_F(TableWriter, OneColumnWritesEachMonikerOnceCalculatedLast) {
  PlacementRect written;
  EXPECT_EQ(Write("S1", R"(<TABLE OneColumn="True" Units="ROW">
      <DATA IsVarNameDescriptive="NO" Label="F">FluidPackage</DATA>
      <DATA IsVarNameDescriptive="NO" Label="T">Temperature</DATA>
      <DATA IsVarNameDescriptive="NO" Label="again">Temperature</DATA>
    </TABLE>)",
                  kAbove, &written),
            "<WorkSheet><Table Vertical=\"False\" Top=\"5\" Left=\"2\">"
            "<LabelColumn><Label>T [K]</Label><Label>F</Label></LabelColumn><Column>" +
                Cell("/S1:Temperature") + Cell("/S1:FluidPackage", "Calculated") +
                "</Column></Table></WorkSheet>");
  EXPECT_EQ(written, (PlacementRect{5, 2, 8, 4, false}));  // extent (1, 2)
}

// Turning the table swaps the extent from (1, 2) to (2, 1), so the reserved corner goes from (8,
// 4) to (9, 3). Unlike the by-position layout, Units="COLUMN" adds no unit here.
TEST_F(TableWriter, OneColumnIsOneRowHorizontallyAndOneColumnVertically) {
  const char* children =
      R"(<DATA IsVarNameDescriptive="NO" Label="T">Temperature</DATA><DATA Label="F">FluidPackage</DATA>)";
  struct Case {
    const char* attributes;
    const char* start;
    PlacementRect written;
  };
  for (const Case& c : {
           // Header plays no part: the labels are written all the same.
           Case{R"(Header="NONE" Units="ROW")",
                R"(<Table Vertical="False" Top="5" Left="2"><LabelColumn><Label>T [K]</Label>)",
                {5, 2, 8, 4, false}},
           // Vertical: a column of two cells beside their labels, filling columns 2-3 but
           // reserving column 2 only. Units with ROW or BOTH, whatever the orientation.
           Case{R"(Orientation="Vertical" Units="COLUMN")",
                R"(<Table Vertical="True" Top="5" Left="2"><LabelColumn><Label>T</Label>)",
                {5, 2, 9, 3, false}},
           Case{R"(Orientation="Vertical" Units="BOTH")",
                R"(<Table Vertical="True" Top="5" Left="2"><LabelColumn><Label>T [K]</Label>)",
                {5, 2, 9, 3, false}},
       }) {
    SCOPED_TRACE(c.attributes);
    PlacementRect written;
    const std::string sheet = Write(
        "S1",
        std::string(R"(<TABLE OneColumn="True" )") + c.attributes + ">" + children + "</TABLE>",
        kAbove, &written);
    EXPECT_NE(sheet.find(c.start), std::string::npos) << sheet;
    // The second child does not set IsVarNameDescriptive to NO, so the variable name is put in
    // front of its label.
    EXPECT_NE(sheet.find("<Label>FluidPackage-F</Label>"), std::string::npos) << sheet;
    EXPECT_EQ(written, c.written);
  }
}

// In the last case the single line and its heading make 2 rows, and three stages plus the label
// column make 4 columns: 5 + 2 + 2 = 9 and 2 + 4 = 6. A change to the reserved room moves the
// tables placed afterwards, even when this table's own XML stays the same.
TEST_F(TableWriter, TheRoomALayoutReservesIsNotAlwaysTheRoomItFills) {
  struct Case {
    const char* object;
    std::string xml;
    PlacementRect written;
  };
  for (const Case& c : {
           // Horizontal by position, S1's name left of its row: fills rows 5-7 and columns 2-4,
           // reserves rows 5-8 (the headings row twice) and columns 2-3 (not the label column).
           Case{"S1",
                std::string(R"(<TABLE LabelMoniker=":Name">)") + kScalars + "</TABLE>",
                {5, 2, 9, 4, false}},
           // Vertical by position: fills and reserves rows 5-8 and columns 2-3.
           Case{"S1",
                std::string(R"(<TABLE Orientation="Vertical" LabelMoniker=":Name">)") + kScalars +
                    "</TABLE>",
                {5, 2, 9, 4, false}},
           // Vertical by line, the stage names on top: fills rows 5-7 and columns 2-5, reserves
           // rows 5-8.
           Case{"C1",
                R"(<TABLE Orientation="Vertical"><DATA Label="T">StageTemperature</DATA></TABLE>)",
                {5, 2, 9, 6, false}},
       }) {
    SCOPED_TRACE(c.xml);
    PlacementRect written;
    // The returned sheet is dropped on purpose: these cases compare the rectangle alone.
    Write(c.object, c.xml, kAbove, &written);
    EXPECT_EQ(written, c.written);
  }
}

// Labels and cells are matched by position, so the label list has to reach the cell count: one
// label and five empty ones for six cells. The last check shows that KValue[1,2], the sixth cell,
// still closes the column.
TEST_F(TableWriter, OneColumnLabelsFewerThanCellsArePaddedWithEmptyLabels) {
  // One label (K) for six K-values: the data source is rebuilt, then the rest go unlabelled.
  const std::string sheet =
      Write("C1", R"(<TABLE OneColumn="T"><DATA Label="K">KValue</DATA></TABLE>)", kAbove);
  const std::string empty = "<Label></Label>";
  EXPECT_NE(sheet.find("<LabelColumn><Label>KValue-K</Label>" + empty + empty + empty + empty +
                       empty + "</LabelColumn>"),
            std::string::npos)
      << sheet;
  EXPECT_NE(sheet.find(Cell("/C1:KValue[1,2]", "Calculated") + "</Column>"), std::string::npos);
}

// An enumerated variable lists its choices after the moniker, in order. ViewOnly turns the same
// cell into a Calculated one, and the choices go with it.
TEST_F(TableWriter, CellsCarryStatesAndPossibleValues) {
  const std::string enumerated =
      Write("H1", "<TABLE><DATA>Feed:FluidPackage:Method</DATA></TABLE>");
  EXPECT_NE(enumerated.find(
                "<Cell><Moniker ModifyState=\"Specified\">/H1/Feed/FluidPackage:Method</Moniker>"
                "<PossibleValue>Peng-Robinson</PossibleValue><PossibleValue>Ideal</PossibleValue></"
                "Cell>"),
            std::string::npos);
  const std::string viewOnly =
      Write("H1", R"(<TABLE><DATA ViewOnly="YES">Feed:FluidPackage:Method</DATA></TABLE>)");
  EXPECT_EQ(viewOnly.find("PossibleValue"), std::string::npos);
  EXPECT_NE(viewOnly.find("ModifyState=\"Calculated\""), std::string::npos);

  // The sheet knows three texts for more states: Constrained is written as Calculated and
  // Defaulted as Specified. A number that is none of the named states, here 9, also falls back to
  // Calculated.
  for (const auto& [state, text] :
       {std::pair{MS_Calculated, "Calculated"}, std::pair{MS_Specified, "Specified"},
        std::pair{MS_Adjustable, "Adjustable"}, std::pair{MS_Constrained, "Calculated"},
        std::pair{MS_Defaulted, "Specified"},
        std::pair{static_cast<ModifyState>(9), "Calculated"}}) {
    EXPECT_STREQ(ModifyStateText(state), text);
  }
}

// The search string spans the whole opening tag, so it fixes Title between Vertical and Top.
// Without a preceding rectangle the table starts at row 1, column 0.
TEST_F(TableWriter, TitleAndAttributeOrder) {
  EXPECT_NE(Write("S1", R"(<TABLE Title="Feed"><DATA>Temperature</DATA></TABLE>)")
                .find("<Table Vertical=\"False\" Title=\"Feed\" Top=\"1\" Left=\"0\">"),
            std::string::npos);
}

// The object has no variable called Nothing, so no cell results and the table is left out. The
// rectangle comes back unchanged, which lets the next table start at row 5 as if this one were not
// there.
TEST_F(TableWriter, AHiddenTableWritesNothingAndTakesNoRoom) {
  PlacementRect written;
  EXPECT_EQ(Write("S1", "<TABLE><DATA>Nothing</DATA></TABLE>", kAbove, &written), "<WorkSheet/>");
  EXPECT_EQ(written, kAbove);
}

// Beside a table that ends at column 3, this one starts at column 4 and keeps top 0. Its own
// bottom would be 0 + 1 + 2 = 3, but the neighbour's 40 is larger and is kept, so a table placed
// below clears both.
TEST_F(TableWriter, ATableBesideATallerOneKeepsItsBottom) {
  PlacementRect written;
  Write("S1", R"(<TABLE Location="Side"><DATA>Temperature</DATA></TABLE>)",
        PlacementRect{0, 0, 40, 3, false}, &written);
  EXPECT_EQ(written, (PlacementRect{0, 4, 40, 5, false}));
}

// The unit is added only when both parts exist. An empty label stays empty instead of becoming a
// lone unit, and a default cell, which has no variable type, leaves its label as it was.
TEST_F(TableWriter, AppendUnitsNeedsAUnitAndALabel) {
  const ExcelCell temperature(Text("/S1:Temperature"), MS_Specified,
                              VarDescription(":Temperature").Type(), HVector<Text>());
  Text label("T");
  AppendUnits(temperature, label);
  EXPECT_EQ(label, "T [K]");
  Text empty;
  AppendUnits(temperature, empty);
  EXPECT_EQ(empty, "");
  Text note("N");
  AppendUnits(ExcelCell(), note);
  EXPECT_EQ(note, "N");
}

}  // namespace
