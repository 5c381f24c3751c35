#pragma once

#include <filesystem>
#include <vector>

// Where the program's parts lie, found from the program's own file so that a
// build tree and an installation work wherever they are moved.

// The folder the running program is in; empty when the system does not say.
std::filesystem::path ProgramFolder();

// The folders the workbook generator plug-in may lie in: an installation's
// private library folder first, then the build tree's lib/.
std::vector<std::filesystem::path> PluginFolders();

// The bundled examples (case file and templates): in an installation its data
// folder, in the build tree a link there to the source's examples/.
std::filesystem::path ExamplesFolder();
