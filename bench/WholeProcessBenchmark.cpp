#include "WholeProcessBenchmark.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "LibxlsxwriterAnchor.h"
#include "PairedRuns.h"
#include "PreparedPlant.h"
#include "ReportFormat.h"

namespace {

namespace fs = std::filesystem;

// Tries the import in a separate interpreter, so a missing module shows up as a failed process,
// before any timed run is spent on it.
bool PythonImports(const char* module, const fs::path& folder, const fs::path& log) {
  return RunProcess({TELM_BENCH_PYTHON, "-c", std::string("import ") + module}, folder, log)
      .succeeded;
}

constexpr const char* kFloorLabel = "the floor: libxlsxwriter, our bindings";

// The anchors, each without and with the bindings sheet, and the floor; a
// note on standard error for those that cannot run here.
std::vector<TimedCommand> Anchors(const PreparedPlant& prepared) {
  const fs::path& folder = prepared.folder;
  const fs::path& log = prepared.log;
  const std::string visible = (folder / "visible-cells.txt").string();
  const std::string facts = (folder / "binding-facts.txt").string();
  const std::string scripts = TELM_BENCH_DIR;
  std::vector<TimedCommand> anchors;
  const auto add = [&](const std::string& label, std::vector<std::string> argv,
                       const std::string& name) {
    std::vector<std::string> withBindings = argv;
    argv.push_back((folder / (name + ".xlsx")).string());
    withBindings.push_back((folder / (name + "-bindings.xlsx")).string());
    withBindings.push_back(facts);
    anchors.push_back({label + ", visible cells", argv});
    anchors.push_back({label + ", with bindings", withBindings});
  };
  const struct {
    const char* module;
    const char* label;
    const char* script;
    const char* name;
  } pythonAnchors[] = {
      {"openpyxl", "openpyxl write-only", "openpyxl_anchor.py", "openpyxl"},
      {"xlsxwriter", "XlsxWriter constant-memory", "xlsxwriter_anchor.py", "xlsxwriter"},
  };
  for (const auto& anchor : pythonAnchors) {
    if (PythonImports(anchor.module, folder, log)) {
      add(anchor.label, {TELM_BENCH_PYTHON, scripts + "/" + anchor.script, visible}, anchor.name);
    } else {
      std::fprintf(stderr,
                   "telm-benchmark: %s cannot import %s: its anchor is left out "
                   "(scripts/install-deps.sh installs it)\n",
                   TELM_BENCH_PYTHON, anchor.module);
    }
  }
  add("libxlsxwriter", {ThisProgram().string(), "--anchor-libxlsxwriter", visible},
      "libxlsxwriter");
  anchors.push_back({kFloorLabel, FloorCommand(prepared)});
  return anchors;
}

// Walls, Cpus and Peaks share one signature, so that Ratios can take one of them as a function
// pointer.
std::vector<double> Walls(const std::vector<ProcessFigures>& runs) {
  std::vector<double> values;
  for (const ProcessFigures& run : runs) {
    values.push_back(run.wallSeconds);
  }
  return values;
}

std::vector<double> Cpus(const std::vector<ProcessFigures>& runs) {
  std::vector<double> values;
  for (const ProcessFigures& run : runs) {
    values.push_back(run.cpuSeconds);
  }
  return values;
}

std::vector<double> Peaks(const std::vector<ProcessFigures>& runs) {
  std::vector<double> values;
  for (const ProcessFigures& run : runs) {
    values.push_back(static_cast<double>(run.peakBytes));
  }
  return values;
}

// The ratio ours/anchor of each pair, by `figure`.
std::vector<double> Ratios(const PairedFigures& pair,
                           std::vector<double> (*figure)(const std::vector<ProcessFigures>&)) {
  const std::vector<double> ours = figure(pair.ours);
  const std::vector<double> theirs = figure(pair.anchor);
  std::vector<double> ratios;
  // Entry i of both lists must come from the same turn, and the anchor's list must be at least as
  // long as ours. Pairs whose anchor figure is 0 are left out to avoid dividing by zero, so the
  // result can be shorter than the input.
  for (std::size_t i = 0; i < ours.size(); ++i) {
    if (theirs[i] > 0) {
      ratios.push_back(ours[i] / theirs[i]);
    }
  }
  return ratios;
}

void PrintRow(const std::string& label, const std::vector<ProcessFigures>& runs,
              std::int64_t boundCells) {
  const double wall = Median(Walls(runs));
  const double peak = Median(Peaks(runs));
  std::printf("  %-42s %9.3f %9.3f %10.1f %9.2f %10.0f", label.c_str(), wall, Median(Cpus(runs)),
              peak / 1e6, wall / static_cast<double>(boundCells) * 1e6,
              peak / static_cast<double>(boundCells));
}

void PrintTable(const TimedCommand& ours, const std::vector<TimedCommand>& anchors,
                const RunsByTurns& runs, std::int64_t boundCells) {
  std::printf("  %-42s %9s %9s %10s %9s %10s   %s\n", "command (medians)", "wall s", "CPU s",
              "peak MB", "us/cell", "bytes/cell", "ours/anchor by pairs: wall, peak");
  PrintRow(ours.label, runs.ours, boundCells);
  std::printf("\n");
  for (std::size_t i = 0; i < anchors.size(); ++i) {
    const PairedFigures& pair = runs.anchors[i];
    if (pair.anchor.empty()) {
      std::printf("  %-42s could not run: %s\n", anchors[i].label.c_str(), pair.failure.c_str());
      continue;
    }
    PrintRow(anchors[i].label, pair.anchor, boundCells);
    std::printf("   x%.2f  x%.2f", Median(Ratios(pair, Walls)), Median(Ratios(pair, Peaks)));
    if (!pair.failure.empty()) {
      std::printf("  (a later run failed: %s)", pair.failure.c_str());
    }
    std::printf("\n");
  }
  if (!anchors.empty()) {
    std::printf("  %s\n", kFloorNote);
  }
}

// Times `apply` of a copy of our workbook with edited inputs, as a process of
// its own, against the time of `generate` it came from.
void PrintApply(const PreparedPlant& prepared, int runs, double generateWall) {
  if (const std::string failure = WriteEditedWorkbook(prepared, kAppliedEdits); !failure.empty()) {
    std::printf("  telm-workbook apply: %s; see %s\n", failure.c_str(), prepared.log.c_str());
    return;
  }
  std::vector<ProcessFigures> applied;
  for (int run = 0; run < runs; ++run) {
    applied.push_back(RunProcess(ApplyCommand(prepared), prepared.plant, prepared.log));
    if (!applied.back().succeeded) {
      std::printf("  telm-workbook apply failed: %s; see %s\n", applied.back().failure.c_str(),
                  prepared.log.c_str());
      return;
    }
  }
  const std::string label = "telm-workbook apply, " + std::to_string(kAppliedEdits) + " edits";
  PrintRow(label, applied, prepared.boundCells);
  std::printf("   x%.2f of generate's wall time\n", Median(Walls(applied)) / generateWall);
}

}  // namespace

