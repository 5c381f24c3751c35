#pragma once

#include <libxml/tree.h>

#include <functional>
#include <memory>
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

// A document written as its root's children come, one at a time, so that the
// whole tree is never held: byte for byte what SaveDocument writes of the
// finished document, through the same safe replacement of path.
class DocumentStreamWriter {
 public:
  // `head`: the document with its root element alone, attributes and all.
  DocumentStreamWriter(xmlDocPtr head, const std::string& path);
  DocumentStreamWriter(const DocumentStreamWriter&) = delete;
  DocumentStreamWriter& operator=(const DocumentStreamWriter&) = delete;
  // An unfinished document leaves no file, and an existing one as it was.
  ~DocumentStreamWriter();

  // Appends `child`, a node of any document, as the root's next child.
  void Add(const xmlNode* child);
  // Ends the root and replaces the file; whether path now holds the document.
  bool Finish();
  long long BytesWritten() const;

 private:
  struct Output;
  std::unique_ptr<Output> output_;
};

}  // namespace MSXMLWrapper::writer
