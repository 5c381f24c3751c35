// Template text through page collection and description writing, against
// the sample case.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "driver/InterfaceGenerator.h"
#include "host/model/CaseFileLoader.h"
#include "writer/DescriptionVocabulary.h"
#include "xml/XMLExceptions.h"

namespace {

// The case is loaded at the first input and shared by the later ones, so it is read once per
// process.
SimulationCase& SampleCase() {
  static const std::unique_ptr<SimulationCase> plant =
      LoadCaseFile(TELM_EXAMPLES_DIR "/gas-plant.case.json");
  return *plant;
}

const std::string& TemplatePath() {
  static const std::string path = "/tmp/telm-template-fuzz-" + std::to_string(getpid()) + ".xml";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SimulationCase& plant = SampleCase();
  // The stream is a temporary, closed at the end of this statement, so the template is written out
  // before AddPage is given its path; truncating drops the tail of a longer earlier input.
  std::ofstream(TemplatePath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // A new generator for each input keeps the pages of one template out of the next run.
  OrvexToExcelTransform::InterfaceGenerator generator;
  try {
    for (const char* object : {"T-100", "E-100", "Inlet-Gas"}) {
      generator.AddPage(Text(TemplatePath().c_str()), plant.FindObject(object));
    }
  } catch (const MSXMLWrapper::BadXMLFile&) {
    return 0;
  } catch (const std::invalid_argument&) {  // a PathFilterValue that is not a number
    return 0;
  } catch (const std::out_of_range&) {  // one beyond a double
    return 0;
  }
  // Reached only when all three AddPage calls returned; the pages then write under one shared
  // root.
  MSXMLWrapper::XMLDOM description;
  description.LoadXML(OrvexToExcelTransform::Description::kRootText);
  MSXMLWrapper::XMLElement root = description.GetRoot();
  for (const OrvexToExcelTransform::PageNode* page : generator.Pages()) {
    page->Write(root);
  }
  return 0;
}