std::optional<WholeProcessSize> RunWholeProcess(std::int64_t targetCells,
                                                const WholeProcessOptions& options) {
  const bool temporary = options.keep.empty();
  const fs::path folder =
      temporary ? fs::temp_directory_path() / ("telm-benchmark-" + std::to_string(getpid()) + "-" +
                                               std::to_string(targetCells))
                : options.keep / std::to_string(targetCells);
  const std::string loadBefore = LoadAverage();
  const PreparedPlant prepared = PreparePlant(targetCells, folder);
  const fs::path& plant = prepared.plant;
  const fs::path& log = prepared.log;
  if (!prepared.failure.empty()) {
    std::printf("\nWhole process at about %s cells: %s; the output of its runs is in %s\n",
                Grouped(targetCells).c_str(), prepared.failure.c_str(), log.c_str());
    return std::nullopt;
  }
  const std::int64_t boundCells = prepared.boundCells;
  const TimedCommand ours{"telm-workbook generate --job", JobCommand("generate")};
  // The anchors' scripts are in the source tree, which their bytecode is kept out of.
  setenv("PYTHONDONTWRITEBYTECODE", "1", 0);
  const std::vector<TimedCommand> anchors =
      options.anchors ? Anchors(prepared) : std::vector<TimedCommand>{};
  std::fprintf(stderr, "telm-benchmark: whole process at %s bound cells\n",
               Grouped(boundCells).c_str());
  const RunsByTurns runs = RunByTurns(ours, anchors, options.runs, plant, log);

  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  std::printf(
      "\nWhole process: %s bound cells, %s cells in %s visible sheets; %d %s by turns on %ld "
      "cores (load average %s before, %s after)\n",
      Grouped(boundCells).c_str(), Grouped(prepared.visibleCells).c_str(),
      Grouped(static_cast<std::int64_t>(prepared.sheets)).c_str(), options.runs,
      options.runs == 1 ? "round" : "rounds", cores, loadBefore.c_str(), LoadAverage().c_str());
  if (!runs.oursFailure.empty()) {
    std::printf("  %s failed; the output of every run is in %s\n", runs.oursFailure.c_str(),
                log.c_str());
    return std::nullopt;
  }
  if (prepared.bindings != boundCells) {
    std::printf("  our bindings sheet names only %s of the bound cells%s\n",
                Grouped(prepared.bindings).c_str(),
                anchors.empty() ? "" : ", and the anchors' the same");
  }
  PrintTable(ours, anchors, runs, boundCells);
  PrintApply(prepared, options.runs, Median(Walls(runs.ours)));
  bool failed = false;
  for (const PairedFigures& pair : runs.anchors) {
    failed = failed || !pair.failure.empty();
  }
  if (failed) {
    std::printf("  the output of every run is in %s\n", log.c_str());
  } else if (temporary) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  std::fflush(stdout);
  return WholeProcessSize{targetCells, boundCells, Median(Walls(runs.ours)),
                          Median(Peaks(runs.ours))};
}

void PrintPerCellGrowth(const std::vector<WholeProcessSize>& sizes) {
  if (sizes.size() < 2) {
    return;
  }
  // The base is the size with a target of 100000 cells, or the first one if there is none. A
  // pointer is kept because it is compared by address with the last element below.
  const WholeProcessSize* base = &sizes.front();
  for (const WholeProcessSize& size : sizes) {
    if (size.targetCells == 100000) {
      base = &size;
      break;
    }
  }
  // Takes the last entry as the largest, so the sizes must be passed in ascending order. If it is
  // also the base there is nothing to compare.
  const WholeProcessSize& largest = sizes.back();
  if (&largest == base) {
    return;
  }
  // Dividing by bound cells removes the difference in size: 1 s for 100000 cells and 11 s for
  // 1000000 are 10 and 11 microseconds per cell, printed as x1.10.
  const auto perCell = [](double figure, const WholeProcessSize& size) {
    return figure / static_cast<double>(size.boundCells);
  };
  std::printf(
      "\nPer bound cell, %s cells against %s: wall time x%.2f, peak memory x%.2f "
      "(the target is within x1.25)\n",
      Grouped(largest.boundCells).c_str(), Grouped(base->boundCells).c_str(),
      perCell(largest.seconds, largest) / perCell(base->seconds, *base),
      perCell(largest.peakBytes, largest) / perCell(base->peakBytes, *base));
}
