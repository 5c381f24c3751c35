#include "TargetRuns.h"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>

#include "PeakMemory.h"
#include "PreparedPlant.h"
#include "ReportFormat.h"

namespace {

namespace fs = std::filesystem;

// The first core this process may run on: the one-core runs use it.
int FirstAllowedCore() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    for (int core = 0; core < CPU_SETSIZE; ++core) {
      if (CPU_ISSET(core, &allowed)) {
        return core;
      }
    }
  }
  return 0;
}

// One size's plant with what its commands need, and the commands of a round.
class SizeInTurns {
 public:
  enum class Commands { kGenerate, kGenerateAndApply, kEveryOne };

  SizeInTurns(SizeRuns& runs, Commands commands, int oneCore)
      : runs_(runs), commands_(commands), oneCore_(oneCore) {}

  // The failure for a person; empty when ready.
  std::string Prepare(const fs::path& folder) {
    std::fprintf(stderr, "telm-benchmark: a plant of about %s cells for the targets\n",
                 Grouped(runs_.targetCells).c_str());
    prepared_ = PreparePlant(runs_.targetCells, folder, commands_ == Commands::kEveryOne);
    std::string failure = prepared_.failure;
    if (failure.empty() && commands_ != Commands::kGenerate) {
      failure = WriteEditedWorkbook(prepared_, kAppliedEdits);
    }
    if (!failure.empty()) {
      return "at about " + Grouped(runs_.targetCells) + " cells, " + failure + "; see " +
             prepared_.log.string();
    }
    runs_.boundCells = prepared_.boundCells;
    return "";
  }

  // Runs the size's commands once; the failure for a person, empty when all ran.
  std::string RunRound() {
    std::string failure = Run("generate", JobCommand("generate"), runs_.generate);
    if (commands_ == Commands::kEveryOne) {
      failure = failure.empty() ? Run("the floor", FloorCommand(prepared_), runs_.floor) : failure;
      failure = failure.empty() ? Run("generate on one core", JobCommand("generate"),
                                      runs_.generateOnOneCore, oneCore_)
                                : failure;
      failure = failure.empty() ? Run("the floor on one core", FloorCommand(prepared_),
                                      runs_.floorOnOneCore, oneCore_)
                                : failure;
      failure = failure.empty() ? Run("check", JobCommand("check"), runs_.check) : failure;
      failure = failure.empty()
                    ? Run("describe", JobCommand("describe", {"--output", "description.xml"}),
                          runs_.describe)
                    : failure;
      failure = failure.empty() ? Run("preview", JobCommand("preview", {"--output", "plant.html"}),
                                      runs_.preview)
                                : failure;
    }
    if (commands_ != Commands::kGenerate) {
      failure = failure.empty() ? Run("apply", ApplyCommand(prepared_), runs_.apply) : failure;
    }
    return failure;
  }

  // The lists cut to `rounds`, the last round's left out when it was not complete.
  void KeepRounds(int rounds) {
    for (std::vector<ProcessFigures>* list :
         {&runs_.generate, &runs_.floor, &runs_.generateOnOneCore, &runs_.floorOnOneCore,
          &runs_.check, &runs_.describe, &runs_.preview, &runs_.apply}) {
      if (list->size() > static_cast<std::size_t>(rounds)) {
        list->resize(static_cast<std::size_t>(rounds));
      }
    }
  }

 private:
  std::string Run(const char* what, const std::vector<std::string>& argv,
                  std::vector<ProcessFigures>& into, int core = kAnyCore) {
    const ProcessFigures run = RunProcess(argv, prepared_.plant, prepared_.log, core);
    if (!run.succeeded) {
      return std::string(what) + " at " + Grouped(runs_.boundCells) +
             " bound cells: " + run.failure + "; its output is in " + prepared_.log.string();
    }
    into.push_back(run);
    return "";
  }

  SizeRuns& runs_;
  Commands commands_;
  int oneCore_;
  PreparedPlant prepared_;
};

}  // namespace

TargetRuns RunTargets(const TargetOptions& options) {
  TargetRuns result;
  result.cores = sysconf(_SC_NPROCESSORS_ONLN);
  result.oneCore = FirstAllowedCore();
  result.loadBefore = LoadAverage();
  result.base.targetCells = options.baseCells;
  std::vector<SizeInTurns> sizes;
  if (options.otherSizes) {
    result.small.targetCells = options.baseCells / 10;
    result.large.targetCells = options.baseCells * 3;
    sizes.emplace_back(result.small, SizeInTurns::Commands::kGenerate, result.oneCore);
  }
  sizes.emplace_back(result.base, SizeInTurns::Commands::kEveryOne, result.oneCore);
  if (options.otherSizes) {
    sizes.emplace_back(result.large, SizeInTurns::Commands::kGenerateAndApply, result.oneCore);
  }
  const bool temporary = options.keep.empty();
  const fs::path folder =
      temporary ? fs::temp_directory_path() / ("telm-benchmark-targets-" + std::to_string(getpid()))
                : options.keep / "targets";
  for (std::size_t i = 0; i < sizes.size() && result.failure.empty(); ++i) {
    result.failure = sizes[i].Prepare(folder / std::to_string(i + 1));
  }
  result.ownBytes = CurrentMemory();
  for (int round = 1; round <= options.rounds && result.failure.empty(); ++round) {
    std::fprintf(stderr, "  targets: round %d of %d\n", round, options.rounds);
    for (SizeInTurns& size : sizes) {
      result.failure = result.failure.empty() ? size.RunRound() : result.failure;
    }
    result.rounds = result.failure.empty() ? round : round - 1;
  }
  for (SizeInTurns& size : sizes) {
    size.KeepRounds(result.rounds);
  }
  result.loadAfter = LoadAverage();
  if (temporary && result.failure.empty()) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  return result;
}
