// The entry the plug-in calls (src/driver/FrontEndEntry.h), exported under
// its plain name; everything else in this library is hidden.
#include <libxml/tree.h>

#include <cstdint>
#include <exception>
#include <string>
#include <system_error>
#include <thread>

#include "WorkbookWriter.h"
#include "sheets/StatusReporter.h"

namespace {

void Work(const TelmFrontEnd::WorkbookRequest& request, TelmFrontEnd::StatusReporter& report) {
  try {
    TelmFrontEnd::WriteWorkbook(request, report);
  } catch (const std::exception& error) {
    report.Fail(std::string("the workbook could not be written: ") + error.what());
  } catch (...) {
    report.Fail("the workbook could not be written: an unexpected error occurred");
  }
}

}  // namespace

// The work runs on a thread of the front end's own, which sends the
// statuses; the caller waits for it, as the description is only valid
// during the call. The empty status ends every call.
extern "C" __attribute__((visibility("default"))) void GenerateTelmWorkbook(
    xmlDocPtr description, std::string caseName, std::string fileName, std::uint32_t processId,
    void (*status)(const char*)) {
  TelmFrontEnd::StatusReporter report(status);
  const TelmFrontEnd::WorkbookRequest request{description, std::move(caseName), std::move(fileName),
                                              processId};
  try {
    std::thread worker([&] { Work(request, report); });
    worker.join();
  } catch (const std::system_error&) {
    Work(request, report);  // no thread to be had: the caller's own then
  }
  report.Done();
}
