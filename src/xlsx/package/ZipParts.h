#pragma once

#include <zip.h>

#include <string>

// Reading the parts of a package open for rewriting.
namespace TelmXlsx {

// What the archive last reported, in words.
std::string ArchiveError(zip_t* archive);

// The whole text of the part; false (with `problem`) when it cannot be read.
bool ReadPart(zip_t* archive, zip_uint64_t index, std::string& text, std::string& problem);

}  // namespace TelmXlsx
