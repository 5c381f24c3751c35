#pragma once

#include <optional>
#include <string>

#include "WorkbookInputs.h"

enum class Command { kGenerate, kDescribe, kCheck, kInspect, kDemo, kApply, kPreview, kWatch };

struct GenerateOptions {
  WorkbookRequest request;
  std::string caseName;  // empty: the case's own name
  std::string output;    // empty: ask
  bool quiet = false;
  bool strict = false;  // any report of the templates stops the run
  bool noFrontPage = false;
};

// preview and watch: the page of every sheet, and the workbook too when asked.
struct PreviewOptions {
  WorkbookRequest request;
  std::string caseName;  // empty: the case's own name
  std::string output;    // the page (HTML)
  std::string workbook;  // empty: the page alone
  bool quiet = false;
  bool strict = false;
  bool noFrontPage = false;  // of the workbook
};

struct DescribeOptions {
  WorkbookRequest request;
  std::string output;
  bool indent = false;  // one element to a line
  bool quiet = false;
  bool strict = false;
};

struct CheckOptions {
  WorkbookRequest request;
  std::string format = "text";  // or "json"
  bool quiet = false;
};

struct InspectOptions {
  std::string casePath;
  std::string object;           // empty: list the objects
  std::string format = "text";  // or "json"
};

struct DemoOptions {
  std::string folder = "telm-demo";
  bool quiet = false;
};

struct ApplyOptions {
  std::string casePath;
  std::string workbookPath;
  std::string output;    // the new case file; empty with --in-place
  bool inPlace = false;  // replace the case file, keeping the original as NAME.bak
  bool dryRun = false;
  bool force = false;      // write over values the case changed since the workbook was made
  bool partial = false;    // apply what matches the case, skip the rest
  bool otherCase = false;  // apply a workbook made from another case, matching cells by moniker
  bool quiet = false;
};

struct CommandLine {
  // The workbook request of `which`, for the commands that have one; null otherwise.
  WorkbookRequest* Request(Command which) {
    switch (which) {
      case Command::kGenerate:
        return &generate.request;
      case Command::kDescribe:
        return &describe.request;
      case Command::kCheck:
        return &check.request;
      case Command::kPreview:
        return &preview.request;
      case Command::kWatch:
        return &watch.request;
      default:
        return nullptr;
    }
  }

  Command command = Command::kDemo;
  GenerateOptions generate;
  DescribeOptions describe;
  CheckOptions check;
  InspectOptions inspect;
  DemoOptions demo;
  ApplyOptions apply;
  PreviewOptions preview;
  PreviewOptions watch;
};

// Reads the command line into `parsed`. Help and the version are printed
// here, and so are usage errors; the result is then the exit code to end
// with. Without a result the command in `parsed` is to be run.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& parsed);
