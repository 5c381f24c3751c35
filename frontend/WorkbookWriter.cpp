#include "WorkbookWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "files/SafeReplacement.h"
#include "host/HostSettings.h"
#include "package/LibraryOutput.h"
#include "package/PackageRewrite.h"
#include "package/PartsDeflation.h"
#include "package/SaveProgress.h"
#include "package/SheetParts.h"
#include "package/VbaProject.h"
#include "preview/PreviewPage.h"
#include "sheets/BindingsSheet.h"
#include "sheets/CellStyles.h"
#include "sheets/CellValues.h"
#include "sheets/DescriptionModel.h"
#include "sheets/DocumentProperties.h"
#include "sheets/DropDowns.h"
#include "sheets/FrontPage.h"
#include "sheets/LibraryInsides.h"
#include "sheets/Messages.h"
#include "sheets/NumberInputs.h"
#include "sheets/PrintSetup.h"
#include "sheets/SheetCells.h"
#include "sheets/SheetNames.h"
#include "sheets/StreamedSheets.h"
#include "sheets/Tables.h"
#include "sheets/TextChecks.h"
#include "sheets/WorkbookFacts.h"
#include "xlsx/package/PackageCheck.h"

namespace TelmFrontEnd {

namespace {

// The pieces a preview alone writes its scratch files in, which it never reads back.
constexpr std::size_t kUnreadScratchWriteSize = 1 << 16;

// Closing frees the workbook; on a path that gives up it is closed all the
// same (into the temporary file, which is then removed). One that is never
// saved (for a preview page alone) is only freed.
struct WorkbookCloser {
  bool saved = true;
  void operator()(lxw_workbook* workbook) const {
    saved ? static_cast<void>(workbook_close(workbook)) : lxw_workbook_free(workbook);
  }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookCloser>;

// The VBA project the setting names; empty when none is set.
std::string VbaProjectSetting() {
  // A setting that is present but empty counts as none.
  const char* setting = std::getenv(kVbaProjectSetting);
  return setting == nullptr ? std::string() : std::string(setting);
}

// The binding, drop-down and number check of each bound cell finally written
// on one worksheet.
class FinalBoundCells : public BoundCellSink {
 public:
  FinalBoundCells(Bindings& bindings, std::uint32_t sheet, DropDowns& lists, NumberInputs& numbers)
      : bindings_(bindings), sheet_(sheet), lists_(lists), numbers_(numbers) {}

  void Written(SheetCells& cells, std::uint32_t row, std::uint16_t column,
               const CellBinding& binding, const double* number) override {
    bindings_.Add(sheet_, row, column, binding, number);
    if (binding.possibleValues != nullptr) {
      lists_.Add(cells, row, column, *binding.possibleValues);
    }
    const TelmXlsx::BindingDetails& details = binding.details;
    if (details.kind == TelmXlsx::ValueKind::kNumber &&
        details.access == TelmXlsx::Access::kInput) {
      numbers_.Add(row, column, details.quantity, details.unit);
    }
  }

  void FixedWritten(std::uint32_t row, std::uint16_t column, std::string_view text,
                    const double* number) override {
    bindings_.AddFixed(sheet_, row, column, text, number);
  }

