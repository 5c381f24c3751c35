/*
 * Checks how XMLDOM loads documents: what it accepts, what the BadXMLFile detail says when it
 * refuses, and which document a handle sees after a later load. LoadFailure and ParseFailure drive
 * the two ways in, by path and by text, and hand Detail() back for matching. Tests that need files
 * write them to their own TempDir, which must stay in scope until the last load or save. The
 * parameterised suites run one body over tables of bad inputs, entity bombs and encodings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "XmlTestSupport.h"
#include "support/XmlAllocationFailure.h"
#include "xml/XMLDOM.h"
#include "xml/XMLExceptions.h"

namespace {

using MSXMLWrapper::BadXMLFile;
using MSXMLWrapper::GetAttribute;
using MSXMLWrapper::XMLDOM;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using xmltest::Parse;
using xmltest::TempDir;

// The detail of the BadXMLFile that loading path throws; fails the test if nothing is thrown.
std::string LoadFailure(const std::string& path) {
  try {
    XMLDOM doc(path);
  } catch (const BadXMLFile& error) {
    EXPECT_STREQ(error.what(), "Tried to load a bad file");
    return error.Detail();
  }
  ADD_FAILURE() << "loading " << path << " did not throw";
  return {};
}

std::string ParseFailure(const std::string& text) {
  XMLDOM doc;
  try {
    doc.LoadXML(text);
  } catch (const BadXMLFile& error) {
    EXPECT_STREQ(error.what(), "Tried to load a bad file");
    return error.Detail();
  }
  ADD_FAILURE() << "parsing did not throw";
  return {};
}

TEST(XMLDOMLoad, FileGivesItsDocumentElement) {
  const TempDir dir;
  const XMLDOM doc(
      dir.Write("book.xml", "<?xml version=\"1.0\"?>\n<WorkBook><WorkSheet/></WorkBook>"));
  EXPECT_EQ(doc.GetRoot().GetName(), "WorkBook");
  EXPECT_NE(doc.Document(), nullptr);
}

TEST(XMLDOMLoad, NewDocumentHasNoRootYet) {
  const XMLDOM doc;
  EXPECT_NE(doc.Document(), nullptr);
  EXPECT_TRUE(doc.GetRoot().IsEmpty());
}

TEST(XMLDOMLoad, DetailGivesFileLineAndMessage) {
  const TempDir dir;
  const std::string path = dir.Write("a.xml", "<WorkBook>\n<TABLE>\n</WorkSheet>\n</WorkBook>\n");
  EXPECT_EQ(LoadFailure(path),
            path + ":3: Opening and ending tag mismatch: TABLE line 2 and WorkSheet");
}

TEST(XMLDOMLoad, UnreadableFileIsNamedInDetail) {
  const TempDir dir;
  const std::string missing = (dir.Path() / "missing.xml").string();
  EXPECT_EQ(LoadFailure(missing), missing + ": cannot be read");
  EXPECT_EQ(LoadFailure(dir.Path().string()), dir.Path().string() + ": cannot be read");
}

struct BadInput {
  const char* label;
  std::string content;
  const char* reason;  // part of libxml2's message
};

// Names the case in failure messages.
void PrintTo(const BadInput& param, std::ostream* os) {
  *os << param.label;
}

class XMLDOMRejects : public ::testing::TestWithParam<BadInput> {};

TEST_P(XMLDOMRejects, FileAndText) {
  const TempDir dir;
  const std::string path = dir.Write("bad.xml", GetParam().content);
  const std::string detail = LoadFailure(path);
  EXPECT_THAT(detail, StartsWith(path + ":"));
  EXPECT_THAT(detail, HasSubstr(GetParam().reason));
  EXPECT_THAT(ParseFailure(GetParam().content), HasSubstr(GetParam().reason));
}

// Labels become part of the test names, so they must be unique and hold only letters, digits and
// underscores. In two cases the markup is well formed and a single byte is at fault: 0xFF cannot
// occur in UTF-8, and 0x81 stands for no character in windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Xml, XMLDOMRejects,
    ::testing::Values(BadInput{"Unclosed", "<a>\n<b>", "Premature end of data"},
                      BadInput{"Empty", "", "Document is empty"},
                      BadInput{"TwoRoots", "<a/><b/>", "Extra content"},
                      BadInput{"InvalidUtf8", "<a>\xFF</a>", "not proper UTF-8"},
                      BadInput{"UnsupportedEncoding",
                               "<?xml version=\"1.0\" encoding=\"x-none\"?><a/>",
                               "Unsupported encoding"},
                      BadInput{"ByteUndefinedInDeclaredEncoding",
                               "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a v=\"\x81\"/>",
                               "conversion failed"},
                      // Errors libxml2 recovers from still reject the document.
                      BadInput{"UndeclaredPrefix", "<a><p:b/></a>", "Namespace prefix p"},
                      BadInput{"EntityOnlyAnExternalDtdCouldDeclare",
                               "<!DOCTYPE a SYSTEM \"none.dtd\"><a>&nbsp;</a>",
                               "Entity 'nbsp' not defined"},
                      BadInput{"ExternalEntityInAttribute",
                               "<!DOCTYPE a [<!ENTITY e SYSTEM \"e.txt\">]><a v=\"&e;\"/>",
                               "references external entity"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(XMLDOMStartUp, ALibraryThatCannotMakeADocumentRaisesNoMSXML) {
  const XMLDOM started;  // the parser itself is set up before allocations fail
  // Has to come after started, and being declared later it is also destroyed first, so both the
  // parser's setup and the release of started happen outside its scope.
  const XmlAllocationFailure noMemory;
  try {
    const XMLDOM doc;
    ADD_FAILURE() << "no NoMSXML";
  } catch (const MSXMLWrapper::NoMSXML& error) {
    EXPECT_STREQ(error.what(),
                 "Error Couldn't load MS XML. Please make sure the computer has a working "
                 "version of MSXML6 installed");
  }
}

TEST(XMLDOMLoad, TextDetailGivesLineAndMessage) {
  EXPECT_EQ(ParseFailure("<a>\n</b>"), "2: Opening and ending tag mismatch: a line 1 and b");
}

TEST(XMLDOMLoad, FailuresPrintNothing) {
  const TempDir dir;
  const std::string bad_encoding =
      dir.Write("enc.xml", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a v=\"\x81\"/>");
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(XMLDOM doc((dir.Path() / "missing.xml").string()), BadXMLFile);
  // The variable name is needed: XMLDOM(bad_encoding); on its own would declare a new, empty
  // document called bad_encoding and load nothing.
  EXPECT_THROW(XMLDOM doc(bad_encoding), BadXMLFile);
  EXPECT_THROW(Parse("<a><b></a>"), BadXMLFile);
  EXPECT_THROW(Parse("<!DOCTYPE a SYSTEM \"none.dtd\"><a>&x;</a>"), BadXMLFile);
  EXPECT_NO_THROW(Parse("<a xmlns=\"relative\"/>"));  // a warning only
  // Fetching the text also ends the capture. The checks above use EXPECT, which goes on after a
  // failure; an ASSERT would return early and leave stderr redirected.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(XMLDOMLoad, FailedLoadXMLKeepsPreviousDocument) {
  XMLDOM doc = Parse("<Old><Kept/></Old>");
  // The element is never closed, so the parse fails after it has begun. Root, children and saved
  // text must still come from the earlier document, so a caller can catch the exception and go on
  // using doc.
  EXPECT_THROW(doc.LoadXML("<New>"), BadXMLFile);
  EXPECT_EQ(doc.GetRoot().GetName(), "Old");
  EXPECT_EQ(xmltest::ChildNames(doc.GetRoot()), std::vector<std::string>{"Kept"});
  EXPECT_THAT(xmltest::Saved(doc), HasSubstr("<Old><Kept/></Old>"));
}

TEST(XMLDOMLoad, LoadXMLLeavesEarlierElementsAndCopiesOnTheOldDocument) {
  XMLDOM doc = Parse("<Old/>");
  const XMLDOM copy = doc;
  const MSXMLWrapper::XMLElement old_root = doc.GetRoot();
  // Both copy and old_root are taken before this call. LoadXML gives doc another document rather
  // than changing the shared one, so they go on reading Old while doc reads New.
  doc.LoadXML("<New/>");
  EXPECT_EQ(doc.GetRoot().GetName(), "New");
  EXPECT_EQ(old_root.GetName(), "Old");
  EXPECT_EQ(copy.GetRoot().GetName(), "Old");
}

TEST(XMLDOMLoad, CopiesShareTheDocument) {
  const XMLDOM doc = Parse("<r/>");
  const XMLDOM copy = doc;
  // Changing through a const copy works because const covers the handle and not the tree behind
  // it, and both handles hold the same document.
  copy.GetRoot().SetAttribute("set", "by copy");
  EXPECT_EQ(copy.Document(), doc.Document());
  EXPECT_EQ(GetAttribute(doc.GetRoot().GetAttributes(), "set"), "by copy");
}

TEST(XMLDOMLoad, ExternalDtdAndEntitiesAreNeverRead) {
  const TempDir dir;
  // All three files exist where the template's relative system identifiers point, so a missing
  // marker means that the file was not read, not that it was absent.
  dir.Write("secret.txt", "SECRET-MARKER");
  dir.Write("rules.dtd", "<!ATTLIST Data leak CDATA \"DTD-MARKER\">");
  dir.Write("params.dtd", "<!ENTITY fromParams \"PARAMETER-MARKER\">");
  const std::string path = dir.Write("template.xml",
                                     "<?xml version=\"1.0\"?>\n"
                                     "<!DOCTYPE Data SYSTEM \"rules.dtd\" [\n"
                                     "  <!ENTITY ext SYSTEM \"secret.txt\">\n"
                                     "  <!ENTITY % params SYSTEM \"params.dtd\"> %params;\n"
                                     "]>\n"
                                     "<Data>before&ext;after</Data>\n");
  const XMLDOM doc(path);
  EXPECT_EQ(doc.GetRoot().GetText(), "beforeafter");
  EXPECT_EQ(GetAttribute(doc.GetRoot().GetAttributes(), "leak"), "");
  const std::string saved = xmltest::Saved(doc);
  EXPECT_THAT(saved, Not(HasSubstr("MARKER")));
  EXPECT_THAT(saved, HasSubstr("&ext;"));  // the reference itself is kept
}

TEST(XMLDOMLoad, MissingExternalDtdIsNoError) {
  EXPECT_EQ(Parse("<!DOCTYPE a SYSTEM \"/nonexistent/a.dtd\"><a>x</a>").GetRoot().GetText(), "x");
}

// Builds a DOCTYPE for a root named lolz in which each entity above lol0 holds ten references to
// the one below. Starting from the three characters of lol0, lol1 stands for 30, lol2 for 300 and
// lol9 for 3,000,000,000, all from declarations of under 1 KB. The caller appends the root element
// that refers to lol9.
std::string LaughsDeclarations() {
  std::string doctype = "<!DOCTYPE lolz [<!ENTITY lol0 \"lol\">";
  for (int level = 1; level <= 9; ++level) {
    doctype += "<!ENTITY lol" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) {
      doctype += "&lol" + std::to_string(level - 1) + ";";
    }
    doctype += "\">";
  }
  return doctype + "]>";
}

// One large entity referenced many times: each reference is cheap for the parser, but reading
// the text would produce 100 MB.
std::string RepeatedLargeEntity() {
  // The input stays near 105 KB: 100,000 characters of entity value and 1,000 references of five
  // characters each. Nothing is nested, so a limit on entity depth alone would let it through.
  std::string text = "<!DOCTYPE a [<!ENTITY big \"" + std::string(100000, 'x') + "\">]><a>";
  for (int i = 0; i < 1000; ++i) {
    text += "&big;";
  }
  return text + "</a>";
}

struct Bomb {
  const char* label;
  std::string text;
};

// Names the case in failure messages.
void PrintTo(const Bomb& param, std::ostream* os) {
  *os << param.label;
}

class XMLDOMEntityBomb : public ::testing::TestWithParam<Bomb> {};

// Each is rejected at load, before anything could expand it.
TEST_P(XMLDOMEntityBomb, IsRejected) {
  EXPECT_THROW(Parse(GetParam().text), BadXMLFile);
}

// Element content and attribute values are separate cases because an attribute value has to be
// expanded to be read as text, whereas a reference in content can be kept as a node of its own.
INSTANTIATE_TEST_SUITE_P(
    Xml, XMLDOMEntityBomb,
    ::testing::Values(Bomb{"InElementText", LaughsDeclarations() + "<lolz>&lol9;</lolz>"},
                      Bomb{"InAttribute", LaughsDeclarations() + "<lolz a=\"&lol9;\"/>"},
                      Bomb{"RepeatedLargeEntity", RepeatedLargeEntity()}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(XMLDOMLoad, InternalEntitiesReadAsTheirText) {
  // Markup inside an entity counts as content, so the text is joined from "Plant ", "Unit ", "7"
  // and " east". The tag entity keeps its inner reference to amp until the attribute is read,
  // which resolves it once, to T&1.
  const XMLDOM doc = Parse(
      "<!DOCTYPE a [<!ENTITY unit \"Unit <b>7</b>\"><!ENTITY tag \"T&amp;1\">]>"
      "<a tag=\"&tag;\">Plant &unit; east</a>");
  EXPECT_EQ(doc.GetRoot().GetText(), "Plant Unit 7 east");
  EXPECT_EQ(GetAttribute(doc.GetRoot().GetAttributes(), "tag"), "T&1");
}

TEST(XMLDOMLoad, ElementsWrittenInAnEntityAreChildrenInDocumentOrderAtTheReferencesLine) {
  const XMLDOM doc = Parse(
      "<!DOCTYPE B [\n"
      "<!ENTITY data \"<DATA>Temperature</DATA>\">\n"
      "<!ENTITY table \"<TABLE Title='From an entity'>&data;</TABLE><Message>m</Message>\">\n"
      "]>\n"
      "<B>\n"
      "  before &table; after\n"
      "  <TABLE Title='Written out'/>\n"
      "</B>");
  const MSXMLWrapper::XMLElement root = doc.GetRoot();
  EXPECT_EQ(xmltest::ChildNames(root), (std::vector<std::string>{"TABLE", "Message", "TABLE"}));
  const MSXMLWrapper::NodeList tables = root.GetElementsByTagName("TABLE");
  ASSERT_EQ(tables.Length(), 2);
  const MSXMLWrapper::XMLElement fromEntity(tables.Item(0));
  EXPECT_EQ(GetAttribute(fromEntity.GetAttributes(), "Title"), "From an entity");
  EXPECT_EQ(fromEntity.GetText(), "Temperature");
  EXPECT_EQ(root.GetElementsByTagName("DATA").Length(), 1);
  EXPECT_EQ(fromEntity.Line(), 6);
  EXPECT_EQ(MSXMLWrapper::XMLElement(root.GetElementsByTagName("DATA").Item(0)).Line(), 6);
  EXPECT_EQ(MSXMLWrapper::XMLElement(tables.Item(1)).Line(), 7);
  // Line breaks and indentation at both ends are gone, and nothing separates Temperature from m
  // because the entity has no space between the two elements.
  EXPECT_EQ(root.GetText(), "before Temperaturem after");
}

TEST(XMLDOMLoad, AttributeDefaultsOfTheInternalSubsetAreSupplied) {
  const XMLDOM doc = Parse(
      "<!DOCTYPE B [\n"
      "<!ATTLIST TABLE Units CDATA \"ROW\" Title CDATA #IMPLIED Kind CDATA #FIXED \"plain\">\n"
      "<!ENTITY table \"<TABLE/>\">\n"
      "]>\n"
      "<B><TABLE Units=\"COLUMN\"/><TABLE/>&table;<DATA/></B>");
  const MSXMLWrapper::NodeList tables = doc.GetRoot().GetElementsByTagName("TABLE");
  ASSERT_EQ(tables.Length(), 3);
  // In document order: the first TABLE writes its own Units, the second takes the default, and the
  // third, which comes from the entity, takes it as well.
  const std::vector<std::string> units = {"COLUMN", "ROW", "ROW"};
  for (long i = 0; i < tables.Length(); ++i) {
    const MSXMLWrapper::AttributeMap attributes =
        MSXMLWrapper::XMLElement(tables.Item(i)).GetAttributes();
    EXPECT_EQ(GetAttribute(attributes, "Units"), units[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(GetAttribute(attributes, "Kind"), "plain") << i;
    // xmlHasProp tells a missing attribute from an empty one, which GetAttribute returns alike as
    // an empty string.
    EXPECT_EQ(xmlHasProp(attributes.Element(), BAD_CAST "Title"), nullptr) << "it has no default";
  }
  const MSXMLWrapper::XMLElement data(doc.GetRoot().GetElementsByTagName("DATA").Item(0));
  EXPECT_EQ(data.GetAttributes().Element()->properties, nullptr);
}

// The bytes are a std::string because UTF-16 input contains zero bytes, at which a plain C string
// would end.
struct EncodedFile {
  const char* label;
  std::string bytes;
  const char* value;  // the attribute v, as UTF-8
};

// Names the case in failure messages.
void PrintTo(const EncodedFile& param, std::ostream* os) {
  *os << param.label;
}

class XMLDOMEncoding : public ::testing::TestWithParam<EncodedFile> {};

// Checks the value after loading, in the saved bytes and after a second load, so a character
// written as a numeric reference would show as well as a wrong one.
TEST_P(XMLDOMEncoding, ReadsAsUtf8AndSavesAsUtf8) {
  const TempDir dir;
  const XMLDOM doc(dir.Write("in.xml", GetParam().bytes));
  EXPECT_EQ(GetAttribute(doc.GetRoot().GetAttributes(), "v"), GetParam().value);

  const std::string saved_path = (dir.Path() / "out.xml").string();
  ASSERT_TRUE(doc.Save(saved_path));
  const std::string saved = xmltest::ReadFile(saved_path);
  EXPECT_THAT(saved, StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  EXPECT_THAT(saved, HasSubstr(GetParam().value));
  EXPECT_EQ(GetAttribute(XMLDOM(saved_path).GetRoot().GetAttributes(), "v"), GetParam().value);
}

// In windows-1252 the bytes E9 80 mean U+00E9 U+20AC, which is C3 A9 E2 82 AC in UTF-8. The
// big-endian case has no declaration, so its byte order mark alone gives the encoding.
INSTANTIATE_TEST_SUITE_P(
    Xml, XMLDOMEncoding,
    ::testing::Values(
        // 0x80 is the euro sign in windows-1252 but a control character in ISO-8859-1.
        EncodedFile{"Windows1252",
                    "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a v=\"\xE9\x80\"/>",
                    "\xC3\xA9\xE2\x82\xAC"},
        EncodedFile{"Latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a v=\"\xE9\"/>",
                    "\xC3\xA9"},
        EncodedFile{
            "Utf16LittleEndian",
            xmltest::Utf16WithBom(
                u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a v=\"\u00E9\u20AC\"/>", false),
            "\xC3\xA9\xE2\x82\xAC"},
        EncodedFile{"Utf16BigEndian", xmltest::Utf16WithBom(u"<a v=\"\u00E9\"/>", true),
                    "\xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
