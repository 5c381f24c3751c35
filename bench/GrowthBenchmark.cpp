/*
 * Measures how time and peak memory grow with the input by running this same program again for
 * each size. RunGrowthBenchmark writes one input at a time into a temporary folder and calls
 * RunChild; the child process enters at RunGrowthInput and prints one line of three figures. The
 * two sides share a small protocol: status 0 with figures, kOutOfMemory, status 1 with or without
 * a message, or death by SIGALRM at the time limit. The bare run comes first, because the later
 * rows subtract its peak.
 */
#include "GrowthBenchmark.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "GrowthInputs.h"
#include "PeakMemory.h"
#include "driver/InterfaceGenerator.h"
#include "host/model/CaseFileLoader.h"

namespace {

using Clock = std::chrono::steady_clock;

// The exit status of a run that could not have the memory it asked for.
constexpr int kOutOfMemory = 3;

// The peak covers the whole process, start-up included; the table subtracts the bare run's peak
// from it.
struct GrowthRun {
  double loading = 0.0;      // seconds
  double description = 0.0;  // seconds
  long long peakBytes = 0;
  double Seconds() const { return loading + description; }
};

// What became of a run in its own process: its figures, or why there are none.
struct RunOutcome {
  std::optional<GrowthRun> run;
  std::string failure;
};

// Runs this executable through the shell and sorts out how it ended. The path names this process's
// number, because /proc/self would mean the shell there.
RunOutcome RunChild(const std::filesystem::path& folder, const char* object, int timeLimit) {
  // exec: the shell gives way, so a run stopped by its alarm reports the signal itself.
  const std::string command = "exec /proc/" + std::to_string(getpid()) + "/exe --growth-run " +
                              folder.string() + " " + object + " " + std::to_string(timeLimit) +
                              " 2>/dev/null";
  FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) {
    return {std::nullopt, "could not be started"};
  }
  GrowthRun run;
  char line[512] = "";
  // A line that does not parse as three numbers is kept: it may be the message of an exception,
  // used below as the reason.
  const bool read =
      std::fgets(line, sizeof line, child) != nullptr &&
      std::sscanf(line, "%lf %lf %lld", &run.loading, &run.description, &run.peakBytes) == 3;
  const int status = pclose(child);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
    return {std::nullopt, "stopped after " + std::to_string(timeLimit) + " s"};
  }
  if (WIFSIGNALED(status)) {
    // Such as an abort where the heap gave out in a destructor.
    return {std::nullopt, "ended by signal " + std::to_string(WTERMSIG(status))};
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kOutOfMemory) {
    return {std::nullopt, "ran out of memory"};
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !read) {
    // The line is still empty when the child printed nothing, which gives a plain "failed".
    // Otherwise fgets has kept the newline, which is cut off.
    std::string reason = line;
    if (!reason.empty() && reason.back() == '\n') {
      reason.pop_back();
    }
    return {std::nullopt, reason.empty() ? "failed" : "failed: " + reason};
  }
  return {run, ""};
}

std::vector<long> Sizes(long largest) {
  std::vector<long> sizes;
  // A largest of 250000 gives 10000 and 100000; a largest of 5000 is under the first step and
  // gives just 5000.
  for (long size = 10000; size <= largest; size *= 10) {
    sizes.push_back(size);
  }
  if (sizes.empty()) {
    sizes.push_back(largest);
  }
  return sizes;
}

// 2.5 over 0.25 gives "x10.0". A base of zero or less gives no ratio, which can happen for memory
// when a run peaks no higher than the bare one.
std::string Ratio(double now, double before) {
  if (before <= 0.0) {
    return "";
  }
  char text[32];
  std::snprintf(text, sizeof text, "x%.1f", now / before);
  return text;
}

// The columns: input, size and measure; case loading, description; peak memory,
// above a bare run; time ratio, memory ratio.
constexpr const char* kHeading = "%-18s %9s %-7s  %9s  %11s  %11s  %14s  %10s  %12s\n";

