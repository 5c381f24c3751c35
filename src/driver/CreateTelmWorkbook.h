#pragma once

#include "driver/TelmExport.h"
#include "host/HVector.h"
#include "host/Text.h"
#include "host/Viewable.h"

// The host's entry: generates a workbook from `templates`, template i for
// host object i. Loads every template, asks the user for the workbook's file
// name and hands the description to the front end. Every failure is shown
// to the user through the host's error messages; nothing is thrown.
extern "C" TELM_API void CreateTelmWorkbook(Text& caseName, HVector<Text>& templates,
                                            HVector<Viewable*>& objects);
