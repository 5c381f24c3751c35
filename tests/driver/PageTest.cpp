/*
 * Checks how InterfaceGenerator turns templates into pages and pages into a description. Tests
 * pair a template with a host object through AddPage, then either inspect Pages() or compare the
 * text that DescriptionText reads back. The later tests cover the writing itself: repeated writes,
 * files that cannot be written, and the mode in which pages are released as they are written. In
 * that mode a generator can describe its pages once, and later attempts throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "DescriptionText.h"
#include "host/HostSettings.h"
#include "support/SmallCase.h"

namespace {

using OrvexToExcelTransform::InterfaceGenerator;

class Pages : public SmallCaseTest {
 protected:
  // A generator with one page set per template, each for the object of that name.
  std::string Generate(std::initializer_list<std::pair<const char*, const char*>> templates) {
    InterfaceGenerator generator;
    // Numbering starts again at each call, so a second Generate in one test overwrites t0.xml.
    // That works because each call also has a new generator, which reads the new text.
    int n = 0;
    for (const auto& [text, object] : templates) {
      generator.AddPage(Text(folder.Write("t" + std::to_string(n++) + ".xml", text).c_str()),
                        &Object(object));
    }
    return DescriptionText(generator);
  }

  ScratchFolder folder;
};

TEST_F(Pages, EveryWorkSheetElementIsAPageInTemplateAndDocumentOrder) {
  // Outer comes before the Inner nested in it, and Deep is found although a Group lies between.
  // The element name must match in case, so worksheet and WORKSHEET give no page. The root itself
  // never counts, and a template without worksheets adds nothing.
  EXPECT_EQ(
      Generate({{R"(<Book>
      <WorkSheet Name="Outer"><WorkSheet Name="Inner"/></WorkSheet>
      <worksheet Name="lower"/><WORKSHEET Name="upper"/>
      <Group><WorkSheet Name="Deep"/></Group>
    </Book>)",
                 "S1"},
                {R"(<WorkSheet Name="Root is never a page"><WorkSheet Name="Second"/></WorkSheet>)",
                 "H1"},
                {"<Book/>", "H1"}}),
      "<OrvexToExcelWorkbook><WorkSheet Name=\"Outer\"/><WorkSheet Name=\"Inner\"/>"
      "<WorkSheet Name=\"Deep\"/><WorkSheet Name=\"Second\"/></OrvexToExcelWorkbook>");
}

TEST_F(Pages, MessagesAtAnyDepthAreWrittenFirstWithThePagesObject) {
  // A message belongs to every worksheet around it, so "inner" is written under Sheet and again
  // under Inner. Numbers are read leniently: "7px" gives 7, blanks give 0, 99999999999 stops at
  // 2147483647, and a missing Top gives -2147483648. An empty VisibleName is left out, and text
  // inside child elements is joined to the rest.
  EXPECT_EQ(
      Generate({{R"(<Book><WorkSheet Name="Sheet" Top="4">
        <SUBSECTION><Message Top="1" Left="2" VisibleName="Note">In a section</Message></SUBSECTION>
        <TABLE><Message Top="3" Left="4" VisibleName="">In a table</Message></TABLE>
        <Message Left="7px">Part <b>one</b> and two</Message>
        <message Top="9">not a message</message><MESSAGE>nor this</MESSAGE>
        <WorkSheet Name="Inner"><Message Top="  " Left="99999999999">inner</Message></WorkSheet>
      </WorkSheet></Book>)",
                 "H1"}}),
      "<OrvexToExcelWorkbook>"
      "<WorkSheet Name=\"Sheet\">"
      "<Message Object=\"/H1/\" Top=\"1\" Left=\"2\" VisibleName=\"Note\">In a section</Message>"
      "<Message Object=\"/H1/\" Top=\"3\" Left=\"4\">In a table</Message>"
      "<Message Object=\"/H1/\" Top=\"-2147483648\" Left=\"7\">Part one and two</Message>"
      "<Message Object=\"/H1/\" Top=\"0\" Left=\"2147483647\">inner</Message>"
      "</WorkSheet>"
      "<WorkSheet Name=\"Inner\">"
      "<Message Object=\"/H1/\" Top=\"0\" Left=\"2147483647\">inner</Message>"
      "</WorkSheet></OrvexToExcelWorkbook>");
}

TEST_F(Pages, AttributesAndTheirDefaults) {
  InterfaceGenerator generator;
  generator.AddPage(Text(folder
                             .Write("a.xml", R"(<Book>
      <WorkSheet Name="A &amp; B" Top="12abc" Left="-3" Extra="ignored"/>
      <WorkSheet Top=" " name="lower-case attributes are other attributes"/>
    </Book>)")
                             .c_str()),
                    &Object("S1"));
  // "12abc" is read up to its last digit, and a blank Top gives 0. The entity is decoded in Name()
  // and encoded again on writing. The second page has no Name attribute, since names are
  // case-sensitive, yet an empty Name is still written. Top and Left do not appear in the
  // description of a worksheet.
  ASSERT_EQ(generator.Pages().Count(), 2);
  EXPECT_EQ(generator.Pages()[0]->Name(), "A & B");
  EXPECT_EQ(generator.Pages()[0]->Top(), 12);
  EXPECT_EQ(generator.Pages()[0]->Left(), -3);
  EXPECT_EQ(generator.Pages()[1]->Name(), "");
  EXPECT_EQ(generator.Pages()[1]->Top(), 0);
  EXPECT_EQ(DescriptionText(generator),
            "<OrvexToExcelWorkbook><WorkSheet Name=\"A &amp; B\"/><WorkSheet Name=\"\"/>"
            "</OrvexToExcelWorkbook>");
}

// A worksheet, table, data and message written in entities, and attribute defaults declared in
// the template, give the description the same template written out gives.
TEST_F(Pages, EntitiesAndAttributeDefaultsReadAsIfWrittenOut) {
  const std::string written = Generate({{R"(<Book><WorkSheet Name="Sheet">
      <Message Top="0" Left="0">Heater</Message>
      <TABLE Title="Outlet" Units="COLUMN"><DATA>Temperature</DATA><DATA>Pressure</DATA></TABLE>
      <TABLE Title="Again" Units="COLUMN"><DATA>Temperature</DATA></TABLE>
    </WorkSheet></Book>)",
                                         "S1"}});
  // The entities nest three deep: sheet uses outlet, and both use t. No table here states Units,
  // so the COLUMN seen in the written form can come only from the ATTLIST default.
  const std::string fromEntities = Generate({{R"(<!DOCTYPE Book [
      <!ENTITY t "<DATA>Temperature</DATA>">
      <!ENTITY outlet "<TABLE Title='Outlet'>&t;<DATA>Pressure</DATA></TABLE>">
      <!ENTITY sheet "<WorkSheet Name='Sheet'><Message Top='0' Left='0'>Heater</Message>&outlet;
                      <TABLE Title='Again'>&t;</TABLE></WorkSheet>">
      <!ATTLIST TABLE Units CDATA "COLUMN">
    ]><Book>&sheet;</Book>)",
                                              "S1"}});
  // Equality alone would also hold if both descriptions lacked their tables, so one is first shown
  // to contain a table.
  EXPECT_NE(written.find("<Table "), std::string::npos) << written;
  EXPECT_EQ(fromEntities, written);
}

TEST_F(Pages, TheFirstElementIsPlacedFromTheWorksheetsCornerLikeAnyOther) {
  struct Case {
    const char* tableAttributes;
    const char* table;
  };
  // The worksheet's corner, row 5 and column 3, acts as a previous element without extent. Default
  // spacing is 1, so below gives row 5 + 1 = 6 in column 3, and beside gives row 5 in column 3 + 1
  // = 4. HorizontalSpacing="2" moves the column to 3 + 2 = 5.
  for (const Case& c : {
           // Below: Spacing rows under Top, at Left.
           Case{"", R"(<Table Vertical="False" Top="6" Left="3">)"},
           Case{R"(Spacing="0" HorizontalSpacing="2")",
                R"(<Table Vertical="False" Top="5" Left="5">)"},
           // Beside: at Top, Spacing columns right of Left.
           Case{R"(Location="Side")", R"(<Table Vertical="False" Top="5" Left="4">)"},
       }) {
    SCOPED_TRACE(c.tableAttributes);
    const std::string xml = std::string(R"(<B><WorkSheet Top="5" Left="3"><TABLE )") +
                            c.tableAttributes + "><DATA>Temperature</DATA></TABLE></WorkSheet></B>";
    const std::string description = Generate({{xml.c_str(), "S1"}});
    EXPECT_NE(description.find(c.table), std::string::npos) << description;
  }
}

// A template given for many objects in a row is parsed once: what the file says later is not
// read again for the next object.
TEST_F(Pages, ATemplateForManyObjectsInARowIsParsedOnce) {
  const std::string path = folder.Write("t.xml", R"(<Book><WorkSheet Name="Once"/></Book>)");
  InterfaceGenerator generator;
  generator.AddPage(Text(path.c_str()), &Object("S1"));
  folder.Write("t.xml", "<Book><WorkSheet Name=\"Changed\"/>");  // not even well-formed
  // A second parse would meet the unclosed Book. Success here, and the name Once on both pages
  // below, show that the first parse was used again.
  EXPECT_NO_THROW(generator.AddPage(Text(path.c_str()), &Object("S2")));
  EXPECT_EQ(DescriptionText(generator),
            "<OrvexToExcelWorkbook><WorkSheet Name=\"Once\"/><WorkSheet Name=\"Once\"/>"
            "</OrvexToExcelWorkbook>");
}

TEST_F(Pages, PagesForOneObjectHaveTheirOwnPageObjects) {
  InterfaceGenerator generator;
  const std::string path = folder.Write("a.xml", "<B><WorkSheet/><WorkSheet/></B>");
  generator.AddPage(Text(path.c_str()), &Object("C1"));
  generator.AddPage(Text(path.c_str()), &Object("C1"));
  // Two worksheets added twice make four pages: 0 and 1 come from the first call, 2 and 3 from the
  // second. Page objects are compared by address, so pages of the same host object must not share
  // one, though their monikers are equal.
  ASSERT_EQ(generator.Pages().Count(), 4);
  EXPECT_NE(&generator.Pages()[0]->GetPageObject(), &generator.Pages()[1]->GetPageObject());
  EXPECT_NE(&generator.Pages()[0]->GetPageObject(), &generator.Pages()[2]->GetPageObject());
  EXPECT_EQ(generator.Pages()[2]->GetPageObject().moniker, "/C1/");
  EXPECT_EQ(generator.Pages()[0]->GetPageObject().moniker,
            generator.Pages()[3]->GetPageObject().moniker);
}

TEST_F(Pages, ChildrenArePlacedElementsOnlyWhenDirectAndNamedSoInAnyCase) {
  InterfaceGenerator generator;
  generator.AddPage(Text(folder
                             .Write("a.xml", R"(<Book><WorkSheet>
      <SubSection/><subsection/><SUBSECTION><SUBSECTION/></SUBSECTION>
      <Group><SUBSECTION/></Group><Message>text</Message>
    </WorkSheet></Book>)")
                             .c_str()),
                    &Object("S1"));
  ASSERT_EQ(generator.Pages().Count(), 1);
  const HVector<OrvexToExcelTransform::ExcelElementBase*>& elements =
      generator.Pages()[0]->Elements();
  // The three are SubSection, subsection and the outer SUBSECTION. The nested one belongs to its
  // parent, the one in Group is not a direct child, and a Message is not a placed element.
  EXPECT_EQ(elements.Count(), 3);
}

TEST_F(Pages, WritingIsRepeatableAndAnEmptyGeneratorWritesTheRootAlone) {
  InterfaceGenerator generator;
  // Writing without pages does not close the generator: a page is added to it afterwards.
  EXPECT_EQ(DescriptionText(generator), "<OrvexToExcelWorkbook/>");
  generator.AddPage(
      Text(folder.Write("a.xml", "<B><WorkSheet><Message>m</Message></WorkSheet></B>").c_str()),
      &Object("S1"));
  ASSERT_EQ(generator.Pages().Count(), 1);
  // Pages are kept unless LetPagesGoOnceWritten is called, so the second write still finds them.
  EXPECT_EQ(DescriptionText(generator), DescriptionText(generator));
}

TEST_F(Pages, FewerObjectsThanTemplatesAreRefused) {
  HVector<Text> templates{Text("a.xml"), Text("b.xml")};
  HVector<Viewable*> objects{&Object("S1")};
  // The constructor throws on the shortage, whereas the entry point's test expects lists of
  // unequal length to do nothing.
  EXPECT_THROW(InterfaceGenerator(templates, objects), std::invalid_argument);
}

TEST_F(Pages, PrintOutToFileSaysWhenItCouldNotWrite) {
  InterfaceGenerator generator;
  const std::string existing = folder.Write("keep.xml", "keep me");
  // A path that cannot be opened is reported by the return value, not by an exception. The cases
  // are a parent folder that does not exist and a path that is itself a folder.
  EXPECT_FALSE(generator.PrintOutToFile(Text("/nonexistent-folder/description.xml")));
  EXPECT_FALSE(generator.PrintOutToFile(Text(folder.Path().c_str())));  // a folder
  EXPECT_EQ(folder.Read("keep.xml"), "keep me");
  // An existing file is replaced when the write succeeds.
  EXPECT_TRUE(generator.PrintOutToFile(Text(existing.c_str())));
  EXPECT_NE(folder.Read("keep.xml").find("<OrvexToExcelWorkbook/>"), std::string::npos);
}

// Pages let go as they are written give the description that pages kept give,
// once: asked again, the generator refuses rather than write a description
// without them, and the file it was asked to write is left as it was.
TEST_F(Pages, PagesLetGoOnceWrittenGiveTheSameDescriptionOnlyOnce) {
  const std::string path = folder.Write("a.xml", R"(<Book>
    <WorkSheet Name="One"><Message Top="1" Left="1">m</Message>
      <TABLE Title="T"><DATA>Temperature</DATA><DATA>Composition</DATA></TABLE></WorkSheet>
    <WorkSheet Name="Two"><TABLE OneColumn="True"><DATA>Composition</DATA></TABLE></WorkSheet>
  </Book>)");
  InterfaceGenerator kept;
  InterfaceGenerator letGo;
  for (InterfaceGenerator* generator : {&kept, &letGo}) {
    generator->AddPage(Text(path.c_str()), &Object("S1"));
    generator->AddPage(Text(path.c_str()), &Object("S2"));
  }
  // Only this generator changes mode. Both hold the same four pages, two worksheets for each of
  // two objects, so a difference in the text could come only from releasing them.
  letGo.LetPagesGoOnceWritten();
  ASSERT_EQ(letGo.Pages().Count(), 4);
  // This one write uses up the pages of letGo, so everything after it tests a generator that has
  // none left.
  EXPECT_EQ(DescriptionText(letGo), DescriptionText(kept));
  EXPECT_TRUE(letGo.Pages().IsEmpty());

  const std::string existing = folder.Write("keep.xml", "keep me");
  // The refusal is an exception, unlike the false returned for a bad path, and it must come before
  // the target file is opened for writing, or keep.xml would lose its content.
  EXPECT_THROW(letGo.PrintOutToFile(Text(existing.c_str())), std::logic_error);
  EXPECT_EQ(folder.Read("keep.xml"), "keep me");
  EXPECT_THROW(letGo.Assemble(), std::logic_error);
  EXPECT_THROW(letGo.GenerateTelmWorkbook(Text("Plant"), Text(existing.c_str())), std::logic_error);
}

// A description stopped half-way lets go of the pages written and of those
// still waiting alike; a second attempt is refused, not made from half of them.
TEST_F(Pages, PagesLetGoInADescriptionStoppedHalfWayAreAllGone) {
  const std::string path = folder.Write(
      "a.xml", "<B><WorkSheet><TABLE><DATA>Temperature</DATA></TABLE></WorkSheet></B>");
  InterfaceGenerator generator;
  for (const char* object : {"S1", "S2", "S1"}) {
    generator.AddPage(Text(path.c_str()), &Object(object));
  }
  generator.LetPagesGoOnceWritten();
  // Low enough for three tables to exceed, so Assemble throws while pages are still waiting.
  SetHostSetting(kMaxDescriptionCellsSetting, "2");
  EXPECT_THROW(generator.Assemble(), std::length_error);
  // std::length_error derives from std::logic_error, so the last check would accept a limit
  // failure too. The low limit must therefore be out of the way before the second attempt.
  SetHostSetting(kMaxDescriptionCellsSetting, "");
  EXPECT_TRUE(generator.Pages().IsEmpty());
  EXPECT_THROW(generator.Assemble(), std::logic_error);
}

}  // namespace