 private:
  Bindings& bindings_;
  std::uint32_t sheet_;
  DropDowns& lists_;
  NumberInputs& numbers_;
};

// Adds a worksheet under a name the namer grants and hands that name back through `name`, warning
// when it differs from the wanted one. Null means that the library refused the sheet; the caller
// must then go on without it.
lxw_worksheet* AddSheet(lxw_workbook* workbook, SheetNamer& names, const std::string& wanted,
                        int number, StatusReporter& report, std::string& name,
                        const std::string& object = std::string()) {
  const SheetName taken = names.Take(wanted, number, object);
  if (!taken.reason.empty()) {
    report.Warn("worksheet renamed",
                "\"" + Quoted(wanted) + "\" written as \"" + taken.name + "\": " + taken.reason);
  }
  name = taken.name;
  // The library has rules of its own and may refuse a name the namer granted. The numbered
  // fallback is not validated again; if it is refused too, adding the sheet returns null.
  if (workbook_validate_sheet_name(workbook, name.c_str()) != LXW_NO_ERROR) {
    const SheetName fallback = names.Take("Sheet" + std::to_string(number), number);
    report.Warn("worksheet renamed", "\"" + name + "\" written as \"" + fallback.name +
                                         "\": the workbook library refused the name");
    name = fallback.name;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.c_str());
  if (sheet == nullptr) {
    report.Count("worksheets the workbook library refused");
  }
  return sheet;
}

// Counts the described cells for the progress message. The closing message counts bindings
// instead, so the two figures need not agree.
long long CellCount(const SheetDescription& sheet) {
  long long cells = 0;
  for (const TableDescription& table : sheet.tables) {
    for (const TableColumn& column : table.columns) {
      cells += static_cast<long long>(column.cells.size());
    }
  }
  return cells;
}

// A protected, hidden sheet of the workbook's own, filled by `fill`; with
// `streamed`, its cells go there, their texts inline (each is written once),
// and its part is one of `parts`.
void WriteHiddenSheet(lxw_workbook* workbook, const char* name, StatusReporter& report,
                      const std::function<void(SheetCells&)>& fill,
                      StreamedSheets* streamed = nullptr, SheetParts* parts = nullptr) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, name);
  if (sheet == nullptr) {
    report.Count("worksheets the workbook library refused");
    return;
  }
  // A streamed sheet is set up apart: the front end writes its part itself.
  std::unique_ptr<DetachedSheet> apart;
  if (parts != nullptr) {
    apart = std::make_unique<DetachedSheet>(workbook, sheet);
  }
  if (apart && apart->Sheet() == nullptr) {
    parts->Add(std::move(apart));  // which fails the save: the sheet would be lost
    return;
  }
  SheetCells cells(apart ? apart->Sheet() : sheet, name, report, nullptr, streamed,
                   TextStorage::kInline);
  fill(cells);
  cells.Flush();
  worksheet_hide(sheet);  // in the workbook's parts, where a sheet is hidden
  Protect(cells);
  if (apart) {
    parts->Add(std::move(apart));
  }
}

// The worksheets added to `workbook` (its own count has 16 bits).
int WorksheetCount(const lxw_workbook* workbook) {
  int count = 0;
  ForEachWorksheet(workbook, [&count](const lxw_worksheet*) { ++count; });
  return count;
}

// The cause of a failed save in words for the user.
std::string SaveFailure(lxw_error error, const std::string& file, int savedErrno) {
  // An errno of 0 means the system gave no cause, and the message then ends without one.
  const std::string system = savedErrno != 0 ? std::string(": ") + std::strerror(savedErrno) : "";
  switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
      return "the file " + file + " cannot be written" + system;
    case LXW_ERROR_CREATING_TMPFILE:
      return "the workbook library cannot make its temporary files" + system;
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return "there is not enough memory";
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
      // The full disk is only suggested when the system named no cause of its own.
      return "writing " + file + " failed" + (system.empty() ? " (is the disk full?)" : system);
    default:
      return std::string(lxw_strerror(error)) + system;
  }
}

// A description that stopped early (the plug-in reports why, so the status
// only ends the front end's line): the workbook is let go unsaved, and an
// earlier file of its name stays as it was.
bool Abandoned(WorkbookHandle& workbook, StatusReporter& report) {
  workbook.get_deleter().saved = false;
  report.Send("the description stopped early, so no workbook was written");
  return false;
}

}  // namespace

