#pragma once

#include <libxml/xmlmemory.h>

// While this lives, every allocation libxml2 asks for fails, as on a machine
// without memory to spare: the XML layer then cannot even start a document.
// libxml2's own allocator hooks are the seam; nothing else is replaced.
class XmlAllocationFailure {
 public:
  XmlAllocationFailure() {
    xmlMemGet(&free_, &malloc_, &realloc_, &strdup_);
    xmlMemSetup(free_, &Refuse, &RefuseToGrow, strdup_);
  }
  XmlAllocationFailure(const XmlAllocationFailure&) = delete;
  XmlAllocationFailure& operator=(const XmlAllocationFailure&) = delete;
  ~XmlAllocationFailure() { xmlMemSetup(free_, malloc_, realloc_, strdup_); }

 private:
  static void* Refuse(size_t) { return nullptr; }
  static void* RefuseToGrow(void*, size_t) { return nullptr; }

  xmlFreeFunc free_ = nullptr;
  xmlMallocFunc malloc_ = nullptr;
  xmlReallocFunc realloc_ = nullptr;
  xmlStrdupFunc strdup_ = nullptr;
};
