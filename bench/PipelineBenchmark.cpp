// Times the generator as a user runs it, a whole process by turns with the
// programs a user would write instead, and its phases in one process against
// bare programs that produce the same output; see kHelp for the modes.
//
// It runs itself as `telm-benchmark --pipeline-peak FOLDER` to measure the
// peak memory of one whole pipeline in a process of its own. To profile one
// pipeline run, write a plant with `telm-benchmark --write-plant CELLS FOLDER`
// and run the profiler on `telm-benchmark --pipeline-peak FOLDER`, or on
// `telm-workbook generate --job FOLDER/plant.job.json`. The growth mode runs
// each input as `telm-benchmark --growth-run FOLDER OBJECT S`, and the
// libxlsxwriter anchor runs as `telm-benchmark --anchor-libxlsxwriter ...`.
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
#include <tuple>
#include <utility>
#include <vector>

#include "BareWorkbookFloor.h"
#include "BareXmlFloor.h"
#include "GrowthBenchmark.h"
#include "LibxlsxwriterAnchor.h"
#include "PeakMemory.h"
#include "SyntheticCase.h"
#include "TargetRuns.h"
#include "TargetVerdicts.h"
#include "WholeProcessBenchmark.h"
#include "driver/FrontEndEntry.h"
#include "driver/InterfaceGenerator.h"
#include "host/Document.h"
#include "host/model/CaseFileLoader.h"
#include "writer/DescriptionVocabulary.h"

namespace {

using OrvexToExcelTransform::InterfaceGenerator;
using Clock = std::chrono::steady_clock;

// The figures of one table row. The two fields are summed up separately, so the time and the
// memory need not come from the same run.
struct Measurement {
  double seconds = 0.0;         // median over the runs
  std::int64_t addedBytes = 0;  // the most resident memory the phase added, over the runs
};

// A step to time: `prepare` runs untimed before each run of `run`.
struct Phase {
  // Does nothing by default, so a phase with nothing to reset can leave it out. It runs before the
  // memory baseline is read and before the clock starts, so whatever it frees counts for neither.
  std::function<void()> prepare = [] {};
  std::function<void()> run;
};

// Collects the runs of one phase, one RunOnce per turn. Summary indexes into the times, so it
// needs at least one run before it.
struct Samples {
  std::vector<double> seconds;
  std::int64_t addedBytes = 0;

  void RunOnce(const Phase& phase) {
    // The order matters: the last turn's result is released first, then the peak is reset, and
    // only then is the baseline read. A baseline read before the reset would still include freed
    // memory, and the growth would come out too small.
    phase.prepare();
    ResetPeakMemory();
    const std::int64_t before = CurrentMemory();
    // The clock starts after the reads of /proc and stops before the next one, so the bookkeeping
    // is not timed.
    const auto start = Clock::now();
    phase.run();
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    // Counts the highest point of the run, not what is left at its end: from 200 MB, a run that
    // climbs to 260 MB and ends at 210 MB adds 60 MB. Over the runs the largest such growth is
    // kept.
    addedBytes = std::max(addedBytes, PeakMemory() - before);
  }

  // The median time and the largest growth.
  Measurement Summary() {
    // Sorts in place, so the order of the runs is lost. The middle element is index 2 of 5 runs
    // and index 1 of 3; for an even count it is the upper of the middle two, so 4 runs give the
    // third smallest.
    std::sort(seconds.begin(), seconds.end());
    return Measurement{seconds[seconds.size() / 2], addedBytes};
  }
};

// For a phase that has no floor to take turns with.
Measurement Measure(int runs, const Phase& phase) {
  Samples samples;
  for (int run = 0; run < runs; ++run) {
    samples.RunOnce(phase);
  }
  return samples.Summary();
}

// A phase and its floor, run by turns, so that the machine's drift over the
// runs weighs on both alike.
std::pair<Measurement, Measurement> MeasureAgainstFloor(int runs, const Phase& phase,
                                                        const Phase& floor) {
  // In each round the phase runs before its floor, and callers rely on it: Benchmark's bare build
  // copies the description that the phase has just assembled.
  Samples ours;
  Samples bare;
  for (int run = 0; run < runs; ++run) {
    ours.RunOnce(phase);
    bare.RunOnce(floor);
  }
  return {ours.Summary(), bare.Summary()};
}

// Counts Cell elements below `node`, not `node` itself. A Cell counts as 1 and is not searched
// further; other elements are descended into, and text nodes are skipped. A root with two pages of
// three Cells each gives 6.
long CountCells(xmlNodePtr node) {
  long cells = 0;
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) {
      cells += xmlStrEqual(child->name, BAD_CAST "Cell") ? 1 : CountCells(child);
    }
  }
  return cells;
}

