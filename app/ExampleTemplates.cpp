/*
 * Pairs template files with the object of a simulation case each is written for.
 * FindExampleTemplates goes by the folder's README.md first: if its lines give even one pair,
 * those pairs are the whole answer. Otherwise it searches the first comment of each .xml file for
 * an object name. Either way an object counts only if the case has it. WriteBuiltInTemplates uses
 * neither source and writes a fixed table of templates, with the object given beside each.
 */
#include "ExampleTemplates.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "AppError.h"
#include "host/model/SimulationCase.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Strips Markdown emphasis along with blanks: in **T-100** the first kept character is at 2 and
// the last at 6, so 5 characters remain. A text of nothing but these gives an empty string.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t*_");
  if (first == std::string::npos) {
    return std::string();
  }
  return text.substr(first, text.find_last_not_of(" \t*_") - first + 1);
}

// What a README line could name an object by: `quoted` spans and table cells.
std::vector<std::string> Candidates(const std::string& line) {
  std::vector<std::string> found;
  static const std::regex quoted("`([^`]+)`");
  for (auto match = std::sregex_iterator(line.begin(), line.end(), quoted);
       match != std::sregex_iterator(); ++match) {
    found.push_back((*match)[1].str());
  }
  // Backticks stay in a cell, so a quoted name comes out bare only from its span. For | `T-100` |
  // Tower | the list is T-100, an empty text, `T-100` with its backticks, and Tower.
  std::stringstream cells(line);
  for (std::string cell; std::getline(cells, cell, '|');) {
    found.push_back(Trimmed(cell));
  }
  return found;
}

std::string ObjectNamedIn(const std::vector<std::string>& candidates, const SimulationCase& plant) {
  // Each candidate is a copy because a leading slash is cut off before the lookup: /T-100 is
  // tried, and returned, as T-100. The first one the case knows wins, so quoted spans go before
  // cells.
  for (std::string candidate : candidates) {
    if (!candidate.empty() && candidate.front() == '/') {
      candidate.erase(0, 1);
    }
    if (plant.FindObject(candidate) != nullptr) {
      return candidate;
    }
  }
  return std::string();
}

std::vector<TemplateForObject> FromReadme(const fs::path& folder, const SimulationCase& plant) {
  std::vector<TemplateForObject> pairs;
  std::ifstream readme(folder / "README.md");
  // A folder before the name is not part of the match: templates/column.xml gives column.xml,
  // which is then looked for in the given folder.
  static const std::regex templateName(R"(([A-Za-z0-9_.-]+\.xml)\b)");
  for (std::string line; std::getline(readme, line);) {
    std::smatch name;
    if (!std::regex_search(line, name, templateName)) {
      continue;
    }
    const fs::path file = folder / name[1].str();
    const std::string object = ObjectNamedIn(Candidates(line), plant);
    // The first line that pairs a file decides; later lines naming the same file are passed over.
    const bool listed = std::any_of(pairs.begin(), pairs.end(), [&](const TemplateForObject& p) {
      return p.templatePath == file.string();
    });
    if (!object.empty() && !listed && fs::is_regular_file(file)) {
      pairs.push_back({file.string(), object});
    }
  }
  return pairs;
}

// Hyphen and underscore belong to names, so T-100 is not found inside T-100-A. The cast is needed
// because isalnum is undefined for negative char values.
bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

// The object named first in the template's first comment ("for the column T-100").
std::string ObjectOfComment(const fs::path& file, const SimulationCase& plant) {
  const std::string text = ReadText(file);
  const std::size_t open = text.find("<!--");
  const std::size_t close = open == std::string::npos ? open : text.find("-->", open);
  if (close == std::string::npos) {
    return std::string();
  }
  const std::string comment = text.substr(open, close - open);
  std::size_t best = std::string::npos;
  std::string object;
  for (const ModelObject* candidate : plant.Objects()) {
    const std::string name = candidate->GetName().Str();
    for (std::size_t at = comment.find(name); at != std::string::npos;
         at = comment.find(name, at + 1)) {
      const bool whole =
          (at == 0 || !IsNameCharacter(comment[at - 1])) &&
          (at + name.size() == comment.size() || !IsNameCharacter(comment[at + name.size()]));
      // The earliest whole match wins, and at the same place the longer name: with objects Feed
      // and Feed gas, the comment "Feed gas heater" gives Feed gas, although Feed ends at a space
      // and is whole too.
      if (whole && (at < best || (at == best && name.size() > object.size()))) {
        best = at;
        object = name;
      }
    }
  }
  return object;
}

