#pragma once

#include <map>
#include <memory>
#include <string>

#include "binding/PageObject.h"
#include "support/SmallCase.h"

// The small case with a page object for each of its objects, made on first
// use. For tests that link the plug-in's objects.
class SmallCasePagesTest : public SmallCaseTest {
 protected:
  OrvexToExcelTransform::PageObject* Page(const char* object) {
    auto& page = pages[object];
    if (!page) {
      page = std::make_unique<OrvexToExcelTransform::PageObject>(&Object(object));
    }
    return page.get();
  }

 private:
  std::map<std::string, std::unique_ptr<OrvexToExcelTransform::PageObject>> pages;
};
