/*
 * Turns the timed runs into a list of targets, each a ratio held against a bound, and prints them
 * as a table. OwnVerdicts builds the list for one build; with a build to compare,
 * CompareWithTheBuildBefore calls it again on that build's runs and on single rounds, and matches
 * the results by position. OwnVerdicts therefore has to give the same targets in the same order
 * whatever was measured, a missing figure leaving an empty ratio and not a missing entry. Ratios
 * between two commands are formed within a round before the median is taken, so a change in the
 * machine's speed between rounds weighs on both sides.
 */
#include "TargetVerdicts.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "LibxlsxwriterAnchor.h"
#include "PairedRuns.h"
#include "ReportFormat.h"

namespace {

// Decimal megabytes: the 300 MB bound is 300,000,000 bytes, and the printed figures use the same
// unit.
constexpr double kMegabyte = 1e6;
constexpr double kGeneratePeakBytes = 300 * kMegabyte;
constexpr double kApplyPeakBytes = 200 * kMegabyte;

using Figure = std::function<double(const ProcessFigures&)>;

double Wall(const ProcessFigures& run) {
  return run.wallSeconds;
}

double Peak(const ProcessFigures& run) {
  return static_cast<double>(run.peakBytes);
}

// Does not handle an empty list itself; the callers check for one first.
double MedianOf(const std::vector<ProcessFigures>& runs, const Figure& figure) {
  std::vector<double> values;
  for (const ProcessFigures& run : runs) {
    values.push_back(figure(run));
  }
  return Median(values);
}

// The median over the rounds of (figure of a / cells of a) / (figure of b / cells of b).
std::optional<double> RatioByRounds(const std::vector<ProcessFigures>& a, double cellsA,
                                    const std::vector<ProcessFigures>& b, double cellsB,
                                    const Figure& figure) {
  // Rounds are paired by index and the median comes last. With equal cells, a at 2, 4 and 3 s and
  // b at 1, 2 and 3 s give ratios 2, 2 and 1, so 2; dividing the medians, 3 by 2, would give 1.5.
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    // A round that would divide by zero is left out; when none remains the result is empty and the
    // target has no figure.
    if (figure(b[i]) > 0 && cellsA > 0 && cellsB > 0) {
      ratios.push_back((figure(a[i]) / cellsA) / (figure(b[i]) / cellsB));
    }
  }
  return ratios.empty() ? std::nullopt : std::optional(Median(ratios));
}

// One cell on each side makes the division by cells drop out, leaving the plain ratio of the
// figures.
std::optional<double> RatioByRounds(const std::vector<ProcessFigures>& a,
                                    const std::vector<ProcessFigures>& b, const Figure& figure) {
  return RatioByRounds(a, 1, b, 1, figure);
}

// The bound is divided out here, so the target itself is judged against 1.0: a median peak of 240
// MB against 300 MB gives 0.80.
std::optional<double> RatioToBound(const std::vector<ProcessFigures>& runs, double bound,
                                   const Figure& figure) {
  return runs.empty() ? std::nullopt : std::optional(MedianOf(runs, figure) / bound);
}

// `format` may hold one or two conversions, both for doubles; with one, `b` is ignored. Text
// beyond 95 characters is cut.
std::string Printed(const char* format, double a, double b = 0) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

std::string Megabytes(const std::vector<ProcessFigures>& runs) {
  return Grouped(std::llround(MedianOf(runs, Peak) / kMegabyte)) + " MB";
}

// Three significant digits, so 12.345 prints as 12.3 s.
std::string Seconds(const std::vector<ProcessFigures>& runs) {
  return Printed("%.3g s", MedianOf(runs, Wall));
}

// 1000000 as "1 M", 100000 as "100 k"; other sizes as they are.
std::string ShortSize(std::int64_t cells) {
  // Only whole millions take the M: 1,500,000 becomes "1500 k".
  if (cells >= 1000000 && cells % 1000000 == 0) {
    return std::to_string(cells / 1000000) + " M";
  }
  if (cells >= 1000 && cells % 1000 == 0) {
    return std::to_string(cells / 1000) + " k";
  }
  return Grouped(cells);
}

// "X against Y" when both were measured.
std::string Against(const std::vector<ProcessFigures>& a, const std::vector<ProcessFigures>& b,
                    std::string (*printed)(const std::vector<ProcessFigures>&)) {
  return a.empty() || b.empty() ? "" : printed(a) + " against " + printed(b);
}

