// The front end reads a description's attributes and texts as the XML
// library gives them, whether they are one plain text (read in place) or not.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cctype>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sheets/DescriptionModel.h"
#include "sheets/StatusReporter.h"

namespace {

using TelmFrontEnd::DescriptionSheets;
using TelmFrontEnd::ModifyState;
using TelmFrontEnd::SheetDescription;

// The StatusReporter needs a function to send to; these tests do not look at what it sends.
void IgnoreStatus(const char*) {}

// "an empty title" as a test's name: AnEmptyTitle.
std::string TestName(const char* what) {
  std::string name;
  for (const char* c = what; *c != '\0'; ++c) {
    if (*c != ' ') {
      // A letter is raised at the start or after a space. The start is tested first, so c[-1] is
      // never read before the beginning of the text. The spaces themselves go, because GoogleTest
      // allows only letters, digits and underscores in such names.
      name += c == what || c[-1] == ' ' ? static_cast<char>(std::toupper(*c)) : *c;
    }
  }
  return name;
}

// One way of writing the attributes of a Table and its Moniker, with the title and state that must
// be read from them.
struct AttributeCase {
  const char* what;
  const char* doctype;  // before the root, may be empty
  const char* table;    // the Table's attributes besides Top and Left
  const char* moniker;  // the Moniker's attributes
  const char* title;
  // The expected state, which is kCalculated when the Moniker has no such attribute.
  ModifyState state;
};

// Beyond plain values, these cover a value made up with an entity, one that stands only in the
// document type's ATTLIST, and one whose name has a prefix, which is found by its local name. The
// last case has neither attribute and must give an empty title, not a failure.
constexpr AttributeCase kAttributeCases[] = {
    {"plain texts", "", "Title=\"Feed\" Vertical=\"True\"", "ModifyState=\"Specified\"", "Feed",
     ModifyState::kSpecified},
    {"an empty title", "", "Title=\"\"", "ModifyState=\"Adjustable\"", "",
     ModifyState::kAdjustable},
    {"character references", "", "Title=\"a&amp;b &#233;\"", "ModifyState=\"Calculated\"",
     "a&b \xc3\xa9", ModifyState::kCalculated},
    {"an entity of the document type", "<!DOCTYPE R [<!ENTITY u \"kPa\">]>", "Title=\"p in &u;\"",
     "ModifyState=\"Specified\"", "p in kPa", ModifyState::kSpecified},
    {"a default of the document type",
     "<!DOCTYPE R [<!ATTLIST Moniker ModifyState CDATA \"Specified\">"
     "<!ATTLIST Table Title CDATA \"Given\">]>",
     "", "", "Given", ModifyState::kSpecified},
    {"attributes in a namespace", "", "xmlns:x=\"urn:x\" x:Title=\"Feed\"",
     "xmlns:x=\"urn:x\" x:ModifyState=\"Adjustable\"", "Feed", ModifyState::kAdjustable},
    {"none", "", "", "", "", ModifyState::kCalculated},
};

// GoogleTest finds this by argument type and prints the case's words in place of the bytes of the
// struct.
void PrintTo(const AttributeCase& given, std::ostream* out) {
  *out << given.what;
}

class DescriptionAttributes : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(DescriptionAttributes, AreReadAsTheXmlLibraryGivesThem) {
  const AttributeCase& given = GetParam();
  // The smallest description that has both attributes: one sheet, one table, one column and one
  // cell.
  const std::string text = std::string(given.doctype) +
                           "<R><WorkSheet Name=\"S\"><Table Top=\"1\" Left=\"1\" " + given.table +
                           "><Column><Cell><Moniker " + given.moniker +
                           ">/S:T</Moniker></Cell></Column></Table></WorkSheet></R>";
  // The options are 0, so libxml2 does not substitute entities and "&u;" stays in the tree as a
  // reference for the reader to resolve. The document is declared before the description that is
  // given its pointer, and so is freed after it.
  const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, 0), &xmlFreeDoc);
  ASSERT_NE(document, nullptr);
  TelmFrontEnd::StatusReporter report(&IgnoreStatus);
  DescriptionSheets description(document.get(), report);
  const std::optional<SheetDescription> sheet = description.Read(0);
  ASSERT_TRUE(sheet.has_value());
  // Asserted because the lines below index the first table.
  ASSERT_EQ(sheet->tables.size(), 1U);
  EXPECT_EQ(sheet->tables[0].title, given.title);
  // The Moniker's own text must come through whatever its attributes look like.
  EXPECT_EQ(sheet->tables[0].columns.at(0).cells.at(0).moniker, "/S:T");
  EXPECT_EQ(sheet->tables[0].columns.at(0).cells.at(0).state, given.state);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DescriptionAttributes, ::testing::ValuesIn(kAttributeCases),
                         [](const ::testing::TestParamInfo<AttributeCase>& info) {
                           return TestName(info.param.what);
                         });

// One way of writing a Label's content and the text that must be read from it.
struct TextCase {
  const char* what;
  const char* doctype;
  const char* label;  // the Label's content
  const char* read;
};

// Character data, a comment or an entity reference divides the content into several nodes, whose
// texts have to be joined: "a<!-- note -->b" is a text, a comment and a text, and reads "ab", the
// comment adding nothing.
constexpr TextCase kTextCases[] = {
    {"a plain text", "", "Flow", "Flow"},
    {"no text", "", "", ""},
    {"character references", "", "a&amp;b &#233;", "a&b \xc3\xa9"},
    {"a section of character data", "", "a<![CDATA[<b>]]>c", "a<b>c"},
    {"a comment within", "", "a<!-- note -->b", "ab"},
    {"an entity of the document type", "<!DOCTYPE R [<!ENTITY u \"kPa\">]>", "p in &u;",
     "p in kPa"},
};

void PrintTo(const TextCase& given, std::ostream* out) {
  *out << given.what;
}

class DescriptionTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(DescriptionTexts, AreReadAsTheXmlLibraryGivesThem) {
  const TextCase& given = GetParam();
  // Like the document for the attributes, but with the varying part inside an element, and with a
  // label column in place of cells.
  const std::string text =
      std::string(given.doctype) +
      "<R><WorkSheet Name=\"S\"><Table Top=\"1\" Left=\"1\"><LabelColumn><Label>" + given.label +
      "</Label></LabelColumn></Table></WorkSheet></R>";
  const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, 0), &xmlFreeDoc);
  ASSERT_NE(document, nullptr);
  TelmFrontEnd::StatusReporter report(&IgnoreStatus);
  DescriptionSheets description(document.get(), report);
  const std::optional<SheetDescription> sheet = description.Read(0);
  ASSERT_TRUE(sheet.has_value());
  ASSERT_EQ(sheet->tables.size(), 1U);
  // The whole list is compared, so a Label without text must still give one empty entry. Dropping
  // it would also move the labels after it up by one.
  EXPECT_EQ(sheet->tables[0].labels, std::vector<std::string>{given.read});
}

INSTANTIATE_TEST_SUITE_P(Kinds, DescriptionTexts, ::testing::ValuesIn(kTextCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                           return TestName(info.param.what);
                         });

}  // namespace
