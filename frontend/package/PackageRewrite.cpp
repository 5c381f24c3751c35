#include "package/PackageRewrite.h"

#include <zip.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <memory>

#include "package/SheetDataSplice.h"
#include "sheets/XmlText.h"
#include "xlsx/package/ZipParts.h"

namespace TelmFrontEnd {

namespace {

constexpr std::string_view kWorkbookProtection = "<workbookProtection lockStructure=\"1\"/>";

// What the edits put in besides what they always do.
struct EditInputs {
  std::string_view programVersion;
  const std::vector<PrintTitle>& printTitles;
};

// The parts the front end rewrites, each by its edit; an edit that returns
// an empty text could not find its place. A package may lack a part that is
// not required (it then has nothing to edit there).
struct PartEdit {
  const char* part;
  bool required;
  std::string (*edit)(std::string_view text, const EditInputs& inputs);
};
constexpr std::array<PartEdit, 2> kEdits = {{
    {"xl/workbook.xml", true,
     [](std::string_view text, const EditInputs& inputs) {
       const std::string locked = WithLockedStructure(text);
       return locked.empty() ? locked : WithPrintTitles(locked, inputs.printTitles);
     }},
    {"docProps/app.xml", false,
     [](std::string_view text, const EditInputs& inputs) {
       return WithProgramNamed(text, inputs.programVersion);
     }},
}};

struct ArchiveDiscarder {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscarder>;

// Replaces the part by its edit; `kept` holds the new text until the archive is closed.
std::string EditPart(zip_t* archive, const PartEdit& edit, const EditInputs& inputs,
                     std::string& kept) {
  const std::string name = edit.part;
  const zip_int64_t index = zip_name_locate(archive, edit.part, 0);
  if (index < 0) {
    return edit.required ? name + " is missing" : std::string();
  }
  std::string text;
  std::string problem;
  if (!TelmXlsx::ReadPart(archive, static_cast<zip_uint64_t>(index), text, problem)) {
    return name + ": " + problem;
  }
  kept = edit.edit(text, inputs);
  if (kept.empty()) {
    return name + " is not as the workbook library writes it";
  }
  zip_source_t* source = zip_source_buffer(archive, kept.data(), kept.size(), 0);
  if (source == nullptr) {
    return name + " cannot be replaced (" + TelmXlsx::ArchiveError(archive) + ")";
  }
  if (zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0) != 0) {
    zip_source_free(source);
    return name + " cannot be replaced (" + TelmXlsx::ArchiveError(archive) + ")";
  }
  return std::string();
}

// A whole number of at most nine digits, all of `text`.
bool ReadNumber(std::string_view text, unsigned& number) {
  if (text.empty() || text.size() > 9) {
    return false;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

// `text` with the content of its first <element>...</element> (or <element/>)
// replaced by `content`, or without the element when `content` is empty. An
// element not there is added at the start of the Properties element, whose
// children may come in any order. Empty when there is no Properties element.
std::string WithElement(std::string_view text, std::string_view element, std::string_view content) {
  const std::string open = "<" + std::string(element) + ">";
  const std::string close = "</" + std::string(element) + ">";
  const std::string empty = "<" + std::string(element) + "/>";
  const std::string replacement =
      content.empty() ? std::string() : open + std::string(content) + close;
  std::size_t from = text.find(open);
  std::size_t to = std::string_view::npos;
  if (from != std::string_view::npos) {
    to = text.find(close, from);
    to = to == std::string_view::npos ? to : to + close.size();
  } else if ((from = text.find(empty)) != std::string_view::npos) {
    to = from + empty.size();
  }
  if (to == std::string_view::npos) {
    const std::size_t properties = text.find("<Properties");
    from = properties == std::string_view::npos ? properties : text.find('>', properties);
    if (from == std::string_view::npos || text[from - 1] == '/') {
      return std::string();
    }
    to = ++from;
  }
  return Spliced(text, from, to, replacement);
}

}  // namespace

std::string AppVersionOf(std::string_view version) {
  std::array<unsigned, 3> numbers{};  // major, minor, patch
  std::size_t count = 0;
  for (std::size_t start = 0;;) {
    const std::size_t dot = version.find('.', start);
    const std::string_view part =
        dot == std::string_view::npos ? version.substr(start) : version.substr(start, dot - start);
    if (count == numbers.size() || !ReadNumber(part, numbers[count++])) {
      return std::string();
    }
    if (dot == std::string_view::npos) {
      break;
    }
    start = dot + 1;
  }
  if (numbers[0] > 99 || numbers[1] > 99 || numbers[2] > 99) {
    return std::string();
  }
  char text[32];
  std::snprintf(text, sizeof text, "%02u.%02u%02u", numbers[0], numbers[1], numbers[2]);
  return text;
}

std::string WithProgramNamed(std::string_view app, std::string_view version) {
  const std::string named = WithElement(app, "Application", kApplicationName);
  return named.empty() ? named : WithElement(named, "AppVersion", AppVersionOf(version));
}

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
  return Spliced(workbook, at, at, kWorkbookProtection);
}

std::string RewritePackage(const std::string& path, std::string_view programVersion,
                           const std::vector<PrintTitle>& printTitles, StreamedSheets* rows) {
  const EditInputs inputs{programVersion, printTitles};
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
  std::array<std::string, kEdits.size()> texts;
  for (std::size_t i = 0; i < kEdits.size(); ++i) {
    if (std::string problem = EditPart(archive.get(), kEdits[i], inputs, texts[i]);
        !problem.empty()) {
      return problem;
    }
  }
  std::vector<SplicedPart> spliced;  // read while the archive is closed
  if (rows != nullptr) {
    if (std::string problem = SpliceSheetRows(archive.get(), *rows, spliced); !problem.empty()) {
      return problem;
    }
  }
  // Closing writes the new package beside the old one and renames it over it;
  // when that fails the old one stays.
  if (zip_close(archive.get()) != 0) {
    return "rewriting it failed (" + TelmXlsx::ArchiveError(archive.get()) + ")";
  }
  archive.release();  // closing freed it
  return std::string();
}

}  // namespace TelmFrontEnd
