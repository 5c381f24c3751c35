/*
 * Checks attribute lookup by name: which names match, what a null map gives, and how long a map
 * stays usable. Lookups go through GetAttribute, which answers with an empty string when there is
 * nothing to find.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "XmlTestSupport.h"
#include "xml/XMLDOM.h"

namespace {

using MSXMLWrapper::AttributeMap;
using MSXMLWrapper::GetAttribute;
using MSXMLWrapper::XMLElement;

struct Lookup {
  const char* name;
  const char* value;
};

// Names the case in failure messages.
void PrintTo(const Lookup& param, std::ostream* os) {
  *os << param.name;
}

class AttributeLookup : public ::testing::TestWithParam<Lookup> {};

// Names are compared with case and prefix included, so id and p:id are two attributes and lang
// does not find xml:lang. An absent attribute and an empty one give the same result and cannot be
// told apart here.
TEST_P(AttributeLookup, MatchesTheExactName) {
  const auto doc = xmltest::Parse(
      R"(<r name="N" empty="" xml:lang="en" xmlns:p="urn:p" p:id="prefixed" id="plain"/>)");
  EXPECT_EQ(GetAttribute(doc.GetRoot().GetAttributes(), GetParam().name), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Xml, AttributeLookup,
                         ::testing::Values(Lookup{"name", "N"}, Lookup{"Name", ""},
                                           Lookup{"NAME", ""}, Lookup{"absent", ""},
                                           Lookup{"empty", ""}, Lookup{"xml:lang", "en"},
                                           Lookup{"lang", ""}, Lookup{"p:id", "prefixed"},
                                           Lookup{"id", "plain"}, Lookup{"", ""}));

TEST(AttributeMap, NullMapsGiveEmptyValues) {
  EXPECT_TRUE(AttributeMap().IsNull());
  EXPECT_EQ(GetAttribute(AttributeMap(), "name"), "");
  EXPECT_EQ(GetAttribute(XMLElement().GetAttributes(), "name"), "");
}

// The map is a live view, not a snapshot: it shows a value set through the element later, even
// though the document variable has gone out of scope.
TEST(AttributeMap, OutlivesItsDocumentAndSeesLaterChanges) {
  AttributeMap attributes;
  XMLElement root;
  {
    const auto doc = xmltest::Parse(R"(<r v="1"/>)");
    root = doc.GetRoot();
    attributes = root.GetAttributes();
  }
  root.SetAttribute("v", "2");
  EXPECT_EQ(GetAttribute(attributes, "v"), "2");
}

}  // namespace
