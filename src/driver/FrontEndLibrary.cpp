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

#ifdef TELM_FRONT_END_STAYS_MAPPED
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
#else
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL;
#endif

void* OpenFrontEnd() {
  if (void* handle = dlopen(FrontEnd::kLibraryName, kOpenFlags)) {
    return handle;
  }
  const std::string beside = BesideThePlugin();
  return beside.empty() ? nullptr : dlopen(beside.c_str(), kOpenFlags);
}

}  // namespace

FrontEndLibrary::FrontEndLibrary() : handle_(OpenFrontEnd()) {
  if (handle_ != nullptr) {
    entry_ = reinterpret_cast<FrontEnd::Entry>(dlsym(handle_, FrontEnd::kEntryName));
    streamedEntry_ =
        reinterpret_cast<FrontEnd::StreamedEntry>(dlsym(handle_, FrontEnd::kStreamedEntryName));
  }
}

FrontEndLibrary::~FrontEndLibrary() {
  if (handle_ != nullptr) {
    dlclose(handle_);
  }
}

}  // namespace OrvexToExcelTransform
