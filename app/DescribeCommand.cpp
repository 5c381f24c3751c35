#include <iostream>
#include <stdexcept>

#include "AppError.h"
#include "Commands.h"
#include "OutputPath.h"
#include "xml/XMLExceptions.h"

using OrvexToExcelTransform::InterfaceGenerator;

namespace {

std::string ForObject(const WorkbookInputs& inputs, int i) {
  return " (for the object " + inputs.objectMonikers[static_cast<std::size_t>(i)] + ")";
}

}  // namespace

std::unique_ptr<InterfaceGenerator> BuildGenerator(const WorkbookInputs& inputs) {
  auto generator = std::make_unique<InterfaceGenerator>();
  // Page by page rather than all at once, so that a problem names its template.
  for (int i = 0; i < inputs.templates.Count(); ++i) {
    const std::string path = inputs.templates[i].Str();
    const int before = generator->Pages().Count();
    try {
      generator->AddPage(inputs.templates[i], inputs.objects[i]);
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
    if (generator->Pages().Count() == before) {
      std::cerr << "telm-workbook: warning: the template " << path
                << " has no WorkSheet element below its document element, so it adds no "
                   "worksheet\n";
    }
  }
  return generator;
}

void WriteDescription(const InterfaceGenerator& generator, const std::string& path) {
  CheckOutputPath(path);
  if (!generator.PrintOutToFile(Text(path))) {
    throw InputError("the workbook description could not be written to " + path +
                     " (is the disk full, or the folder read-only?); an earlier file " +
                     "of that name is left as it was");
  }
}

ExitCode RunDescribe(const DescribeOptions& options) {
  const WorkbookInputs inputs = LoadWorkbookInputs(options.request);
  CheckOutputPath(options.output);
  const std::unique_ptr<InterfaceGenerator> generator = BuildGenerator(inputs);
  WriteDescription(*generator, options.output);
  const int sheets = generator->Pages().Count();
  std::cout << "Wrote the workbook description (" << sheets
            << (sheets == 1 ? " worksheet" : " worksheets") << ") to " << options.output << "\n";
  return kExitDone;
}
