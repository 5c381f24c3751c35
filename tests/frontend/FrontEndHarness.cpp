// Calls the front end as the plug-in does, for the workbook tests: loads it
// by path, reads a description file, and prints every status it sends, one
// a line: "caller|worker<TAB>text" ("<empty>" for the empty text).
//   frontend_harness FRONTEND.so DESCRIPTION.xml FILE_STEM [PROCESS_ID|self]
#include <dlfcn.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using Entry = void (*)(xmlDocPtr, std::string, std::string, std::uint32_t, void (*)(const char*));

std::thread::id caller;

void Record(const char* status) {
  const char* who = std::this_thread::get_id() == caller ? "caller" : "worker";
  std::printf("%s\t%s\n", who, *status == '\0' ? "<empty>" : status);
  std::fflush(stdout);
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
  entry(description, "Harness case", argv[3], processId, &Record);
  xmlFreeDoc(description);
  dlclose(library);
  return 0;
}
