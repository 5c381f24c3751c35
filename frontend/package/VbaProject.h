#pragma once

#include <string>

// The VBA project a workbook embeds is whatever file a setting names, so it
// is checked first: only a plausible project file is ever put into a workbook
// (pointing the setting at, say, the process's environment in the proc file
// system would otherwise embed it).
namespace TelmFrontEnd {

// Names the VBA project file (vbaProject.bin) to embed: the workbook is then
// written as .xlsm with it.
inline constexpr const char* kVbaProjectSetting = "TELM_VBA_PROJECT";

// The project files accepted: a compound file of at least one sector and at most this size.
inline constexpr long long kSmallestVbaProject = 512;
inline constexpr long long kLargestVbaProject = 64LL * 1024 * 1024;

// Why the file at `path` cannot be a VBA project; empty when it can. It must
// be a regular file outside the proc, sys and device file systems, of 512
// bytes to 64 MB, that starts with the signature of a compound file.
std::string VbaProjectProblem(const std::string& path);

}  // namespace TelmFrontEnd
