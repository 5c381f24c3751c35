/*
 * Checks the bytes XMLDOM::Save writes and what it leaves in the folder when it succeeds or fails.
 * The tests build a document from text, save it, then compare the file, list the folder or load
 * the result into a second XMLDOM. The parameterised suite stores text that XML cannot hold and
 * expects U+FFFD in its place after reloading.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "XmlTestSupport.h"
#include "xml/XMLDOM.h"

namespace {

using MSXMLWrapper::GetAttribute;
using MSXMLWrapper::XMLDOM;
using MSXMLWrapper::XMLElement;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using xmltest::Parse;
using xmltest::TempDir;

TEST(XMLDOMSave, WritesUtf8WithDeclaration) {
  const std::string saved = xmltest::Saved(Parse("<a>\xC3\xA9</a>"));
  EXPECT_EQ(saved, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\xC3\xA9</a>\n");
}

TEST(XMLDOMSave, IntoMissingFolderFailsAndCreatesNothing) {
  const TempDir dir;
  const XMLDOM doc = Parse("<a/>");
  EXPECT_FALSE(doc.Save((dir.Path() / "missing" / "out.xml").string()));
  EXPECT_TRUE(dir.Names().empty());
}

TEST(XMLDOMSave, OntoFolderFailsAndLeavesNoTemporaryFile) {
  const TempDir dir;
  std::filesystem::create_directory(dir.Path() / "taken");
  EXPECT_FALSE(Parse("<a/>").Save((dir.Path() / "taken").string()));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "taken"));
  EXPECT_THAT(dir.Names(), ElementsAre("taken"));
}

TEST(XMLDOMSave, ReplacesExistingFileWholeKeepingItsPermissions) {
  const TempDir dir;
  // The old content is far longer than the new, so an overwrite that kept its tail would show.
  // Mode 0640 is unlike the common 0644 and 0600, so it has to be carried over from the old file.
  const std::string path = dir.Write("out.xml", std::string(100000, 'o'));
  ::chmod(path.c_str(), 0640);

  ASSERT_TRUE(Parse("<New/>").Save(path));

  EXPECT_EQ(xmltest::ReadFile(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<New/>\n");
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
  EXPECT_THAT(dir.Names(), ElementsAre("out.xml"));
}

TEST(XMLDOMSave, KeepsMarkupCharactersLiteral) {
  XMLDOM doc = Parse("<a/>");
  doc.GetRoot().SetText("x < y & \"z\"");
  // With both kinds of quote in the value, at least one must be escaped, whichever quote delimits
  // it in the file.
  doc.GetRoot().SetAttribute("v", "<&>\"'");
  const TempDir dir;
  const std::string path = (dir.Path() / "out.xml").string();
  ASSERT_TRUE(doc.Save(path));
  const XMLDOM reloaded(path);
  EXPECT_EQ(reloaded.GetRoot().GetText(), "x < y & \"z\"");
  EXPECT_EQ(GetAttribute(reloaded.GetRoot().GetAttributes(), "v"), "<&>\"'");
}

struct Replacement {
  const char* label;
  std::string input;
  std::string expected;
};

// Names the case in failure messages.
void PrintTo(const Replacement& param, std::ostream* os) {
  *os << param.label;
}

class XMLDOMSaveReplaces : public ::testing::TestWithParam<Replacement> {};

// Text that cannot be stored in XML must not make the saved file unreadable.
TEST_P(XMLDOMSaveReplaces, TextAndAttributeValues) {
  // The xml:space attribute asks for white space to be kept, which ValidTextUnchanged needs: its
  // value starts with a tab and ends with a line break.
  XMLDOM doc = Parse("<a><t xml:space=\"preserve\"/></a>");
  XMLElement target(doc.GetRoot().GetElementsByTagName("t").Item(0));
  target.SetText(GetParam().input);
  target.SetAttribute("v", GetParam().input);

  const TempDir dir;
  const std::string path = (dir.Path() / "out.xml").string();
  ASSERT_TRUE(doc.Save(path));
  const XMLDOM reloaded(path);
  const XMLElement t(reloaded.GetRoot().GetElementsByTagName("t").Item(0));
  EXPECT_EQ(t.GetText(), GetParam().expected);
  // XML turns a bare tab or line break in an attribute into a space on reading, so these have to
  // be saved as character references to come back equal.
  EXPECT_EQ(GetAttribute(t.GetAttributes(), "v"), GetParam().expected);
}

const std::string kFFFD = "\xEF\xBF\xBD";

// A malformed sequence gives one U+FFFD however many bytes it has: C0 AF is two bytes and F4 90 80
// 80 is four, yet each becomes one. FFFE and FFFF are correctly encoded, but XML does not allow
// them. The Nul case passes the length 3, since the string would otherwise end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Xml, XMLDOMSaveReplaces,
    ::testing::Values(Replacement{"ControlCharacter", "a\x01z", "a" + kFFFD + "z"},
                      Replacement{"Nul", std::string("a\0b", 3), "a" + kFFFD + "b"},
                      Replacement{"ByteNeverInUtf8", "a\xFFz", "a" + kFFFD + "z"},
                      Replacement{"StrayContinuationByte", "\x80", kFFFD},
                      Replacement{"TruncatedAtEnd", "a\xE2\x82", "a" + kFFFD},
                      Replacement{"TruncatedBeforeAscii", "\xE2\x82z", kFFFD + "z"},
                      Replacement{"Overlong", "\xC0\xAF", kFFFD},
                      Replacement{"OverlongThreeBytes", "\xE0\x80\xAF", kFFFD},
                      Replacement{"Surrogate", "\xED\xA0\x80", kFFFD},
                      Replacement{"BeyondUnicode", "\xF4\x90\x80\x80", kFFFD},
                      Replacement{"NonCharacterFFFE", "\xEF\xBF\xBE", kFFFD},
                      Replacement{"NonCharacterFFFF", "\xEF\xBF\xBF", kFFFD},
                      Replacement{"ValidTextUnchanged", "\t\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n",
                                  "\t\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
