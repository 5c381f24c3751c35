// apply: writes the inputs edited in a workbook back into the case file the
// workbook was made from.
#include <malloc.h>

#include <filesystem>
#include <future>
#include <iostream>
#include <memory>

#include "AppError.h"
#include "ApplyReport.h"
#include "Cancellation.h"
#include "CaseFileWriting.h"
#include "Commands.h"
#include "OutputPath.h"
#include "TerminalText.h"
#include "Wording.h"
#include "apply/ApplyPlan.h"
#include "apply/CaseUpdate.h"
#include "files/FileFingerprint.h"
#include "host/model/CaseFileLoader.h"
#include "xlsx/read/BoundWorkbook.h"

namespace {

using TelmApply::ApplyChoices;
using TelmApply::ApplyPlan;
using TelmApply::ApplyVerdict;

// CheckOutputs and WriteCase both take the backup's path from here, so the path checked is the
// path written: plant.json gives plant.json.bak.
std::string BackupOf(const std::string& casePath) {
  return casePath + ".bak";
}

// Refuses, before anything is read, an output that would replace the case or
// the workbook, or that cannot be written.
void CheckOutputs(const ApplyOptions& options) {
  if (!options.inPlace && IsSameFile(options.output, options.casePath)) {
    throw InputError("the output " + options.output + " is the case file " + options.casePath +
                     " itself; to change the case file, use --in-place (which keeps the " +
                     "original as " + BackupOf(options.casePath) + ")");
  }
  const std::string target = options.inPlace ? options.casePath : options.output;
  CheckOutputIsNoInput(target, {options.workbookPath});
  // A dry run too: it says what the real run would meet.
  CheckOutputPath(target);
  if (options.inPlace) {
    CheckOutputIsNoInput(BackupOf(options.casePath), {options.workbookPath});
    CheckOutputPath(BackupOf(options.casePath), TelmFiles::LinkHandling::kReplace);
  }
}

TelmXlsx::BoundWorkbook ReadWorkbook(const std::string& path, ProgressDisplay& display) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw InputError(
        "the workbook " + path + " cannot be read: " +
        (std::filesystem::exists(path, error) ? "it is not a file" : "there is no such file"));
  }
  display.StartPhase("Reading the workbook " + path);
  try {
    // Only the cells that can matter are held: a million that hold what was written need not.
    TelmXlsx::BoundWorkbook workbook = TelmXlsx::ReadBoundWorkbook(path, TelmApply::WorthReading);
    display.EndPhase("Read the workbook: " +
                     Counted(static_cast<long long>(workbook.bindings.cells.size()), "bound cell"));
    return workbook;
  } catch (const TelmXlsx::WorkbookReadError& problem) {
    display.ClearLine();
    // It names the file and the part, and may quote the workbook's texts (its entries, sheets).
    throw InputError(TerminalSafe(problem.what()));
  } catch (const TelmXlsx::BindingsFormError& problem) {
    display.ClearLine();
    throw InputError(TerminalSafe("the workbook " + path +
                                  " holds bindings this program cannot read: " + problem.what()));
  }
}

TelmFiles::FingerprintedFile ReadCaseText(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw InputError(
        "the case file " + path + " cannot be read: " +
        (std::filesystem::exists(path, error) ? "it is not a file" : "there is no such file"));
  }
  TelmFiles::FingerprintedFile file = TelmFiles::ReadFingerprinted(path);
  if (!file.problem.empty()) {
    throw InputError("the case file " + path + " cannot be read: " + file.problem);
  }
  return file;
}

// The case, loaded on a thread of its own while the workbook is read: the
// two share nothing, and the case is told of (and fails) only once the
// workbook is read, as if loaded after it.
class CaseLoading {
 public:
  CaseLoading(const std::string& text, const std::string& path)
      : path_(path), loaded_(std::async(std::launch::async, [&text, path] {
          std::unique_ptr<SimulationCase> plant = LoadInactiveCaseText(text, path);
          // What the reading freed (the parsed text, several times the file) lies in this
          // thread's arena, which the workbook's reading cannot reuse: it goes back now.
          malloc_trim(0);
          return plant;
        })) {}

  std::unique_ptr<SimulationCase> Take(ProgressDisplay& display) {
    display.StartPhase("Reading the case " + path_);
    try {
      std::unique_ptr<SimulationCase> plant = loaded_.get();
      display.EndPhase("Read the case \"" + plant->Name().Str() +
                       "\": " + Counted(static_cast<long long>(plant->Objects().size()), "object"));
      return plant;
    } catch (const CaseFileError& error) {
      display.ClearLine();
      throw InputError(std::string("the case file cannot be loaded: ") + error.what());
    }
  }

 private:
  std::string path_;
  std::future<std::unique_ptr<SimulationCase>> loaded_;  // waited for when dropped
};

