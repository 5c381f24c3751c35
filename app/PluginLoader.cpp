/*
 * Opens the plug-in library, looks up its entry and asks the loader which file that entry came
 * from, all in the constructor, so an object that exists has an entry to call. The folder found
 * there is the base for the front-end methods, which look for a second library beside the plug-in
 * and test it by a short trial load. The handle stays open until the destructor, so the entry must
 * not be called after the object is gone.
 */
#include "PluginLoader.h"

#include <dlfcn.h>

#include "AppError.h"
#include "ProgramLayout.h"
#include "driver/FrontEndEntry.h"

namespace {

// dlerror also clears the error it returns, so this is called once, straight after the call that
// failed.
std::string LastLoadError() {
  const char* error = dlerror();
  return error == nullptr ? std::string("unknown reason") : std::string(error);
}

}  // namespace

PluginLoader::PluginLoader() {
  // By its name through the program's RUNPATH first; by its full path too,
  // for runtimes that intercept dlopen and so hide the program's RUNPATH.
  handle_ = dlopen(kPluginName, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    // Saved now because the attempts below replace the loader's error text.
    const std::string byName = LastLoadError();
    for (const std::filesystem::path& folder : PluginFolders()) {
      handle_ = dlopen((folder / kPluginName).c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle_ != nullptr) {
        break;
      }
    }
    if (handle_ == nullptr) {
      throw InputError("the workbook generator plug-in " + std::string(kPluginName) +
                       " cannot be loaded: " + byName);
    }
  }
  entry_ = reinterpret_cast<Entry>(dlsym(handle_, kEntryName));
  if (entry_ == nullptr) {
    throw InputError("the plug-in " + std::string(kPluginName) + " has no entry " + kEntryName +
                     ": is it the workbook generator?");
  }
  Dl_info where{};
  if (dladdr(reinterpret_cast<void*>(entry_), &where) != 0 && where.dli_fname != nullptr) {
    std::error_code error;
    const std::filesystem::path plugin(where.dli_fname);
    // The error_code form does not throw; if the path cannot be resolved, the loader's own path
    // serves.
    const std::filesystem::path tidy = std::filesystem::weakly_canonical(plugin, error);
    folder_ = (error ? plugin : tidy).parent_path();
  }
}

PluginLoader::~PluginLoader() {
  if (handle_ != nullptr) {
    dlclose(handle_);
  }
}

std::filesystem::path PluginLoader::FrontEndPath() const {
  return folder_ / OrvexToExcelTransform::FrontEnd::kLibraryName;
}

bool PluginLoader::FrontEndInstalled() const {
  std::error_code error;
  // With an empty folder the path would be a bare file name, tested against the current directory.
  return !folder_.empty() && std::filesystem::exists(FrontEndPath(), error);
}

std::string PluginLoader::FrontEndProblem() const {
  if (!FrontEndInstalled()) {
    return std::string();
  }
  void* frontEnd = dlopen(FrontEndPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (frontEnd == nullptr) {
    return "it cannot be loaded: " + LastLoadError();
  }
  const bool hasEntry = dlsym(frontEnd, OrvexToExcelTransform::FrontEnd::kEntryName) != nullptr;
  dlclose(frontEnd);
  return hasEntry ? std::string()
                  : "it has no entry " + std::string(OrvexToExcelTransform::FrontEnd::kEntryName);
}