// "X per bound cell at the larger size against Y at the smaller".
std::string PerCellAgainst(const SizeRuns& a, const SizeRuns& b, const Figure& figure, double scale,
                           const char* unit) {
  if (a.boundCells <= 0 || b.boundCells <= 0 || a.generate.empty() || b.generate.empty()) {
    return "";
  }
  // `scale` turns the figure into the printed unit: 450,000,000 bytes at 3,000,000 cells, scaled
  // by 1/1000, print as 0.15 KB. These are medians of each size alone, so their quotient can
  // differ a little from the target's ratio, which is taken by rounds.
  return Printed("%.2f against %.2f", MedianOf(a.generate, figure) * scale / a.boundCells,
                 MedianOf(b.generate, figure) * scale / b.boundCells) +
         unit;
}

TargetVerdict PeakAgainstGenerate(const char* command, const std::vector<ProcessFigures>& runs,
                                  const SizeRuns& base) {
  return {std::string(command) + "'s peak memory / generate's",
          RatioByRounds(runs, base.generate, Peak), 1.0, false,
          Against(runs, base.generate, Megabytes)};
}

// Compares cost per bound cell, so a cost that grows in step with the size gives 1.0, and the
// bound allows a quarter more. For example, 3 s at 3,000,000 cells against 0.9 s at 1,000,000 is 1
// us against 0.9 us, a ratio of 1.11, which passes.
TargetVerdict LargeAgainstSmaller(const std::string& target, const SizeRuns& large,
                                  const std::vector<ProcessFigures>& largeRuns,
                                  const SizeRuns& smaller,
                                  const std::vector<ProcessFigures>& smallerRuns,
                                  const Figure& figure, std::string figures) {
  TargetVerdict verdict{target,
                        RatioByRounds(largeRuns, static_cast<double>(large.boundCells), smallerRuns,
                                      static_cast<double>(smaller.boundCells), figure),
                        1.25, false, std::move(figures)};
  // RunTargets sets the large size's target before anything runs, so 0 here means the other sizes
  // were not asked for, as opposed to asked for and failed.
  verdict.needsOtherSizes = large.targetCells == 0;
  return verdict;
}

// The targets of one build's runs.
std::vector<TargetVerdict> OwnVerdicts(const TargetRuns& runs) {
  const SizeRuns& base = runs.base;
  const SizeRuns& small = runs.small;
  const SizeRuns& large = runs.large;
  // The sizes the growth is judged between, as run or as --with-3m would run them.
  const bool otherSizes = large.targetCells > 0;
  const std::string larger = ShortSize(otherSizes ? large.targetCells : 3000000);
  const std::string smaller = ShortSize(otherSizes ? small.targetCells : 100000);
  const std::string baseSize = ShortSize(base.targetCells);
  std::vector<TargetVerdict> verdicts;
  verdicts.push_back({"generate's peak memory / 300 MB",
                      RatioToBound(base.generate, kGeneratePeakBytes, Peak), 1.0, false,
                      base.generate.empty() ? "" : Megabytes(base.generate)});
  verdicts.push_back(PeakAgainstGenerate("check", base.check, base));
  verdicts.push_back(PeakAgainstGenerate("describe", base.describe, base));
  verdicts.push_back(PeakAgainstGenerate("preview", base.preview, base));
  verdicts.push_back(LargeAgainstSmaller("peak memory per bound cell, " + larger + " / " + smaller,
                                         large, large.generate, small, small.generate, Peak,
                                         PerCellAgainst(large, small, Peak, 1.0 / 1000, " KB")));
  // The `true` makes this bound strict: a time equal to the floor's fails, whereas the other
  // targets may equal their bounds.
  verdicts.push_back({"generate's time / the floor's",
                      RatioByRounds(base.generate, base.floor, Wall), 1.0, true,
                      Against(base.generate, base.floor, Seconds)});
  verdicts.push_back({"the same, each kept to core " + std::to_string(runs.oneCore),
                      RatioByRounds(base.generateOnOneCore, base.floorOnOneCore, Wall), 1.5, false,
                      Against(base.generateOnOneCore, base.floorOnOneCore, Seconds)});
  std::string applyPerCell;
  if (!large.apply.empty() && !base.apply.empty()) {
    // The factor 1e6 turns seconds into microseconds: 6 s over 3,000,000 cells prints as 2.00.
    applyPerCell =
        Printed("%.2f against %.2f us",
                MedianOf(large.apply, Wall) * 1e6 / static_cast<double>(large.boundCells),
                MedianOf(base.apply, Wall) * 1e6 / static_cast<double>(base.boundCells));
  }
  // Judged against the base size and not the small one, because the small size runs only generate.
  verdicts.push_back(
      LargeAgainstSmaller("apply's time per bound cell, " + larger + " / " + baseSize, large,
                          large.apply, base, base.apply, Wall, applyPerCell));
  verdicts.push_back({"apply's time / the floor's", RatioByRounds(base.apply, base.floor, Wall),
                      0.5, false, Against(base.apply, base.floor, Seconds)});
  verdicts.push_back({"apply's peak memory / 200 MB",
                      RatioToBound(base.apply, kApplyPeakBytes, Peak), 1.0, false,
                      base.apply.empty() ? "" : Megabytes(base.apply)});
  return verdicts;
}

