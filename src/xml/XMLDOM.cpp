/*
 * Holds a document together with its root element. Each constructor or LoadXML call that takes
 * over a document looks up its root at once, and GetRoot returns that stored element without
 * searching again. A null document is tolerated: elements come back empty and Save returns false.
 */
#include "xml/XMLDOM.h"

#include <libxml/parser.h>

#include <mutex>
#include <utility>

#include "xml/DocumentParser.h"
#include "xml/DocumentWriter.h"
#include "xml/XMLExceptions.h"

namespace MSXMLWrapper {

namespace {

DocumentRef NewEmptyDocument() {
  // Done once, before any thread can race on libxml2's lazy initialisation.
  static std::once_flag initialised;
  std::call_once(initialised, [] { xmlInitParser(); });
  DocumentRef doc = AdoptDocument(xmlNewDoc(BAD_CAST "1.0"));
  if (doc == nullptr) {
    throw NoMSXML();
  }
  return doc;
}

XMLElement RootOf(const DocumentRef& doc) {
  return XMLElement(doc, doc != nullptr ? xmlDocGetRootElement(doc->Get()) : nullptr);
}

}  // namespace

XMLDOM::XMLDOM() : doc_(NewEmptyDocument()) {}

// Delegating first means xmlInitParser has run before ParseFile; the empty document is then
// replaced.
XMLDOM::XMLDOM(const std::string& path) : XMLDOM() {
  doc_ = parser::ParseFile(path);
  root_ = RootOf(doc_);
}

// RootOf reads the member, as the parameter has been moved from; this needs doc_ to be declared
// before root_.
XMLDOM::XMLDOM(DocumentRef doc) noexcept : doc_(std::move(doc)), root_(RootOf(doc_)) {}

XMLDOM::~XMLDOM() = default;

void XMLDOM::LoadXML(const std::string& text) {
  // Parsed into a local first, so if ParseText throws, the current document and root stay as they
  // were.
  DocumentRef parsed = parser::ParseText(text);
  root_ = XMLElement();
  doc_ = std::move(parsed);
  root_ = RootOf(doc_);
}

XMLElement XMLDOM::GetRoot() const {
  return root_;
}

XMLElement XMLDOM::NewElement(const std::string& name) const {
  if (doc_ == nullptr) {
    return {};
  }
  return XMLElement(doc_, doc_->NewElement(name));
}

bool XMLDOM::Save(const std::string& path, const writer::SaveProgress& progress) const {
  return doc_ != nullptr && writer::SaveDocument(doc_->Get(), path, progress);
}

xmlDocPtr XMLDOM::Document() const noexcept {
  return doc_ != nullptr ? doc_->Get() : nullptr;
}

}  // namespace MSXMLWrapper
