#pragma once

#include "driver/FrontEndEntry.h"

namespace OrvexToExcelTransform {

// The front-end library, loaded by its bare file name through the platform's
// library search (a front end installed beside the plug-in is found), and
// unloaded when this object goes.
class FrontEndLibrary {
 public:
  FrontEndLibrary();
  FrontEndLibrary(const FrontEndLibrary&) = delete;
  FrontEndLibrary& operator=(const FrontEndLibrary&) = delete;
  ~FrontEndLibrary();

  // The front end's entry; null when the library or the entry is missing.
  FrontEnd::Entry Entry() const { return entry_; }
  // The front end's entry for the description a page at a time; null when
  // it has none (an older front end), and then Entry() takes it whole.
  FrontEnd::StreamedEntry StreamedEntry() const { return streamedEntry_; }

 private:
  void* handle_;
  FrontEnd::Entry entry_ = nullptr;
  FrontEnd::StreamedEntry streamedEntry_ = nullptr;
};

}  // namespace OrvexToExcelTransform
