// Calls the front end as the plug-in does, for the workbook tests: loads it
// by path, reads a description file, and prints every status it sends, one
// a line: "caller|worker<TAB>text" ("<empty>" for the empty text).
//   frontend_harness FRONTEND.so DESCRIPTION.xml FILE_STEM [PROCESS_ID|self]
//
// Given "self", the harness is the host the front end asks for details and
// settings: it exports Zanth_ReadVariableDetails and Zanth_Setting and
// answers from the file that TELM_HARNESS_HOST names, one variable or setting
// a line, fields separated by tabs:
//   unit-set NAME
//   details-size first                                         (answer as a host of the
//                                                              details' first form)
//   setting  NAME  VALUE                                       (for Zanth_Setting)
//   MONIKER  number  INTERNAL  QUANTITY  UNIT  SCALE  OFFSET  [DECIMALS]   (INTERNAL empty: no
//                                                                          value; DECIMALS -1)
//   MONIKER  text|enumeration|attachment  TEXT                (TEXT empty: no value)
// "\n" and "\\" in a field stand for a line feed and a backslash. Any other
// moniker names no variable. With TELM_HARNESS_STREAMED=1 the worksheets go
// through the streamed entry (driver/DescriptionStream.h), a page at a time.
#include <dlfcn.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "driver/DescriptionStream.h"
#include "host/HostSettings.h"
#include "host/VariableReading.h"

namespace {

struct Variable {
  int kind = ZANTH_KIND_NONE;
  bool hasValue = false;
  double internal = 0.0;
  double scale = 1.0;
  double offset = 0.0;
  int decimals = -1;
  std::string text;
  std::string quantity;
  std::string unit;
};

struct Host {
  std::string unitSet;
  bool firstForm = false;
  std::map<std::string, std::string, std::less<>> settings;
  std::map<std::string, Variable, std::less<>> variables;
};

std::string Unescaped(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 1 < field.size()) {
      out += field[++i] == 'n' ? '\n' : field[i];
    } else {
      out += field[i];
    }
  }
  return out;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) {
    fields.push_back(Unescaped(field));
  }
  if (!line.empty() && line.back() == '\t') {
    fields.emplace_back();
  }
  return fields;
}

int KindNamed(const std::string& name) {
  if (name == "number") {
    return ZANTH_KIND_NUMBER;
  }
  if (name == "text") {
    return ZANTH_KIND_TEXT;
  }
  if (name == "enumeration") {
    return ZANTH_KIND_ENUMERATION;
  }
  return name == "attachment" ? ZANTH_KIND_ATTACHMENT : ZANTH_KIND_NONE;
}

Host LoadHost() {
  Host host;
  const char* path = std::getenv("TELM_HARNESS_HOST");
  if (path == nullptr) {
    return host;
  }
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> fields = Fields(line);
    if (fields.size() == 2 && fields[0] == "unit-set") {
      host.unitSet = fields[1];
      continue;
    }
    if (fields.size() == 2 && fields[0] == "details-size") {
      host.firstForm = fields[1] == "first";
      continue;
    }
    if (fields.size() == 3 && fields[0] == "setting") {
      host.settings[fields[1]] = fields[2];
      continue;
    }
    if (fields.size() < 3) {
      continue;
    }
    Variable variable;
    variable.kind = KindNamed(fields[1]);
    variable.hasValue = !fields[2].empty();
    if (variable.kind == ZANTH_KIND_NUMBER && fields.size() >= 7) {
      variable.internal = variable.hasValue ? std::strtod(fields[2].c_str(), nullptr) : 0.0;
      variable.quantity = fields[3];
      variable.unit = fields[4];
      variable.scale = std::strtod(fields[5].c_str(), nullptr);
      variable.offset = std::strtod(fields[6].c_str(), nullptr);
      if (fields.size() > 7) {
        variable.decimals = std::atoi(fields[7].c_str());
      }
    } else {
      variable.text = fields[2];
    }
    host.variables[fields[0]] = variable;
  }
  return host;
}

const Host& TheHost() {
  static const Host host = LoadHost();
  return host;
}

using Entry = void (*)(xmlDocPtr, std::string, std::string, std::uint32_t, void (*)(const char*));

std::thread::id caller;

void Record(const char* status) {
  const char* who = std::this_thread::get_id() == caller ? "caller" : "worker";
  std::printf("%s\t%s\n", who, *status == '\0' ? "<empty>" : status);
  std::fflush(stdout);
}

}  // namespace

namespace {

int ReadDetails(const Host& host, const char* moniker, ZanthVariableDetails& details) {
  static const char* const empty = "";
  details = ZanthVariableDetails{};
  details.size = sizeof(ZanthVariableDetails);
  details.scale = 1.0;
  details.text = details.quantity = details.unit = empty;
  details.unitSet = host.unitSet.c_str();
  details.decimals = -1;
  const auto found = host.variables.find(std::string_view(moniker == nullptr ? "" : moniker));
  if (found == host.variables.end() || found->second.kind == ZANTH_KIND_NONE) {
    return ZANTH_KIND_NONE;
  }
  const Variable& variable = found->second;
  details.kind = variable.kind;
  details.hasValue = variable.hasValue ? 1 : 0;
  details.internal = variable.internal;
  details.scale = variable.scale;
  details.offset = variable.offset;
  details.shown = variable.internal * variable.scale + variable.offset;
  details.text = variable.text.c_str();
  details.quantity = variable.quantity.c_str();
  details.unit = variable.unit.c_str();
  details.decimals = variable.decimals;
  return variable.kind;
}

}  // namespace

