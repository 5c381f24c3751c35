/*
 * Checks the tree comparison and the XML reading beneath it. The parameterised test writes both
 * texts of a table row to scratch files, reads them back as trees and compares the reported
 * difference word for word, so a change to the wording of a message must be made in the table too.
 * Two further tests cover files that cannot be read and the indented copy.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "e2e/XmlTree.h"
#include "e2e/XmlTreeDifference.h"
#include "support/TemplateFiles.h"

namespace {

// One row of the table: two documents and the exact answer expected for them. `what` also becomes
// the test's name, so it must stay unique after its punctuation and spaces are replaced.
struct TreePair {
  const char* what;
  const char* expected;
  const char* actual;
  const char* difference;  // "" for the same tree
};

class TreeDifference : public ::testing::TestWithParam<TreePair> {};

TEST_P(TreeDifference, NamesTheFirstDifferingNode) {
  const ScratchFolder folder;
  const XmlTree expected(folder.Write("expected.xml", GetParam().expected));
  const XmlTree actual(folder.Write("actual.xml", GetParam().actual));
  // Without these two checks a pair of malformed texts would give two null roots, which compare as
  // the same tree, and a row expecting "" would pass without comparing anything.
  ASSERT_NE(expected.Root(), nullptr) << expected.Error();
  ASSERT_NE(actual.Root(), nullptr) << actual.Error();
  EXPECT_EQ(FirstDifference(expected.Root(), actual.Root()), GetParam().difference);
}

// The expected document comes before the actual one, and swapping them changes the answer. Child
// positions count per name, so in the nested row the differing cell is C[3] although it is the
// fourth child of T.
const TreePair kTreePairs[] = {
    {"indentation between elements does not count",
     "<R a=\"1\">\n  <A>\n    <L>x y</L>\n  </A>\n  <B/>\n</R>\n",
     "<?xml version=\"1.0\"?><R a=\"1\"><A><L>x y</L></A><B></B></R>", ""},
    {"comments and processing instructions do not count", "<R><!-- note --><A/><?pi x?></R>",
     "<R><A/></R>", ""},
    {"element name", "<R><A/></R>", "<R><B/></R>", "/R/A[1]: element A vs B"},
    {"attribute value", "<R><A x=\"1\"/></R>", "<R><A x=\"2\"/></R>", "/R/A[1]/@x: \"1\" vs \"2\""},
    {"attribute order", "<R a=\"1\" b=\"2\"/>", "<R b=\"2\" a=\"1\"/>",
     "/R: attribute 1 is a=\"1\" vs b=\"2\""},
    {"missing attribute", "<R a=\"1\" b=\"2\"/>", "<R a=\"1\"/>", "/R: attribute b=\"2\" vs none"},
    {"extra attribute", "<R a=\"1\"/>", "<R a=\"1\" b=\"2\"/>", "/R: no attribute vs b=\"2\""},
    {"white space in a text counts", "<R><L>a</L></R>", "<R><L>a </L></R>",
     "/R/L[1]: text \"a\" vs \"a \""},
    {"empty and missing text are the same", "<R><L/></R>", "<R><L></L></R>", ""},
    {"missing child", "<R><A/><A/></R>", "<R><A/></R>", "/R/A[2]: element A vs none"},
    {"extra child", "<R><A/></R>", "<R><A/><B/></R>", "/R/B[1]: none vs element B"},
    {"positions count among siblings of the same name",
     "<R><W/><W><T><L/><C/><C/><C><M>x</M></C></T></W></R>",
     "<R><W/><W><T><L/><C/><C/><C><M>y</M></C></T></W></R>",
     "/R/W[2]/T[1]/C[3]/M[1]: text \"x\" vs \"y\""},
    {"the first difference in document order wins", "<R><A>1</A><B>1</B></R>",
     "<R><A>2</A><B>2</B></R>", "/R/A[1]: text \"1\" vs \"2\""},
};

// GoogleTest accepts only letters, digits and underscores in these names, so "element name"
// becomes "element_name".
INSTANTIATE_TEST_SUITE_P(Cases, TreeDifference, ::testing::ValuesIn(kTreePairs),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& c : name) {
                             // isalnum is undefined for negative values other than EOF, which a
                             // plain char may hold, hence the cast.
                             if (!std::isalnum(static_cast<unsigned char>(c))) {
                               c = '_';
                             }
                           }
                           return name;
                         });

TEST(XmlTreeReading, AFileThatIsNotXmlGivesNoRootAndSaysWhy) {
  const ScratchFolder folder;
  // The closing tag of R arrives while A is still open, so the text is not well formed.
  const XmlTree broken(folder.Write("broken.xml", "<R><A></R>"));
  EXPECT_EQ(broken.Root(), nullptr);
  EXPECT_FALSE(broken.Error().empty());
  const XmlTree missing((folder.Path() / "missing.xml").string());
  EXPECT_EQ(missing.Root(), nullptr);
  EXPECT_FALSE(missing.Error().empty());
  EXPECT_EQ(FirstDifference(broken.Root(), missing.Root()), "");
}

TEST(XmlTreeReading, AnIndentedCopyIsTheSameTree) {
  const ScratchFolder folder;
  const XmlTree original(folder.Write("a.xml", "<R a=\"1\"><A><L>x</L><L/></A><B>t</B></R>"));
  ASSERT_TRUE(original.SaveIndented((folder.Path() / "b.xml").string()));
  // Looks at the raw file, since reading it back drops the indentation and the comparison below
  // would pass for an unindented copy too.
  EXPECT_NE(folder.Read("b.xml").find("\n  <A>\n"), std::string::npos) << folder.Read("b.xml");
  const XmlTree copy((folder.Path() / "b.xml").string());
  EXPECT_EQ(FirstDifference(original.Root(), copy.Root()), "");
}

}  // namespace
