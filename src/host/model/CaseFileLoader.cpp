/*
 * Turns a path or a text into a filled case, each entry point adding one stage to the next: read
 * the file, activate the case, parse and fill it. An error in any stage throws before activation.
 */
#include "host/model/CaseFileLoader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/model/CaseJson.h"
#include "host/model/CaseReader.h"

namespace {

// "plants/demo.v2.json" gives "demo.v2"; a leading dot starts no extension, so ".json" stays
// whole.
std::string StemOf(const std::string& sourceName) {
  const std::size_t slash = sourceName.find_last_of('/');
  std::string stem = slash == std::string::npos ? sourceName : sourceName.substr(slash + 1);
  const std::size_t dot = stem.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? stem : stem.substr(0, dot);
}

}  // namespace

std::unique_ptr<SimulationCase> LoadInactiveCaseText(const std::string& text,
                                                     const std::string& sourceName) {
  const nlohmann::json root = ParseCaseJson(text, sourceName);
  auto loaded = std::make_unique<SimulationCase>(Text(StemOf(sourceName)));
  // If this throws, the partly filled case is destroyed with its pointer.
  CaseReader(*loaded, sourceName).Read(root);
  return loaded;
}

std::unique_ptr<SimulationCase> LoadCaseText(const std::string& text,
                                             const std::string& sourceName) {
  // Read first, activated only when whole: a text that does not load leaves the active case be.
  std::unique_ptr<SimulationCase> loaded = LoadInactiveCaseText(text, sourceName);
  loaded->Activate();
  return loaded;
}

std::unique_ptr<SimulationCase> LoadCaseFile(const std::string& path) {
  std::error_code ignored;
  // A path that does not exist also answers false here and fails at the open below.
  if (std::filesystem::is_directory(path, ignored)) {
    throw CaseFileError(path + ": is a folder, not a case file");
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw CaseFileError(path + ": cannot be read: " + std::strerror(errno));
  }
  std::ostringstream text;
  text << file.rdbuf();
  // An empty file passes this check and is refused by the JSON parser instead.
  if (file.bad()) {
    throw CaseFileError(path + ": cannot be read: " + std::strerror(errno));
  }
  return LoadCaseText(text.str(), path);
}
