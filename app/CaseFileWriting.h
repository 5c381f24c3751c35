#pragma once

#include <memory>
#include <string>

#include "files/SafeReplacement.h"

// Writes `text` as the file `path` the safe way (TelmFiles::SafeReplacement:
// a partial file beside it, flushed, then renamed over it), so that a failure
// leaves an existing file as it was. Raises an input error naming the file
// and the cause.
void WriteTextFile(const std::string& path, const std::string& text,
                   const TelmFiles::ReplacementOptions& options = {});

// The first half of WriteTextFile: `text` in a partial file for `path`, on the
// disk, and nothing replaced yet. Dropped, it leaves nothing behind.
std::unique_ptr<TelmFiles::SafeReplacement> StageTextFile(
    const std::string& path, const std::string& text,
    const TelmFiles::ReplacementOptions& options = {});

// The second half: the staged file replaces its target. Raises an input error on failure.
void CommitStagedFile(TelmFiles::SafeReplacement& file);
