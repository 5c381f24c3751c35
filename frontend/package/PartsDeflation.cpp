/*
 * Runs DeflateSheetParts on a worker thread, or inside the constructor when none starts, and
 * leaves the outcome in problem_.
 */
#include "package/PartsDeflation.h"

#include <new>
#include <system_error>

namespace TelmFrontEnd {

namespace {

// Memory failure becomes a text here, since an exception leaving the thread's function would end
// the program.
std::string Deflated(StreamedSheets& rows, std::vector<SplicedPart>& parts) {
  try {
    return DeflateSheetParts(rows, parts);
  } catch (const std::bad_alloc&) {
    return "there is not enough memory to compress the worksheets";
  }
}

}  // namespace

PartsDeflation::PartsDeflation(StreamedSheets& rows, std::vector<SplicedPart>& parts) {
  try {
    worker_ = std::thread([this, &rows, &parts] { problem_ = Deflated(rows, parts); });
  } catch (const std::system_error&) {
    problem_ = Deflated(rows, parts);  // no thread: here and now
  }
}

PartsDeflation::~PartsDeflation() {
  if (worker_.joinable()) {
    worker_.join();
  }
}

const std::string& PartsDeflation::Problem() {
  // Joining first makes the worker's write to problem_ visible; later calls find nothing to join.
  if (worker_.joinable()) {
    worker_.join();
  }
  return problem_;
}

}  // namespace TelmFrontEnd
