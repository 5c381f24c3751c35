#pragma once

#include "CommandLine.h"

namespace CLI {
class App;
}

// Each command adds itself to the program's command line, with its options,
// its help and its footer, and reads them into its own options; the command
// is returned for the checks once the line is parsed. CommandLine.cpp
// composes them, in the order the help lists the commands.

CLI::App* AddGenerateOptions(CLI::App& app, GenerateOptions& options);
CLI::App* AddDescribeOptions(CLI::App& app, DescribeOptions& options);
CLI::App* AddCheckOptions(CLI::App& app, CheckOptions& options);
CLI::App* AddInspectOptions(CLI::App& app, InspectOptions& options);
CLI::App* AddDemoOptions(CLI::App& app, DemoOptions& options);
CLI::App* AddApplyOptions(CLI::App& app, ApplyOptions& options);
CLI::App* AddPreviewOptions(CLI::App& app, PreviewOptions& options);
CLI::App* AddWatchOptions(CLI::App& app, PreviewOptions& options);

// What is wrong with apply's options that CLI11 does not check; empty when nothing is.
std::string ApplyOptionsProblem(const ApplyOptions& options);
