#include "PackageRewrite.h"

#include <zip.h>

#include <array>
#include <functional>
#include <memory>

namespace TelmFrontEnd {

namespace {

constexpr std::string_view kWorkbookProtection = "<workbookProtection lockStructure=\"1\"/>";

// A part the front end rewrites, and its edit; an edit that returns an empty
// text could not find its place.
struct PartEdit {
  const char* part;
  std::function<std::string(std::string_view)> edit;
};

struct ArchiveDiscarder {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct PartCloser {
  void operator()(zip_file_t* part) const { zip_fclose(part); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscarder>;

std::string ArchiveError(zip_t* archive) {
  return zip_error_strerror(zip_get_error(archive));
}

// The whole text of the part; false (with `problem`) when it cannot be read.
bool ReadPart(zip_t* archive, zip_uint64_t index, std::string& text, std::string& problem) {
  zip_stat_t entry;
  zip_stat_init(&entry);
  const std::unique_ptr<zip_file_t, PartCloser> part(zip_fopen_index(archive, index, 0));
  if (zip_stat_index(archive, index, 0, &entry) != 0 || part == nullptr) {
    problem = "it cannot be read (" + ArchiveError(archive) + ")";
    return false;
  }
  text.resize(entry.size);
  zip_uint64_t total = 0;
  while (total < entry.size) {
    const zip_int64_t got = zip_fread(part.get(), text.data() + total, entry.size - total);
    if (got <= 0) {
      problem = "it is damaged";
      return false;
    }
    total += static_cast<zip_uint64_t>(got);
  }
  return true;
}

// Replaces the part by its edit; `kept` holds the new text until the archive is closed.
std::string EditPart(zip_t* archive, const PartEdit& edit, std::string& kept) {
  const std::string name = edit.part;
  const zip_int64_t index = zip_name_locate(archive, edit.part, 0);
  if (index < 0) {
    return name + " is missing";
  }
  std::string text;
  std::string problem;
  if (!ReadPart(archive, static_cast<zip_uint64_t>(index), text, problem)) {
    return name + ": " + problem;
  }
  kept = edit.edit(text);
  if (kept.empty()) {
    return name + " is not as the workbook library writes it";
  }
  zip_source_t* source = zip_source_buffer(archive, kept.data(), kept.size(), 0);
  if (source == nullptr) {
    return name + " cannot be replaced (" + ArchiveError(archive) + ")";
  }
  if (zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0) != 0) {
    zip_source_free(source);
    return name + " cannot be replaced (" + ArchiveError(archive) + ")";
  }
  return std::string();
}

}  // namespace

std::string WithLockedStructure(std::string_view workbook) {
  if (workbook.find("<workbookProtection") != std::string_view::npos) {
    return std::string(workbook);
  }
  // workbookPr is optional, bookViews too; sheets is not, and what may come
  // between them (workbookProtection itself, bookViews) comes before it.
  std::size_t at = workbook.find("<bookViews");
  if (at == std::string_view::npos) {
    at = workbook.find("<sheets");
  }
  if (at == std::string_view::npos) {
    return std::string();
  }
  std::string locked;
  locked.reserve(workbook.size() + kWorkbookProtection.size());
  locked.append(workbook.substr(0, at));
  locked.append(kWorkbookProtection);
  locked.append(workbook.substr(at));
  return locked;
}

std::string RewritePackage(const std::string& path, const std::vector<PrintTitle>& printTitles) {
  const std::array<PartEdit, 1> edits = {{
      {"xl/workbook.xml",
       [&](std::string_view workbook) {
         const std::string locked = WithLockedStructure(workbook);
         return locked.empty() ? locked : WithPrintTitles(locked, printTitles);
       }},
  }};
  int error = 0;
  Archive archive(zip_open(path.c_str(), 0, &error));
  if (archive == nullptr) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, error);
    std::string problem =
        std::string("it cannot be opened as a zip package (") + zip_error_strerror(&reason) + ")";
    zip_error_fini(&reason);
    return problem;
  }
  std::array<std::string, edits.size()> texts;
  for (std::size_t i = 0; i < edits.size(); ++i) {
    if (std::string problem = EditPart(archive.get(), edits[i], texts[i]); !problem.empty()) {
      return problem;
    }
  }
  // Closing writes the new package beside the old one and renames it over it;
  // when that fails the old one stays.
  if (zip_close(archive.get()) != 0) {
    return "rewriting it failed (" + ArchiveError(archive.get()) + ")";
  }
  archive.release();  // closing freed it
  return std::string();
}

}  // namespace TelmFrontEnd
