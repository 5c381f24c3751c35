/*
 * Writes pairs of case.json and template.xml that grow in one measure. The two path inputs keep a
 * case of one object attached to itself and lengthen the template; the other two lengthen the case
 * and keep a fixed template. The table in GrowthInputs pairs each writer with a start object,
 * whose name must be one that the writer creates.
 */
#include "GrowthInputs.h"

#include <fstream>

namespace {

// A node attached to the next one and to the one before, with a value and a profile.
constexpr const char* kNodeCaseStart = R"({"name": "Growth",
  "variables": [{"name": "Temperature"}, {"name": "Profile", "dimensions": ["Point"]},
                {"name": "Next", "attaches": "Node"}, {"name": "Back", "attaches": "Node"}],
  "types": [{"name": "Node", "variables": ["Temperature", "Profile", "Next", "Back"]}],
  "objects": [
)";

// The table text goes in as it stands, so callers pass well-formed XML. The stream is a temporary,
// closed at the end of the statement, so the file is complete on return.
void WriteTemplate(const std::filesystem::path& folder, const std::string& table) {
  std::ofstream(folder / "template.xml", std::ios::binary)
      << "<Workbook><WorkSheet Name=\"Growth\">" << table << "</WorkSheet></Workbook>\n";
}

// "Next:Next:...:Next", `steps` names.
std::string NextSteps(long steps) {
  std::string names;
  // Four letters and a colon for each step: three steps make "Next:Next:Next", 14 of the 15
  // characters reserved.
  names.reserve(static_cast<std::size_t>(steps) * 5);
  for (long i = 0; i < steps; ++i) {
    names += i == 0 ? "Next" : ":Next";
  }
  return names;
}

// One node whose Next and Back are itself: a path of any length goes round it.
void WriteLoopCase(const std::filesystem::path& folder) {
  // kNodeCaseStart leaves the list of objects open; the text here closes it and the outer brace.
  std::ofstream(folder / "case.json", std::ios::binary)
      << kNodeCaseStart
      << R"(    {"name": "Loop", "type": "Node", "values": {"Temperature": 300, "Profile": [1, 2, 3],
      "Next": "Loop", "Back": "Loop"}}
  ]
}
)";
}

// Only the last object carries the tag, so from N0 it is reached by following Next through the
// whole chain. With size 3, N0 leads to N1 and N1 to N2, which has the tag.
void WriteTagChain(long size, const std::filesystem::path& folder) {
  std::ofstream json(folder / "case.json", std::ios::binary);
  json << kNodeCaseStart;
  for (long i = 0; i < size; ++i) {
    json << (i == 0 ? "    " : ",\n    ") << R"({"name": "N)" << i
         << R"(", "type": "Node", "values": {"Temperature": )" << 300 + i % 100;
    // The last object gets no Next and the first no Back, since those names would belong to no
    // object in the case.
    if (i + 1 < size) {
      json << R"(, "Next": "N)" << i + 1 << '"';
    }
    if (i > 0) {
      json << R"(, "Back": "N)" << i - 1 << '"';
    }
    // Closes "values", so that "tags" stands beside it and not within it.
    json << '}';
    if (i + 1 == size) {
      json << R"(, "tags": [{"tag": "Key", "variable": "Temperature", "label": "last"}])";
    }
    json << '}';
  }
  json << "\n  ]\n}\n";
  WriteTemplate(folder, R"(<TABLE Title="Tagged" UniqueTag="Key"/>)");
}

// Size 2 writes Next:Next:Profile, two steps round the loop and then the profile.
void WriteDataPath(long size, const std::filesystem::path& folder) {
  WriteLoopCase(folder);
  WriteTemplate(folder, "<TABLE><DATA>" + NextSteps(size) + ":Profile</DATA></TABLE>");
}

void WriteSubObjectPath(long size, const std::filesystem::path& folder) {
  WriteLoopCase(folder);
  WriteTemplate(folder,
                "<TABLE SubObject=\"" + NextSteps(size) + "\"><DATA>Profile</DATA></TABLE>");
}

// Streams with values, a composition, an attached fluid package and a tag.
void WriteObjects(long size, const std::filesystem::path& folder) {
  std::ofstream json(folder / "case.json", std::ios::binary);
  json << R"({"name": "Growth",
  "variables": [{"name": "Temperature"}, {"name": "Pressure"},
                {"name": "Composition", "dimensions": ["Component"]},
                {"name": "FluidPackage", "attaches": "FluidPackage"}],
  "types": [{"name": "FluidPackage"},
            {"name": "Stream", "variables": ["Temperature", "Pressure", "Composition", "FluidPackage"]}],
  "objects": [
    {"name": "FP", "type": "FluidPackage"})";
  for (long i = 0; i < size; ++i) {
    // The comma comes first because FP already stands in the list. Temperatures repeat every 100
    // streams (280 to 379) and pressures every 50 (100 to 149).
    json << ",\n    "
         << R"({"name": "S-)" << i << R"(", "type": "Stream", "values": {"Temperature": )"
         << 280 + i % 100 << R"(, "Pressure": )" << 100 + i % 50
         << R"(, "Composition": [0.5, 0.3, 0.2], "FluidPackage": "FP"}, )"
         << R"("tags": [{"tag": "Key", "variable": "Temperature"}]})";
  }
  json << "\n  ]\n}\n";
  WriteTemplate(folder, "<TABLE><DATA>Temperature</DATA><DATA>Composition</DATA></TABLE>");
}

}  // namespace

const std::vector<GrowthInput>& GrowthInputs() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<GrowthInput> inputs = {
      {"tag-search chain", "objects", "N0", &WriteTagChain},
      {"DATA path", "steps", "Loop", &WriteDataPath},
      {"SubObject path", "steps", "Loop", &WriteSubObjectPath},
      {"case of N objects", "objects", "S-0", &WriteObjects},
  };
  return inputs;
}

void WriteBareInput(const std::filesystem::path& folder) {
  WriteLoopCase(folder);
  WriteTemplate(folder, "");
}
