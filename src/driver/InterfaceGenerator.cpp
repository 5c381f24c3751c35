/*
 * Turns the WorkSheet elements of templates into pages and writes those pages out as one workbook
 * description, to the front end or to a file. AddPage fills the page list; each way out then runs
 * through WritePages, which spans the cell budget, counts progress and decides whether pages are
 * freed on the way. WritePageDocuments wraps that loop so that a page arrives in a document of its
 * own, as the streamed hand-over, the file writer and Assemble need. When streaming, assembly
 * stays on the calling thread while a second thread runs the front end, with a PageStream between
 * them.
 */
#include "driver/InterfaceGenerator.h"

#include <malloc.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "driver/ExcelProgressView.h"
#include "driver/FrontEndLibrary.h"
#include "driver/PageStream.h"
#include "driver/ProgressSink.h"
#include "host/UserInterface.h"
#include "writer/CellBudget.h"
#include "writer/DescriptionVocabulary.h"
#include "xml/TemplateProblems.h"

namespace OrvexToExcelTransform {

namespace {

// Signals to the host's user interface before the front end starts.
constexpr int kSignalTurn = 25;
constexpr int kSignalFullTurn = 5;

// The signal function may be null and is called from the main thread only; otherwise WaitForTurn
// takes its place.
void GiveTheHostATurn() {
  if (SignalWPFQFunc != nullptr && OnMainThread()) {
    SignalWPFQFunc(kSignalTurn, kSignalFullTurn);
  } else {
    WaitForTurn(0);
  }
}

// Ends a view left open by an earlier run and opens the one the front end's
// statuses go to; false when there is none to be had.
bool OpenProgressView() {
  // This has to come first: GetSingleton gives null as long as an earlier view exists.
  ExcelProgressView::UpdateStatus("");
  ExcelProgressView* view = ExcelProgressView::GetSingleton();
  if (view == nullptr) {
    return false;
  }
  view->Message(Text("View"));
  ForceUpdateViews(nullptr);
  GiveTheHostATurn();
  return true;
}

// With 1200 pages, AssembleInto trims after page 500 and page 1000, and once more after the last
// page.
constexpr int kPagesBetweenTrims = 500;

// Raised into the assembly when the front end reads no more pages.
struct FrontEndStoppedReading {};

}  // namespace

InterfaceGenerator::InterfaceGenerator() = default;

InterfaceGenerator::InterfaceGenerator(const HVector<Text>& templates,
                                       const HVector<Viewable*>& objects) {
  // Checked before any template is read. Only too few objects are refused: with two templates and
  // three objects, the third object is left unused.
  if (objects.Count() < templates.Count()) {
    throw std::invalid_argument("there are " + std::to_string(templates.Count()) +
                                " templates but only " + std::to_string(objects.Count()) +
                                " objects to lay them out for");
  }
  try {
    PhaseProgress reading(ProgressPhase::kReadingTemplates, templates.Count());
    for (int i = 0; i < templates.Count(); ++i) {
      AddPage(templates[i], objects[i]);
      reading.Advance(i + 1);
    }
    reading.Complete();
    ForgetParsed();
  } catch (...) {
    // The destructor does not run for a half-made generator: let go of the pages here.
    DeletePages();
    throw;
  }
}

InterfaceGenerator::~InterfaceGenerator() {
  DeletePages();
}

// Const because WritePages needs it; the list is mutable. Entries WritePages has already set to
// null do no harm, as deleting null does nothing.
void InterfaceGenerator::DeletePages() const {
  for (PageNode*& page : pages) {
    delete page;
    page = nullptr;
  }
  pages.RemoveAll();
}

// A cache of one document, keyed by the path text: the paths A, A, B, A cause three reads. The
// reference holds until a call with another path or ForgetParsed. If reading throws, the cache is
// left empty and the next call reads again.
const InterfaceGenerator::ParsedTemplate& InterfaceGenerator::Parsed(const Text& templatePath) {
  if (parsed == nullptr || parsed->path != templatePath.Str()) {
    parsed.reset();  // the old document goes before the new one is read
    parsed = std::make_unique<ParsedTemplate>(
        ParsedTemplate{templatePath.Str(), MSXMLWrapper::XMLDOM(templatePath.Str()),
                       std::make_shared<const std::string>(templatePath.Str())});
  }
  return *parsed;
}

// If a later sheet raises an error, the pages already made from earlier sheets stay in the list;
// the constructor clears them, a direct caller keeps them.
bool InterfaceGenerator::AddPage(const Text& templatePath, Viewable* object) {
  const ParsedTemplate& parsedTemplate = Parsed(templatePath);
  const MSXMLWrapper::XMLDOM& document = parsedTemplate.document;
  // The object's moniker is worked out only when a problem sink is installed; otherwise an empty
  // text is passed.
  const TemplateReading reading(templatePath.Str(), TemplateProblemSinkInstalled()
                                                        ? PageObject(object).moniker.Str()
                                                        : std::string());
  const std::shared_ptr<const std::string>& source = parsedTemplate.source;
  const MSXMLWrapper::NodeList sheets = document.GetRoot().GetElementsByTagName("WorkSheet");
  const long count = sheets.Length();
  for (long i = 0; i < count; ++i) {
    const MSXMLWrapper::XMLElement sheet(sheets.Item(i));
    const ElementReading reading(sheet, {"Name", "Top", "Left"});
    auto page = std::make_unique<PageNode>(object);
    page->SetTemplate(source);
    page->ParseAttributes(sheet);
    page->ParseChildren(sheet);
    page->ParseMessages(sheet);
    // The unique_ptr still owns the page while Append might throw. Once the pointer is in the
    // list, ownership passes to it and DeletePages frees the page.
    pages.Append(page.get());
    page.release();
  }
  // A template without worksheets is reported as a problem, not raised as an error; it simply adds
  // no page.
  if (count == 0) {
    TemplateProblem problem;
    problem.kind = TemplateProblemKind::kNoWorksheet;
    problem.element = document.GetRoot().GetName();
    problem.line = document.GetRoot().Line();
    ReportTemplateProblem(std::move(problem));
  }
  return true;
}

long InterfaceGenerator::WorksheetsIn(const Text& templatePath) {
  const MSXMLWrapper::XMLDOM document(templatePath.Str());
  return document.GetRoot().GetElementsByTagName("WorkSheet").Length();
}

void InterfaceGenerator::LetPagesGoOnceWritten() {
  letPagesGo = true;
}

MSXMLWrapper::XMLDOM InterfaceGenerator::NewDescription() {
  MSXMLWrapper::XMLDOM description;
  description.LoadXML(Description::kRootText);
  return description;
}

// Runs `write` over the pages in order. When pages are let go, each is deleted as soon as `write`
// returns, so `write` must not keep a reference to it. Otherwise the list stays as it was and the
// description can be built again.
void InterfaceGenerator::WritePages(const std::function<void(const PageNode&)>& write) const {
  if (pagesGone) {
    throw std::logic_error(
        "the workbook description can be built only once here: its pages were let go as they "
        "were written");
  }
  ForgetParsed();
  // Not named again: it lives through the whole loop, so that one budget covers all pages
  // together.
  const CellBudget budget;
  PhaseProgress assembling(ProgressPhase::kAssembling, pages.Count());
  // Set before the loop, so that a failure halfway counts too. If page 3 of 5 throws, pages 1 and
  // 2 are already deleted, and a second attempt must meet the logic_error above, not null entries.
  pagesGone = letPagesGo;
  try {
    for (int i = 0; i < pages.Count(); ++i) {
      write(*pages[i]);
      if (letPagesGo) {
        delete pages[i];
        pages[i] = nullptr;
      }
      assembling.Advance(i + 1);
    }
  } catch (...) {
    if (pagesGone) {
      DeletePages();  // no list with gaps is left behind
    }
    throw;
  }
  if (pagesGone) {
    DeletePages();
  }
  assembling.Complete();
}

// `take` runs inside the loop of WritePages, so an exception from it ends the loop and goes
// through the cleanup there. AssembleInto uses this to stop early.
void InterfaceGenerator::WritePageDocuments(
    const std::function<void(MSXMLWrapper::XMLDOM)>& take) const {
  WritePages([&take](const PageNode& page) {
    MSXMLWrapper::XMLDOM document = NewDescription();
    MSXMLWrapper::XMLElement root = document.GetRoot();
    page.Write(root);
    take(std::move(document));
  });
}

bool InterfaceGenerator::GenerateTelmWorkbook(Text caseName, Text fileName) const {
  // Must outlive every call through its entries, since its destructor closes the library. The
  // streamed way joins its thread before it returns.
  const FrontEndLibrary frontEnd;
  const auto processId = static_cast<std::uint32_t>(getpid());
  if (frontEnd.StreamedEntry() != nullptr) {
    HandOverStreamed(frontEnd, caseName, fileName, processId);
    return true;
  }
  // Called even without an entry, so that faults of the assembly are raised before false is
  // returned.
  HandOverWhole(frontEnd, caseName, fileName, processId);
  return frontEnd.Entry() != nullptr;
}

void InterfaceGenerator::HandOverWhole(const FrontEndLibrary& frontEnd, const Text& caseName,
                                       const Text& fileName, std::uint32_t processId) const {
  const MSXMLWrapper::XMLDOM description = NewDescription();
  MSXMLWrapper::XMLElement root = description.GetRoot();
  root.SetAttribute(Description::kCaseName, caseName.Str());
  root.SetAttribute(Description::kProcID, processId);
  WritePages([&root](const PageNode& page) { page.Write(root); });
  if (frontEnd.Entry() == nullptr) {
    return;
  }
  if (OpenProgressView()) {
    frontEnd.Entry()(description.Document(), caseName.Str(), fileName.Str(), processId,
                     &ExcelProgressView::UpdateStatus);
    WaitForTurn(0);
  }
}

void InterfaceGenerator::HandOverStreamed(const FrontEndLibrary& frontEnd, const Text& caseName,
                                          const Text& fileName, std::uint32_t processId) const {
  const MSXMLWrapper::XMLDOM head = NewDescription();
  MSXMLWrapper::XMLElement root = head.GetRoot();
  root.SetAttribute(Description::kCaseName, caseName.Str());
  root.SetAttribute(Description::kProcID, processId);
  if (!OpenProgressView()) {
    Assemble();  // as the whole description is: its faults are raised all the same
    return;
  }
  // The count is taken now because WritePages may empty the list later. The stream points into
  // `head`, so both must outlive the thread.
  PageStream stream(head, pages.Count());
  std::thread frontEndCall;
  // Written by the front end's thread and read only after the join, so it needs no lock.
  bool frontEndThrew = false;
  try {
    frontEndCall = std::thread([&] {
      // An exception must not end the host: it is told once the call is over.
      try {
        frontEnd.StreamedEntry()(stream.ForFrontEnd(), caseName.c_str(), fileName.c_str(),
                                 processId, &ExcelProgressView::UpdateStatus);
      } catch (...) {
        frontEndThrew = true;
      }
      // Reached after a normal return and after an exception alike. Without it, Put could wait
      // forever for room in a full queue.
      stream.FrontEndReturned();
    });
  } catch (const std::system_error&) {
    // No second thread to be had: the whole description then, if the front end takes it.
    if (frontEnd.Entry() == nullptr) {
      throw;
    }
    // `root` belongs to `head`, which already has the case name and process id, so adding the
    // pages makes it the whole description.
    WritePages([&root](const PageNode& page) { page.Write(root); });
    frontEnd.Entry()(head.Document(), caseName.Str(), fileName.Str(), processId,
                     &ExcelProgressView::UpdateStatus);
    WaitForTurn(0);
    return;
  }
  // The fault comes back as a value because the thread must be joined first: destroying a joinable
  // std::thread ends the process.
  const std::exception_ptr failure = AssembleInto(stream);
  frontEndCall.join();
  WaitForTurn(0);
  if (failure) {
    std::rethrow_exception(failure);
  }
  if (frontEndThrew) {
    throw std::runtime_error(
        "the Excel front end stopped with an unexpected error, so the workbook may not have "
        "been written");
  }
}

// Gives null both when every page was passed on and when the front end stopped reading early.
std::exception_ptr InterfaceGenerator::AssembleInto(PageStream& stream) const {
  try {
    int assembled = 0;
    WritePageDocuments([&stream, &assembled](MSXMLWrapper::XMLDOM page) {
      if (!stream.Put(std::move(page))) {
        throw FrontEndStoppedReading();
      }
      // The pages written so far are freed, but the front end's thread
      // allocates from an arena of its own that cannot reuse their memory:
      // it goes back to the system now and then.
      if (++assembled % kPagesBetweenTrims == 0) {
        malloc_trim(0);
      }
    });
    stream.Finish();
    malloc_trim(0);
  } catch (const FrontEndStoppedReading&) {
    // The front end gave up and said why; the pages left need no assembly.
  } catch (const std::exception& error) {
    // Wakes a front end waiting in Next; otherwise the join in HandOverStreamed would never
    // return.
    stream.Stop(error.what());
    return std::current_exception();
  } catch (...) {
    stream.Stop("an unexpected error occurred");
    return std::current_exception();
  }
  return nullptr;
}

void InterfaceGenerator::Assemble() const {
  WritePageDocuments([](const MSXMLWrapper::XMLDOM&) {});
}

bool InterfaceGenerator::PrintOutToFile(Text fileName) const {
  const MSXMLWrapper::XMLDOM head = NewDescription();
  MSXMLWrapper::writer::DocumentStreamWriter file(head.Document(), fileName.Str());
  // The sheet node belongs to the page's document, which is gone once this step ends. If assembly
  // throws, Finish is not reached.
  WritePageDocuments([&file](const MSXMLWrapper::XMLDOM& page) { file.Add(SheetOfPage(page)); });
  if (CurrentProgressSink() == nullptr) {
    return file.Finish();
  }
  // The byte count is read only after Finish succeeds, so progress moves in a single step; a
  // failed save is never marked complete.
  PhaseProgress saving(ProgressPhase::kSaving, -1);
  const bool saved = file.Finish();
  if (saved) {
    saving.Advance(file.BytesWritten());
    saving.Complete();
  }
  return saved;
}

}  // namespace OrvexToExcelTransform
