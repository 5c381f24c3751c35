#include "PeakMemory.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace {

std::int64_t StatusField(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(field) + ":";
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(prefix, 0) == 0) {
      return std::stoll(line.substr(prefix.size())) * 1024;  // in kB
    }
  }
  return 0;
}

}  // namespace

std::int64_t CurrentMemory() {
  return StatusField("VmRSS");
}

std::int64_t PeakMemory() {
  return StatusField("VmHWM");
}

void ResetPeakMemory() {
  // Otherwise memory an earlier phase freed stays counted as resident.
  malloc_trim(0);
  // Linux resets the peak ("VmHWM") to the current size on "5".
  std::ofstream("/proc/self/clear_refs") << "5";
}
