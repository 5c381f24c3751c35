/*
 * Gives table tests a table built from a piece of template XML on an object of the small case, and
 * the worksheet it writes as text to compare. Write builds the table with Table, saves the result
 * to the scratch folder and reads it back, so the comparison is with what the XML layer puts in a
 * file. Cell makes the expected text of a single cell.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "layout/TableNode.h"
#include "support/SmallCasePages.h"
#include "support/TemplateFiles.h"
#include "xml/XMLDOM.h"

// Tables of the small case, made from template text and written into a worksheet.
class TableTest : public SmallCasePagesTest {
 protected:
  std::unique_ptr<OrvexToExcelTransform::TableNode> Table(const char* object,
                                                          const std::string& xml) {
    MSXMLWrapper::XMLDOM document;
    document.LoadXML(xml);
    // The fixture keeps the page object, so the pointer handed over stays good until the test
    // ends.
    return std::make_unique<OrvexToExcelTransform::TableNode>(document.GetRoot(), Page(object));
  }

  // The worksheet the table writes itself into, as text, and the rectangle it returns.
  std::string Write(const char* object, const std::string& xml,
                    const OrvexToExcelTransform::PlacementRect& previous = {},
                    OrvexToExcelTransform::PlacementRect* written = nullptr) {
    const auto table = Table(object, xml);
    MSXMLWrapper::XMLDOM description;
    description.LoadXML("<WorkSheet/>");
    MSXMLWrapper::XMLElement sheet = description.GetRoot();
    const OrvexToExcelTransform::PlacementRect rectangle = table->Write(sheet, previous);
    // A test that wants only the text passes no rectangle.
    if (written != nullptr) {
      *written = rectangle;
    }
    const std::string path = (folder.Path() / "sheet.xml").string();
    description.Save(path);
    std::string text = folder.Read("sheet.xml");
    // Drops the first line, meant for the XML declaration. Without a line break find gives npos,
    // npos + 1 wraps to 0 and nothing is erased.
    text.erase(0, text.find('\n') + 1);
    while (!text.empty() && text.back() == '\n') {
      text.pop_back();
    }
    return text;
  }

  ScratchFolder folder;
};

// "<Cell><Moniker ModifyState=\"state\">moniker</Moniker></Cell>"
inline std::string Cell(const std::string& moniker, const char* state = "Specified") {
  // The moniker goes in as it stands, so one holding & or < must be given already escaped.
  return "<Cell><Moniker ModifyState=\"" + std::string(state) + "\">" + moniker +
         "</Moniker></Cell>";
}
