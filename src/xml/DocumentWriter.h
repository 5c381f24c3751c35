#pragma once

#include <libxml/tree.h>

#include <functional>
#include <string>

namespace MSXMLWrapper::writer {

// Writes doc as UTF-8 with an XML declaration, through a safe replacement of path
// (files/SafeReplacement.h): a failure never leaves a partial file, an existing file is either
// replaced whole (keeping its permissions) or left as it was, a symbolic link stays one and a
// read-only file is not replaced.
// Returns whether path now holds the document. `progress`, when given, is told the bytes written
// so far after every large write.
using SaveProgress = std::function<void(long long bytesWritten)>;
bool SaveDocument(xmlDocPtr doc, const std::string& path, const SaveProgress& progress = {});

}  // namespace MSXMLWrapper::writer