// The runs as the build before ran them: its own commands, the floor of ours.
TargetRuns AsTheBuildBefore(const TargetRuns& runs) {
  // Copying everything first keeps fields such as oneCore, which OwnVerdicts puts into a target's
  // name; only the sizes are swapped.
  TargetRuns before = runs;
  before.base = runs.baseBefore;
  before.small = runs.smallBefore;
  before.large = runs.largeBefore;
  return before;
}

// Leaves each list with that round's run alone, now at index 0, or empty when the list does not
// reach that far, so its targets get no ratio for the round.
void KeepOnlyRound(SizeRuns& size, std::size_t round) {
  for (std::vector<ProcessFigures>* list :
       {&size.generate, &size.floor, &size.generateOnOneCore, &size.floorOnOneCore, &size.check,
        &size.describe, &size.preview, &size.apply}) {
    *list = round < list->size() ? std::vector{(*list)[round]} : std::vector<ProcessFigures>{};
  }
}

// The sizes of the build before are left uncut in the copy, as OwnVerdicts reads only these three.
TargetRuns OnlyRound(const TargetRuns& runs, std::size_t round) {
  TargetRuns one = runs;
  for (SizeRuns* size : {&one.base, &one.small, &one.large}) {
    KeepOnlyRound(*size, round);
  }
  return one;
}

// Adds the build before's figures to `verdicts`, the targets of the build under test.
void CompareWithTheBuildBefore(const TargetRuns& runs, std::vector<TargetVerdict>& verdicts) {
  const TargetRuns before = AsTheBuildBefore(runs);
  const std::vector<TargetVerdict> beforeVerdicts = OwnVerdicts(before);
  std::vector<std::vector<double>> ratiosByTarget(verdicts.size());
  for (int round = 0; round < runs.rounds; ++round) {
    const auto index = static_cast<std::size_t>(round);
    // With one run in each list, every median inside OwnVerdicts is that round's own figure, so
    // the same code yields the ratios of a single round.
    const std::vector<TargetVerdict> ours = OwnVerdicts(OnlyRound(runs, index));
    const std::vector<TargetVerdict> theirs = OwnVerdicts(OnlyRound(before, index));
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
      // A round counts only when both builds have a ratio for the target. Ours at 0.8 and theirs
      // at 1.0 give 0.8; below 1 means this build did better, as lower is better for every target.
      if (ours[i].ratio && theirs[i].ratio && *theirs[i].ratio > 0) {
        ratiosByTarget[i].push_back(*ours[i].ratio / *theirs[i].ratio);
      }
    }
  }
  for (std::size_t i = 0; i < verdicts.size(); ++i) {
    // This ratio spans all rounds, while afterOverBefore is a median of quotients by round, so it
    // need not equal `ratio` divided by `beforeRatio`.
    verdicts[i].beforeRatio = beforeVerdicts[i].ratio;
    verdicts[i].beforeFigures = beforeVerdicts[i].figures;
    if (!ratiosByTarget[i].empty()) {
      verdicts[i].afterOverBefore = Median(ratiosByTarget[i]);
    }
  }
}

std::string RatioText(const std::optional<double>& ratio) {
  return ratio ? Printed("%.2f", *ratio) : "-";
}

