/*
 * Builds a plant case, its two workbook templates and the job file that joins them, and predicts
 * how many cells the templates yield. SizeForCells picks stream and column counts from a cell
 * target, WriteSyntheticPlant turns that size into files, and CellCount gives the total for the
 * same size. The cell formulas, the JSON generator and the template texts share no code, yet they
 * depend on each other: variable names, the tag name and the filter threshold must match across
 * them, and a changed table needs a changed formula.
 */
#include "SyntheticCase.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Per stream: 4 scalars, the composition (twice: by line and in a group),
// the one-column table (4 scalars and the composition, less one duplicate),
// the filtered composition (about half) and the tagged variables.
std::int64_t StreamCells(const SyntheticSize& size) {
  // With the default 20 components and 2 tags this is 4 + 40 + 24 + 10 + 2 = 80. Each term mirrors
  // a table in StreamTemplate, so a table added or removed there must be reflected here.
  return 4 + 2 * size.components + (4 + size.components) + size.components / 2 + size.tagsPerStream;
}

// Per column: stage temperatures, K-values, and both in an inverted group.
std::int64_t ColumnCells(const SyntheticSize& size) {
  // One component count is widened first so that the product is computed in 64 bits. The defaults
  // give 30 + 20 * 30 = 630, and the factor of two below makes 1260 cells per column.
  const std::int64_t profile = size.stages + std::int64_t{size.components} * size.stages;
  return 2 * profile;
}

// Appends quoted names numbered from 1, separated by commas, without the brackets around them. A
// count of 0 appends nothing, which leaves the caller with a valid empty array.
void Names(std::ostringstream& json, const char* prefix, int count) {
  for (int i = 0; i < count; ++i) {
    json << (i ? ", " : "") << '"' << prefix << ' ' << i + 1 << '"';
  }
}

}  // namespace

std::int64_t CellCount(const SyntheticSize& size) {
  return size.streams * StreamCells(size) + size.columns * ColumnCells(size);
}

// Only the two counts are chosen; components, stages and tags keep their defaults. For 100000
// cells, 10000 / 1260 gives 7 columns, and (100000 - 8820) / 80 gives 1139 streams, 99940 cells in
// all. Both divisions round down, and the minimum of one each means a tiny target is exceeded:
// 1000 yields one column and one stream, 1340 cells.
SyntheticSize SizeForCells(std::int64_t cells) {
  SyntheticSize size;
  // A tenth of the cells in columns, the rest in streams.
  size.columns = static_cast<int>(std::max<std::int64_t>(1, cells / 10 / ColumnCells(size)));
  size.streams = static_cast<int>(
      std::max<std::int64_t>(1, (cells - size.columns * ColumnCells(size)) / StreamCells(size)));
  return size;
}

