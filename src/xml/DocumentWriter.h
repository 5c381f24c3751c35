#pragma once

#include <libxml/tree.h>

#include <string>

namespace MSXMLWrapper::writer {

// Writes doc as UTF-8 with an XML declaration. The text goes to a new file beside path, which is
// renamed over path only once it is complete, so a failure never leaves a partial file and an
// existing file is either replaced whole (keeping its permissions) or left as it was.
// Returns whether path now holds the document.
bool SaveDocument(xmlDocPtr doc, const std::string& path);

}  // namespace MSXMLWrapper::writer
