// The entries the plug-in calls (src/driver/FrontEndEntry.h), exported under
// their plain names; everything else in this library is hidden.
#include <libxml/tree.h>

#include <cstdint>
#include <exception>
#include <string>
#include <system_error>
#include <thread>

#include "WorkbookWriter.h"
#include "driver/DescriptionStream.h"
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

// The work runs on a thread of the front end's own, which sends the
// statuses; the caller waits for it, as the description is only valid
// during the call. The empty status ends every call.
void WorkAndWait(const TelmFrontEnd::WorkbookRequest& request,
                 TelmFrontEnd::StatusReporter& report) {
  try {
    std::thread worker([&] { Work(request, report); });
    worker.join();
  } catch (const std::system_error&) {
    Work(request, report);  // no thread to be had: the caller's own then
  }
  report.Done();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void GenerateTelmWorkbook(
    xmlDocPtr description, std::string caseName, std::string fileName, std::uint32_t processId,
    void (*status)(const char*)) {
  TelmFrontEnd::StatusReporter report(status);
  const TelmFrontEnd::WorkbookRequest request{description, nullptr, std::move(caseName),
                                              std::move(fileName), processId};
  WorkAndWait(request, report);
}

// The same with the description's pages handed over as they are assembled;
// every page given is released before this returns.
extern "C" __attribute__((visibility("default"))) void GenerateTelmWorkbookFromStream(
    const TelmDescriptionStream* stream, const char* caseName, const char* fileName,
    std::uint32_t processId, void (*status)(const char*)) {
  TelmFrontEnd::StatusReporter report(status);
  if (stream == nullptr || stream->version != kTelmDescriptionStreamVersion) {
    report.Fail("the plug-in handed over the workbook description in a form (version " +
                (stream == nullptr ? std::string("none") : std::to_string(stream->version)) +
                ") this front end does not read; install the front end that came with the "
                "plug-in. No workbook was written");
    report.Done();
    return;
  }
  const TelmFrontEnd::WorkbookRequest request{nullptr, stream, caseName == nullptr ? "" : caseName,
                                              fileName == nullptr ? "" : fileName, processId};
  WorkAndWait(request, report);
}
