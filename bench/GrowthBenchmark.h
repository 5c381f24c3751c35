#pragma once

#include <filesystem>

// `telm-benchmark --growth`: the time and peak memory of inputs that grow
// along one measure (see GrowthInputs.h), at 10^4, 10^5 and 10^6 steps or
// objects up to `largest`, each run in a process of its own that is stopped
// after `timeLimitSeconds`. Prints a table with the ratio of each size to the
// one before, so that growth in proportion (about 10) shows.
int RunGrowthBenchmark(long largest, int timeLimitSeconds);

// The run of one input in this process: loads FOLDER/case.json, writes the
// description of FOLDER/template.xml for `object`, and prints the seconds of
// both and the process's peak memory in bytes. The benchmark runs itself so.
int RunGrowthInput(const std::filesystem::path& folder, const char* object, int timeLimitSeconds);
