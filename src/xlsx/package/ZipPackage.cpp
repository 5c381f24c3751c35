#include "xlsx/package/ZipPackage.h"

#include <zip.h>

#include <unordered_map>

#include "xlsx/package/PartNames.h"
#include "xlsx/package/WorkbookReadErrors.h"

namespace TelmXlsx {

namespace {

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

WorkbookReadError OpenError(const std::string& path, int code) {
  switch (code) {
    case ZIP_ER_NOENT:
      return WorkbookReadError("the workbook " + path + " does not exist");
    case ZIP_ER_NOZIP:
      return NotAWorkbook(path, "it is not a zip package, as .xlsx and .xlsm files are");
    case ZIP_ER_INCONS:
      return WorkbookReadError("the workbook " + path +
                               " is damaged: its zip directory does not match its entries");
    default:
      return WorkbookReadError("the workbook " + path + " cannot be read (" + ZipErrorText(code) +
                               ")");
  }
}

}  // namespace

void ZipPackage::Closer::operator()(zip* archive) const {
  zip_discard(archive);
}

void ZipPackage::Part::Closer::operator()(zip_file* file) const {
  zip_fclose(file);
}

ZipPackage::ZipPackage(const std::string& path) : path_(path) {
  int error = 0;
  archive_.reset(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (archive_ == nullptr) {
    throw OpenError(path, error);
  }
  RefuseEntriesOfOnePart();
}

// Part names are matched without regard to case or escapes, so entries that
// differ only so are one part twice, and which of them is read is each
// program's own choice: a spreadsheet program could show one and apply read
// the other.
void ZipPackage::RefuseEntriesOfOnePart() const {
  const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
  std::unordered_map<std::string, std::string> entries;  // by folded name
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* name = zip_get_name(archive_.get(), static_cast<zip_uint64_t>(index), 0);
    if (name == nullptr) {
      continue;
    }
    const auto [first, added] = entries.try_emplace(FoldedPartName(name), name);
    if (!added) {
      throw WorkbookReadError("the workbook " + path_ + " holds both " + first->second + " and " +
                              name + "; it may have been tampered with");
    }
  }
}

ZipPackage::~ZipPackage() = default;

std::optional<std::uint64_t> ZipPackage::Locate(std::string_view part) const {
  zip_int64_t index = zip_name_locate(archive_.get(), std::string(part).c_str(), ZIP_FL_NOCASE);
  if (index < 0 && part.find('%') != std::string_view::npos) {
    if (const std::optional<std::string> decoded = PercentDecoded(part)) {
      index = zip_name_locate(archive_.get(), decoded->c_str(), ZIP_FL_NOCASE);
    }
  }
  if (index < 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(index);
}

ZipPackage::Part ZipPackage::Open(std::string_view part) const {
  const std::optional<std::uint64_t> index = Locate(part);
  if (!index) {
    throw DamagedPart(path_, part, 0, "is missing");
  }
  zip_stat_t entry;
  zip_stat_init(&entry);
  if (zip_stat_index(archive_.get(), *index, 0, &entry) != 0 ||
      (entry.valid & ZIP_STAT_SIZE) == 0) {
    throw DamagedPart(path_, part, 0, "has no readable entry");
  }
  zip_file* file = zip_fopen_index(archive_.get(), *index, 0);
  if (file == nullptr) {
    const int code = zip_error_code_zip(zip_get_error(archive_.get()));
    throw DamagedPart(path_, part, 0,
                      code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD
                          ? "is encrypted, which a workbook's parts never are"
                          : "cannot be opened (" + ZipErrorText(code) + ")");
  }
  return Part(*this, std::string(part), file, entry.size);
}

ZipPackage::Part::Part(const ZipPackage& package, std::string name, zip_file* file,
                       std::uint64_t size)
    : package_(&package), name_(std::move(name)), file_(file), declaredSize_(size) {}

ZipPackage::Part::~Part() = default;

std::size_t ZipPackage::Part::Read(char* buffer, std::size_t size) {
  const zip_int64_t got = zip_fread(file_.get(), buffer, size);
  if (got < 0) {
    const int code = zip_error_code_zip(zip_file_get_error(file_.get()));
    throw DamagedPart(package_->path_, name_, 0,
                      code == ZIP_ER_CRC ? "does not match its checksum (CRC error)"
                                         : "cannot be read (" + ZipErrorText(code) + ")");
  }
  readSize_ += static_cast<std::uint64_t>(got);
  // The declared size is only believed, never used to set aside memory.
  if (readSize_ > declaredSize_) {
    throw DamagedPart(
        package_->path_, name_, 0,
        "holds more than the " + std::to_string(declaredSize_) + " bytes its entry records");
  }
  if (got == 0 && readSize_ < declaredSize_) {
    throw DamagedPart(package_->path_, name_, 0,
                      "ends after " + std::to_string(readSize_) + " of the " +
                          std::to_string(declaredSize_) + " bytes its entry records");
  }
  return static_cast<std::size_t>(got);
}

}  // namespace TelmXlsx
