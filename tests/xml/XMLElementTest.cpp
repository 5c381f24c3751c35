/*
 * Checks XMLElement and NodeList as handles on libxml2 nodes: reading names, text and attributes,
 * searching, and changing the tree. Handles on the same node see each other's changes and keep it
 * usable after the XMLDOM is gone, while a list of children stays as it was when taken. A handle
 * without an element reads as empty and ignores changes, so calls can be chained without testing
 * for null.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "XmlTestSupport.h"
#include "xml/XMLDOM.h"

namespace {

using MSXMLWrapper::GetAttribute;
using MSXMLWrapper::NodeList;
using MSXMLWrapper::XMLDOM;
using MSXMLWrapper::XMLElement;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using xmltest::ChildNames;
using xmltest::Parse;

std::vector<std::string> Ids(const NodeList& list) {
  std::vector<std::string> ids;
  for (long i = 0; i < list.Length(); ++i) {
    const XMLElement element(list.Item(i));
    ids.push_back(GetAttribute(element.GetAttributes(), "id"));
  }
  return ids;
}

TEST(XMLElement, EmptyWrapperReadsNothingAndIgnoresChanges) {
  XMLElement empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.GetName(), "");
  EXPECT_EQ(empty.GetUpperName(), "");
  EXPECT_EQ(empty.GetText(), "");
  EXPECT_TRUE(empty.GetAttributes().IsNull());
  EXPECT_EQ(empty.GetChildNodes().Length(), 0);
  EXPECT_EQ(empty.GetElementsByTagName("a").Length(), 0);
  empty.SetText("x");
  empty.SetAttribute("a", "b");
  EXPECT_TRUE(empty.AppendChild("c").IsEmpty());
  EXPECT_EQ(empty.GetText(), "");
}

TEST(XMLElement, ChildNodesIncludeEveryKindAndOnlyElementsWrap) {
  const XMLDOM doc = Parse("<a>text<!--note--><?pi data?><![CDATA[raw]]><b/></a>");
  const NodeList children = doc.GetRoot().GetChildNodes();
  ASSERT_EQ(children.Length(), 5);
  const xmlElementType kinds[] = {XML_TEXT_NODE, XML_COMMENT_NODE, XML_PI_NODE,
                                  XML_CDATA_SECTION_NODE, XML_ELEMENT_NODE};
  // Only index 4 is an element. The other four kinds wrap to an empty XMLElement, so a caller can
  // wrap whatever child it gets and skip the empty ones.
  for (long i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(children.Item(i).Node()->type, kinds[i]);
    const XMLElement wrapped(children.Item(i));
    EXPECT_EQ(wrapped.IsEmpty(), i != 4);
    EXPECT_EQ(wrapped.GetName(), i == 4 ? "b" : "");
    EXPECT_EQ(wrapped.GetUpperName(), i == 4 ? "B" : "");
  }
  // Valid indexes here are 0 to 4; one step outside on either side gives a null node, which also
  // wraps to an empty element.
  EXPECT_TRUE(children.Item(-1).IsNull());
  EXPECT_TRUE(children.Item(5).IsNull());
  EXPECT_TRUE(XMLElement(children.Item(5)).IsEmpty());
}

TEST(XMLElement, ChildNodesAreASnapshot) {
  XMLDOM doc = Parse("<a><b/></a>");
  XMLElement root = doc.GetRoot();
  // Taken before the append, so it keeps its length of 1; a caller that wants to see c has to ask
  // for the children again.
  const NodeList before = root.GetChildNodes();
  root.AppendChild("c");
  EXPECT_EQ(before.Length(), 1);
  EXPECT_EQ(root.GetChildNodes().Length(), 2);
}

struct NameCase {
  const char* name;
  const char* upper;
};

// Names the case in failure messages.
void PrintTo(const NameCase& param, std::ostream* os) {
  *os << param.name;
}

class XMLElementUpperName : public ::testing::TestWithParam<NameCase> {};

TEST_P(XMLElementUpperName, UpperCasesAsciiLettersOnly) {
  // The XMLDOM is a temporary that ends with this statement, so the element itself has to keep
  // what it needs alive.
  const XMLElement element = XMLDOM().NewElement(GetParam().name);
  EXPECT_EQ(element.GetName(), GetParam().name);
  EXPECT_EQ(element.GetUpperName(), GetParam().upper);
}

// These cases run under index names, since a name such as row_1-a.b has characters that a test
// name may not contain. The bytes C3 A9 pass through unchanged, so only the ASCII letters around
// them change case.
INSTANTIATE_TEST_SUITE_P(Xml, XMLElementUpperName,
                         ::testing::Values(NameCase{"SubSection", "SUBSECTION"},
                                           NameCase{"row_1-a.b", "ROW_1-A.B"},
                                           NameCase{"caf\xC3\xA9", "CAF\xC3\xA9"},
                                           NameCase{"\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9"}));

TEST(XMLElement, PrefixedNameKeepsItsPrefix) {
  const XMLDOM doc = Parse("<r xmlns:p=\"urn:p\"><p:Item/></r>");
  const NodeList items = doc.GetRoot().GetElementsByTagName("p:Item");
  ASSERT_EQ(items.Length(), 1);
  EXPECT_EQ(XMLElement(items.Item(0)).GetName(), "p:Item");
  EXPECT_EQ(XMLElement(items.Item(0)).GetUpperName(), "P:ITEM");
  EXPECT_EQ(doc.GetRoot().GetElementsByTagName("Item").Length(), 0);
}

TEST(XMLElement, ElementsByTagNameAreDescendantsInDocumentOrder) {
  const XMLDOM doc = Parse(R"(<WorkSheet id="outer">
    <WorkSheet id="1"><WorkSheet id="2"/></WorkSheet>
    <Other><worksheet id="lower"/><WorkSheet id="3"/></Other>
    <!-- <WorkSheet id="comment"/> -->
    <WorkSheet id="4"/>
  </WorkSheet>)");
  // The outer WorkSheet is not its own descendant, 2 comes right after its parent 1, the
  // lower-case name does not match, and what stands in the comment is not an element.
  EXPECT_THAT(Ids(doc.GetRoot().GetElementsByTagName("WorkSheet")),
              ElementsAre("1", "2", "3", "4"));
  const XMLElement first(doc.GetRoot().GetElementsByTagName("WorkSheet").Item(0));
  EXPECT_THAT(Ids(first.GetElementsByTagName("WorkSheet")), ElementsAre("2"));
  EXPECT_EQ(doc.GetRoot().GetElementsByTagName("Missing").Length(), 0);
}

TEST(XMLElement, AppendChildAppendsInCallOrderAndOutlivesItsDocument) {
  XMLElement root;
  {
    const XMLDOM doc = Parse("<r><Existing/></r>");
    root = doc.GetRoot();
  }
  XMLElement first = root.AppendChild("First");
  root.AppendChild("Second");
  first.AppendChild("Inner").SetText("deep");
  // Copying the wrapper copies the handle and not the element, so Third turns up among root's
  // children.
  XMLElement copy = root;
  copy.AppendChild("Third");

  EXPECT_THAT(ChildNames(root), ElementsAre("Existing", "First", "Second", "Third"));
  EXPECT_THAT(ChildNames(first), ElementsAre("Inner"));
  EXPECT_EQ(root.GetText(), "deep");
}

TEST(XMLElement, NewElementStaysOutOfTheTreeButIsUsable) {
  const XMLDOM doc = Parse("<r/>");
  // The new element comes from doc but has no parent there, so it can be filled like any other and
  // still be absent from the root's children and the saved file.
  XMLElement loose = doc.NewElement("Loose");
  loose.AppendChild("Child").SetAttribute("k", "v");
  loose.SetAttribute("a", 1);
  EXPECT_EQ(doc.GetRoot().GetChildNodes().Length(), 0);
  EXPECT_THAT(ChildNames(loose), ElementsAre("Child"));
  EXPECT_EQ(xmltest::Saved(doc), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r/>\n");
}

TEST(XMLElement, SetAttributeOverloadsStoreDecimalText) {
  XMLElement element = XMLDOM().NewElement("e");
  const unsigned count = 7;
  element.SetAttribute("min", std::numeric_limits<std::int32_t>::min());
  // 4294967295 does not fit a signed 32-bit number and would come out as -1 if it went through
  // one.
  element.SetAttribute("max", std::numeric_limits<std::uint32_t>::max());
  element.SetAttribute("int", -42);
  element.SetAttribute("unsigned", count);
  // A literal 0 is also a null pointer constant; the result "0" shows that it is taken as a
  // number, where a null pointer gives an empty value.
  element.SetAttribute("zero", 0);
  element.SetAttribute("chars", "text");
  element.SetAttribute("null", static_cast<const char*>(nullptr));
  element.SetAttribute("string", std::string("s"));
  const auto attributes = element.GetAttributes();
  EXPECT_EQ(GetAttribute(attributes, "min"), "-2147483648");
  EXPECT_EQ(GetAttribute(attributes, "max"), "4294967295");
  EXPECT_EQ(GetAttribute(attributes, "int"), "-42");
  EXPECT_EQ(GetAttribute(attributes, "unsigned"), "7");
  EXPECT_EQ(GetAttribute(attributes, "zero"), "0");
  EXPECT_EQ(GetAttribute(attributes, "chars"), "text");
  EXPECT_EQ(GetAttribute(attributes, "null"), "");
  EXPECT_EQ(GetAttribute(attributes, "string"), "s");
}

TEST(XMLElement, ReplacingAnAttributeKeepsItsPosition) {
  XMLDOM doc = Parse(R"(<r xmlns:p="urn:p" a="1" p:b="2" c="3"/>)");
  doc.GetRoot().SetAttribute("a", "one");
  // The prefixed name finds the existing p:b instead of adding a second one; d is new and so goes
  // last.
  doc.GetRoot().SetAttribute("p:b", "two");
  doc.GetRoot().SetAttribute("d", 4);
  EXPECT_THAT(xmltest::Saved(doc),
              HasSubstr(R"(<r xmlns:p="urn:p" a="one" p:b="two" c="3" d="4"/>)"));
}

TEST(XMLElement, SetTextReplacesAllContentWithOneTextNode) {
  XMLDOM doc = Parse("<a>old<b>child</b><!--c--></a>");
  XMLElement root = doc.GetRoot();
  // Taken before SetText so that the removed nodes can still be read afterwards; Item(1) is b,
  // which follows the text "old".
  const NodeList old_children = root.GetChildNodes();
  root.SetText("a & b <c>");
  ASSERT_EQ(root.GetChildNodes().Length(), 1);
  EXPECT_EQ(root.GetChildNodes().Item(0).Node()->type, XML_TEXT_NODE);
  EXPECT_EQ(root.GetText(), "a & b <c>");
  EXPECT_THAT(xmltest::Saved(doc), HasSubstr("<a>a &amp; b &lt;c&gt;</a>"));
  // Removed children stay valid for whoever still holds them.
  EXPECT_EQ(XMLElement(old_children.Item(1)).GetText(), "child");
}

}  // namespace
