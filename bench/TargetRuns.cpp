/*
 * Prepares one plant for each size, then times the commands of all sizes in interleaved rounds and
 * gathers the figures in one TargetRuns. RunTargets drives one SizeInTurns for each size, which
 * writes straight into the SizeRuns it was given. Prepare has to succeed before RunRound, because
 * the plant folder, the log and the edited workbook come from it. Failures travel as text, an
 * empty string meaning success, and the first one stops all later runs. At the end the lists are
 * cut to the complete rounds, so that figures at the same index belong to the same round.
 */
#include "TargetRuns.h"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>
#include <utility>

#include "PeakMemory.h"
#include "PreparedPlant.h"
#include "ReportFormat.h"

namespace {

namespace fs = std::filesystem;

// The first core this process may run on: the one-core runs use it.
int FirstAllowedCore() {
  // The process may be confined to some cores, and a run pinned outside them could not start
  // there: with cores 4 to 7 allowed, this gives 4. Core 0 is the fallback when the mask cannot be
  // read.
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

// A command of this build and the same command of the build before.
struct BothCommands {
  std::vector<std::string> ours;
  // Filled even without a build before, then from an empty program path; RunBoth leaves it unused
  // in that case.
  std::vector<std::string> before;
};

// One size's plant with what its commands need, and the commands of a round;
// with a build before, each of its commands runs right after ours.
class SizeInTurns {
 public:
  // Each choice adds commands to the one before it. The choice also decides what Prepare makes:
  // the last two need edited.xlsx, and only kEveryOne runs the floor.
  enum class Commands { kGenerate, kGenerateAndApply, kEveryOne };

  // `runs` and `before` are kept by reference and pointer, not copied, so both must outlive this
  // object; a null `before` means there is no build to compare.
  SizeInTurns(SizeRuns& runs, Commands commands, int oneCore, SizeRuns* before,
              fs::path beforeProgram)
      : runs_(runs),
        commands_(commands),
        oneCore_(oneCore),
        before_(before),
        beforeProgram_(std::move(beforeProgram)) {}

  // The failure for a person; empty when ready.
  std::string Prepare(const fs::path& folder) {
    std::fprintf(stderr, "telm-benchmark: a plant of about %s cells for the targets\n",
                 Grouped(runs_.targetCells).c_str());
    // Only the floor needs the files read back from the workbook, so the sizes that do not run it
    // skip that work.
    prepared_ = PreparePlant(runs_.targetCells, folder, commands_ == Commands::kEveryOne);
    std::string failure = prepared_.failure;
    if (failure.empty() && commands_ != Commands::kGenerate) {
      failure = WriteEditedWorkbook(prepared_, kAppliedEdits);
    }
    if (failure.empty()) {
      failure = TryTheBuildBefore();
    }
    if (!failure.empty()) {
      return "at about " + Grouped(runs_.targetCells) + " cells, " + failure + "; see " +
             prepared_.log.string();
    }
    // Set only once everything is ready, so a size whose preparation failed keeps 0 bound cells,
    // which the verdicts take as not run.
    runs_.boundCells = prepared_.boundCells;
    // Both builds work on the same plant, so the per-cell figures of the build before divide by
    // the same count.
    if (before_ != nullptr) {
      before_->targetCells = runs_.targetCells;
      before_->boundCells = runs_.boundCells;
    }
    return "";
  }

  // Runs the size's commands once; the failure for a person, empty when all ran.
  std::string RunRound() {
    // Each later step runs only while `failure` is empty and otherwise passes the first failure
    // on. A round that stops halfway leaves the earlier lists one entry longer than the later
    // ones, which KeepRounds evens out.
    std::string failure = RunBoth("generate", Job("generate"), &SizeRuns::generate);
    if (commands_ == Commands::kEveryOne) {
      failure = failure.empty() ? Run("the floor", FloorCommand(prepared_), runs_.floor) : failure;
      failure = failure.empty() ? RunBoth("generate on one core", Job("generate"),
                                          &SizeRuns::generateOnOneCore, oneCore_)
                                : failure;
      failure = failure.empty() ? Run("the floor on one core", FloorCommand(prepared_),
                                      runs_.floorOnOneCore, oneCore_)
                                : failure;
      failure = failure.empty() ? RunBoth("check", Job("check"), &SizeRuns::check) : failure;
      failure = failure.empty()
                    ? RunBoth("describe", Job("describe", {"--output", "description.xml"}),
                              &SizeRuns::describe)
                    : failure;
      failure = failure.empty() ? RunBoth("preview", Job("preview", {"--output", "plant.html"}),
                                          &SizeRuns::preview)
                                : failure;
    }
    if (commands_ != Commands::kGenerate) {
      // Both builds apply the edits to the workbook this build wrote, each
      // into a case file of its own.
      const BothCommands apply{ApplyCommand(prepared_),
                               ApplyCommand(prepared_, "applied-before.case.json", beforeProgram_)};
      failure = failure.empty() ? RunBoth("apply", apply, &SizeRuns::apply) : failure;
    }
    return failure;
  }

  // The lists cut to `rounds`, the last round's left out when it was not
  // complete; the build before is given the floor's runs of ours.
  void KeepRounds(int rounds) {
    KeepRounds(runs_, rounds);
    if (before_ != nullptr) {
      KeepRounds(*before_, rounds);
      before_->floor = runs_.floor;
      before_->floorOnOneCore = runs_.floorOnOneCore;
    }
  }

 private:
  using RunList = std::vector<ProcessFigures> SizeRuns::*;

  // Only ever shortens a list: one that this size never fills stays empty. If round 3 fails after
  // generate, generate holds 3 runs and the floor 2; cutting to 2 makes their indexes match again.
  static void KeepRounds(SizeRuns& runs, int rounds) {
    for (RunList list : {&SizeRuns::generate, &SizeRuns::floor, &SizeRuns::generateOnOneCore,
                         &SizeRuns::floorOnOneCore, &SizeRuns::check, &SizeRuns::describe,
                         &SizeRuns::preview, &SizeRuns::apply}) {
      if ((runs.*list).size() > static_cast<std::size_t>(rounds)) {
        (runs.*list).resize(static_cast<std::size_t>(rounds));
      }
    }
  }

  // The build before's generate once, not counted: a build that cannot run
  // the plant is told before the rounds begin. This build's workbook is
  // already copied aside, for the edits and the floor.
  std::string TryTheBuildBefore() {
    if (before_ == nullptr) {
      return "";
    }
    const ProcessFigures first =
        RunProcess(JobCommand("generate", {}, beforeProgram_), prepared_.plant, prepared_.log);
    return first.succeeded ? ""
                           : "the build before (" + beforeProgram_.string() +
                                 ") could not generate the plant: " + first.failure;
  }

  BothCommands Job(const std::string& command, const std::vector<std::string>& options = {}) const {
    return {JobCommand(command, options), JobCommand(command, options, beforeProgram_)};
  }

  // The member pointer `list` picks the same list in both SizeRuns, so a command of ours and its
  // counterpart share an index. The build before runs only when ours succeeded, and on the same
  // core setting.
  std::string RunBoth(const char* what, const BothCommands& commands, RunList list,
                      int core = kAnyCore) {
    std::string failure = Run(what, commands.ours, runs_.*list, core);
    if (failure.empty() && before_ != nullptr) {
      failure = Run((std::string(what) + " of the build before").c_str(), commands.before,
                    (*before_).*list, core);
    }
    return failure;
  }

  // Only a run that succeeded is appended, so the lists hold no figures of failed runs; a failure
  // comes back as text that names the command, the size and the log.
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
  SizeRuns* before_;  // null without a build before
  fs::path beforeProgram_;
  PreparedPlant prepared_;
};

}  // namespace

// The path is made absolute because the commands later run in the plant's folder, where a relative
// one would point elsewhere. The checks go from the folder to the file to a trial run with
// --version, and the first that fails sets `problem` and leaves the result empty. Passing `error`
// makes a file system error count as not found instead of throwing.
fs::path BuildBeforeProgram(const fs::path& folder, std::string& problem) {
  const fs::path program = fs::absolute(folder / "bin" / "telm-workbook");
  std::error_code error;
  const std::string given = "--before " + folder.string() + ": ";
  if (!fs::is_directory(folder, error)) {
    problem = given + "there is no such folder";
  } else if (!fs::is_regular_file(program, error) || access(program.c_str(), X_OK) != 0) {
    problem = given +
              "it holds no program bin/telm-workbook; give the build or install folder of "
              "the build to compare, such as the build-release folder of an older commit";
  } else if (!RunProcess({program.string(), "--version"}, folder, "/dev/null").succeeded) {
    problem =
        given + "its bin/telm-workbook does not run (" + program.string() + " --version failed)";
  } else {
    problem.clear();
    return program;
  }
  return {};
}

TargetRuns RunTargets(const TargetOptions& options) {
  TargetRuns result;
  result.cores = sysconf(_SC_NPROCESSORS_ONLN);
  result.oneCore = FirstAllowedCore();
  result.loadBefore = LoadAverage();
  result.base.targetCells = options.baseCells;
  result.before = options.before;
  const bool before = !options.before.empty();
  // Growing this vector moves the SizeInTurns objects, but what they refer to are members of
  // `result`, which stay where they are.
  std::vector<SizeInTurns> sizes;
  const auto add = [&](SizeRuns& runs, SizeRuns& runsBefore, SizeInTurns::Commands commands) {
    sizes.emplace_back(runs, commands, result.oneCore, before ? &runsBefore : nullptr,
                       options.before);
  };
  // For a base of 1,000,000 cells the other sizes are 100,000 and 3,000,000. The order of the
  // calls to `add` is the order within a round and also numbers the folders: small, base and large
  // are 1, 2 and 3, while the base alone is 1.
  if (options.otherSizes) {
    result.small.targetCells = options.baseCells / 10;
    result.large.targetCells = options.baseCells * 3;
    add(result.small, result.smallBefore, SizeInTurns::Commands::kGenerate);
  }
  add(result.base, result.baseBefore, SizeInTurns::Commands::kEveryOne);
  if (options.otherSizes) {
    add(result.large, result.largeBefore, SizeInTurns::Commands::kGenerateAndApply);
  }
  const bool temporary = options.keep.empty();
  // The process id keeps the folders of two benchmarks running at once apart.
  const fs::path folder =
      temporary ? fs::temp_directory_path() / ("telm-benchmark-targets-" + std::to_string(getpid()))
                : options.keep / "targets";
  for (std::size_t i = 0; i < sizes.size() && result.failure.empty(); ++i) {
    result.failure = sizes[i].Prepare(folder / std::to_string(i + 1));
  }
  // Read after the preparation, which may itself change this process's memory, and before the
  // first timed run.
  result.ownBytes = CurrentMemory();
  for (int round = 1; round <= options.rounds && result.failure.empty(); ++round) {
    std::fprintf(stderr, "  targets: round %d of %d\n", round, options.rounds);
    for (SizeInTurns& size : sizes) {
      // After a failure the remaining sizes of the round are passed over, not run.
      result.failure = result.failure.empty() ? size.RunRound() : result.failure;
    }
    // A failure in round 3 leaves 2 here, the last round that every size finished.
    result.rounds = result.failure.empty() ? round : round - 1;
  }
  // Needed after a failure as well as after success: it drops the incomplete round and hands the
  // floor's runs to the build before.
  for (SizeInTurns& size : sizes) {
    size.KeepRounds(result.rounds);
  }
  result.loadAfter = LoadAverage();
  // After a failure the folder stays, since the failure text points to the log in it. An error
  // while removing it is ignored, so cleaning up cannot spoil finished results.
  if (temporary && result.failure.empty()) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  return result;
}
