#include "xlsx/package/PackageCheck.h"

#include <zip.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace TelmXlsx {

namespace {

// The parts every workbook the front end writes has, besides its worksheets.
constexpr const char* kRequiredParts[] = {"[Content_Types].xml", "_rels/.rels",
                                          "docProps/app.xml",    "docProps/core.xml",
                                          "xl/workbook.xml",     "xl/_rels/workbook.xml.rels",
                                          "xl/styles.xml",       "xl/theme/theme1.xml"};
constexpr std::string_view kWorksheetEnd = "</worksheet>";
constexpr std::size_t kReadBytes = 1 << 20;

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct PartCloser {
  void operator()(zip_file_t* part) const { zip_fclose(part); }
};

std::string WorksheetName(int number) {
  return "xl/worksheets/sheet" + std::to_string(number) + ".xml";
}

// Inflates the part whole; why it is not whole, or empty when it is.
std::string PartProblem(zip_t* archive, const std::string& name, bool worksheet,
                        std::vector<char>& buffer) {
  zip_stat_t entry;
  zip_stat_init(&entry);
  if (zip_stat(archive, name.c_str(), 0, &entry) != 0) {
    return name + " is missing";
  }
  if (worksheet && entry.size == 0) {
    return name + " is empty";
  }
  const std::unique_ptr<zip_file_t, PartCloser> part(zip_fopen(archive, name.c_str(), 0));
  if (part == nullptr) {
    return name + " cannot be opened";
  }
  zip_uint64_t total = 0;
  std::string tail;
  for (;;) {
    const zip_int64_t got = zip_fread(part.get(), buffer.data(), buffer.size());
    if (got < 0) {
      return name + " is damaged";
    }
    if (got == 0) {
      break;
    }
    total += static_cast<zip_uint64_t>(got);
    tail.append(buffer.data(), static_cast<std::size_t>(got));
    if (tail.size() > kWorksheetEnd.size() + 16) {
      tail.erase(0, tail.size() - kWorksheetEnd.size() - 16);
    }
  }
  if (total != entry.size) {
    return name + " holds " + std::to_string(total) + " bytes where its entry records " +
           std::to_string(entry.size);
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
  int error = 0;
  const std::unique_ptr<zip_t, ArchiveCloser> archive(
      zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (archive == nullptr) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, error);
    std::string problem =
        std::string("it is not a whole zip package (") + zip_error_strerror(&reason) + ")";
    zip_error_fini(&reason);
    return problem;
  }
  std::vector<char> buffer(kReadBytes);
  for (const char* name : kRequiredParts) {
    if (std::string problem = PartProblem(archive.get(), name, false, buffer); !problem.empty()) {
      return problem;
    }
  }
  for (int number = 1; number <= worksheets; ++number) {
    if (std::string problem = PartProblem(archive.get(), WorksheetName(number), true, buffer);
        !problem.empty()) {
      return problem;
    }
  }
  return std::string();
}

}  // namespace TelmXlsx