std::string SyntheticCaseJson(const SyntheticSize& size) {
  std::ostringstream json;
  // The literal stops inside the open ComponentName array, so the next two statements must follow
  // directly to fill and close it. The fluid package comes first in the object list, which is why
  // every later object can start with a comma.
  json << R"({"name": "Synthetic plant", "unitSets": ["SI", "Field"],
  "quantities": [
    {"name": "Temperature", "units": {"SI": "K", "Field": {"unit": "F", "scale": 1.8, "offset": -459.67}}},
    {"name": "Pressure", "units": {"SI": "kPa", "Field": {"unit": "psia", "scale": 0.1450377}}},
    {"name": "MolarFlow", "units": {"SI": "kmol/h", "Field": {"unit": "lbmol/h", "scale": 2.204623}}}
  ],
  "variables": [
    {"name": "ComponentName", "type": "Text", "dimensions": ["Component"]},
    {"name": "Method", "state": "specified", "enumeration": ["Peng-Robinson", "Ideal", "Steam tables"]},
    {"name": "FluidPackage", "attaches": "FluidPackage"},
    {"name": "Temperature", "type": "Temperature", "state": "specified"},
    {"name": "Pressure", "type": "Pressure", "state": "specified"},
    {"name": "MolarFlow", "type": "MolarFlow"},
    {"name": "VapourFraction"},
    {"name": "Composition", "dimensions": ["Component"], "state": "specified"},
    {"name": "StageName", "type": "Text", "dimensions": ["Stage"]},
    {"name": "StageTemperature", "type": "Temperature", "dimensions": ["Stage"]},
    {"name": "KValue", "dimensions": ["Component", "Stage"]}
  ],
  "types": [
    {"name": "FluidPackage", "variables": ["ComponentName", "Method"]},
    {"name": "Stream", "variables": ["Temperature", "Pressure", "MolarFlow", "VapourFraction",
      {"name": "Composition", "labels": ["FluidPackage:ComponentName"]}, "FluidPackage"]},
    {"name": "Column", "variables": [{"name": "StageTemperature", "labels": ["StageName"]},
      "StageName", {"name": "KValue", "labels": ["StageName"]}, "FluidPackage"]}
  ],
  "objects": [
    {"name": "FP", "type": "FluidPackage", "values": {"Method": "Ideal", "ComponentName": [)";
  Names(json, "Component", size.components);
  json << "]}}";
  for (int s = 0; s < size.streams; ++s) {
    json << ",\n    {\"name\": \"S-" << s
         << "\", \"type\": \"Stream\", \"values\": {\"Temperature\": " << 280 + s % 100
         << ", \"Pressure\": " << 100 + s % 50 << ", \"MolarFlow\": " << 10 + s
         << ", \"VapourFraction\": 0.5, \"FluidPackage\": \"FP\", \"Composition\": [";
    for (int c = 0; c < size.components; ++c) {
      // Values alternate around the 0.05 threshold of the template's path filter, so 10 of 20
      // components pass it, as StreamCells assumes. Those 20 fractions also add up to 1.
      json << (c ? ", " : "") << (c % 2 == 0 ? 0.08 : 0.02);  // every other one above 5 %
    }
    // Closes the composition and the values, so that the tags become a sibling of the values.
    json << "]}, \"tags\": [";
    for (int t = 0; t < size.tagsPerStream; ++t) {
      // The tag must equal the UniqueTag of the stream template. Variables alternate, and the
      // label number keeps entries apart once a variable repeats: tags 0 and 2 both name
      // Temperature, as "key 0" and "key 2".
      json << (t ? ", " : "") << R"({"tag": "Key", "variable": ")"
           << (t % 2 == 0 ? "Temperature" : "Pressure") << R"(", "label": "key )" << t << "\"}";
    }
    json << "]}";
  }
  for (int c = 0; c < size.columns; ++c) {
    json << ",\n    {\"name\": \"T-" << c
         << R"(", "type": "Column", "values": {"FluidPackage": "FP", "StageName": [)";
    Names(json, "Stage", size.stages);
    json << "], \"StageTemperature\": [";
    for (int s = 0; s < size.stages; ++s) {
      json << (s ? ", " : "") << 300 + s;
    }
    json << "], \"KValue\": [";
    // Components are the outer array and stages the inner one, following the order of KValue's
    // declared dimensions.
    for (int i = 0; i < size.components; ++i) {
      json << (i ? ", " : "") << '[';
      for (int s = 0; s < size.stages; ++s) {
        json << (s ? ", " : "") << 0.5 + 0.01 * (i + s);
      }
      json << ']';
    }
    json << "]}}";
  }
  json << "\n  ]\n}\n";
  return json.str();
}

std::string StreamTemplate() {
  return R"(<Workbook><WorkSheet Name="Stream" Top="1" Left="1">
  <Message Top="0" Left="1">Stream</Message>
  <TABLE Title="Conditions" Units="COLUMN">
    <DATA>Temperature</DATA><DATA>Pressure</DATA><DATA>MolarFlow</DATA><DATA>VapourFraction</DATA>
  </TABLE>
  <TABLE Title="Composition" Location="Side"><DATA Label="Mole fraction">Composition</DATA></TABLE>
  <SUBSECTION>
    <TABLE Title="List" OneColumn="True" Units="BOTH">
      <DATA>Temperature</DATA><DATA>Pressure</DATA><DATA>MolarFlow</DATA><DATA>VapourFraction</DATA>
      <DATA>Temperature</DATA><DATA>Composition</DATA>
    </TABLE>
    <TABLE Title="Main components" Location="Side" PathFilter="Composition" PathFilterValue="0.05" FilterType="G">
      <DATA Label="above 5 %">Composition</DATA>
    </TABLE>
  </SUBSECTION>
  <TABLE Title="Group" Orientation="Vertical">
    <DATAGROUP MergeType="ROW" Label="Composition"><DATA>Composition</DATA></DATAGROUP>
  </TABLE>
  <TABLE Title="Key variables" UniqueTag="Key" LabelMoniker=":Name"/>
</WorkSheet></Workbook>
)";
}

std::string ColumnTemplate() {
  // Both tables show the same two variables, hence the doubled profile in ColumnCells.
  return R"(<Workbook><WorkSheet Name="Column" Top="1" Left="1">
  <TABLE Title="Profiles" Units="ROW"><DATA Label="T">StageTemperature</DATA><DATA>KValue</DATA></TABLE>
  <TABLE Title="Inverted" OneColumn="True">
    <DATAGROUP MergeType="COLUMN" ShouldInvert="YES"><DATA>StageTemperature</DATA><DATA>KValue</DATA></DATAGROUP>
  </TABLE>
</WorkSheet></Workbook>
)";
}

void WriteSyntheticPlant(const SyntheticSize& size, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const auto write = [&](const char* name, const std::string& text) {
    // Binary mode keeps line ends as written on every platform. The stream is closed before it is
    // tested, because buffered text may reach the disk only then and a full disk would otherwise
    // go unnoticed.
    std::ofstream out(folder / name, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
      throw std::runtime_error("could not write " + (folder / name).string());
    }
  };
  write("plant.case.json", SyntheticCaseJson(size));
  write("stream.xml", StreamTemplate());
  write("column.xml", ColumnTemplate());
  write("plant.job.json", R"({
  "case": "plant.case.json",
  "output": "plant.xlsx",
  "sheets": [
    {"template": "stream.xml", "type": "Stream"},
    {"template": "column.xml", "type": "Column"}
  ]
}
)");
}
