/*
 * Turns the name a user gives into the workbook file to write. The extension, taken in small
 * letters, decides between three outcomes: a refusal, a replaced ending or an added one, and only
 * a refusal leaves `path` empty. The environment is read in WorkbookHasMacros alone, so
 * WorkbookFileFor depends on nothing but its arguments.
 */
#include "WorkbookFileName.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

// The endings of file formats this program does not write, refused rather than added to.
constexpr std::array<std::string_view, 8> kOtherFormats = {".xls", ".xlsb", ".ods",  ".csv",
                                                           ".tsv", ".txt",  ".json", ".xml"};

// Changes only A to Z, so the other bytes of a name, such as those of UTF-8 letters, pass through
// whatever the locale.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return text;
}

}  // namespace

WorkbookFileName WorkbookFileFor(const std::string& given, bool withMacros) {
  WorkbookFileName file;
  const std::string ending = withMacros ? ".xlsm" : ".xlsx";
  const std::filesystem::path path(given);
  const std::string extension = Lower(path.extension().string());
  if (std::find(kOtherFormats.begin(), kOtherFormats.end(), extension) != kOtherFormats.end()) {
    file.refusal =
        given + " names a " + extension.substr(1) + " file: this program writes .xlsx or .xlsm";
    return file;
  }
  if (extension == ".xlsx" || extension == ".xlsm") {
    file.path = std::filesystem::path(given).replace_extension(ending).string();
  } else {
    file.path = given + ending;
  }
  // An added ending is not reported. Without macros, "a.XLSX" becomes "a.xlsx" with the small
  // letters note, while "a.XLSM" becomes "a.xlsx" with the note on the missing project.
  if (file.path != given && (extension == ".xlsx" || extension == ".xlsm")) {
    file.adjustment = given + " is written as " + file.path +
                      (extension == ending ? std::string(": the ending is written in small letters")
                       : withMacros        ? ": a VBA project is set (TELM_VBA_PROJECT), so the "
                                             "workbook is an .xlsm"
                                           : ": no VBA project is set (TELM_VBA_PROJECT), and an "
                                             ".xlsm without one is not a valid file");
  }
  return file;
}

bool WorkbookHasMacros() {
  const char* project = std::getenv("TELM_VBA_PROJECT");
  return project != nullptr && *project != '\0';
}
