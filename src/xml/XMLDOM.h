#pragma once

#include <libxml/tree.h>

#include <string>

#include "xml/DocumentHandle.h"
#include "xml/DocumentWriter.h"
#include "xml/XMLElement.h"

namespace MSXMLWrapper {

// A document. Copies share the same document; LoadXML gives only the object it is called on a
// new one, so elements and copies taken before stay valid on the old one.
class XMLDOM {
 public:
  // An empty document. Throws NoMSXML if libxml2 cannot make one.
  XMLDOM();
  // Loads the file at path. Throws BadXMLFile if it cannot be read or is not well-formed (any
  // error libxml2 reports), NoMSXML as above. External DTDs and entities are never read.
  explicit XMLDOM(const std::string& path);
  XMLDOM(const XMLDOM&) = default;
  XMLDOM& operator=(const XMLDOM&) = default;
  XMLDOM(XMLDOM&&) noexcept = default;
  XMLDOM& operator=(XMLDOM&&) noexcept = default;
  virtual ~XMLDOM();

  // Replaces the document with text parsed as a whole document. Throws BadXMLFile, leaving the
  // current document as it was, if text is not well-formed.
  void LoadXML(const std::string& text);

  // The document element; empty until a document has been loaded or parsed.
  XMLElement GetRoot() const;
  // A new element of this document, not yet in its tree.
  XMLElement NewElement(const std::string& name) const;

  // Writes the document (UTF-8, with an XML declaration) to path, replacing any file there only
  // once the new one is complete. Returns whether it did. `progress`, when given, is told the
  // bytes written so far as the file grows.
  bool Save(const std::string& path, const writer::SaveProgress& progress = {}) const;

  // The underlying document, to hand to another component during a call; still owned here.
  xmlDocPtr Document() const noexcept;

 private:
  friend class XMLElement;  // makes the owner document of its own element
  explicit XMLDOM(DocumentRef doc) noexcept;

  DocumentRef doc_;
  XMLElement root_;
};

}  // namespace MSXMLWrapper
