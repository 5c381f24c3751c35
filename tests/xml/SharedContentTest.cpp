/*
 * Builds small documents through the wrapper, then looks at the raw libxml2 nodes underneath to
 * see where their content is stored. Sharing is proved by comparing content addresses and by
 * asking the document's dictionary whether it owns a pointer, since equal text alone would prove
 * nothing. The first tests cover which values are shared, the bound on dictionary entries and
 * setting an attribute repeatedly. The parameterized test at the end changes one of two elements
 * with the same content and compares the saved document, so damage to the other element shows up.
 */
#include <gtest/gtest.h>
#include <libxml/tree.h>
// After tree.h: in libxml2 2.9 dict.h uses xmlChar without declaring it.
#include <libxml/dict.h>

#include <functional>
#include <ostream>
#include <string>

#include "XmlTestSupport.h"
#include "xml/SharedContent.h"
#include "xml/XMLDOM.h"

// Short attribute values and recurring text are held once, in the document's dictionary. These
// tests change such content every way this layer and libxml2 can, then let the document go: the
// sanitizer build reports any content freed that the dictionary owns, or a copy never freed.

namespace {

using MSXMLWrapper::kLongestSharedContent;
using MSXMLWrapper::kMostSharedEntries;
using MSXMLWrapper::XMLDOM;
using MSXMLWrapper::XMLElement;
using xmltest::Parse;
using xmltest::Saved;

// Reaches the raw node behind the wrapper, so that tests can compare addresses and call libxml2 on
// it directly.
xmlNodePtr NodeOf(const XMLElement& element) {
  return element.GetAttributes().Element();
}

// The text node holding the value of element's attribute name.
xmlNodePtr ValueNode(const XMLElement& element, const char* name) {
  // An attribute keeps its value in child text nodes, not in a field of its own, hence the step
  // through children.
  const xmlAttrPtr attribute = xmlHasProp(NodeOf(element), BAD_CAST name);
  return attribute != nullptr ? attribute->children : nullptr;
}

// The attribute must exist and have a value, because the node is used without a null check.
const xmlChar* Value(const XMLElement& element, const char* name) {
  return ValueNode(element, name)->content;
}

// Attributes are not among a node's children, so the first child is the text when the element
// holds nothing else.
const xmlChar* Text(const XMLElement& element) {
  return NodeOf(element)->children->content;
}

// xmlDictOwns tests whether the pointer lies in the dictionary's own memory. An equal string
// stored elsewhere does not count.
bool InDictionary(const XMLDOM& doc, const xmlChar* content) {
  return xmlDictOwns(doc.Document()->dict, content) == 1;
}

TEST(SharedContent, ShortAttributeValuesAndRecurringTextAreHeldOnce) {
  XMLDOM doc = Parse("<r/>");
  XMLElement root = doc.GetRoot();
  XMLElement first = root.AppendChild("Moniker");
  XMLElement second = root.AppendChild("Moniker");
  for (XMLElement* element : {&first, &second}) {
    element->SetAttribute("ModifyState", "Specified");
    element->SetAttribute("Short", std::string(kLongestSharedContent, 's'));
    // One character past the limit. The value above, of exactly kLongestSharedContent characters,
    // is still shared, while this one gets its own copy.
    element->SetAttribute("Long", std::string(kLongestSharedContent + 1, 'l'));
    element->SetRecurringText("Temperature [K]");
  }
  // Both sides are xmlChar pointers, so this compares addresses, not characters.
  EXPECT_EQ(Value(first, "ModifyState"), Value(second, "ModifyState"));
  EXPECT_TRUE(InDictionary(doc, Value(first, "ModifyState")));
  EXPECT_EQ(Value(first, "Short"), Value(second, "Short"));
  EXPECT_FALSE(InDictionary(doc, Value(first, "Long")));
  EXPECT_EQ(Text(first), Text(second));
  EXPECT_TRUE(InDictionary(doc, Text(first)));

  // Text met once, such as a moniker, keeps a copy of its own.
  XMLElement moniker = root.AppendChild("Moniker");
  moniker.SetText("/S-0:Temperature");
  EXPECT_FALSE(InDictionary(doc, Text(moniker)));

  const std::string attributes = " ModifyState=\"Specified\" Short=\"" +
                                 std::string(kLongestSharedContent, 's') + "\" Long=\"" +
                                 std::string(kLongestSharedContent + 1, 'l') + "\"";
  const std::string shared = "<Moniker" + attributes + ">Temperature [K]</Moniker>";
  // Sharing must not show in the output: both elements are written in full.
  EXPECT_EQ(Saved(doc), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>" + shared + shared +
                            "<Moniker>/S-0:Temperature</Moniker></r>\n");
  EXPECT_EQ(first.GetText(), "Temperature [K]");
  EXPECT_EQ(GetAttribute(first.GetAttributes(), "ModifyState"), "Specified");
}

TEST(SharedContent, DistinctValuesStopEnteringTheDictionaryAtItsBound) {
  XMLDOM doc = Parse("<r/>");
  XMLElement root = doc.GetRoot();
  XMLElement early = root.AppendChild("c");
  early.SetAttribute("v", "Specified");
  // "Specified" is already in the dictionary, so this many further distinct values cannot all fit
  // within the bound.
  for (int i = 0; i < kMostSharedEntries; ++i) {
    root.AppendChild("c").SetAttribute("v", i);
  }
  XMLElement late = root.AppendChild("c");
  // This value entered before the dictionary filled up, so it can still be found and shared
  // without adding an entry.
  late.SetAttribute("v", "Specified");
  late.SetAttribute("w", "met only now");
  // +1: the name w, which libxml2 itself adds.
  EXPECT_LE(xmlDictSize(doc.Document()->dict), kMostSharedEntries + 1);
  EXPECT_EQ(Value(late, "v"), Value(early, "v"));
  // The value is short enough to share, so only the bound keeps it out.
  EXPECT_FALSE(InDictionary(doc, Value(late, "w")));
  EXPECT_EQ(GetAttribute(late.GetAttributes(), "w"), "met only now");
}

// An attribute set again keeps its place, whichever of a shared value or a
// copy of its own it held before and holds now.
TEST(SharedContent, AnAttributeSetAgainKeepsItsPlaceAndTakesTheNewValue) {
  XMLDOM doc = Parse("<r/>");
  XMLElement element = doc.GetRoot().AppendChild("c");
  const std::string longValue(kLongestSharedContent + 1, 'l');
  // Attribute a goes from shared to its own copy and back to shared, while b goes from its own
  // copy to shared. The saved order must stay a, then b.
  element.SetAttribute("a", "Specified");
  element.SetAttribute("b", longValue);
  element.SetAttribute("a", longValue);
  element.SetAttribute("b", "Calculated");
  element.SetAttribute("a", "Specified");
  EXPECT_TRUE(InDictionary(doc, Value(element, "a")));
  EXPECT_TRUE(InDictionary(doc, Value(element, "b")));
  // The value node must still point back to its attribute. The cast works because xmlAttr and
  // xmlNode begin with the same fields.
  EXPECT_EQ(ValueNode(element, "a")->parent,
            reinterpret_cast<xmlNodePtr>(xmlHasProp(NodeOf(element), BAD_CAST "a")));
  EXPECT_EQ(Saved(doc),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<r><c a=\"Specified\" b=\"Calculated\"/></r>\n");
}

// One case of the parameterized test. The saved text covers the changed element alone; the test
// adds the untouched one after it.
struct Change {
  const char* name;
  // Changes element, whose attribute k and text both hold shared content.
  std::function<void(XMLElement& element)> apply;
  // The element as saved afterwards.
  std::string saved;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Change.
// Failures then show the case name.
void PrintTo(const Change& change, std::ostream* os) {
  *os << change.name;
}

class SharedContentChange : public ::testing::TestWithParam<Change> {};

TEST_P(SharedContentChange, LeavesOtherNodesSharingTheContentIntact) {
  XMLDOM doc = Parse("<r/>");
  XMLElement root = doc.GetRoot();
  XMLElement changed = root.AppendChild("e");
  XMLElement kept = root.AppendChild("e");
  for (XMLElement* element : {&changed, &kept}) {
    element->SetAttribute("k", "Specified");
    element->SetRecurringText("Label");
  }
  // ASSERT stops the case here, since a change to unshared content would prove nothing.
  ASSERT_TRUE(InDictionary(doc, Value(changed, "k")));
  ASSERT_TRUE(InDictionary(doc, Text(changed)));

  GetParam().apply(changed);

  EXPECT_EQ(Saved(doc), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>") +
                            GetParam().saved + "<e k=\"Specified\">Label</e></r>\n");
}

// Over the sharing limit by 8 characters, so replacing "Specified" with it moves the attribute
// from shared content to its own copy.
const std::string kLongValue(kLongestSharedContent + 8, 'v');

INSTANTIATE_TEST_SUITE_P(
    Xml, SharedContentChange,
    ::testing::Values(Change{"AttributeReplaced",
                             [](XMLElement& e) { e.SetAttribute("k", "Calculated"); },
                             "<e k=\"Calculated\">Label</e>"},
                      Change{"AttributeReplacedByLongValue",
                             [](XMLElement& e) { e.SetAttribute("k", kLongValue); },
                             "<e k=\"" + kLongValue + "\">Label</e>"},
                      Change{"TextReplaced", [](XMLElement& e) { e.SetText("/S-0:T"); },
                             "<e k=\"Specified\">/S-0:T</e>"},
                      Change{"TextReplacedBySameRecurringText",
                             [](XMLElement& e) { e.SetRecurringText("Label"); },
                             "<e k=\"Specified\">Label</e>"},
                      Change{"ContentSetByLibxml2",
                             [](XMLElement& e) {
                               // libxml2 frees the old content only if the dictionary does not own
                               // it, then stores a copy of the new.
                               xmlNodeSetContent(ValueNode(e, "k"), BAD_CAST "x");
                               xmlNodeSetContent(NodeOf(e)->children, BAD_CAST "y");
                             },
                             "<e k=\"x\">y</e>"},
                      Change{"ContentAddedByLibxml2",
                             [](XMLElement& e) {
                               // Shared content cannot be extended in place, so libxml2 builds a
                               // new string: "Specified" plus "x" gives "Specifiedx".
                               xmlNodeAddContent(ValueNode(e, "k"), BAD_CAST "x");
                               xmlNodeAddContent(NodeOf(e)->children, BAD_CAST "y");
                             },
                             "<e k=\"Specifiedx\">Labely</e>"},
                      Change{"TextConcatenatedByLibxml2",
                             [](XMLElement& e) {
                               // The last argument is the number of bytes to append.
                               xmlTextConcat(ValueNode(e, "k"), BAD_CAST "x", 1);
                               xmlTextConcat(NodeOf(e)->children, BAD_CAST "y", 1);
                             },
                             "<e k=\"Specifiedx\">Labely</e>"},
                      Change{"AdjacentTextMergedByLibxml2",
                             [](XMLElement& e) {
                               xmlNodePtr element = NodeOf(e);
                               // The last child is already text, so xmlAddChild appends " [K]" to
                               // "Label" and frees the new node, which must not be used
                               // afterwards.
                               xmlAddChild(element, xmlNewDocText(element->doc, BAD_CAST " [K]"));
                             },
                             "<e k=\"Specified\">Label [K]</e>"},
                      Change{"RemovedByLibxml2",
                             [](XMLElement& e) {
                               xmlNodePtr element = NodeOf(e);
                               xmlUnsetProp(element, BAD_CAST "k");
                               xmlNodePtr text = element->children;
                               // xmlFreeNode does not detach the node, so without this the element
                               // would keep a pointer to freed memory. The unlinked node keeps its
                               // doc pointer, through which the dictionary is found.
                               xmlUnlinkNode(text);
                               xmlFreeNode(text);
                             },
                             "<e/>"}));

}  // namespace