// Prints one line of the table; `floor` is null for a row without a comparison. 1000000 cells in
// 2.5 s show as 400000 cells/s, and MB here means a million bytes. A time of zero prints a rate of
// 0 instead of dividing by it.
void Row(const char* phase, const Measurement& measured, long cells, const Measurement* floor) {
  std::printf("  %-28s %9.3f s %12.0f cells/s %9.1f MB added", phase, measured.seconds,
              measured.seconds > 0 ? cells / measured.seconds : 0.0, measured.addedBytes / 1e6);
  // Above 1 means slower than the floor: 3.0 s against 2.0 s prints x1.50. A floor without a time
  // gets no ratio.
  if (floor != nullptr && floor->seconds > 0) {
    std::printf("   x%.2f of the bare floor (%.3f s)", measured.seconds / floor->seconds,
                floor->seconds);
  }
  std::printf("\n");
}

// Handed to the front end as its status callback. It drops the texts, so they do not mix with the
// figures on the terminal.
void IgnoreStatus(const char*) {}

// The front end, loaded as the plug-in loads it; null when it is not built.
// Profilers that wrap dlopen hide this program's RUNPATH, so the build's lib/
// folder is also tried by its full path.
OrvexToExcelTransform::FrontEnd::Entry FrontEnd() {
  // RTLD_NOW resolves the library's functions here, so an unresolved one makes the load fail at
  // this point and not in the middle of a timed run.
  void* library = dlopen(OrvexToExcelTransform::FrontEnd::kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // The link leads to the running program; going up twice turns BUILD/bin/telm-benchmark into
    // BUILD, and the library is looked for in BUILD/lib.
    const std::filesystem::path beside =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib" /
        OrvexToExcelTransform::FrontEnd::kLibraryName;
    library = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  // The library is never closed, so the entry stays valid until the process ends. A missing symbol
  // also comes out as null, which leaves callers a single test for both failures.
  return library == nullptr ? nullptr
                            : reinterpret_cast<OrvexToExcelTransform::FrontEnd::Entry>(
                                  dlsym(library, OrvexToExcelTransform::FrontEnd::kEntryName));
}

// The plant loaded, with a template for every stream and column.
struct Plant {
  // Owns the loaded case. `objects` holds bare pointers obtained from it, so the case has to stay
  // alive for as long as they are used.
  std::unique_ptr<SimulationCase> simulation;
  HVector<Text> templates;
  HVector<Viewable*> objects;
};

// Both vectors grow in the same step, so templates and objects match by index: a stream, a column
// and a stream give stream.xml, column.xml, stream.xml. Objects of other types are passed over.
Plant LoadPlant(const std::filesystem::path& folder) {
  Plant plant;
  plant.simulation = LoadCaseFile((folder / "plant.case.json").string());
  for (ModelObject* object : plant.simulation->Objects()) {
    const Text type = object->TypeInfo()->Name();
    if (type == "Stream" || type == "Column") {
      plant.templates.Append(
          Text(((folder / (type == "Stream" ? "stream.xml" : "column.xml")).string())));
      plant.objects.Append(object);
    }
  }
  return plant;
}

// Builds the description in memory: the root text is parsed first, because each page writes itself
// below that root, and the pages follow in the generator's order. Both the single pipeline run and
// the timed assembly phase go through here, so they produce the description the same way.
std::unique_ptr<MSXMLWrapper::XMLDOM> AssembleDescription(const InterfaceGenerator& generator) {
  auto description = std::make_unique<MSXMLWrapper::XMLDOM>();
  description->LoadXML(OrvexToExcelTransform::Description::kRootText);
  MSXMLWrapper::XMLElement root = description->GetRoot();
  for (const OrvexToExcelTransform::PageNode* page : generator.Pages()) {
    page->Write(root);
  }
  return description;
}

// The whole pipeline once, from the case file to the saved workbook, in this
// fresh process; prints the process's peak memory in bytes.
int RunPipelineOnce(const std::filesystem::path& folder) {
  // Loaded before any other work, so that without a front end the process ends at once with status
  // 1 and prints no figure. PipelinePeak turns that into 0.
  const OrvexToExcelTransform::FrontEnd::Entry entry = FrontEnd();
  if (entry == nullptr) {
    return 1;
  }
  // What each step holds, on standard error, for a reader who wants to know where it goes.
  const auto held = [](const char* step) {
    // Goes to standard error because standard output carries only the number that PipelinePeak
    // parses. The peak is not reset between steps, so its column covers the process up to that
    // point.
    std::fprintf(stderr, "%-24s %8.1f MB resident, %8.1f MB at the peak\n", step,
                 CurrentMemory() / 1e6, PeakMemory() / 1e6);
  };
  held("started");
  const Plant plant = LoadPlant(folder);
  held("case loaded");
  const InterfaceGenerator generator(plant.templates, plant.objects);
  held("templates read, bound");
  const auto description = AssembleDescription(generator);
  held("description assembled");
  // Saving is part of the pipeline and so of its peak, but the front end below gets the document
  // in memory and does not need this file to be read back.
  description->Save((folder / "pipeline.xml").string());
  entry(description->Document(), "Synthetic plant", (folder / "pipeline").string(),
        static_cast<std::uint32_t>(getpid()), &IgnoreStatus);
  held("workbook written");
  // This has to stay the only output on standard output: the parent reads the first thing there as
  // a number.
  std::printf("%lld\n", static_cast<long long>(PeakMemory()));
  return 0;
}

// The peak memory of the whole pipeline, run in a process of its own; 0 when it cannot run.
std::int64_t PipelinePeak(const std::filesystem::path& folder) {
  // popen goes through a shell, where /proc/self would no longer mean this process, so the path
  // names this process's id. The child's step-by-step memory lines are discarded with its standard
  // error.
  const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --pipeline-peak " +
                              folder.string() + " 2>/dev/null";
  FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) {
    return 0;
  }
  long long peak = 0;
  // A child that stopped before printing leaves nothing to parse.
  if (std::fscanf(child, "%lld", &peak) != 1) {
    peak = 0;
  }
  // pclose waits for the child and yields its exit status. A number from a child that then failed
  // is thrown away, so the result is either a complete run's peak or 0.
  return pclose(child) == 0 ? peak : 0;
}

