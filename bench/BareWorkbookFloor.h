#pragma once

#include <libxml/tree.h>

#include <string>

// The floor for the front end: the description's cells written with bare
// libxlsxwriter calls, a sheet per worksheet, with the three input styles,
// the host's values and inline drop-downs. Returns false when a write fails.
bool WriteBareWorkbook(xmlDocPtr description, const std::string& path);
