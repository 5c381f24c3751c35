#pragma once

#include <string>

#include "WorkbookInputs.h"

// A job file: the case, the output and the sheets of a run, in JSON, so that
// a whole plant's workbook is one short command:
//
//   {"case": "plant.case.json", "output": "plant.xlsx",
//    "sheets": [{"template": "stream.xml", "type": "Stream"},
//               {"template": "column.xml", "objects": ["T-100", "T-200"]},
//               {"template": "heater.xml", "match": "E-1*"}]}
//
// Paths are relative to the job file. Errors name the file and the line.
struct JobFile {
  std::string path;
  std::string casePath;  // empty: none given
  std::string output;    // empty: none given
  std::vector<std::string> templates;
  std::vector<ObjectChoice> objects;  // one for each template
};

// Reads the job file; an input error, with its file and line, for anything wrong in it.
JobFile ReadJobFile(const std::string& path);

// The job's case and sheets into `request` (the case unless the command line gave one; the
// job's sheets before those of the command line), and its output into `output` unless the
// command line gave one.
void ApplyJobFile(const JobFile& job, WorkbookRequest& request, std::string& output);

// A request's job file (if it names one) read and applied: its output into `output` unless that
// is null; a usage error when the case or the templates are still missing then, or the output
// when `outputRequired`.
void ApplyJob(WorkbookRequest& request, std::string* output, bool outputRequired);
