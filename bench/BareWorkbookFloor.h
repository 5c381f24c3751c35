#pragma once

#include <libxml/tree.h>

#include <string>

// The floor for the front end: the workbook's cells written with bare
// libxlsxwriter calls, the way the front end stores them: a sheet per
// worksheet, kept in memory, with the three input styles, the host's values
// (from its details lookup, numbers rounded to 15 digits) and inline
// drop-downs; then the hidden sheet of bindings, in the form the front end
// writes (xlsx/bindings/BindingsForm.h), its text down column A.
// Returns false when a write fails.
bool WriteBareWorkbook(xmlDocPtr description, const std::string& path);
