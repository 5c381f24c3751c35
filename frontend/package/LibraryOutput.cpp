/*
 * Points the process's stderr at /dev/null on construction and back on destruction; if /dev/null
 * cannot be opened, neither touches it.
 */
#include "package/LibraryOutput.h"

namespace TelmFrontEnd {

LibraryOutputSilencer::LibraryOutputSilencer()
    : original_(stderr), nowhere_(std::fopen("/dev/null", "we")) {
  if (nowhere_ != nullptr) {
    std::fflush(original_);
    stderr = nowhere_;
  }
}

LibraryOutputSilencer::~LibraryOutputSilencer() {
  if (nowhere_ != nullptr) {
    stderr = original_;
    std::fclose(nowhere_);
  }
}

}  // namespace TelmFrontEnd
