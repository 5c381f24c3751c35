#include "OutputPath.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "AppError.h"

std::string OutputPathProblem(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) {
    return "no file name was given";
  }
  const fs::path file(path);
  std::error_code error;
  if (fs::is_directory(file, error)) {
    return path + " is a folder; give the name of a file to write in it";
  }
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::exists(folder, error)) {
    return "the folder " + folder.string() + " does not exist; create it first or choose " +
           "another folder";
  }
  if (!fs::is_directory(folder, error)) {
    return folder.string() + " is not a folder, so " + path + " cannot be written";
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return "the folder " + folder.string() + " cannot be written to (" + std::strerror(errno) + ")";
  }
  return std::string();
}

void CheckOutputPath(const std::string& path) {
  if (const std::string problem = OutputPathProblem(path); !problem.empty()) {
    throw InputError(problem);
  }
}
