#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "WorkbookWriter.h"
#include "growth/AllocationMeter.h"
#include "host/HostSettings.h"
#include "host/PreviewSettings.h"
#include "sheets/StatusReporter.h"
#include "support/TemplateFiles.h"

namespace {

// Cells of each sheet: enough that a sheet's picture and description outweigh by far what
// the page keeps of a sheet once its part is written (its name, its counts).
constexpr int kCellsPerSheet = 400;

// A description of `sheets` sheets, each one table of kCellsPerSheet bound cells.
std::string Description(int sheets) {
  std::string text = "<OrvexToExcelWorkbook>";
  for (int s = 0; s < sheets; ++s) {
    const std::string object = "/N" + std::to_string(s) + "/";
    text += "<WorkSheet Name=\"N" + std::to_string(s) + "\"><Table Vertical=\"False\" Title=\"" +
            object + "\" Top=\"0\" Left=\"0\"><Column>";
    for (int c = 0; c < kCellsPerSheet; ++c) {
      text += "<Cell><Moniker ModifyState=\"Specified\">" + object + ":Temperature" +
              std::to_string(c) + "</Moniker></Cell>";
    }
    text += "</Column></Table></WorkSheet>";
  }
  return text + "</OrvexToExcelWorkbook>";
}

// The preview page alone, from this process as its host: the most memory the front end's
// own code holds at once while it writes the page of `sheets` sheets.
std::int64_t PreviewPeak(const ScratchFolder& folder, int sheets) {
  const std::string text = Description(sheets);
  const std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> description(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET),
      &xmlFreeDoc);
  const std::string page = (folder.Path() / ("page-" + std::to_string(sheets) + ".html")).string();
  SetHostSetting(kPreviewFileSetting, page);
  SetHostSetting(kPreviewOnlySetting, "yes");
  TelmFrontEnd::StatusReporter report([](const char*) {});
  TelmFrontEnd::WorkbookRequest request;
  request.description = description.get();
  request.caseName = "Plant";
  request.fileName = (folder.Path() / "unsaved").string();
  request.processId = static_cast<std::uint32_t>(getpid());
  const AllocationMeter meter;
  const bool written = TelmFrontEnd::WriteWorkbook(request, report);
  const std::int64_t peak = meter.PeakBytes();
  SetHostSetting(kPreviewFileSetting, "");
  SetHostSetting(kPreviewOnlySetting, "");
  EXPECT_TRUE(written) << sheets << " sheets";
  EXPECT_TRUE(std::filesystem::exists(page));
  return peak;
}

// Each sheet's part of the page is written as soon as the sheet is, and its picture and
// description let go: ten times the sheets cost the page a few bytes more for each sheet,
// not each sheet's cells.
TEST(PreviewMemory, APagesMemoryIsThatOfOneSheetAndAFewBytesForEachOther) {
  const ScratchFolder folder;
  constexpr int kSheets = 40;
  const std::int64_t few = PreviewPeak(folder, kSheets);
  const std::int64_t many = PreviewPeak(folder, 10 * kSheets);
  constexpr std::int64_t kBytesPerSheet = 2000;  // a sheet's cells take some 100 times this
  EXPECT_LT(many - few, 9 * kSheets * kBytesPerSheet)
      << "peak bytes for " << kSheets << " sheets: " << few << ", for " << 10 * kSheets << ": "
      << many;
}

}  // namespace
