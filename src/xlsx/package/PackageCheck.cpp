#include "xlsx/package/PackageCheck.h"

#include <string_view>
#include <unordered_map>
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

// Why the finished package's entry for the part is not the one its writer
// put there; empty when it is.
std::string EntryProblem(const ZipPackage& package, const std::string& name, bool worksheet,
                         const std::unordered_map<std::string, const WrittenPart*>& written) {
  const auto put = written.find(name);
  const std::optional<WrittenPart> entry = package.RecordedEntry(name);
  if (put == written.end() || !entry) {
    return name + " is missing";
  }
  if (worksheet && entry->size == 0) {
    return name + " is empty";
  }
  if (entry->size != put->second->size) {
    return name + " records " + std::to_string(entry->size) + " bytes where " +
           std::to_string(put->second->size) + " were written";
  }
  if (entry->crc != put->second->crc) {
    return name + " does not match its checksum (CRC error)";
  }
  return std::string();
}

}  // namespace

std::string PackageProblem(const std::string& path, int worksheets,
                           const std::vector<WrittenPart>& written) {
  std::optional<ZipPackage> package;
  try {
    package.emplace(path, ZipPackage::Purpose::kCheck);
  } catch (const PackageFault& fault) {
    return std::string("it is not a whole zip package (") + fault.what() + ")";
  }
  std::unordered_map<std::string, const WrittenPart*> byName;
  for (const WrittenPart& part : written) {
    byName.emplace(part.name, &part);
  }
  for (const char* name : kRequiredParts) {
    if (std::string problem = EntryProblem(*package, name, false, byName); !problem.empty()) {
      return problem;
    }
  }
  std::vector<char> buffer;
  for (int number = 1; number <= worksheets; ++number) {
    const std::string name = WorksheetPart(static_cast<std::uint32_t>(number));
    std::string problem = EntryProblem(*package, name, true, byName);
    // A worksheet of the library's own the front end never saw whole.
    if (problem.empty() && byName.at(name)->copied) {
      buffer.resize(kReadBytes);
      problem = PartProblem(*package, name, true, buffer);
    }
    if (!problem.empty()) {
      return problem;
    }
  }
  return std::string();
}

}  // namespace TelmXlsx
