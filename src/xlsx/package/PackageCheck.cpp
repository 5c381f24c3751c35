#include "xlsx/package/PackageCheck.h"

#include <string_view>
#include <vector>

#include "xlsx/package/PartNames.h"
#include "xlsx/package/WorkbookReadErrors.h"
#include "xlsx/package/ZipPackage.h"

namespace TelmXlsx {

namespace {

// The parts every workbook the front end writes has, besides its worksheets.
constexpr const char* kRequiredParts[] = {
    kContentTypesPart, kPackageRelationshipsPart,  kAppPropertiesPart, kCorePropertiesPart,
    kWorkbookPart,     kWorkbookRelationshipsPart, kStylesPart,        kThemePart};
constexpr std::string_view kWorksheetEnd = "</worksheet>";
constexpr std::size_t kReadBytes = 1 << 20;

// Reads the part whole through the package, which checks its size and
// checksum; why it is not whole, or empty when it is.
std::string PartProblem(const ZipPackage& package, const std::string& name, bool worksheet,
                        std::vector<char>& buffer) {
  const std::optional<std::uint64_t> size = package.RecordedSize(name);
  if (!size) {
    return name + " is missing";
  }
  if (worksheet && *size == 0) {
    return name + " is empty";
  }
  std::string tail;
  try {
    ZipPackage::Part part = package.Open(name);
    while (const std::size_t got = part.Read(buffer.data(), buffer.size())) {
      tail.append(buffer.data(), got);
      if (tail.size() > kWorksheetEnd.size() + 16) {
        tail.erase(0, tail.size() - kWorksheetEnd.size() - 16);
      }
    }
  } catch (const DamagedPartError& damaged) {
    return damaged.Part() + " " + damaged.Why();
  }
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) {
    tail.pop_back();
  }
  if (worksheet && !tail.ends_with(kWorksheetEnd)) {
    return name + " ends before its closing tag";
  }
  return std::string();
}

}  // namespace

std::string PackageProblem(const std::string& path, int worksheets) {
  std::optional<ZipPackage> package;
  try {
    package.emplace(path, ZipPackage::Purpose::kCheck);
  } catch (const PackageFault& fault) {
    return std::string("it is not a whole zip package (") + fault.what() + ")";
  }
  std::vector<char> buffer(kReadBytes);
  for (const char* name : kRequiredParts) {
    if (std::string problem = PartProblem(*package, name, false, buffer); !problem.empty()) {
      return problem;
    }
  }
  for (int number = 1; number <= worksheets; ++number) {
    if (std::string problem =
            PartProblem(*package, WorksheetPart(static_cast<std::uint32_t>(number)), true, buffer);
        !problem.empty()) {
      return problem;
    }
  }
  return std::string();
}

}  // namespace TelmXlsx
