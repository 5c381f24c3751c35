#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TargetRuns.h"

// One target: a ratio of the runs, the bound it must keep, and its verdict.
struct TargetVerdict {
  std::string target;           // what the ratio divides, for the table
  std::optional<double> ratio;  // the median over the rounds; none when not measured
  double bound = 1.0;
  bool belowBound = false;       // the ratio must be under the bound, not merely at most it
  std::string figures;           // the medians behind the ratio, or why there is none
  bool needsOtherSizes = false;  // not measured because the sizes were not run
  // With a build before (TargetRuns::before): the same ratio of its runs, the
  // median over the rounds of this build's ratio in a round over that
  // build's in the same round, and the medians behind its ratio.
  std::optional<double> beforeRatio = std::nullopt;
  std::optional<double> afterOverBefore = std::nullopt;
  std::string beforeFigures = "";

  bool Passed() const;
  // "PASS", "FAIL", "NOT RUN" (for want of the other sizes) or "NO FIGURE".
  const char* Word() const;
};

// The targets of the runs, in the order of the table; the verdicts are those
// of the build under test, with the build before's figures beside them.
std::vector<TargetVerdict> JudgeTargets(const TargetRuns& runs);

// Prints the table with the machine's cores and load; returns whether every
// target measured passed and none lacks a figure it should have.
bool PrintVerdicts(const TargetRuns& runs, const std::vector<TargetVerdict>& verdicts);
