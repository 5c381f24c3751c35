#pragma once

#include <ostream>
#include <string>

#include "host/model/SimulationCase.h"

// `inspect --format json`: what a case offers a template, for tools (an
// editor offering a type's variables for completion, a script). The fields
// are those of the readable table, named in docs/templates.md.

// {"case", "file", "objects": [{"name", "type", "attachable"}]}
void WriteObjectListJson(const SimulationCase& plant, const std::string& caseFile,
                         std::ostream& out);

// {"object", "name", "type", "parentType", "moniker", "dataPrefix", "unitSet",
//  "variables": [...], "tags": [...]} for the object `path` names.
void WriteObjectJson(const SimulationCase& plant, const std::string& path, std::ostream& out);
