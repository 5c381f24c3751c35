/*
 * Checks the writer that puts an XML document into a file one child at a time. The head document
 * gives the root and its attributes, Add takes the children in order, and Finish completes the
 * file and tells whether it succeeded. The streamed file must equal, byte for byte, what the whole
 * document saves as. Without Finish, an earlier file stays as it was and nothing is left beside
 * it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "XmlTestSupport.h"
#include "xml/DocumentWriter.h"
#include "xml/XMLDOM.h"

namespace {

using MSXMLWrapper::XMLDOM;
using MSXMLWrapper::writer::DocumentStreamWriter;
using ::testing::ElementsAre;
using xmltest::Parse;
using xmltest::TempDir;

// A document written child by child, each child taken from a document of its
// own, must be the bytes the whole document saves as.
struct StreamedCase {
  const char* name;
  const char* whole;
};

const StreamedCase kStreamedCases[] = {
    {"NoChildren", "<Root/>"},
    {"RootWithAttributes", "<Root CaseName=\"A &amp; &quot;B&quot;\" ProcID=\"12\"/>"},
    {"OneChild", "<Root><Page Name=\"P\"><Cell>x</Cell></Page></Root>"},
    {"SeveralChildrenAndAttributes",
     "<Root CaseName=\"C\"><Page Name=\"1\"/><Page Name=\"2\"><M>a</M></Page><Page/></Root>"},
    {"MarkupAndNonAsciiTexts",
     "<Root><Page Name=\"&lt;&gt;&amp;\">T &lt; 400 \xC2\xB0"
     "C &amp; \xE2\x82\xAC</Page></Root>"},
    {"ControlCharacterReferences", "<Root><Page>a&#9;b&#xD;c</Page></Root>"},
};

// GoogleTest calls this to show a failing case by name instead of by its raw bytes.
void PrintTo(const StreamedCase& streamed, std::ostream* out) {
  *out << streamed.name;
}

class DocumentStreamWriting : public ::testing::TestWithParam<StreamedCase> {};

TEST_P(DocumentStreamWriting, WritesTheBytesTheWholeDocumentSavesAs) {
  const XMLDOM whole = Parse(GetParam().whole);
  // The root alone, and every child in a document of its own.
  const XMLDOM head = Parse(GetParam().whole);
  std::vector<XMLDOM> children;
  xmlNodePtr root = xmlDocGetRootElement(head.Document());
  // Takes the first child until none is left, which keeps the order and leaves the root with its
  // attributes.
  while (xmlNodePtr child = root->children) {
    xmlUnlinkNode(child);
    XMLDOM& own = children.emplace_back(Parse("<Own/>"));
    // The copy is made for the new document, and xmlAddChild hands it to that tree. `own` is used
    // only before the next emplace_back, which may move the vector's elements.
    xmlNodePtr copy = xmlDocCopyNode(child, own.Document(), 1);
    xmlAddChild(xmlDocGetRootElement(own.Document()), copy);
    xmlFreeNode(child);
  }
  const TempDir dir;
  const std::string path = (dir.Path() / "streamed.xml").string();
  DocumentStreamWriter writer(head.Document(), path);
  for (const XMLDOM& own : children) {
    writer.Add(xmlDocGetRootElement(own.Document())->children);
  }
  ASSERT_TRUE(writer.Finish());

  const std::string expected = xmltest::Saved(whole);
  EXPECT_EQ(xmltest::ReadFile(path), expected);
  EXPECT_EQ(writer.BytesWritten(), static_cast<long long>(expected.size()));
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Documents, DocumentStreamWriting, ::testing::ValuesIn(kStreamedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentStreamWriter, AnUnfinishedDocumentLeavesTheEarlierFileAsItWas) {
  const TempDir dir;
  const std::string path = dir.Write("out.xml", "earlier");
  {
    const XMLDOM head = Parse("<Root/>");
    const XMLDOM page = Parse("<Own><Page/></Own>");
    // Declared after both documents, so it is destroyed first, without Finish having been called.
    DocumentStreamWriter writer(head.Document(), path);
    writer.Add(xmlDocGetRootElement(page.Document())->children);
  }
  EXPECT_EQ(xmltest::ReadFile(path), "earlier");
  EXPECT_THAT(dir.Names(), ElementsAre("out.xml"));
}

TEST(DocumentStreamWriter, IntoAMissingFolderFailsAndCreatesNothing) {
  const TempDir dir;
  const XMLDOM head = Parse("<Root/>");
  DocumentStreamWriter writer(head.Document(), (dir.Path() / "missing" / "out.xml").string());
  // The result of Add is not looked at; the failure is told by Finish.
  writer.Add(xmlDocGetRootElement(head.Document()));
  EXPECT_FALSE(writer.Finish());
  EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