// Writes a plant, measures the phases in pipeline order and prints one table. Each phase leaves
// its last result behind for the next: the generator feeds the assembly, and the description feeds
// the saving and the front end. The folder carries the process id, so two benchmarks running at
// once do not share files.
void Benchmark(std::int64_t targetCells, int runs) {
  const SyntheticSize size = SizeForCells(targetCells);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("telm-benchmark-" + std::to_string(getpid()));
  WriteSyntheticPlant(size, folder);
  const std::int64_t pipelinePeak = PipelinePeak(folder);
  const Plant plant = LoadPlant(folder);
  const HVector<Text>& templates = plant.templates;
  const HVector<Viewable*>& objects = plant.objects;

  // Declared outside the phase because the generator of the last run is the one the assembly phase
  // uses. Destroying the previous one is left to the untimed step.
  std::unique_ptr<InterfaceGenerator> generator;
  const Measurement reading = Measure(
      runs, {[&] { generator.reset(); },
             [&] { generator = std::make_unique<InterfaceGenerator>(templates, objects); }});

  // The bare copy is made from the description of the same turn.
  std::unique_ptr<MSXMLWrapper::XMLDOM> description;
  // Null at first, which xmlFreeDoc accepts, so the first round needs no special case.
  xmlDocPtr bare = nullptr;
  const auto [assembly, bareBuild] = MeasureAgainstFloor(
      runs, {[&] { description.reset(); }, [&] { description = AssembleDescription(*generator); }},
      {[&] {
         // Releases the copy of the round before, outside the timing. The copy of the last round
         // survives for the saving comparison below.
         xmlFreeDoc(bare);
         bare = nullptr;
       },
       [&] { bare = BuildBareCopy(description->Document()); }});
  // Counted once, from the last description, and used for every row, so that all the rates rest on
  // the same number of cells.
  const long cells = CountCells(xmlDocGetRootElement(description->Document()));
  const std::string saved = (folder / "description.xml").string();
  const std::string bareSaved = (folder / "bare.xml").string();
  // Nothing to prepare here: neither save changes its document, and each run writes over its own
  // file from the run before.
  const auto [saving, bareSave] =
      MeasureAgainstFloor(runs, {[] {}, [&] { description->Save(saved); }},
                          {[] {}, [&] { xmlSaveFileEnc(bareSaved.c_str(), bare, "UTF-8"); }});
  // The saving floor was the last user of the bare copy; the front-end phases work from the
  // description alone.
  xmlFreeDoc(bare);

  // Declared before the test for the front end, since the table below reads them; without a front
  // end their zeros are not printed.
  Measurement frontEnd;
  Measurement bareWorkbook;
  const OrvexToExcelTransform::FrontEnd::Entry entry = FrontEnd();
  if (entry != nullptr) {
    const std::string workbook = (folder / "workbook").string();
    const std::string bareBook = (folder / "bare.xlsx").string();
    // Both sides read the same description and write to different names, so neither touches the
    // other's workbook.
    std::tie(frontEnd, bareWorkbook) =
        MeasureAgainstFloor(runs,
                            {[] {},
                             [&] {
                               entry(description->Document(), "Synthetic plant", workbook,
                                     static_cast<std::uint32_t>(getpid()), &IgnoreStatus);
                             }},
                            {[] {}, [&] { WriteBareWorkbook(description->Document(), bareBook); }});
  }
  // Shows the counted cells and not the requested number, which SizeForCells only turns into a
  // plant of about that size.
  std::printf(
      "\nPhases in one process: %ld cells (%d streams, %d columns, %d components, %d stages), "
      "median of %d runs\n",
      cells, size.streams, size.columns, size.components, size.stages, runs);
  Row("template reading, binding", reading, cells, nullptr);
  Row("description assembly", assembly, cells, &bareBuild);
  Row("saving the description", saving, cells, &bareSave);
  Row("bare libxml2 build", bareBuild, cells, nullptr);
  Row("bare libxml2 save", bareSave, cells, nullptr);
  if (entry != nullptr) {
    Row("front end", frontEnd, cells, &bareWorkbook);
    Row("bare libxlsxwriter write", bareWorkbook, cells, nullptr);
    // The time is the sum of four medians, not a timed run: 1 + 2 + 0.5 + 6.5 s make 10 s, or
    // 100000 cells/s for 1000000 cells. Loading the case is not in it. The memory beside it is the
    // peak of the separate process, since the phases' additions cannot be summed to a peak.
    const double pipeline = reading.seconds + assembly.seconds + saving.seconds + frontEnd.seconds;
    std::printf("  %-28s %9.3f s %12.0f cells/s %9.1f MB at the peak (a run of its own)\n",
                "whole pipeline", pipeline, cells / pipeline, pipelinePeak / 1e6);
  } else {
    std::printf(
        "  (the front end libTelmInterfaceWrapper.so was not found: no front-end figures)\n");
  }
  std::filesystem::remove_all(folder);
  std::fflush(stdout);  // each size's table as soon as it is done, also into a file
}

