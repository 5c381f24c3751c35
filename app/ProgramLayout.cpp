/*
 * Finds the program's folder from /proc/self/exe and derives the other folders from it through
 * relative paths fixed at build time. An unknown program folder gives empty paths or an empty
 * list, not an exception.
 */
#include "ProgramLayout.h"

namespace fs = std::filesystem;

namespace {

// Relative to the program's folder; the build gives the values of its install layout.
constexpr const char* kInstalledPluginFolder = TELM_PLUGIN_DIR_FROM_PROGRAM;
constexpr const char* kBuildPluginFolder = TELM_BUILD_PLUGIN_DIR_FROM_PROGRAM;
constexpr const char* kExamplesFolder = TELM_EXAMPLES_DIR_FROM_PROGRAM;

fs::path Beside(const fs::path& relative) {
  const fs::path program = ProgramFolder();
  // "/opt/bin" with "../lib" becomes "/opt/lib"; this works on the text alone, so the folder need
  // not exist.
  return program.empty() ? fs::path() : (program / relative).lexically_normal();
}

}  // namespace

fs::path ProgramFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : program.parent_path();
}

std::vector<fs::path> PluginFolders() {
  std::vector<fs::path> folders;
  for (const fs::path& folder : {Beside(kInstalledPluginFolder), Beside(kBuildPluginFolder)}) {
    // Both layouts may give the same folder, which is then listed once.
    if (!folder.empty() && (folders.empty() || folders.front() != folder)) {
      folders.push_back(folder);
    }
  }
  return folders;
}

fs::path ExamplesFolder() {
  return Beside(kExamplesFolder);
}
