#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "package/SheetDataSplice.h"
#include "sheets/PrintTitles.h"
#include "sheets/StreamedSheets.h"

// What the workbook library cannot write itself is put into the package
// after it is saved and before it is checked: the saved parts that need it
// are rewritten, every other entry is copied as it is. Today that is the
// workbook's structure protection, which keeps the hidden sheets hidden and
// every sheet where it is, the sheets' print titles (PrintTitles.h), the
// name and version of the program that wrote it, where the library names a
// spreadsheet program, and the parts of the sheets written apart from the
// library (SheetParts.h).
namespace TelmFrontEnd {

// Rewrites the package at `path` (the partial file, never the user's) into a
// new file beside it that then takes its name. Why it could not, empty when
// it did; on failure the package at `path` is as it was. `programVersion`
// is the version docProps/app.xml gives the program; `sheetParts`, when
// given, are the sheets' own parts, already deflated into `rows`
// (DeflateSheetParts; read while the package closes), in place of the
// library's; `written`, when given,
// gets every part of the package as it was put there.
std::string RewritePackage(const std::string& path, std::string_view programVersion,
                           const std::vector<PrintTitle>& printTitles = {},
                           StreamedSheets* rows = nullptr,
                           std::vector<SplicedPart>* sheetParts = nullptr,
                           std::vector<TelmXlsx::WrittenPart>* written = nullptr);

// `workbook` (xl/workbook.xml) with <workbookProtection lockStructure="1"/>
// where the schema's order of its children puts it: after workbookPr and
// before bookViews. Empty when the part has no place for it.
std::string WithLockedStructure(std::string_view workbook);

inline constexpr std::string_view kApplicationName = "telm-workbook";

// `version` (1.2.3) in the form AppVersion must take, XX.YYYY: the major
// number in two digits, then the minor and the patch number in two digits
// each (01.0203). Empty when it has no such form: not one to three whole
// numbers separated by dots, or one of them above 99.
std::string AppVersionOf(std::string_view version);

// `app` (docProps/app.xml) naming kApplicationName as its Application and
// AppVersionOf(version) as its AppVersion; without AppVersion when the
// version has no such form. Empty when the part has no Properties element.
std::string WithProgramNamed(std::string_view app, std::string_view version);

}  // namespace TelmFrontEnd
