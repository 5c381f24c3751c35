// Times the generator's phases on synthetic plants of a chosen size and
// compares them with bare programs that produce the same output.
//
//   telm-benchmark [--cells N]... [--runs K] [--no-openpyxl]
#include <dlfcn.h>
#include <libxml/tree.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BareWorkbookFloor.h"
#include "BareXmlFloor.h"
#include "PeakMemory.h"
#include "SyntheticCase.h"
#include "driver/FrontEndEntry.h"
#include "driver/InterfaceGenerator.h"
#include "host/Document.h"
#include "host/model/CaseFileLoader.h"
#include "writer/DescriptionVocabulary.h"

namespace {

using OrvexToExcelTransform::InterfaceGenerator;
using Clock = std::chrono::steady_clock;

struct Measurement {
  double seconds = 0.0;  // median over the runs
  std::int64_t peakBytes = 0;
};

// Runs `phase` `runs` times after `prepare`, and keeps the median time and the largest peak.
Measurement Measure(int runs, const std::function<void()>& prepare,
                    const std::function<void()>& phase) {
  std::vector<double> times;
  Measurement measured;
  for (int run = 0; run < runs; ++run) {
    prepare();
    ResetPeakMemory();
    const auto start = Clock::now();
    phase();
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    measured.peakBytes = std::max(measured.peakBytes, PeakMemory());
  }
  std::sort(times.begin(), times.end());
  measured.seconds = times[times.size() / 2];
  return measured;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

long CountCells(xmlNodePtr node) {
  long cells = 0;
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) {
      cells += xmlStrEqual(child->name, BAD_CAST "Cell") ? 1 : CountCells(child);
    }
  }
  return cells;
}

void Row(const char* phase, const Measurement& measured, long cells, const Measurement* floor) {
  std::printf("  %-28s %9.3f s %12.0f cells/s %9.1f MB", phase, measured.seconds,
              measured.seconds > 0 ? cells / measured.seconds : 0.0, measured.peakBytes / 1e6);
  if (floor != nullptr && floor->seconds > 0) {
    std::printf("   x%.2f of the bare floor (%.3f s)", measured.seconds / floor->seconds,
                floor->seconds);
  }
  std::printf("\n");
}

void IgnoreStatus(const char*) {}

// The front end, loaded as the plug-in loads it; null when it is not built.
OrvexToExcelTransform::FrontEnd::Entry FrontEnd() {
  void* library = dlopen(OrvexToExcelTransform::FrontEnd::kLibraryName, RTLD_NOW | RTLD_LOCAL);
  return library == nullptr ? nullptr
                            : reinterpret_cast<OrvexToExcelTransform::FrontEnd::Entry>(
                                  dlsym(library, OrvexToExcelTransform::FrontEnd::kEntryName));
}

// Seconds that the openpyxl script takes for `cells` cells; negative when it cannot run.
double OpenpyxlSeconds(long cells, const std::filesystem::path& folder) {
  const std::string command = std::string(TELM_BENCH_PYTHON) + " " + TELM_BENCH_DIR +
                              "/openpyxl_floor.py " + std::to_string(cells) + " " +
                              (folder / "openpyxl.xlsx").string() + " 2>/dev/null";
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return status == 0 ? seconds : -1.0;
}

