#pragma once

#include <string>

#include "TemplateReport.h"

// The templates' reports as the front end's preview page takes them
// (kPreviewReportsSetting, frontend/PreviewReports.h): where each is, its
// words, the worksheets' objects it came for and the cells (by moniker) or
// tables (by title) it names on them.
std::string PreviewReportsJson(const TemplateReport& report);

// The moniker a RAWMONIKER `written` binds from the worksheet's object `object`
// ("/E-100/"): "/E-100:Duty" for ":Duty", "/E-100/Feed:T" for "Feed:T".
std::string MonikerFromObject(const std::string& object, const std::string& written);
