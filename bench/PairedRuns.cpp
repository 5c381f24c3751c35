/*
 * Runs our command and its anchors in alternation and collects the figures of each process. A
 * failure of ours ends everything, while a failing anchor only drops out. With two anchors and
 * five rounds, a run without failures leaves ten runs of ours and five pairs for each anchor.
 */
#include "PairedRuns.h"

#include <algorithm>
#include <cstdio>

// Sorts its own copy, so the caller's order is kept. The values 4, 1, 3, 2 give (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) {
    return 0.0;
  }
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

namespace {

// Runs ours once more; false (and the reason kept) when it failed.
bool RunOurs(const TimedCommand& ours, const std::filesystem::path& folder,
             const std::filesystem::path& log, RunsByTurns& result) {
  const ProcessFigures run = RunProcess(ours.argv, folder, log);
  if (!run.succeeded) {
    result.oursFailure = ours.label + ": " + run.failure;
    return false;
  }
  result.ours.push_back(run);
  return true;
}

}  // namespace

RunsByTurns RunByTurns(const TimedCommand& ours, const std::vector<TimedCommand>& anchors, int runs,
                       const std::filesystem::path& folder, const std::filesystem::path& log) {
  RunsByTurns result;
  result.anchors.resize(anchors.size());
  for (int round = 1; round <= runs; ++round) {
    std::fprintf(stderr, "  round %d of %d\n", round, runs);
    if (anchors.empty() && !RunOurs(ours, folder, log, result)) {
      return result;
    }
    for (std::size_t i = 0; i < anchors.size(); ++i) {
      PairedFigures& pair = result.anchors[i];
      if (!pair.failure.empty()) {
        continue;
      }
      if (!RunOurs(ours, folder, log, result)) {
        return result;
      }
      const ProcessFigures theirs = RunProcess(anchors[i].argv, folder, log);
      if (!theirs.succeeded) {
        pair.failure = theirs.failure;
        continue;
      }
      // Both halves are added only after both runs succeeded, so the two lists stay equally long
      // and one index means one turn.
      pair.ours.push_back(result.ours.back());
      pair.anchor.push_back(theirs);
    }
  }
  return result;
}
