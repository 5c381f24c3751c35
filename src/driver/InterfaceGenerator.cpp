#include "driver/InterfaceGenerator.h"

#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "driver/ExcelProgressView.h"
#include "driver/FrontEndLibrary.h"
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

void GiveTheHostATurn() {
  if (SignalWPFQFunc != nullptr && OnMainThread()) {
    SignalWPFQFunc(kSignalTurn, kSignalFullTurn);
  } else {
    WaitForTurn(0);
  }
}

}  // namespace

InterfaceGenerator::InterfaceGenerator() = default;

InterfaceGenerator::InterfaceGenerator(const HVector<Text>& templates,
                                       const HVector<Viewable*>& objects) {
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

void InterfaceGenerator::DeletePages() const {
  for (PageNode*& page : pages) {
    delete page;
    page = nullptr;
  }
  pages.RemoveAll();
}

const InterfaceGenerator::ParsedTemplate& InterfaceGenerator::Parsed(const Text& templatePath) {
  if (parsed == nullptr || parsed->path != templatePath.Str()) {
    parsed.reset();  // the old document goes before the new one is read
    parsed = std::make_unique<ParsedTemplate>(
        ParsedTemplate{templatePath.Str(), MSXMLWrapper::XMLDOM(templatePath.Str()),
                       std::make_shared<const std::string>(templatePath.Str())});
  }
  return *parsed;
}

bool InterfaceGenerator::AddPage(const Text& templatePath, Viewable* object) {
  const ParsedTemplate& parsedTemplate = Parsed(templatePath);
  const MSXMLWrapper::XMLDOM& document = parsedTemplate.document;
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
    pages.Append(page.get());
    page.release();
  }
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

void InterfaceGenerator::WritePages(MSXMLWrapper::XMLElement& root) const {
  if (pagesGone) {
    throw std::logic_error(
        "the workbook description can be built only once here: its pages were let go as they "
        "were written");
  }
  ForgetParsed();
  const CellBudget budget;
  PhaseProgress assembling(ProgressPhase::kAssembling, pages.Count());
  pagesGone = letPagesGo;
  try {
    for (int i = 0; i < pages.Count(); ++i) {
      pages[i]->Write(root);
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

bool InterfaceGenerator::GenerateTelmWorkbook(Text caseName, Text fileName) const {
  const MSXMLWrapper::XMLDOM description = NewDescription();
  MSXMLWrapper::XMLElement root = description.GetRoot();
  const auto processId = static_cast<std::uint32_t>(getpid());
  root.SetAttribute(Description::kCaseName, caseName.Str());
  root.SetAttribute(Description::kProcID, processId);
  WritePages(root);

  const FrontEndLibrary frontEnd;
  if (frontEnd.Entry() == nullptr) {
    return false;
  }
  ExcelProgressView::UpdateStatus("");  // ends a view left open by an earlier run
  if (ExcelProgressView* view = ExcelProgressView::GetSingleton()) {
    view->Message(Text("View"));
    ForceUpdateViews(nullptr);
    GiveTheHostATurn();
    frontEnd.Entry()(description.Document(), caseName.Str(), fileName.Str(), processId,
                     &ExcelProgressView::UpdateStatus);
    WaitForTurn(0);
  }
  return true;
}

void InterfaceGenerator::Assemble() const {
  const MSXMLWrapper::XMLDOM description = NewDescription();
  MSXMLWrapper::XMLElement root = description.GetRoot();
  WritePages(root);
}

bool InterfaceGenerator::PrintOutToFile(Text fileName) const {
  const MSXMLWrapper::XMLDOM description = NewDescription();
  MSXMLWrapper::XMLElement root = description.GetRoot();
  WritePages(root);
  if (CurrentProgressSink() == nullptr) {
    return description.Save(fileName.Str());
  }
  PhaseProgress saving(ProgressPhase::kSaving, -1);
  const bool saved =
      description.Save(fileName.Str(), [&saving](long long written) { saving.Advance(written); });
  if (saved) {
    saving.Complete();
  }
  return saved;
}

}  // namespace OrvexToExcelTransform