// The medians behind a target's ratio, and those of the build before when it ran.
std::string FiguresText(const TargetVerdict& verdict, bool withBefore) {
  if (verdict.needsOtherSizes && !verdict.ratio) {
    return "run with --with-3m";
  }
  if (!withBefore || verdict.beforeFigures.empty()) {
    return verdict.figures;
  }
  return verdict.figures + "; before " + verdict.beforeFigures;
}

}  // namespace

bool TargetVerdict::Passed() const {
  // Without a ratio a target does not pass. The exact ratio is compared, not the printed one:
  // 1.004 shows as 1.00 beside "<= 1.00" and still fails.
  return ratio && (belowBound ? *ratio < bound : *ratio <= bound);
}

const char* TargetVerdict::Word() const {
  if (!ratio) {
    return needsOtherSizes ? "NOT RUN" : "NO FIGURE";
  }
  return Passed() ? "PASS" : "FAIL";
}

std::vector<TargetVerdict> JudgeTargets(const TargetRuns& runs) {
  // The comparison only adds figures to these entries; it changes neither their ratios nor their
  // bounds, so the build before cannot turn a verdict.
  std::vector<TargetVerdict> verdicts = OwnVerdicts(runs);
  if (!runs.before.empty()) {
    CompareWithTheBuildBefore(runs, verdicts);
  }
  return verdicts;
}

bool PrintVerdicts(const TargetRuns& runs, const std::vector<TargetVerdict>& verdicts) {
  std::printf("\nTargets at %s bound cells", Grouped(runs.base.boundCells).c_str());
  if (runs.small.boundCells > 0 && runs.large.boundCells > 0) {
    std::printf(" (and %s and %s)", Grouped(runs.small.boundCells).c_str(),
                Grouped(runs.large.boundCells).c_str());
  }
  std::printf(": %d %s by turns on %ld cores, load average %s at the start and %s at the end\n",
              runs.rounds, runs.rounds == 1 ? "round" : "rounds", runs.cores,
              runs.loadBefore.c_str(), runs.loadAfter.c_str());
  if (!runs.failure.empty()) {
    std::printf("  the runs stopped: %s\n", runs.failure.c_str());
  }
  const bool withBefore = !runs.before.empty();
  if (withBefore) {
    std::printf("  %-46s %7s %8s  %-9s  %7s %12s  %s\n", "target", "ratio", "bound", "verdict",
                "before", "after/before", "medians (wall time, peak memory)");
  } else {
    std::printf("  %-46s %7s %8s  %-9s  %s\n", "target", "ratio", "bound", "verdict",
                "medians (wall time, peak memory)");
  }
  int failed = 0;
  int missing = 0;
  for (const TargetVerdict& verdict : verdicts) {
    const std::string bound = Printed(verdict.belowBound ? "< %.2f" : "<= %.2f", verdict.bound);
    std::printf("  %-46s %7s %8s  %-9s", verdict.target.c_str(), RatioText(verdict.ratio).c_str(),
                bound.c_str(), verdict.Word());
    if (withBefore) {
      std::printf("  %7s %12s", RatioText(verdict.beforeRatio).c_str(),
                  RatioText(verdict.afterOverBefore).c_str());
    }
    std::printf("  %s\n", FiguresText(verdict, withBefore).c_str());
    // Each condition adds 0 or 1. A target whose sizes were not asked for counts as neither failed
    // nor missing, while one that should have a figure and has none counts as missing.
    failed += verdict.ratio && !verdict.Passed();
    missing += !verdict.ratio && !verdict.needsOtherSizes;
  }
  std::printf("  %d of %zu targets failed", failed, verdicts.size());
  if (missing > 0) {
    std::printf(", %d without a figure", missing);
  }
  std::printf("; absolute times depend on the machine, the ratios much less\n");
  std::printf(
      "  (a run's peak memory reads at least %s MB, this program's own size, which a forked run "
      "starts with)\n",
      Grouped(std::llround(static_cast<double>(runs.ownBytes) / kMegabyte)).c_str());
  if (withBefore) {
    std::printf(
        "  before: the same targets for %s,\n"
        "  each of its commands run right after ours in every round on the same plant, its apply\n"
        "  given the same edited workbook (the one this build wrote); after/before: the median "
        "over\n"
        "  the rounds of this build's ratio over that one's; the verdicts are this build's\n",
        runs.before.string().c_str());
  }
  std::printf("  %s\n", kFloorNote);
  std::fflush(stdout);
  // True with targets marked NOT RUN, but not with any marked FAIL or NO FIGURE.
  return failed == 0 && missing == 0;
}