// kExitDone doubles here as "not refused": RunApply goes on when it gets that code and returns any
// other at once.
ExitCode RefusalCode(ApplyVerdict verdict) {
  switch (verdict) {
    case ApplyVerdict::kErrors:
      return kExitError;
    case ApplyVerdict::kMismatch:
      return kExitMismatch;
    case ApplyVerdict::kConflicts:
      return kExitConflicts;
    case ApplyVerdict::kNoChanges:
    case ApplyVerdict::kWrite:
      break;
  }
  return kExitDone;
}

AppError CaseChanged(const std::string& casePath) {
  return AppError(kExitConflicts, "the case file " + casePath +
                                      " changed while apply ran; nothing was written: run apply "
                                      "again");
}

// What a stop says once the case or the output is replaced (kept for the signal handler).
const char* CancelledAfter(const std::string& words) {
  static std::string kept;
  kept = "telm-workbook: cancelled after " + words + "\n";
  return kept.c_str();
}

// Writes the updated case where the options say. With --in-place the original
// is kept as the .bak, written as the file that was read (its permissions, group and owner),
// and both replace their files only once the case is seen to be the file read: an edit saved
// meanwhile is refused, not lost.
void WriteCase(const ApplyOptions& options, const TelmFiles::FingerprintedFile& original,
               const std::string& updated, ProgressDisplay& display) {
  if (!options.inPlace) {
    PrepareToWrite(options.output, display);
    const auto written = StageTextFile(options.output, updated);
    {
      const Cancellation::HeldStops held;
      CommitStagedFile(*written);
      Cancellation::CancelledSays(
          CancelledAfter(options.output + " was written; the case file was not changed"));
    }
    std::cout << "Wrote " << options.output << ".\n";
    return;
  }
  const std::string& casePath = options.casePath;
  const std::string backup = BackupOf(casePath);
  std::error_code error;
  const bool replacing = std::filesystem::exists(std::filesystem::symlink_status(backup, error));
  PrepareToWrite(backup, display, TelmFiles::LinkHandling::kReplace);
  PrepareToWrite(casePath, display);
  const auto kept =
      StageTextFile(backup, original.text, {TelmFiles::LinkHandling::kReplace, casePath});
  const auto written = StageTextFile(casePath, updated);
  if (!TelmFiles::StillTheSame(casePath, original.fingerprint)) {
    throw CaseChanged(casePath);
  }
  {
    const Cancellation::HeldStops held;
    // A last look, without reading it again: the renames follow at once.
    if (!TelmFiles::StillTheSame(casePath, original.fingerprint, false)) {
      throw CaseChanged(casePath);
    }
    CommitStagedFile(*kept);
    CommitStagedFile(*written);
    Cancellation::CancelledSays(
        CancelledAfter(casePath + " was replaced; the original is in " + backup));
  }
  std::cout << "Kept the original as " << backup
            << (replacing ? " (it replaces the earlier " + backup + ")" : std::string()) << ".\n";
  std::cout << "Wrote " << casePath << ".\n";
}

}  // namespace

ExitCode RunApply(const ApplyOptions& options) {
  Cancellation::CancelledSays(
      "telm-workbook: cancelled: the case file was not changed; nothing was written\n");
  ProgressDisplay display(options.quiet);
  CheckOutputs(options);
  const TelmFiles::FingerprintedFile caseFile = ReadCaseText(options.casePath);
  const std::string& text = caseFile.text;
  CaseLoading loading(text, options.casePath);
  auto workbook =
      std::make_unique<const TelmXlsx::BoundWorkbook>(ReadWorkbook(options.workbookPath, display));
  std::unique_ptr<SimulationCase> plant = loading.Take(display);

  const ApplyPlan plan = TelmApply::PlanApply(*workbook, *plant);
  // The plan holds all that is shown and written: the bindings of a million
  // cells and the case need not stay while the new case is made and checked.
  workbook.reset();
  plant.reset();
  const ApplyChoices choices{options.force, options.partial, options.otherCase};
  const ApplyVerdict verdict = TelmApply::DecideApply(plan, choices);
  display.ClearLine();
  const ApplyReport report(plan, options.casePath, std::cout, std::cerr);
  std::cout.flush();
  report.PrintProblems(choices);
  if (const ExitCode refused = RefusalCode(verdict); refused != kExitDone) {
    return refused;
  }
  report.PrintChanges();
  if (options.dryRun) {
    std::cout << "Dry run: nothing was written.\n";
    return kExitDone;
  }
  if (verdict == ApplyVerdict::kNoChanges && options.inPlace) {
    std::cout << "Nothing was written: " << options.casePath << " is as it was.\n";
    return kExitDone;
  }
  std::string updated;
  try {
    updated = TelmApply::UpdatedCaseText(text, options.casePath, plan.changes);
  } catch (const std::runtime_error& error) {
    throw InputError(TerminalSafe(error.what()) + "; nothing was written");  // names a cell
  }
  WriteCase(options, caseFile, updated, display);
  return kExitDone;
}
