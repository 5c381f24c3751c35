/*
 * Checks where an element lands relative to the one before it, and when it is left out.
 * WriteSection parses a template snippet, lets CreateElement build the element and calls Write
 * with the previous rectangle; the rectangle returned is where the next element would continue
 * from. Tests compare that rectangle, not the XML written. The last test covers which nodes the
 * factory turns into elements.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "layout/ElementFactory.h"
#include "layout/ExcelSection.h"
#include "support/SmallCase.h"
#include "xml/XMLDOM.h"

namespace {

using OrvexToExcelTransform::CreateElement;
using OrvexToExcelTransform::ExcelElementBase;
using OrvexToExcelTransform::PageObject;
using OrvexToExcelTransform::PlacementRect;

class Placement : public SmallCaseTest {
 protected:
  void SetUp() override {
    SmallCaseTest::SetUp();
    pageObject = std::make_unique<PageObject>(&Object("S1"));  // Temperature 300
  }

  // The section that `xml` describes, written after `previous`.
  PlacementRect WriteSection(const std::string& xml, const PlacementRect& previous) {
    MSXMLWrapper::XMLDOM templateDocument;
    templateDocument.LoadXML(xml);
    std::unique_ptr<ExcelElementBase> section(
        CreateElement(templateDocument.GetRoot(), pageObject.get()));
    EXPECT_NE(section, nullptr);
    MSXMLWrapper::XMLDOM description;
    // The worksheet only gives Write somewhere to put its output; it is dropped on return.
    description.LoadXML("<WorkSheet/>");
    MSXMLWrapper::XMLElement sheet = description.GetRoot();
    return section->Write(sheet, previous);
  }

  std::unique_ptr<PageObject> pageObject;
};

// The order is top, left, bottom, right, then a flag: rows 10 to 12, columns 4 to 8. The four
// numbers differ, so a result measured from the wrong edge does not match.
const PlacementRect kPrevious{10, 4, 12, 8, false};

TEST_F(Placement, WhereASectionStarts) {
  struct Case {
    const char* xml;
    PlacementRect expected;
  };
  // An empty section has no extent, so its bottom equals its top and its right equals its left.
  // Spacing defaults to 1 and acts along the chosen direction, while VerticalSpacing and
  // HorizontalSpacing are added on their own axes. "abc" reads as 0, giving 12 + 0 = 12, but an
  // empty Spacing keeps the default: 12 + 1 - 2 = 11.
  for (const Case& c : {
           // Below: one row under the previous bottom, at its left.
           Case{"<SUBSECTION/>", {13, 4, 13, 4, false}},
           Case{R"(<SUBSECTION Location="Xyz"/>)", {13, 4, 13, 4, false}},
           // Beside: at the previous top, one column right of its right.
           Case{R"(<SUBSECTION Location="side"/>)", {10, 9, 10, 9, false}},
           // Only the first letter counts: "Beside" starts with B, so it means below.
           Case{R"(<SUBSECTION Location="Beside"/>)", {13, 4, 13, 4, false}},
           Case{R"(<SUBSECTION Location="Right"/>)", {13, 4, 13, 4, false}},
           Case{R"(<SUBSECTION Location=" Side"/>)", {13, 4, 13, 4, false}},
           Case{R"(<SUBSECTION Location="S" VerticalSpacing="2"/>)", {12, 9, 12, 9, false}},
           Case{R"(<SUBSECTION Location="Below" Spacing="0" HorizontalSpacing="3"/>)",
                {12, 7, 12, 7, false}},
           Case{R"(<SUBSECTION Spacing="abc"/>)", {12, 4, 12, 4, false}},
           Case{R"(<SUBSECTION Spacing="" VerticalSpacing="-2"/>)", {11, 4, 11, 4, false}},
       }) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(WriteSection(c.xml, kPrevious), c.expected);
  }
}

TEST_F(Placement, TheFirstShownChildStartsAtTheSectionsCorner) {
  // The first child ignores its own placement; the second goes 3 below the first.
  EXPECT_EQ(WriteSection(R"(<SUBSECTION Location="S" Spacing="2">
                              <SUBSECTION Location="S" Spacing="5"/>
                              <subsection Spacing="3"/>
                            </SUBSECTION>)",
                         kPrevious),
            (PlacementRect{10, 10, 13, 10, false}));
}

TEST_F(Placement, HiddenChildrenHandTheCursorOnUnchanged) {
  // A hidden child must not count as the first, or the third child would apply its own spacing.
  // The fourth lands at column 4 + 5 = 9, which sets the right edge, and the MESSAGE takes no
  // space.
  EXPECT_EQ(WriteSection(R"(<SUBSECTION>
                              <SUBSECTION DisplayVariable="NoSuchVariable"/>
                              <SUBSECTION DisplayVariable="Temperature" DisplayValue="1"/>
                              <SUBSECTION Location="S" Spacing="5" HorizontalSpacing="2"/>
                              <SUBSECTION Location="S" Spacing="5"/>
                              <MESSAGE>ignored</MESSAGE>
                            </SUBSECTION>)",
                         kPrevious),
            // The third child still starts at the corner (13, 4); the fourth 5 right of it.
            (PlacementRect{13, 4, 13, 9, false}));
}

TEST_F(Placement, DisplayConditions) {
  struct Case {
    const char* xml;
    bool shown;
  };
  // Temperature is 300. The fraction of DisplayValue does not count, so 300.7 still matches while
  // 301 does not. A DisplayValue without a DisplayVariable sets no condition.
  for (const Case& c : {
           Case{R"(<SUBSECTION DisplayVariable="Temperature" DisplayValue="300"/>)", true},
           Case{R"(<SUBSECTION DisplayVariable="Temperature" DisplayValue="300.7"/>)", true},
           Case{R"(<SUBSECTION DisplayVariable="Temperature" DisplayValue="301"/>)", false},
           Case{R"(<SUBSECTION DisplayVariable="Temperature"/>)", false},  // NaN equals nothing
           Case{R"(<SUBSECTION DisplayVariable="NoSuchVariable" DisplayValue="0"/>)", false},
           // An attachment holds no number: it reads as the host's "no value", -32767.
           Case{R"(<SUBSECTION DisplayVariable="FluidPackage" DisplayValue="-32767"/>)", true},
           // A path is no variable name, even one that leads to a variable (Method "Ideal" is 7).
           Case{R"(<SUBSECTION DisplayVariable="FluidPackage:Method" DisplayValue="7"/>)", false},
           Case{R"(<SUBSECTION DisplayValue="5"/>)", true},
       }) {
    SCOPED_TRACE(c.xml);
    const PlacementRect written = WriteSection(c.xml, kPrevious);
    // A hidden section returns the previous rectangle, while a shown one would start at row 13, so
    // equality means hidden.
    EXPECT_EQ(written == kPrevious, !c.shown);
  }
}

TEST_F(Placement, OnlyATableBesideATallerElementKeepsItsBottom) {
  const PlacementRect tall{0, 0, 40, 3, false};
  const char* table = R"(<TABLE Location="S"><DATA>Temperature</DATA></TABLE>)";
  // Title and headings (2 rows) and one line with its label (2 rows): 4 rows, 1 column.
  EXPECT_EQ(WriteSection(table, tall), (PlacementRect{0, 4, 40, 5, false}));
  // Inside a section the table follows the section's corner, not the tall element, so its bottom
  // stays at 0 + 4 = 4. The section passes that on without raising it to 40.
  EXPECT_EQ(
      WriteSection(std::string(R"(<SUBSECTION Location="S">)") + table + "</SUBSECTION>", tall),
      (PlacementRect{0, 4, 4, 5, false}));
}

TEST_F(Placement, AHiddenSectionReturnsThePreviousRectangleWhole) {
  // The flag is true here, unlike in the other cases, so the comparison also shows that it is
  // handed back.
  const PlacementRect startHere{3, 5, 7, 9, true};
  EXPECT_EQ(
      WriteSection(R"(<SUBSECTION DisplayVariable="NoSuchVariable"><SUBSECTION/></SUBSECTION>)",
                   startHere),
      startHere);
}

TEST_F(Placement, LargeNumbersWrapInsteadOfOverflowing) {
  const std::int32_t largest = std::numeric_limits<std::int32_t>::max();
  const PlacementRect written = WriteSection(R"(<SUBSECTION Spacing="99999999999"/>)",
                                             PlacementRect{0, 0, largest, 0, false});
  // The spacing is read as the largest value and added to a bottom of the same size: 4294967294,
  // less 2^32, is -2. The expected value is worked out in 64 bits because signed 32-bit overflow
  // is undefined.
  EXPECT_EQ(written.top, largest + std::int64_t{largest} - (std::int64_t{1} << 32));
}

// A TABLE also yields an element, as an earlier test relies on; this one covers a section and
// nodes that yield none.
TEST_F(Placement, TheFactoryMakesSectionsOnly) {
  MSXMLWrapper::XMLDOM document;
  document.LoadXML("<Root><SubSection/><SUBSECTIONS/><!-- note -->text</Root>");
  const MSXMLWrapper::NodeList children = document.GetRoot().GetChildNodes();
  std::unique_ptr<ExcelElementBase> section(
      CreateElement(MSXMLWrapper::XMLElement(children.Item(0)), pageObject.get()));
  EXPECT_NE(dynamic_cast<OrvexToExcelTransform::ExcelSection*>(section.get()), nullptr);
  // The remaining children are an element whose name merely begins like a section's, a comment and
  // a text node. Each gives a null pointer rather than an exception.
  for (long i = 1; i < children.Length(); ++i) {
    EXPECT_EQ(CreateElement(MSXMLWrapper::XMLElement(children.Item(i)), pageObject.get()), nullptr);
  }
}

}  // namespace