void PrintHeading() {
  std::printf(kHeading, "input", "size", "", "case load", "description", "peak memory",
              "above bare run", "time ratio", "memory ratio");
}

// Loads the case and writes the description; prints the seconds and the peak memory.
int RunGrowthInputOnce(const std::filesystem::path& folder, const char* object) {
  const auto start = Clock::now();
  const std::unique_ptr<SimulationCase> loaded = LoadCaseFile((folder / "case.json").string());
  const auto loadedAt = Clock::now();
  // An unknown object ends with status 1 and no output. The search counts towards the
  // description's seconds.
  ModelObject* startObject = loaded->FindObject(object);
  if (startObject == nullptr) {
    return 1;
  }
  OrvexToExcelTransform::InterfaceGenerator generator;
  generator.AddPage(Text((folder / "template.xml").string()), startObject);
  if (!generator.PrintOutToFile(Text((folder / "description.xml").string()))) {
    return 1;
  }
  const auto described = Clock::now();
  std::printf("%.6f %.6f %lld\n", std::chrono::duration<double>(loadedAt - start).count(),
              std::chrono::duration<double>(described - loadedAt).count(),
              static_cast<long long>(PeakMemory()));
  return 0;
}

}  // namespace

int RunGrowthInput(const std::filesystem::path& folder, const char* object, int timeLimitSeconds) {
  // Set before loading, so the limit covers both steps. The default action of SIGALRM ends the
  // process, which RunChild recognises.
  alarm(static_cast<unsigned>(timeLimitSeconds));
  try {
    return RunGrowthInputOnce(folder, object);
  } catch (const std::bad_alloc&) {
    // std::bad_alloc is itself a std::exception, so its handler has to come first or this status
    // would not be returned.
    return kOutOfMemory;
  } catch (const std::exception& error) {
    std::printf("%s\n", error.what());  // in place of the figures, for the table
    return 1;
  }
}

int RunGrowthBenchmark(long largest, int timeLimitSeconds) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("telm-growth-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  WriteBareInput(folder);
  const RunOutcome bare = RunChild(folder, "Loop", timeLimitSeconds);
  // Without a bare run the base is 0, and "above bare run" then shows the full peak.
  const long long bareBytes = bare.run ? bare.run->peakBytes : 0;
  std::printf(
      "Growth: each input run once in a process of its own (stopped after %d s); a bare run\n"
      "(a case of one object, an empty worksheet) peaks at %.1f MB. The ratios compare each\n"
      "size with the one before it: about 10 where time or memory grows in proportion.\n\n",
      timeLimitSeconds, bareBytes / 1e6);
  PrintHeading();
  for (const GrowthInput& input : GrowthInputs()) {
    // Empty at the start of each input, so its first row has no ratios.
    std::optional<GrowthRun> before;
    for (const long size : Sizes(largest)) {
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
      input.write(size, folder);
      const RunOutcome outcome = RunChild(folder, input.startObject, timeLimitSeconds);
      std::printf("%-18s %9ld %-7s ", input.name, size, input.measure);
      if (!outcome.run) {
        std::printf("%s; larger sizes are not run\n", outcome.failure.c_str());
        std::fflush(stdout);
        // Leaves only the loop over sizes; the next input still runs.
        break;
      }
      const GrowthRun& run = *outcome.run;
      // With a bare peak of 20 MB, peaks of 30 MB and 120 MB count as 10 and 100, a ratio of
      // x10.0; the full peaks would give x4.0 and hide the growth.
      const double above = static_cast<double>(run.peakBytes - bareBytes);
      std::printf(
          "%8.3f s %9.3f s %8.1f MB %8.1f MB %9s %9s\n", run.loading, run.description,
          run.peakBytes / 1e6, above / 1e6,
          before ? Ratio(run.Seconds(), before->Seconds()).c_str() : "",
          before ? Ratio(above, static_cast<double>(before->peakBytes - bareBytes)).c_str() : "");
      std::fflush(stdout);
      before = run;
    }
  }
  std::filesystem::remove_all(folder);
  return 0;
}