struct BuiltIn {
  const char* file;
  const char* object;
  const char* text;
};

// The comments in these templates do not name the object, so the pairing rests on the second
// field, which is not looked up in the case. Each text starts right after its opening bracket,
// because an XML declaration must come first in a file.
constexpr BuiltIn kBuiltIn[] = {
    {"inlet-gas.xml", "Inlet-Gas", R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- The inlet gas stream: conditions and composition. -->
<Workbook>
  <WorkSheet Name="Inlet gas" Top="2" Left="0">
    <Message Top="0" Left="0">Inlet gas</Message>
    <TABLE Title="Conditions" Units="ROW">
      <DATA>Temperature</DATA>
      <DATA>Pressure</DATA>
      <DATA>VapourFraction</DATA>
      <DATA>MolarFlow</DATA>
      <DATA>MassFlow</DATA>
    </TABLE>
    <TABLE Title="Composition" Location="Side">
      <DATA Label="Mole fraction">ComponentMolarFraction</DATA>
    </TABLE>
  </WorkSheet>
</Workbook>
)"},
    {"heater.xml", "E-100", R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- The sales gas heater with its feed and product streams. -->
<Workbook>
  <WorkSheet Name="Heater" Top="2" Left="0">
    <Message Top="0" Left="0">Sales gas heater</Message>
    <TABLE Title="Specification" Units="ROW">
      <DATA>OutletTemperature</DATA>
      <DATA>PressureDrop</DATA>
      <DATA>Duty</DATA>
    </TABLE>
    <TABLE Title="Streams" Units="COLUMN">
      <DATAGROUP Label="Temperature">
        <DATA>Feed:Temperature</DATA>
        <DATA>Product:Temperature</DATA>
      </DATAGROUP>
      <DATAGROUP Label="Pressure">
        <DATA>Feed:Pressure</DATA>
        <DATA>Product:Pressure</DATA>
      </DATAGROUP>
    </TABLE>
  </WorkSheet>
</Workbook>
)"},
    {"column.xml", "T-100", R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- The deethaniser: specification and stage profiles. -->
<Workbook>
  <WorkSheet Name="Column" Top="2" Left="0">
    <Message Top="0" Left="0">Deethaniser</Message>
    <TABLE Title="Specification" Units="ROW">
      <DATA>CondenserSpecification</DATA>
      <DATA>RefluxRatio</DATA>
      <DATA>DistillateRate</DATA>
      <DATA>CondenserPressure</DATA>
    </TABLE>
    <TABLE Title="Stage temperatures" Units="COLUMN">
      <DATA>StageTemperature</DATA>
    </TABLE>
    <TABLE Title="K-values" Location="Side">
      <DATA>KValue</DATA>
    </TABLE>
  </WorkSheet>
</Workbook>
)"},
};

}  // namespace

std::vector<TemplateForObject> FindExampleTemplates(const fs::path& folder,
                                                    const SimulationCase& plant) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    return {};
  }
  std::vector<TemplateForObject> pairs = FromReadme(folder, plant);
  if (!pairs.empty()) {
    return pairs;
  }
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".xml") {
      files.push_back(entry.path());
    }
  }
  // Directory order is unspecified; sorting keeps the order of the pairs the same from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    if (const std::string object = ObjectOfComment(file, plant); !object.empty()) {
      pairs.push_back({file.string(), object});
    }
  }
  return pairs;
}

std::vector<TemplateForObject> WriteBuiltInTemplates(const fs::path& folder) {
  std::error_code error;
  // The error is not looked at here: without the folder, opening the first file fails and raises
  // the InputError below.
  fs::create_directories(folder, error);
  std::vector<TemplateForObject> pairs;
  for (const BuiltIn& builtIn : kBuiltIn) {
    const fs::path file = folder / builtIn.file;
    std::ofstream out(file, std::ios::binary);
    out << builtIn.text;
    // Closed before the test, as buffered text may fail to be written only when it is flushed.
    // Files written before a failure stay in the folder.
    out.close();
    if (!out) {
      throw InputError("the demo's templates cannot be written to " + folder.string());
    }
    pairs.push_back({file.string(), builtIn.object});
  }
  return pairs;
}
