#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"

// A command to time as a whole process.
struct TimedCommand {
  std::string label;  // as the table shows it
  std::vector<std::string> argv;
};

// An anchor's runs, each next to the run of ours just before it.
struct PairedFigures {
  std::vector<ProcessFigures> ours;
  std::vector<ProcessFigures> anchor;
  std::string failure;  // why the anchor was left out, when one of its runs failed
};

struct RunsByTurns {
  std::vector<ProcessFigures> ours;  // every run of ours
  std::vector<PairedFigures> anchors;
  std::string oursFailure;  // set when a run of ours failed, which ends them all
};

// The median of `values` (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> values);

// Runs `ours` and the anchors by turns, `runs` rounds of: ours, the first
// anchor, ours, the second anchor ... (ours alone when there is no anchor),
// so that a machine whose speed drifts weighs on both of a pair alike. An
// anchor whose run fails is left out of the later rounds.
RunsByTurns RunByTurns(const TimedCommand& ours, const std::vector<TimedCommand>& anchors, int runs,
                       const std::filesystem::path& folder, const std::filesystem::path& log);