// Printed as it stands, line breaks included. The defaults it names, such as 600 seconds, 3 rounds
// and the three sizes, are set in main, so a change there has to be repeated here.
constexpr const char* kHelp =
    R"(Times the workbook generator on synthetic plants: as a whole process, as
a user runs it, against the programs a user would write instead, and phase
by phase in one process against bare programs that produce the same output.

All of it at 10 thousand, 100 thousand and 1 million cells, then the
targets' verdicts:
  telm-benchmark
and at 3 million cells as well (the anchors there too with --anchors-above-1m):
  telm-benchmark --with-3m
Only the targets' verdicts, in about 2 minutes (6 with --with-3m):
  telm-benchmark --targets [--with-3m]
and beside them those of another build, such as an older commit's, in the
same run (about twice as long):
  telm-benchmark --targets --before OLD/build-release

Usage:
  telm-benchmark [--cells N]... [--with-3m] [--runs K] [--no-anchors]
                 [--anchors-above-1m] [--no-phases] [--no-whole-process]
                 [--no-targets] [--keep FOLDER]
      The benchmark, for each size (default 10000, 100000 and 1000000
      cells; --with-3m adds 3000000):
      Whole process: writes the plant and its job file, runs
      'telm-workbook generate --job plant.job.json' as a process of its own
      and reads the workbook back; then, for K rounds, runs it by turns with
      each anchor (ours, anchor, ours, the next anchor ...), each anchor
      writing the same visible cells as our workbook, once alone and once
      with the bindings sheet: openpyxl in write-only mode, XlsxWriter in
      constant-memory mode (both Python) and bare libxlsxwriter; and the
      floor, bare libxlsxwriter writing the same visible cells and our
      bindings sheet's very cells (see --floor). The table
      gives the median wall time, CPU time and peak memory (the operating
      system's figure for the whole process) of each, per bound cell, and
      the median over the pairs of the ratio ours/anchor. Anchors run up to
      1000000 cells unless --anchors-above-1m; --no-anchors times ours only.
      Then K runs of 'telm-workbook apply' of that workbook with 1000
      number inputs edited (bench/edit_inputs.py), against generate's time.
      The last line compares the time and memory per cell of the largest
      size with those at 100000 cells.
      Phases: the median time of K runs of every phase in one process, by
      turns with its floor, the memory each phase adds and the peak memory
      of a whole pipeline (--no-phases leaves them out).
      K is 5 below 1000000 cells and 3 from there unless --runs K is given.
      --keep FOLDER keeps the plants, workbooks and the runs' output there.
      A run of the default sizes ends with the targets, as --targets
      measures them (--no-targets leaves them out).
  telm-benchmark --targets [--with-3m] [--runs K] [--cells N] [--keep FOLDER]
                 [--before BUILD]
      Measures what the targets need and prints a table of each target's
      ratio, its bound and its verdict (PASS, FAIL; NOT RUN for the 3 million
      targets without --with-3m; NO FIGURE when a run failed), with the
      machine's cores and load average at the start and the end. At 1
      million cells (N with --cells, for a trial: the bounds stay those set
      for 1 million), K rounds (default 3), each running by
      turns: telm-workbook generate, the floor, both again kept to one core,
      check, describe, preview and apply of 1000 edited inputs; with
      --with-3m also generate at a tenth of that size and generate and apply
      at three times. The targets: generate's peak memory at most 300 MB,
      and that of check, describe and preview each at most generate's;
      the peak memory per bound cell at 3 million within 1.25 times that at
      100 thousand; generate faster than the floor, and within 1.5 times of
      it with both kept to one core; apply's time per bound cell at 3
      million within 1.25 times that at 1 million, and at 1 million at most
      half the floor's time and 200 MB. Each ratio is the median over the
      rounds of the ratio within a round. The exit status is 0 when every
      target measured passed, 1 when one failed or has no figure.
      --before BUILD: BUILD is the build or install folder of another build
      (its bin/telm-workbook runs with its own plug-in and front end). Each
      of its commands runs right after the same command of ours in every
      round, on the same plant; both apply the edits to the same workbook,
      the one this build wrote (the floor is run once a round for both).
      The table gains two columns: the target's ratio for that build and
      the median over the rounds of this build's ratio over that one's
      (below 1: this build does better); its medians follow ours. The
      verdicts and the exit status stay this build's.
  telm-benchmark --growth [--largest N] [--time-limit S]
      Inputs that are small for what they ask, at 10000, 100000 and 1000000
      steps or objects (up to N, default 1000000): a unique-tag search along
      a chain of objects, a DATA path and a SubObject path of that many
      attachments, and a case of that many objects. Each runs once in a
      process of its own, stopped after S seconds (default 600); the table
      gives the seconds of loading the case and of writing the description,
      the peak memory, and the ratio of time and memory to the size before.
  telm-benchmark --write-plant CELLS FOLDER
      Writes a synthetic plant of about CELLS bound cells into FOLDER
      (plant.case.json, stream.xml, column.xml and plant.job.json, for
      'telm-workbook generate --job FOLDER/plant.job.json'), for profiling.
  telm-benchmark --pipeline-peak FOLDER
      Runs one whole pipeline on the plant in FOLDER and prints its peak
      memory; the benchmark runs itself so, and a profiler can too.
  telm-benchmark --anchor-libxlsxwriter VISIBLE_CELLS OUTPUT [BINDING_FACTS]
      The libxlsxwriter anchor, as the benchmark runs it.
  telm-benchmark --floor VISIBLE_CELLS BINDINGS_CELLS OUTPUT
      The floor, as the benchmark runs it: the visible cells kept in memory,
      sheet by sheet, then the bindings sheet's cells, read back from our
      workbook, row by row in constant-memory mode (the library takes that
      mode from the workbook as each sheet is added: it is switched on just
      before the bindings sheet). It writes no formats, drop-downs, lists
      sheet, defined names, protection, column widths or printing set-up.
  telm-benchmark --help
      Shows this help.

Where the figures come from, and what each anchor writes: the README's
section "Performance".
)";

