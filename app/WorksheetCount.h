#pragma once

#include <cstddef>

#include "WorkbookInputs.h"

// The worksheets the run's pages will make: every WorkSheet element of each
// template, once for each object it is run for. A template that cannot be read
// counts none here; the run itself says what is wrong with it.
std::size_t WorksheetsOfRun(const WorkbookInputs& inputs);

// Refuses, with the front end's words, a run of more worksheets than a
// workbook can be written with, before anything is assembled for it.
void CheckWorksheetCount(const WorkbookInputs& inputs);