bool WriteWorkbook(const WorkbookRequest& request, StatusReporter& report) {
  const LibraryOutputSilencer silence;
  PreviewPage preview(request.processId);
  if (request.fileName.empty()) {
    report.Fail("no file name was given for the workbook");
    return false;
  }
  const std::string vbaProject = VbaProjectSetting();
  if (!vbaProject.empty() && !preview.Only()) {
    if (const std::string problem = VbaProjectProblem(vbaProject); !problem.empty()) {
      report.Fail(problem + "; no workbook was written");
      return false;
    }
  }
  const std::string target = request.fileName + (vbaProject.empty() ? ".xlsx" : ".xlsm");

  report.Send("Reading the workbook description");
  // The preview page is done with a sheet's texts once its part is written,
  // before the next sheet is read: nothing of a streamed page need be kept.
  const std::unique_ptr<DescriptionSheets> read =
      request.stream != nullptr ? std::make_unique<DescriptionSheets>(*request.stream, report)
                                : std::make_unique<DescriptionSheets>(request.description, report);
  DescriptionSheets& description = *read;
  if (!preview.Only() && description.Count() > kMostWorksheets) {
    report.Fail(TelmXlsx::TooManyWorksheets(description.Count()));
    return false;
  }

  if (preview.Wanted() && !preview.Begin(report)) {
    return false;
  }
  // A preview page alone lays the sheets out in a workbook that is never saved.
  std::optional<TelmFiles::SafeReplacement> saved;
  if (!preview.Only()) {
    saved.emplace(target);
    if (!saved->Ready()) {
      report.Fail("the workbook cannot be saved: " + saved->Problem());
      return false;
    }
  }
  const std::string partialPath = saved ? saved->PartialPath() : request.fileName + ".unsaved";
  // The library's own temporary files go beside the workbook too: a full
  // system temporary folder must not spoil it.
  lxw_workbook_options options{};
  options.tmpdir = saved ? const_cast<char*>(saved->Folder().c_str()) : nullptr;
  WorkbookHandle workbook(workbook_new_opt(partialPath.c_str(), &options),
                          WorkbookCloser{saved.has_value()});
  if (workbook == nullptr) {
    report.Fail("the workbook cannot be made in " + partialPath +
                " (there may not be enough memory)");
    return false;
  }
  if (saved && !vbaProject.empty() &&
      workbook_add_vba_project(workbook.get(), vbaProject.c_str()) != LXW_NO_ERROR) {
    report.Fail("the VBA project " + vbaProject +
                " was refused by the workbook library; no workbook was written");
    return false;
  }
  // The cells of the sheets of the description and of the bindings go to a
  // file of their own as each sheet is done, not into the library's memory;
  // for a preview alone the file is beside the page, and never read back.
  const std::string& scratchFolder = saved ? saved->Folder() : preview.Folder();
  // What is never read back needs no large pieces: a preview alone should
  // hold no more than the workbook's writing does.
  const std::size_t scratchWriteSize =
      saved ? TemporaryFile::kDefaultWriteSize : kUnreadScratchWriteSize;
  std::optional<StreamedSheets> streamed;
  if (saved || preview.Only()) {
    streamed.emplace(scratchFolder, SharedStringsOf(workbook.get()), scratchWriteSize);
    if (!streamed->Problem().empty()) {
      report.Fail(std::string(saved ? "the workbook" : "the preview") +
                  " cannot be written: " + streamed->Problem());
      return false;
    }
  }
  StreamedSheets* const rows = streamed ? &*streamed : nullptr;
  std::optional<SheetParts> ownParts;
  if (rows != nullptr) {
    ownParts.emplace(*rows);
  }
  SheetParts* const parts = ownParts ? &*ownParts : nullptr;
  CellStyles styles(workbook.get(), report);
  const ValueLookup values(request.processId);
  if (!values.HostReachable()) {
    report.Warn("values not shown", "the host is not reachable, so cells show their monikers");
  }
  const WorkbookFacts facts = GatherFacts(request.caseName, values);
  SetDocumentProperties(workbook.get(), facts, report);
  std::optional<FrontPage> page;
  if (facts.frontPage) {
    page.emplace(workbook.get(), facts, report);  // the first sheet
  }
  SheetNamer names({TelmXlsx::kBindingsSheet, kListsSheet, kFrontPageSheet});
  DropDowns lists(report);
  // The bindings name the case by its own name, which apply compares with the
  // case file's; the title the caller gave may differ.
  Bindings bindings(facts.ownCaseName.empty() ? request.caseName : facts.ownCaseName,
                    facts.unitSet);
  if (saved || preview.Only()) {
    bindings.SpillTo(scratchFolder, scratchWriteSize);
  }
  std::vector<PrintTitle> printTitles;
  const int sheetCount = static_cast<int>(description.Count());
  int visible = 0;
  for (int i = 0; i < sheetCount; ++i) {
    std::optional<SheetDescription> next = description.Read(static_cast<std::size_t>(i));
    if (!next) {
      return Abandoned(workbook, report);
    }
    SheetDescription wanted = std::move(*next);
    std::string name;
    lxw_worksheet* sheet =
        AddSheet(workbook.get(), names, wanted.name, i + 1, report, name, wanted.object);
    if (sheet == nullptr) {
      continue;
    }
    std::unique_ptr<DetachedSheet> apart;  // as in WriteHiddenSheet
    if (parts != nullptr) {
      apart = std::make_unique<DetachedSheet>(workbook.get(), sheet);
    }
    if (apart && apart->Sheet() == nullptr) {
      report.Fail("the workbook cannot be written: there is not enough memory for the worksheet " +
                  name);
      return false;
    }
    ++visible;
    const std::uint32_t bindingsSheet = bindings.AddSheet(name);
    if (page) {
      page->ListSheet(name, wanted.object, bindingsSheet);
    }
    NumberInputs numbers;
    FinalBoundCells bound(bindings, bindingsSheet, lists, numbers);
    report.Send("Writing worksheet " + std::to_string(i + 1) + " of " + std::to_string(sheetCount) +
                ": " + name + " (" + Counted(CellCount(wanted), "cell") + ")");
    SheetCells cells(apart ? apart->Sheet() : sheet, name, report, &bound, rows);
    preview.AddSheet(cells, name, wanted.object, styles);
    WriteMessages(cells, wanted.messages, styles);
    for (const TableDescription& table : wanted.tables) {
      WriteTable(cells, table, styles, values);
    }
    cells.Flush();
    numbers.Write(cells);
    cells.FitColumns();
    SetUpPrinting(cells, wanted, facts.caseName, printTitles);
    Protect(cells);
    if (apart) {
      parts->Add(std::move(apart));
    }
    // The page's part of the sheet is out before the sheet's description goes.
    if (!preview.SheetWritten(cells, report)) {
      return false;
    }
  }
  if (!description.Ended()) {
    return Abandoned(workbook, report);
  }
  if (page) {
    report.Send("Writing the front page");
    page->Write(styles, bindings);
  }
  if (visible == 0 && !(page && page->Added())) {
    // A workbook needs one visible sheet; the hidden ones cannot be it.
    std::string name;
    if (lxw_worksheet* sheet = AddSheet(workbook.get(), names, "Sheet1", 1, report, name)) {
      SheetCells cells(sheet, name, report);
      Protect(cells);
    }
  }
  if (preview.Only()) {
    report.Summary();
    return preview.Write(request.caseName, report);
  }
  if (lists.NeedListsSheet()) {
    report.Send("Writing the drop-down lists sheet");
    WriteHiddenSheet(workbook.get(), kListsSheet, report,
                     [&](SheetCells& cells) { lists.WriteLists(cells); });
  }
  report.Send("Writing the bindings sheet: " + Counted(bindings.Count(), "cell"));
  WriteHiddenSheet(
      workbook.get(), TelmXlsx::kBindingsSheet, report,
      [&](SheetCells& cells) { bindings.Write(cells); }, rows, parts);
  std::vector<SplicedPart>& sheetParts = parts->NameParts(workbook.get());
  report.Summary();
  if (preview.Wanted() && !preview.Write(request.caseName, report)) {
    return false;
  }
  TelmFiles::SafeReplacement& file = *saved;

  const std::string contents = Counted(visible, "worksheet") + ", " +
                               Counted(bindings.Count(), "cell") + ", " +
                               Counted(lists.InlineCount() + lists.RangeCount(), "drop-down list");
  // The parts of most sheets are already in a file beside the workbook.
  if (const std::string problem = !rows->Problem().empty()    ? rows->Problem()
                                  : !parts->Problem().empty() ? parts->Problem()
                                                              : bindings.Problem();
      !problem.empty()) {
    report.Fail("the workbook could not be saved: writing " + file.Target() +
                " failed: " + problem + "; an earlier file of that name is left as it was");
    return false;
  }
  report.Send("Saving the workbook " + file.Target() + " (" + contents + ")");
  const int worksheets = WorksheetCount(workbook.get());
  lxw_error closed = LXW_NO_ERROR;
  int closeErrno = 0;
  // The sheets' own parts are compressed while the library saves the rest.
  PartsDeflation deflation(*rows, sheetParts);
  {
    const SaveProgress progress(file.PartialPath(), file.Target(), report);
    errno = 0;
    closed = workbook_close(workbook.release());
    closeErrno = errno;
  }
  if (closed != LXW_NO_ERROR) {
    report.Fail("the workbook could not be saved: " +
                SaveFailure(closed, file.Target(), closeErrno));
    return false;
  }
  report.Send("Checking the workbook " + file.Target());
  std::vector<TelmXlsx::WrittenPart> written;
  std::string unfinished = deflation.Problem();
  if (unfinished.empty()) {
    unfinished = RewritePackage(file.PartialPath(), facts.programVersion, printTitles, rows,
                                &sheetParts, &written);
  }
  if (!unfinished.empty()) {
    report.Fail("the workbook could not be saved: what was written could not be finished (" +
                unfinished +
                "; is the disk full?); an earlier file of that name is left as it was");
    return false;
  }
  file.PartialReplaced();
  if (const std::string problem = TelmXlsx::PackageProblem(file.PartialPath(), worksheets, written);
      !problem.empty()) {
    report.Fail("the workbook could not be saved: what was written is not a whole workbook (" +
                problem + "; is the disk full?); " +
                "an earlier file of that name is left as it was");
    return false;
  }
  if (!file.Commit()) {
    report.Fail("the workbook could not be saved: " + file.Problem());
    return false;
  }
  report.Send("Wrote the workbook " + file.Target() + ": " + contents);
  return true;
}

}  // namespace TelmFrontEnd
