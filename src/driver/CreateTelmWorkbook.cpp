/*
 * Runs one export for the host and turns exceptions into messages. Generate makes the generator
 * before it opens the file dialog, so a failure in making it is reported before the user is asked
 * for a name.
 */
#include "driver/CreateTelmWorkbook.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "driver/InterfaceGenerator.h"
#include "host/FNPromptStruct.h"
#include "host/Session.h"
#include "host/UserInterface.h"
#include "xml/XMLExceptions.h"

namespace {

constexpr std::uint32_t kPromptFlags = 53;

void Generate(const Text& caseName, const HVector<Text>& templates,
              const HVector<Viewable*>& objects) {
  OrvexToExcelTransform::InterfaceGenerator generator(templates, objects);
  // The description is built once, and the front end works from it alone.
  generator.LetPagesGoOnceWritten();
  FileName chosen;
  {
    FNPromptStruct prompt(Text("Excel file for saving"), Text("xlsm"), kPromptFlags);
    prompt.AddFilter(Text("Excel File"), Text("xlsm"));
    prompt.AddFilter(Text("Any File"), Text("*"));
    chosen = pSession()->GetFilePicker().ChooseFileName(prompt);
  }
  if (chosen.Path() == TheEmptyText) {
    return;  // cancelled
  }
  // The front end expects the file name without an extension.
  chosen.SetExtension(Text());
  generator.GenerateTelmWorkbook(caseName, chosen.Path());
}

}  // namespace

void CreateTelmWorkbook(Text& caseName, HVector<Text>& templates, HVector<Viewable*>& objects) {
  // Template i belongs to object i, so lists of different lengths cannot be paired. Two empty
  // lists pass this test.
  if (templates.Count() != objects.Count()) {
    return;
  }
  // An exception that left this function would end the host: every one is shown here.
  try {
    Generate(caseName, templates, objects);
  } catch (const MSXMLWrapper::NoMSXML&) {
    ErrorMsg("MSXML6 isn't on the machine");
  } catch (const MSXMLWrapper::BadXMLFile&) {
    ErrorMsg("Couldn't find xml file");
  } catch (const std::invalid_argument& error) {
    // std::invalid_argument derives from std::exception, so this handler has to stand before the
    // general one. Passing the text as an argument keeps a percent sign in it from being read as a
    // format.
    ErrorMsg("Bad Argument \n%s", error.what());
  } catch (const std::exception& error) {
    ErrorMsg("%s", error.what());
  } catch (...) {
    ErrorMsg("The workbook could not be generated: an unexpected error occurred");
  }
}
