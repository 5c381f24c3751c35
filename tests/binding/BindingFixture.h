#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/PageObject.h"
#include "binding/PathFilter.h"
#include "support/SmallCasePages.h"
#include "xml/XMLDOM.h"

// The small case with a page object for each of its objects, and template
// elements made from text.
class BindingTest : public SmallCasePagesTest {
 protected:
  // The document element of `xml`, kept alive with its document.
  MSXMLWrapper::XMLElement Element(const std::string& xml) {
    MSXMLWrapper::XMLDOM document;
    document.LoadXML(xml);
    return document.GetRoot();
  }
};

// The texts of a list, for readable comparisons.
template <typename List>
std::vector<std::string> Texts(const List& list) {
  std::vector<std::string> texts;
  for (const Text& text : list) {
    texts.push_back(text.Str());
  }
  return texts;
}
