#include "driver/FrontEndLibrary.h"

#include <dlfcn.h>

namespace OrvexToExcelTransform {

FrontEndLibrary::FrontEndLibrary()
    : handle_(dlopen(FrontEnd::kLibraryName, RTLD_NOW | RTLD_LOCAL)) {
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
