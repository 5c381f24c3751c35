/*
 * Checks how the target of a relationship is resolved against the part that holds it, how percent
 * escapes are decoded and where a part's relationships are kept. A result without a value stands
 * for a target or text that cannot be used. An empty source is the package itself, whose targets
 * start at the root.
 */
#include "xlsx/package/PartNames.h"

#include <gtest/gtest.h>

namespace {

using namespace TelmXlsx;

TEST(PartNames, TargetsResolveFromTheirSource) {
  const struct {
    const char* source;
    const char* target;
    std::optional<std::string> part;
  } cases[] = {
      {"xl/workbook.xml", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
      {"xl/workbook.xml", "/xl/worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
      {"xl/workbook.xml", "../customXml/item1.xml", "customXml/item1.xml"},
      {"xl/workbook.xml", "./a/./b/../c%20d.xml#fragment", "xl/a/c%20d.xml"},
      {"", "xl/workbook.xml", "xl/workbook.xml"},
      {"xl/workbook.xml", "../../outside.xml", std::nullopt},
      {"xl/workbook.xml", "worksheets/", std::nullopt},
      {"xl/workbook.xml", "", std::nullopt},
  };
  // The fourth case starts in xl/, drops the single dots, lets .. cancel b and cuts the fragment,
  // which leaves xl/a/c%20d.xml with its escape undecoded.
  for (const auto& test : cases) {
    EXPECT_EQ(TargetPart(test.source, test.target), test.part)
        << test.source << " -> " << test.target;
  }
}

TEST(PartNames, EscapesRead) {
  EXPECT_EQ(PercentDecoded("p%20q%C3%A9.xml"), "p qé.xml");
  EXPECT_EQ(PercentDecoded("plain.xml"), "plain.xml");
  EXPECT_EQ(PercentDecoded("bad%2"), std::nullopt);
  EXPECT_EQ(PercentDecoded("bad%zz.xml"), std::nullopt);
}

TEST(PartNames, RelationshipsLieBesideTheirPart) {
  EXPECT_EQ(RelationshipsPartOf("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
  EXPECT_EQ(RelationshipsPartOf("book.xml"), "_rels/book.xml.rels");
  EXPECT_EQ(RelationshipsPartOf(""), "_rels/.rels");
}

}  // namespace
