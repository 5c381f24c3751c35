// Case files through the loader, and a unique-tag search over what loads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/Document.h"
#include "host/model/CaseFileLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto plant =
        LoadCaseText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.case.json");
    for (ModelObject* object : plant->Objects()) {
      MatrixInfoMessage search{Text("Key")};
      while (object->GenMessage(search) && search.index < 1000) {
        ++search.index;
      }
    }
  } catch (const CaseFileError&) {
  }
  return 0;
}