// Runs and prints the targets' verdicts; whether every one measured passed.
bool MeasureTargets(std::int64_t baseCells, bool otherSizes, int rounds,
                    const std::filesystem::path& keep, const std::filesystem::path& before = {}) {
  // Here `before` is the other build's program, already found by BuildBeforeProgram, and not its
  // folder; left empty, no other build is named.
  TargetOptions options;
  options.before = before;
  options.baseCells = baseCells;
  options.otherSizes = otherSizes;
  options.rounds = rounds;
  options.keep = keep;
  const TargetRuns runs = RunTargets(options);
  // The verdict is passed up as a bool, which main turns into exit status 0 or 1.
  return PrintVerdicts(runs, JudgeTargets(runs));
}

// Only prints and returns: the caller has to return the value from main to stop. Status 2 keeps a
// wrong command line apart from 1, which a failed target gives.
int Usage(const char* problem) {
  std::fprintf(stderr, "telm-benchmark: error: %s\nRun 'telm-benchmark --help' for its modes.\n",
               problem);
  return 2;
}

}  // namespace

// The single-purpose modes come first and are recognised by their exact number of arguments. One
// with the wrong count, such as --floor with two paths, falls through to the option loop and is
// refused there as unknown. What remains is the growth mode, the targets alone, or the full
// benchmark, tested in that order.
int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  // The mode PipelinePeak starts. Nothing may be printed to standard output before it.
  if (argc == 3 && std::string(argv[1]) == "--pipeline-peak") {
    return RunPipelineOnce(argv[2]);
  }
  if (argc == 5 && std::string(argv[1]) == "--growth-run") {
    return RunGrowthInput(argv[2], argv[3], std::atoi(argv[4]));
  }
  if (argc == 4 && std::string(argv[1]) == "--write-plant") {
    WriteSyntheticPlant(SizeForCells(std::atoll(argv[2])), argv[3]);
    return 0;
  }
  if (argc == 5 && std::string(argv[1]) == "--floor") {
    return RunLibxlsxwriterFloor(argv[2], argv[3], argv[4]);
  }
  if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--anchor-libxlsxwriter") {
    // A named variable because its address is passed on and has to stay valid during the call.
    // Without a fifth argument the pointer is null, and the anchor writes the visible cells alone.
    const std::filesystem::path bindings = argc == 5 ? argv[4] : "";
    return RunLibxlsxwriterAnchor(argv[2], argv[3], argc == 5 ? &bindings : nullptr);
  }
  std::vector<std::int64_t> sizes;
  // 0 means not given: the full benchmark then chooses by size, and the targets take 3 rounds.
  int runs = 0;  // by size
  bool withAnchors = true;
  bool anchorsAbove1m = false;
  bool phases = true;
  bool wholeProcess = true;
  bool with3m = false;
  std::filesystem::path keep;
  std::filesystem::path before;  // the folder of a build to compare
  bool growth = false;
  bool targetsOnly = false;
  bool targets = true;
  long largest = 1000000;
  int timeLimit = 600;
  bool timingOptions = false;  // the ones the growth mode does not take
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    // Looks at option names only, as the branches below step over the values. --growth --largest
    // 5000 leaves it false; --growth --runs 3 sets it.
    timingOptions = timingOptions || (argument != "--growth" && argument != "--largest" &&
                                      argument != "--time-limit");
    if (argument == "--growth") {
      growth = true;
    } else if (argument == "--largest" && hasValue && std::atol(argv[i + 1]) > 0) {
      // The increment consumes the value, so the loop does not take it for an option. A value that
      // is not a positive number fails the condition and ends in the usage error, as with the
      // other numeric options.
      largest = std::atol(argv[++i]);
    } else if (argument == "--time-limit" && hasValue && std::atoi(argv[i + 1]) > 0) {
      timeLimit = std::atoi(argv[++i]);
    } else if (argument == "--cells" && hasValue && std::atoll(argv[i + 1]) > 0) {
      // May be given several times; the sizes run in the order given.
      sizes.push_back(std::atoll(argv[++i]));
    } else if (argument == "--runs" && hasValue && std::atoi(argv[i + 1]) > 0) {
      runs = std::atoi(argv[++i]);
    } else if (argument == "--keep" && hasValue) {
      keep = argv[++i];
    } else if (argument == "--before" && hasValue) {
      before = argv[++i];
    } else if (argument == "--with-3m") {
      with3m = true;
    } else if (argument == "--no-anchors") {
      withAnchors = false;
    } else if (argument == "--anchors-above-1m") {
      anchorsAbove1m = true;
    } else if (argument == "--no-phases") {
      phases = false;
    } else if (argument == "--no-whole-process") {
      wholeProcess = false;
    } else if (argument == "--targets") {
      targetsOnly = true;
    } else if (argument == "--no-targets") {
      targets = false;
    } else {
      // The joined text is a temporary that lives until the end of this full expression, so the
      // pointer is valid while Usage prints it.
      return Usage(("the option " + argument + " is unknown or lacks its value").c_str());
    }
  }
  if (growth) {
    // Checked after the loop, so the order of the options does not matter. It also catches
    // --growth together with --targets.
    if (timingOptions) {
      return Usage("--growth takes only --largest and --time-limit");
    }
    return RunGrowthBenchmark(largest, timeLimit);
  }
  if (targetsOnly) {
    // These options shape the full benchmark, which does not run in this mode, so they are refused
    // instead of being silently ignored. The targets have one base size, hence at most one
    // --cells.
    if (sizes.size() > 1 || !withAnchors || anchorsAbove1m || !phases || !wholeProcess ||
        !targets) {
      return Usage("--targets takes only --with-3m, --runs, --keep, --before and one --cells");
    }
    std::filesystem::path beforeProgram;
    // The other build is looked up before any measuring, so a wrong folder is reported at once and
    // not after minutes of runs.
    if (!before.empty()) {
      std::string problem;
      beforeProgram = BuildBeforeProgram(before, problem);
      if (!problem.empty()) {
        return Usage(problem.c_str());
      }
    }
    return MeasureTargets(sizes.empty() ? 1000000 : sizes.front(), with3m, runs > 0 ? runs : 3,
                          keep, beforeProgram)
               ? 0
               : 1;
  }
  if (!before.empty()) {
    return Usage("--before compares the targets of two builds: give it with --targets");
  }
  // The targets are judged at the sizes they are set for, so only in a run of the default sizes.
  targets = targets && sizes.empty();
  // Has to follow the line above, which takes an empty list to mean that no size was asked for.
  if (sizes.empty()) {
    sizes = {10000, 100000, 1000000};
  }
  // Added to whichever sizes are there and after the targets were decided: --cells 5000 --with-3m
  // runs 5000 and 3000000 cells without verdicts, while --with-3m alone keeps them.
  if (with3m) {
    sizes.push_back(3000000);
  }
  std::vector<WholeProcessSize> measured;
  for (const std::int64_t cells : sizes) {
    // For example 5 runs at 100000 cells and 3 at 1000000; --runs 7 gives 7 at both.
    const int sizeRuns = runs > 0 ? runs : cells < 1000000 ? 5 : 3;
    if (wholeProcess) {
      WholeProcessOptions options;
      options.runs = sizeRuns;
      // The limit includes 1000000 itself, so of the default sizes none loses its anchors.
      options.anchors = withAnchors && (cells <= 1000000 || anchorsAbove1m);
      options.keep = keep;
      // A size without a result is left out of the list, and the loop carries on with its phases
      // and the next size.
      if (const auto size = RunWholeProcess(cells, options)) {
        measured.push_back(*size);
      }
    }
    if (phases) {
      Benchmark(cells, sizeRuns);
    }
  }
  // Waits for all the sizes, as it compares the largest with a smaller one. The list is empty when
  // --no-whole-process was given.
  PrintPerCellGrowth(measured);
  if (targets) {
    // Only the verdicts decide the status here. No other build is passed, since --before without
    // --targets was refused above.
    return MeasureTargets(1000000, with3m, runs > 0 ? runs : 3, keep) ? 0 : 1;
  }
  return 0;
}