extern "C" int Zanth_ReadVariableDetails(const char* moniker, ZanthVariableDetails* details) {
  const Host& host = TheHost();
  ZanthVariableDetails read;
  const int kind = ReadDetails(host, moniker, read);
  // A host of the first form knows no member after it, and writes none.
  read.size = host.firstForm ? ZANTH_VARIABLE_DETAILS_FIRST_SIZE : sizeof read;
  std::memcpy(details, &read, read.size);
  return kind;
}

extern "C" const char* Zanth_Setting(const char* name) {
  const Host& host = TheHost();
  const auto found = host.settings.find(std::string_view(name == nullptr ? "" : name));
  return found == host.settings.end() ? "" : found->second.c_str();
}

namespace {

// The description's worksheets handed over one at a time through the front
// end's streamed entry, as the plug-in hands them; every page given must be
// released before the entry returns.
struct HarnessStream {
  std::vector<const xmlNode*> pages;
  std::size_t given = 0;
  std::size_t released = 0;

  static TelmNextPage Next(void* context, const xmlNode** page) {
    auto& self = *static_cast<HarnessStream*>(context);
    if (self.given == self.pages.size()) {
      return kTelmNoMorePages;
    }
    *page = self.pages[self.given++];
    return kTelmPageGiven;
  }
  static void Release(void* context, const xmlNode*) {
    ++static_cast<HarnessStream*>(context)->released;
  }
  static const char* StoppedBecause(void*) { return ""; }
};

// Runs the streamed entry on the worksheets of `description`; false when it
// is missing or left a page unreleased.
bool GenerateStreamed(void* library, xmlDocPtr description, const char* stem,
                      std::uint32_t processId) {
  using StreamedEntry = void (*)(const TelmDescriptionStream*, const char*, const char*,
                                 std::uint32_t, void (*)(const char*));
  auto entry = reinterpret_cast<StreamedEntry>(dlsym(library, "GenerateTelmWorkbookFromStream"));
  if (entry == nullptr) {
    std::fprintf(stderr, "GenerateTelmWorkbookFromStream is not exported\n");
    return false;
  }
  HarnessStream pages;
  const xmlNode* root = xmlDocGetRootElement(description);
  for (const xmlNode* child = root == nullptr ? nullptr : root->children; child != nullptr;
       child = child->next) {
    if (child->type == XML_ELEMENT_NODE &&
        std::strcmp(reinterpret_cast<const char*>(child->name), "WorkSheet") == 0) {
      pages.pages.push_back(child);
    }
  }
  TelmDescriptionStream stream{};
  stream.version = kTelmDescriptionStreamVersion;
  stream.root = root;
  stream.pageCount = static_cast<std::int64_t>(pages.pages.size());
  stream.next = &HarnessStream::Next;
  stream.release = &HarnessStream::Release;
  stream.stoppedBecause = &HarnessStream::StoppedBecause;
  stream.context = &pages;
  entry(&stream, "Harness case", stem, processId, &Record);
  if (pages.released != pages.given) {
    std::fprintf(stderr, "the front end released %zu of the %zu pages it was given\n",
                 pages.released, pages.given);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s FRONTEND.so DESCRIPTION.xml FILE_STEM [PROCESS_ID|self]\n",
                 argv[0]);
    return 2;
  }
  caller = std::this_thread::get_id();
  // Kept mapped after dlclose, so that a leak report can still name the front end's frames.
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 3;
  }
  auto entry = reinterpret_cast<Entry>(dlsym(library, "GenerateTelmWorkbook"));
  if (entry == nullptr) {
    std::fprintf(stderr, "GenerateTelmWorkbook is not exported\n");
    return 3;
  }
  xmlDocPtr description = xmlReadFile(argv[2], nullptr, XML_PARSE_NONET);
  if (description == nullptr) {
    std::fprintf(stderr, "%s is not XML\n", argv[2]);
    return 3;
  }
  std::uint32_t processId = static_cast<std::uint32_t>(getpid()) + 1;
  if (argc > 4) {
    processId = std::string(argv[4]) == "self"
                    ? static_cast<std::uint32_t>(getpid())
                    : static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
  }
  // TELM_HARNESS_STREAMED=1: through the entry that takes the pages one at a time.
  const char* streamed = std::getenv("TELM_HARNESS_STREAMED");
  if (streamed != nullptr && std::string(streamed) == "1") {
    if (!GenerateStreamed(library, description, argv[3], processId)) {
      xmlFreeDoc(description);
      return 4;
    }
  } else {
    entry(description, "Harness case", argv[3], processId, &Record);
  }
  xmlFreeDoc(description);
  dlclose(library);
  return 0;
}
