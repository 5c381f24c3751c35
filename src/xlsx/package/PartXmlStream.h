#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "xlsx/package/ZipPackage.h"

// A part's XML, streamed through libxml2's SAX parser as the part inflates:
// no tree is built and no more than a buffer of the part is held. A part that
// declares a document type is refused before its declarations are read, so
// that no entity is ever declared, expanded or loaded.
namespace TelmXlsx {

// An element's attributes, as the parser hands them for the call.
class XmlAttributes {
 public:
  XmlAttributes(const unsigned char** attributes, int count)
      : attributes_(attributes), count_(count) {}

  // The attribute without a namespace, e.g. Find("r").
  std::optional<std::string_view> Find(std::string_view name) const;
  // The attribute in a namespace whose name ends with namespaceEnd, e.g.
  // ("id", "/relationships") for r:id in either of its namespaces.
  std::optional<std::string_view> FindInNamespace(std::string_view name,
                                                  std::string_view namespaceEnd) const;

 private:
  const unsigned char** attributes_;  // five pointers each: name, prefix, namespace, value, end
  int count_;
};

// What reads a part; elements are named by their local name.
class PartXmlHandler {
 public:
  virtual ~PartXmlHandler() = default;
  virtual void StartElement(std::string_view name, const XmlAttributes& attributes) = 0;
  virtual void EndElement(std::string_view name) = 0;
  // Text in pieces, in order; character references and line ends already read.
  virtual void Characters(std::string_view text) = 0;
};

// Thrown by a handler for well-formed XML that is not what the part should
// hold ("holds a cell reference \"B\", which names no cell"); the stream turns
// it into a WorkbookReadError naming the file, the part and the line.
class PartContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the whole part through handler. Throws WorkbookReadError, with the
// part and line, for a part that is missing, damaged or not well-formed.
void StreamPart(const ZipPackage& package, std::string_view part, PartXmlHandler& handler);

}  // namespace TelmXlsx
