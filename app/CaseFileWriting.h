#pragma once

#include <string>

// Writes `text` as the file `path` the safe way (TelmFiles::SafeReplacement:
// a partial file beside it, flushed, then renamed over it), so that a failure
// leaves an existing file as it was. Raises an input error naming the file
// and the cause.
void WriteTextFile(const std::string& path, const std::string& text);
