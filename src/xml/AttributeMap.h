#pragma once

#include <libxml/tree.h>

#include <string>

#include "xml/DocumentHandle.h"

namespace MSXMLWrapper {

// The attributes of one element (or of none: a null map), read with GetAttribute.
class AttributeMap {
 public:
  AttributeMap() noexcept = default;
  AttributeMap(DocumentRef doc, xmlNodePtr element) noexcept;
  AttributeMap(const AttributeMap&) = default;
  AttributeMap& operator=(const AttributeMap&) = default;
  AttributeMap(AttributeMap&&) noexcept = default;
  AttributeMap& operator=(AttributeMap&&) noexcept = default;
  virtual ~AttributeMap();

  bool IsNull() const noexcept { return element_ == nullptr; }
  xmlNodePtr Element() const noexcept { return element_; }

 private:
  DocumentRef doc_;
  xmlNodePtr element_ = nullptr;
};

// The value of the attribute whose name (with its prefix, if any) is exactly name; "" when the
// map is null or there is no such attribute. Internal entities in the value are expanded.
std::string GetAttribute(const AttributeMap& map, const std::string& name);

}  // namespace MSXMLWrapper
