#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"

// The runs the targets are judged by, all in one run of the benchmark, by
// turns: each round runs every command once, so that a machine whose speed
// drifts weighs on the figures of one round alike. At the base size (1
// million cells): generate, the floor, both again kept to one core, check,
// describe, preview and apply of 1,000 edits; with the other sizes (100
// thousand and 3 million, --with-3m), generate at both and apply at the
// larger. Index i of every list is round i.
struct SizeRuns {
  std::int64_t targetCells = 0;
  std::int64_t boundCells = 0;  // 0 when the size was not run
  std::vector<ProcessFigures> generate;
  std::vector<ProcessFigures> floor;
  std::vector<ProcessFigures> generateOnOneCore;
  std::vector<ProcessFigures> floorOnOneCore;
  std::vector<ProcessFigures> check;
  std::vector<ProcessFigures> describe;
  std::vector<ProcessFigures> preview;
  std::vector<ProcessFigures> apply;
};

struct TargetRuns {
  SizeRuns base;
  SizeRuns small;  // only with the other sizes
  SizeRuns large;  // only with the other sizes
  // With a build to compare (TargetOptions::before): its runs of the same
  // commands, each right after ours in the same round, on the same plant and
  // the same edited workbook. Its floor lists are those of ours: the floor is
  // this program's own, run once a round for both.
  std::filesystem::path before;  // its telm-workbook; empty without one
  SizeRuns baseBefore;
  SizeRuns smallBefore;
  SizeRuns largeBefore;
  int rounds = 0;  // the rounds that were complete
  long cores = 0;
  int oneCore = 0;  // the core of the runs kept to one
  // This program's resident memory as the rounds began: no run's peak is
  // told below it, as a forked child starts with it.
  std::int64_t ownBytes = 0;
  std::string loadBefore;
  std::string loadAfter;
  std::string failure;  // what stopped the runs, for a person; empty when every round ran
};

struct TargetOptions {
  std::int64_t baseCells = 1000000;
  bool otherSizes = false;  // a tenth and three times the base as well
  int rounds = 3;
  // Where the plants, the workbooks and the log go; empty for a temporary
  // folder that is removed afterwards (kept when a run failed).
  std::filesystem::path keep;
  // The telm-workbook of another build (BuildBeforeProgram) whose commands run
  // right after ours in every round; empty for none.
  std::filesystem::path before;
};

// The telm-workbook of the build or install folder `folder` (its
// bin/telm-workbook, which finds its own plug-in and front end beside it);
// `problem` says, for a person, why the folder holds none.
std::filesystem::path BuildBeforeProgram(const std::filesystem::path& folder, std::string& problem);

// Prepares the plants and runs the rounds; progress on standard error.
TargetRuns RunTargets(const TargetOptions& options);
