#include "PeakMemory.h"

#include <fstream>
#include <string>

void ResetPeakMemory() {
  // Linux resets the peak ("VmHWM") to the current size on "5".
  std::ofstream("/proc/self/clear_refs") << "5";
}

std::int64_t PeakMemory() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::stoll(line.substr(6)) * 1024;  // in kB
    }
  }
  return 0;
}
