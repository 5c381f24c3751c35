#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "PrintTitles.h"

// What the workbook library cannot write itself is put into the package
// after it is saved and before it is checked: the saved parts that need it
// are rewritten, every other entry is copied as it is. Today that is the
// workbook's structure protection, which keeps the hidden sheets hidden and
// every sheet where it is, and the sheets' print titles (PrintTitles.h).
namespace TelmFrontEnd {

// Rewrites the package at `path` (the partial file, never the user's) into a
// new file beside it that then takes its name. Why it could not, empty when
// it did; on failure the package at `path` is as it was.
std::string RewritePackage(const std::string& path,
                           const std::vector<PrintTitle>& printTitles = {});

// `workbook` (xl/workbook.xml) with <workbookProtection lockStructure="1"/>
// where the schema's order of its children puts it: after workbookPr and
// before bookViews. Empty when the part has no place for it.
std::string WithLockedStructure(std::string_view workbook);

}  // namespace TelmFrontEnd
