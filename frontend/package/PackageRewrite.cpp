#include "package/PackageRewrite.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

#include "package/SheetDataSplice.h"
#include "sheets/LibraryInsides.h"
#include "sheets/XmlText.h"
#include "xlsx/package/PartNames.h"
#include "xlsx/package/WorkbookReadErrors.h"
#include "xlsx/package/ZipPackage.h"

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
    {TelmXlsx::kWorkbookPart, true,
     [](std::string_view text, const EditInputs& inputs) {
       const std::string locked = WithLockedStructure(text);
       return locked.empty() ? locked : WithPrintTitles(locked, inputs.printTitles);
     }},
    {TelmXlsx::kAppPropertiesPart, false,
     [](std::string_view text, const EditInputs& inputs) {
       return WithProgramNamed(text, inputs.programVersion);
     }},
}};

// Replaces the part by its edit.
std::string EditPart(TelmXlsx::ZipPackage& package, const PartEdit& edit,
                     const EditInputs& inputs) {
  const std::string name = edit.part;
  if (!package.Has(name)) {
    return edit.required ? name + " is missing" : std::string();
  }
  std::string text;
  try {
    text = package.ReadWhole(name);
  } catch (const TelmXlsx::DamagedPartError& damaged) {
    return damaged.Part() + " " + damaged.Why();
  }
  std::string edited = edit.edit(text, inputs);
  if (edited.empty()) {
    return name + " is not as the workbook library writes it";
  }
  try {
    package.Replace(name, std::move(edited));
  } catch (const TelmXlsx::PackageFault& fault) {
    return name + " cannot be replaced (" + fault.what() + ")";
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
  std::size_t at = workbook.find(kLibraryBookViews);
  if (at == std::string_view::npos) {
    at = workbook.find("<sheets");
  }
  if (at == std::string_view::npos) {
    return std::string();
  }
  return Spliced(workbook, at, at, kWorkbookProtection);
}

std::string RewritePackage(const std::string& path, std::string_view programVersion,
                           const std::vector<PrintTitle>& printTitles, StreamedSheets* rows,
                           std::vector<SplicedPart>* sheetParts,
                           std::vector<TelmXlsx::WrittenPart>* written) {
  const EditInputs inputs{programVersion, printTitles};
  std::optional<TelmXlsx::ZipPackage> package;
  try {
    package.emplace(path, TelmXlsx::ZipPackage::Purpose::kRewrite);
  } catch (const TelmXlsx::PackageFault& fault) {
    return std::string("it cannot be opened as a zip package (") + fault.what() + ")";
  }
  for (const PartEdit& edit : kEdits) {
    if (std::string problem = EditPart(*package, edit, inputs); !problem.empty()) {
      return problem;
    }
  }
  if (rows != nullptr && sheetParts != nullptr) {
    if (std::string problem = SpliceSheetRows(*package, *rows, *sheetParts); !problem.empty()) {
      return problem;
    }
  }
  try {
    package->Close();
  } catch (const TelmXlsx::PackageFault& fault) {
    return std::string("rewriting it failed (") + fault.what() + ")";
  }
  if (written != nullptr) {
    *written = package->Written();
  }
  return std::string();
}

}  // namespace TelmFrontEnd
