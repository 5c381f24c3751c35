#pragma once

#include <string>

// The workbook library does not notice a failed write to the temporary files
// it writes the worksheets through (a full disk): it still reports success,
// and the package holds empty worksheets. So the package is opened and
// checked after it is written and before it replaces anything.
namespace TelmXlsx {

// Why the package at `path`, written with `worksheets` worksheets, is not a
// whole workbook; empty when it is. Every part a workbook must have is there,
// each inflates to the length its entry records, and each worksheet part is
// not empty and ends with its closing tag.
std::string PackageProblem(const std::string& path, int worksheets);

}  // namespace TelmXlsx
