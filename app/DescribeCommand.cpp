/*
 * Turns templates, each paired with an object, into the workbook description, or only checks them
 * and prints what they report. Both commands load the inputs and add the templates to one
 * generator page by page; a check then assembles them, while describing writes the XML file and
 * can indent it. The TemplateReport is not passed to the generator, so it is created before the
 * templates are read and asked afterwards. Problems that stop the work travel as exceptions;
 * reports alone change the exit code only in a check or with --strict.
 */
#include <iostream>
#include <stdexcept>

#include "AppError.h"
#include "Commands.h"
#include "DescriptionIndent.h"
#include "OutputPath.h"
#include "PluginProgress.h"
#include "TemplateReport.h"
#include "Wording.h"
#include "xml/XMLExceptions.h"

using OrvexToExcelTransform::InterfaceGenerator;

namespace {

// The lists run in parallel: entry i of templates, objects and objectMonikers belongs to the same
// pair.
std::string ForObject(const WorkbookInputs& inputs, int i) {
  return " (for the object " + inputs.objectMonikers[static_cast<std::size_t>(i)] + ")";
}

// Adds the pages of template i; a problem in it raises an input error that names it.
void AddTemplatePages(InterfaceGenerator& generator, const WorkbookInputs& inputs, int i) {
  const std::string path = inputs.templates[i].Str();
  // The std::exception handler stays last, as it would also take the invalid_argument and
  // out_of_range errors. An InputError thrown in one handler is not caught by those beside it, so
  // its wording reaches the caller unchanged.
  try {
    generator.AddPage(inputs.templates[i], inputs.objects[i]);
  } catch (const MSXMLWrapper::BadXMLFile& error) {
    // The detail names the file and the line, when it can.
    const std::string& detail = error.Detail();
    if (detail.starts_with(path)) {
      throw InputError("the template is not usable XML: " + detail);
    }
    throw InputError("the template " + path + " is not usable XML" +
                     (detail.empty() ? std::string() : ": " + detail));
  } catch (const std::invalid_argument& error) {
    throw InputError("the template " + path + ForObject(inputs, i) +
                     " has a PathFilterValue that is missing or not a number (" + error.what() +
                     "): a PathFilter on a variable needs a number to " +
                     "compare with; to compare a text, write PathFilterValue=\"-32767\" and " +
                     "the text in FilterText");
  } catch (const std::out_of_range& error) {
    throw InputError("the template " + path + ForObject(inputs, i) +
                     " has a number too large to use (" + error.what() + ")");
  } catch (const std::exception& error) {
    throw InputError("the template " + path + ForObject(inputs, i) +
                     " cannot be used: " + error.what());
  }
}

}  // namespace

// The pages are added but not assembled: callers call Assemble or write the description. The
// reading argument changes only the wording of the progress.
std::unique_ptr<InterfaceGenerator> BuildGenerator(const WorkbookInputs& inputs,
                                                   ProgressDisplay& display,
                                                   TemplateReading reading) {
  const bool checking = reading == TemplateReading::kChecking;
  const int count = inputs.templates.Count();
  display.StartPhase((checking ? "Checking " : "Reading ") + Counted(count, "template"));
  auto generator = std::make_unique<InterfaceGenerator>();
  // Page by page rather than all at once, so that a problem names its template.
  for (int i = 0; i < count; ++i) {
    try {
      AddTemplatePages(*generator, inputs, i);
    } catch (...) {
      display.ClearLine();
      throw;
    }
    display.UpdatePhase((checking ? "Checking templates: " : "Reading templates: ") +
                        std::to_string(i + 1) + " of " + std::to_string(count));
  }
  display.EndPhase((checking ? "Checked " : "Read ") + Counted(count, "template") + ": " +
                   Counted(generator->Pages().Count(), "worksheet"));
  return generator;
}

void WriteDescription(const InterfaceGenerator& generator, const std::string& path,
                      ProgressDisplay& display) {
  CheckOutputPath(path);
  PluginProgress progress(display);
  progress.SavingTo(path);
  if (!generator.PrintOutToFile(Text(path))) {
    throw InputError("the workbook description could not be written to " + path +
                     " (is the disk full, or the folder read-only?); an earlier file " +
                     "of that name is left as it was");
  }
}

// The message speaks of reports above, so callers show them with Warn first.
ExitCode StrictStop(ProgressDisplay& display) {
  display.PrintSummary();
  display.Error(
      "the templates gave the reports above, and --strict stops at any: nothing was "
      "written");
  return kExitReports;
}

bool TemplatesReport(const WorkbookInputs& inputs, ProgressDisplay& display) {
  const TemplateReport report;
  BuildGenerator(inputs, display, TemplateReading::kChecking)->Assemble();
  report.Warn(display);
  return !report.Empty();
}

ExitCode RunCheck(const CheckOptions& options) {
  const bool json = options.format == "json";
  ProgressDisplay display(options.quiet || json);
  ApplyLimits(options.request);
  const WorkbookInputs inputs = LoadWorkbookInputs(options.request, display);
  const TemplateReport report;
  BuildGenerator(inputs, display, TemplateReading::kChecking)->Assemble();
  display.ClearLine();
  if (json) {
    report.WriteJson(std::cout);
  } else {
    report.WriteText(std::cout);
  }
  return report.Empty() ? kExitDone : kExitReports;
}

ExitCode RunDescribe(const DescribeOptions& options) {
  ProgressDisplay display(options.quiet);
  // The output path is checked before anything is loaded, so a refusal does not wait for the case
  // and its templates.
  CheckOutputIsNoInput(options.output, RunInputs(options.request));
  CheckOutputPath(options.output);
  PrepareToWrite(options.output, display);
  ApplyLimits(options.request);
  const WorkbookInputs inputs = LoadWorkbookInputs(options.request, display);
  const TemplateReport report;
  const std::unique_ptr<InterfaceGenerator> generator = BuildGenerator(inputs, display);
  if (options.strict) {
    // Assembled first, without writing, for what its placement reports.
    generator->Assemble();
    if (!report.Empty()) {
      report.Warn(display);
      return StrictStop(display);
    }
  }
  // Counted now, since the next call lets the pages go once written and the closing message still
  // needs the number.
  const int worksheets = generator->Pages().Count();
  generator->LetPagesGoOnceWritten();  // the last description built from them
  WriteDescription(*generator, options.output, display);
  // Without --strict the reports are only warnings: the description is written already and the
  // exit code stays kExitDone.
  report.Warn(display);
  // A failure here throws after the description was saved, so the file stays, but the closing
  // message is not printed.
  if (options.indent) {
    IndentDescription(options.output, display);
  }
  display.PrintSummary();
  std::cout << "Wrote the workbook description (" << Counted(worksheets, "worksheet") << ") to "
            << options.output << "\n";
  return kExitDone;
}
