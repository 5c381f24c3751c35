#include "driver/FrontEndLibrary.h"

#include <dlfcn.h>

#include <string>

namespace OrvexToExcelTransform {

namespace {

// The front end installed beside the plug-in. The plug-in's RUNPATH of
// $ORIGIN finds it by its bare name already, but a runtime that intercepts
// dlopen (such as a sanitizer's) hides the plug-in as the caller and with it
// that RUNPATH, so the same place is also tried by its full path.
std::string BesideThePlugin() {
  Dl_info plugin{};
  if (dladdr(reinterpret_cast<void*>(&BesideThePlugin), &plugin) == 0 ||
      plugin.dli_fname == nullptr) {
    return std::string();
  }
  const std::string path = plugin.dli_fname;
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string()
                                    : path.substr(0, slash + 1) + FrontEnd::kLibraryName;
}

void* OpenFrontEnd() {
  if (void* handle = dlopen(FrontEnd::kLibraryName, RTLD_NOW | RTLD_LOCAL)) {
    return handle;
  }
  const std::string beside = BesideThePlugin();
  return beside.empty() ? nullptr : dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

FrontEndLibrary::FrontEndLibrary() : handle_(OpenFrontEnd()) {
  if (handle_ != nullptr) {
    entry_ = reinterpret_cast<FrontEnd::Entry>(dlsym(handle_, FrontEnd::kEntryName));
  }
}

FrontEndLibrary::~FrontEndLibrary() {
  if (handle_ != nullptr) {
    dlclose(handle_);
  }
}

}  // namespace OrvexToExcelTransform
