#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Inputs that grow along one measure while everything else stays small,
// for `telm-benchmark --growth`: each is a case file and a template for one
// of its objects, written into a folder.
struct GrowthInput {
  const char* name;         // as the table shows it
  const char* measure;      // what the size counts: "steps" or "objects"
  const char* startObject;  // the object the template is run for
  // Writes FOLDER/case.json and FOLDER/template.xml for `size`.
  void (*write)(long size, const std::filesystem::path& folder);
};

// A chain of objects linked both ways and searched from its first for the
// tag of its last; a DATA path and a SubObject path of `size` attachments
// round a loop; a case of `size` objects with a one-table template.
const std::vector<GrowthInput>& GrowthInputs();

// A case of one object and an empty worksheet: the memory any run takes.
void WriteBareInput(const std::filesystem::path& folder);
