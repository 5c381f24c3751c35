// Description text through the Excel front end.
#include <libxml/parser.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "driver/FrontEndEntry.h"

extern "C" void GenerateTelmWorkbook(xmlDocPtr description, std::string caseName,
                                     std::string fileName, std::uint32_t processId,
                                     OrvexToExcelTransform::FrontEnd::StatusCallback status);

namespace {

void IgnoreStatus(const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  xmlDocPtr description =
      xmlReadMemory(reinterpret_cast<const char*>(data), static_cast<int>(size), "fuzz.xml",
                    nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // Input that is not well-formed XML gives null here, as the options do not ask for recovery.
  if (description == nullptr) {
    return 0;
  }
  // The process id keeps fuzzers running side by side from writing the same workbook.
  const std::string workbook = "/tmp/telm-description-fuzz-" + std::to_string(getpid());
  GenerateTelmWorkbook(description, "Fuzz", workbook, 0, &IgnoreStatus);
  xmlFreeDoc(description);
  // An input may leave no saved workbook; with an error code, remove does not throw when it fails.
  std::error_code ignored;
  std::filesystem::remove(workbook + ".xlsx", ignored);
  return 0;
}