void Benchmark(std::int64_t targetCells, int runs, bool withOpenpyxl) {
  const SyntheticSize size = SizeForCells(targetCells);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("telm-benchmark-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  WriteFile(folder / "plant.case.json", SyntheticCaseJson(size));
  WriteFile(folder / "stream.xml", StreamTemplate());
  WriteFile(folder / "column.xml", ColumnTemplate());
  const auto plant = LoadCaseFile((folder / "plant.case.json").string());

  HVector<Text> templates;
  HVector<Viewable*> objects;
  for (ModelObject* object : plant->Objects()) {
    const Text type = object->TypeInfo()->Name();
    if (type == "Stream" || type == "Column") {
      templates.Append(
          Text(((folder / (type == "Stream" ? "stream.xml" : "column.xml")).string())));
      objects.Append(object);
    }
  }

  std::unique_ptr<InterfaceGenerator> generator;
  const Measurement reading = Measure(
      runs, [&] { generator.reset(); },
      [&] { generator = std::make_unique<InterfaceGenerator>(templates, objects); });

  std::unique_ptr<MSXMLWrapper::XMLDOM> description;
  const Measurement assembly = Measure(
      runs, [&] { description.reset(); },
      [&] {
        description = std::make_unique<MSXMLWrapper::XMLDOM>();
        description->LoadXML(OrvexToExcelTransform::Description::kRootText);
        MSXMLWrapper::XMLElement root = description->GetRoot();
        for (const OrvexToExcelTransform::PageNode* page : generator->Pages()) {
          page->Write(root);
        }
      });
  const long cells = CountCells(xmlDocGetRootElement(description->Document()));
  const std::string saved = (folder / "description.xml").string();
  const Measurement saving = Measure(
      runs, [] {}, [&] { description->Save(saved); });

  xmlDocPtr bare = nullptr;
  const Measurement bareBuild = Measure(
      runs,
      [&] {
        xmlFreeDoc(bare);
        bare = nullptr;
      },
      [&] { bare = BuildBareCopy(description->Document()); });
  const std::string bareSaved = (folder / "bare.xml").string();
  const Measurement bareSave = Measure(
      runs, [] {}, [&] { xmlSaveFileEnc(bareSaved.c_str(), bare, "UTF-8"); });
  xmlFreeDoc(bare);

  Measurement frontEnd;
  Measurement bareWorkbook;
  const OrvexToExcelTransform::FrontEnd::Entry entry = FrontEnd();
  if (entry != nullptr) {
    const std::string workbook = (folder / "workbook").string();
    frontEnd = Measure(
        runs, [] {},
        [&] {
          entry(description->Document(), "Synthetic plant", workbook,
                static_cast<std::uint32_t>(getpid()), &IgnoreStatus);
        });
    const std::string bareBook = (folder / "bare.xlsx").string();
    bareWorkbook = Measure(
        runs, [] {}, [&] { WriteBareWorkbook(description->Document(), bareBook); });
  }
  const double openpyxl = withOpenpyxl ? OpenpyxlSeconds(cells, folder) : -1.0;

  std::printf("\n%ld cells (%d streams, %d columns, %d components, %d stages), median of %d runs\n",
              cells, size.streams, size.columns, size.components, size.stages, runs);
  Row("template reading, binding", reading, cells, nullptr);
  Row("description assembly", assembly, cells, &bareBuild);
  Row("saving the description", saving, cells, &bareSave);
  Row("bare libxml2 build", bareBuild, cells, nullptr);
  Row("bare libxml2 save", bareSave, cells, nullptr);
  if (entry != nullptr) {
    Row("front end", frontEnd, cells, &bareWorkbook);
    Row("bare libxlsxwriter write", bareWorkbook, cells, nullptr);
    const double pipeline = reading.seconds + assembly.seconds + saving.seconds + frontEnd.seconds;
    std::printf("  %-28s %9.3f s %12.0f cells/s", "whole pipeline", pipeline, cells / pipeline);
    if (openpyxl > 0) {
      std::printf("   openpyxl writing the same number of cells: %.3f s (%.1f times slower)",
                  openpyxl, openpyxl / pipeline);
    }
    std::printf("\n");
  } else {
    std::printf(
        "  (the front end libTelmInterfaceWrapper.so was not found: no front-end figures)\n");
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::int64_t> sizes;
  int runs = 3;
  bool withOpenpyxl = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--cells" && i + 1 < argc) {
      sizes.push_back(std::atoll(argv[++i]));
    } else if (argument == "--no-openpyxl") {
      withOpenpyxl = false;
    } else if (argument == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: telm-benchmark [--cells N]... [--runs K] [--no-openpyxl]\n");
      return 2;
    }
  }
  if (sizes.empty()) {
    sizes = {10000, 100000, 1000000};
  }
  for (const std::int64_t cells : sizes) {
    Benchmark(cells, runs, withOpenpyxl);
  }
  return 0;
}
