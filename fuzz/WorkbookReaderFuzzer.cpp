// Workbook parts through the reader of bound cells. The input gives parts, each
// after a line "=== NAME", which take the place of those of a small workbook
// with bindings (text before the first such line is the bound sheet's part);
// whatever they hold, reading ends in cells or in a WorkbookReadError.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "xlsx/TestWorkbook.h"
#include "xlsx/read/BoundWorkbook.h"

namespace {

constexpr std::string_view kPartHeader = "=== ";

TestWorkbook SmallWorkbook() {
  TestWorkbook workbook;
  workbook
      .Sheet({"Feed",
              "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row><row r=\"2\"><c "
              "r=\"B2\"><v>1.5</v></c></row>",
              "", ""})
      .Sheet(BindingsSheet(
          BindingsTexts({{"Feed", "A1"}, {"Feed", "B2"}, {"Feed", "C3"}, {"Gone", "A1"}})))
      .SharedStrings("<si><t>feed</t></si>");
  return workbook;
}

// The package is written to a file, as the reader reads one; one per process.
class ScratchPackage {
 public:
  ScratchPackage()
      : path_((std::filesystem::temp_directory_path() /
               ("telm-workbook-reader-fuzz-" + std::to_string(::getpid()) + ".xlsx"))
                  .string()) {}
  ~ScratchPackage() { std::filesystem::remove(path_); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchPackage package;
  TestWorkbook workbook = SmallWorkbook();
  std::string part = "xl/worksheets/sheet1.xml";
  std::string content;
  bool given = false;  // whether the input gives the part
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    if (line.starts_with(kPartHeader)) {
      if (given || !content.empty()) {
        workbook.Replace(part, content);
      }
      part = std::string(line.substr(kPartHeader.size()));
      content.clear();
      given = true;
    } else {
      content.append(line).append("\n");
    }
  }
  if (given || !content.empty()) {
    workbook.Replace(part, content);
  }
  try {
    workbook.Write(package.Path());
  } catch (const std::runtime_error&) {
    return 0;  // a part name no zip entry can have
  }
  try {
    TelmXlsx::ReadBoundWorkbook(package.Path());
  } catch (const TelmXlsx::WorkbookReadError&) {
  }
  return 0;
}
