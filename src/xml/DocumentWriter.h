#pragma once

#include <libxml/tree.h>

#include <functional>
#include <string>

namespace MSXMLWrapper::writer {

// Writes doc as UTF-8 with an XML declaration. The text goes to a new file beside path, which is
// renamed over path only once it is complete, so a failure never leaves a partial file and an
// existing file is either replaced whole (keeping its permissions) or left as it was.
// Returns whether path now holds the document. `progress`, when given, is told the bytes written
// so far after every large write.
using SaveProgress = std::function<void(long long bytesWritten)>;
bool SaveDocument(xmlDocPtr doc, const std::string& path, const SaveProgress& progress = {});

}  // namespace MSXMLWrapper::writer
