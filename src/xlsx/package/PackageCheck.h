#pragma once

#include <string>
#include <vector>

#include "xlsx/package/ZipPackage.h"

// The workbook library does not notice a failed write to the temporary files
// it writes its parts through (a full disk): it still reports success, and
// the package holds empty worksheets. A package just written may also be cut
// short or lack a part. So it is checked after it is written and before it
// replaces anything, against what its writer put in it, without inflating
// again what the front end deflated itself.
namespace TelmXlsx {

// Why the package at `path`, written with `worksheets` worksheets and the
// parts `written` (ZipPackage::Written), is not a whole workbook; empty when
// it is. Its directory and the entries' headers agree; every part a
// workbook must have and each worksheet is there with the size and checksum
// its writer gave it; each worksheet part the workbook library wrote is not
// empty and ends with its closing tag.
std::string PackageProblem(const std::string& path, int worksheets,
                           const std::vector<WrittenPart>& written);

}  // namespace TelmXlsx
