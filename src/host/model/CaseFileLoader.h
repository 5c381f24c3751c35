#pragma once

#include <memory>
#include <string>

#include "host/ZanthExport.h"
#include "host/model/CaseFileError.h"
#include "host/model/SimulationCase.h"

// Loads a case file (format: docs/case-files.md). The loaded case becomes the
// active case. A file that cannot be loaded raises CaseFileError and leaves
// the case that was active before active: nothing half-loaded is ever used.
ZANTH_API std::unique_ptr<SimulationCase> LoadCaseFile(const std::string& path);

// As LoadCaseFile, from the text of a case file; `sourceName` names it in messages.
ZANTH_API std::unique_ptr<SimulationCase> LoadCaseText(const std::string& text,
                                                       const std::string& sourceName);

// As LoadCaseText, but the case does not become the active one: the active case, the
// host's catalogue, the unit system (and the unit set selected in it) and the active
// document stay as they were, whether the text loads or not. For a case that is only
// looked at, such as an updated text checked before it is written.
ZANTH_API std::unique_ptr<SimulationCase> LoadInactiveCaseText(const std::string& text,
                                                               const std::string& sourceName);
