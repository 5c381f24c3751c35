#include "host/FileName.h"

void FileName::SetExtension(const Text& extension) {
  const int lastSlash = path_.SearchBackwards('/');
  const int lastDot = path_.SearchBackwards('.');
  // A leading dot names a hidden file, not an extension.
  if (lastDot > lastSlash + 1) {
    path_.Truncate(path_.Length() - lastDot);
  }
  if (!extension.IsEmpty() && !path_.IsEmpty()) {
    path_.Append('.').Append(extension.BeginsWith(".") ? Text(extension.c_str() + 1) : extension);
  }
}
