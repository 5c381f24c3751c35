/*
 * Checks how the text of an element is put together from its descendants: white space is
 * normalised across node borders, while CDATA and preserved space are kept as they are. Most cases
 * parse a small document and read its root; the last two cover inherited settings and very deep
 * trees.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "XmlTestSupport.h"
#include "xml/XMLDOM.h"

namespace {

using MSXMLWrapper::XMLElement;
using xmltest::Parse;

struct TextCase {
  const char* label;
  const char* xml;
  const char* text;
};

// Names the case in failure messages.
void PrintTo(const TextCase& param, std::ostream* os) {
  *os << param.label;
}

class XMLElementText : public ::testing::TestWithParam<TextCase> {};

TEST_P(XMLElementText, ReadsNormalisedText) {
  EXPECT_EQ(Parse(GetParam().xml).GetRoot().GetText(), GetParam().text);
}

// A run of white space may span several nodes and still gives one space, so "a ", " " and " c"
// become "a c". Verbatim parts end a run: "a  ", CDATA " b " and "  c" give "a ", " b " and " c",
// hence two spaces on either side of b. An empty CDATA section does not end one. The labels become
// test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Xml, XMLElementText,
    ::testing::Values(
        TextCase{"TrimsNewlineAndIndent", "<DATA>\n   Feed:Temperature\n</DATA>",
                 "Feed:Temperature"},
        TextCase{"CollapsesInnerRuns", "<M>a \t\r\n  b</M>", "a b"},
        TextCase{"JoinsChildElementText", "<M>a <b>b</b>  c</M>", "a b c"},
        TextCase{"CollapsesRunsAcrossNodes", "<M>a <b> </b> c</M>", "a c"},
        TextCase{"AddsNoSpaceBetweenElements", "<M><b>x</b><b>y</b></M>", "xy"},
        TextCase{"SkipsCommentsAndInstructions", "<M>a<!-- no -->b<?pi no?>c</M>", "abc"},
        TextCase{"KeepsCdataVerbatim", "<M>\n  <![CDATA[  x \n\n y ]]>\n</M>", "  x \n\n y "},
        TextCase{"CdataBetweenNormalisedText", "<M>a  <![CDATA[ b ]]>  c</M>", "a  b  c"},
        TextCase{"EmptyCdataDoesNotSplitARun", "<M>a <![CDATA[]]> b</M>", "a b"},
        TextCase{"KeepsPreservedSpace", "<M xml:space=\"preserve\">  a \n b  </M>", "  a \n b  "},
        TextCase{"PreserveEndsWithItsElement", "<M> x <p xml:space=\"preserve\"> y  </p> z </M>",
                 "x  y   z"},
        TextCase{"DefaultInsidePreserve",
                 "<M xml:space=\"preserve\"> a <d xml:space=\"default\"> b  c </d></M>", " a  b c"},
        TextCase{"CharacterReferences", "<M> &#65;&amp;&lt;&#x20;&#x20;z </M>", "A&< z"},
        TextCase{"NoBreakSpaceIsNotWhiteSpace", "<M>\xC2\xA0x\xC2\xA0</M>", "\xC2\xA0x\xC2\xA0"},
        TextCase{"OnlyWhiteSpace", "<M>  \n </M>", ""}, TextCase{"Empty", "<M/>", ""},
        TextCase{"ExpandsInternalEntities",
                 "<!DOCTYPE M [<!ENTITY e \" in <i>side</i> \">]><M>a&e;b</M>", "a in side b"},
        TextCase{"IgnoresUnloadedExternalEntity",
                 "<!DOCTYPE M [<!ENTITY x SYSTEM \"x.txt\">]><M>a &x; b</M>", "a b"}),
    [](const auto& info) { return std::string(info.param.label); });

// The text is read from c, but xml:space stands on its parent, so the lookup has to climb beyond
// the element it starts from.
TEST(ElementText, InheritsPreserveFromAncestors) {
  const auto doc = Parse("<r xml:space=\"preserve\"><c> a  </c></r>");
  const XMLElement child(doc.GetRoot().GetElementsByTagName("c").Item(0));
  EXPECT_EQ(child.GetText(), " a  ");
}

// A parser's nesting limit does not apply to a tree built by calls, so depth has no such bound.
// Code that recursed once per level could run out of stack at 100000 levels, in reading the text,
// in searching by tag or in freeing the document.
TEST(ElementText, ReadsDeepTreesBuiltByTheProgram) {
  auto doc = Parse("<r/>");
  XMLElement element = doc.GetRoot();
  for (int i = 0; i < 100000; ++i) {
    element = element.AppendChild("d");
  }
  element.SetText("bottom");
  EXPECT_EQ(doc.GetRoot().GetText(), "bottom");
  EXPECT_EQ(doc.GetRoot().GetElementsByTagName("d").Length(), 100000);
}

}  // namespace
