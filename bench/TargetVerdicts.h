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

  bool Passed() const;
  // "PASS", "FAIL", "NOT RUN" (for want of the other sizes) or "NO FIGURE".
  const char* Word() const;
};

// The targets of the runs, in the order of the table.
std::vector<TargetVerdict> JudgeTargets(const TargetRuns& runs);

// Prints the table with the machine's cores and load; returns whether every
// target measured passed and none lacks a figure it should have.
bool PrintVerdicts(const TargetRuns& runs, const std::vector<TargetVerdict>& verdicts);
