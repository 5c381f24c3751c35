#pragma once

#include <string>

#include "xml/DocumentHandle.h"

// Loading of documents that come from users: nothing outside the given text is ever read (no
// DTD, no external entity, no network), libxml2's entity limits stay on, and anything libxml2
// reports as an error, even one it could recover from, rejects the document.
namespace MSXMLWrapper::parser {

// Throws BadXMLFile with a Detail of "<path>:<line>: <message>" (or "<path>: cannot be read").
DocumentRef ParseFile(const std::string& path);

// Throws BadXMLFile with a Detail of "<line>: <message>".
DocumentRef ParseText(const std::string& text);

}  // namespace MSXMLWrapper::parser
