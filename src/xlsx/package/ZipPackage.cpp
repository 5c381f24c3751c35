/*
 * Wraps one libzip archive: parts are looked up by name, inflated in pieces with their length
 * checked against the entry, and replaced through sources that libzip reads only when the archive
 * closes. Reading goes through Open and Part::Read, which take the package's lock for their libzip
 * calls. Rewriting goes through Replace or ReplaceWithDeflated, which note in replaced_ what each
 * new entry holds, and then Close, which turns those notes and the untouched entries into the list
 * Written returns.
 */
#include "xlsx/package/ZipPackage.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>
#include <utility>

#include "xlsx/package/PartDeflate.h"
#include "xlsx/package/PartNames.h"
#include "xlsx/package/WorkbookReadErrors.h"

namespace TelmXlsx {

namespace {

// The text is copied before zip_error_fini, which may free the string zip_error_strerror returned.
std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// Gives the codes a user can act on a sentence of their own; the rest carry libzip's text in
// brackets.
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

// Reached only while the archive is still held: after a successful Close the pointer is null and
// nothing is discarded.
void ZipPackage::Closer::operator()(zip* archive) const {
  zip_discard(archive);
}

void ZipPackage::Part::Closer::operator()(zip_file* file) const {
  zip_fclose(file);
}

ZipPackage::ZipPackage(const std::string& path) : ZipPackage(path, Purpose::kRead) {}

ZipPackage::ZipPackage(const std::string& path, Purpose purpose) : path_(path) {
  int error = 0;
  // Reading and checking both open read-only with libzip's consistency check. Rewriting passes no
  // flags, so the archive can be changed, and a missing file is an error rather than a new
  // package.
  const int flags = purpose == Purpose::kRewrite ? 0 : ZIP_RDONLY | ZIP_CHECKCONS;
  archive_.reset(zip_open(path.c_str(), flags, &error));
  if (archive_ == nullptr) {
    // The same failure has two forms: a full sentence naming the file for a workbook being read,
    // and libzip's bare words for the other purposes.
    if (purpose == Purpose::kRead) {
      throw OpenError(path, error);
    }
    throw PackageFault(ZipErrorText(error));
  }
  if (purpose == Purpose::kRead) {
    RefuseEntriesOfOnePart();
  }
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
    // When the folded name is already there nothing is inserted and first points to the earlier
    // entry, so the message can quote both spellings, e.g. xl/workbook.xml and xl/Workbook.xml.
    const auto [first, added] = entries.try_emplace(FoldedPartName(name), name);
    if (!added) {
      throw WorkbookReadError("the workbook " + path_ + " holds both " + first->second + " and " +
                              name + "; it may have been tampered with");
    }
  }
}

ZipPackage::~ZipPackage() = default;

std::optional<std::uint64_t> ZipPackage::Locate(std::string_view part) const {
  // The exact name first: the zip library finds it through its hash table,
  // where a name matched without regard to case is sought entry by entry,
  // which a workbook of ten thousand sheets would pay for each of them.
  const std::string name(part);
  zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), 0);
  if (index < 0) {
    index = zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_NOCASE);
  }
  // The escaped spelling has been tried as it stands by now, so an entry whose own name contains
  // the escape is found before a decoded one. A part name that cannot be decoded simply counts as
  // not found.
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
  // Held until the Part is built, so the lookup, the stat and the error code read after a failed
  // open all belong to this call.
  const std::lock_guard<std::mutex> lock(calls_);
  const std::optional<std::uint64_t> index = Locate(part);
  if (!index) {
    throw DamagedPart(path_, part, 0, "is missing");
  }
  zip_stat_t entry;
  zip_stat_init(&entry);
  // The size must be known, since Part::Read measures what it inflates against it.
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

// The file is closed here, under the lock, rather than by the member's own destructor, which would
// run after the lock is gone. A moved-from Part holds no file and takes no lock. The package must
// outlive its parts, as its mutex is used here.
ZipPackage::Part::~Part() {
  if (file_ != nullptr) {
    const std::lock_guard<std::mutex> lock(package_->calls_);
    file_.reset();
  }
}

std::size_t ZipPackage::Part::Read(char* buffer, std::size_t size) {
  // The lock covers the read and the fetching of its error; the counting below touches only this
  // Part and runs without it.
  std::unique_lock<std::mutex> lock(package_->calls_);
  const zip_int64_t got = zip_fread(file_.get(), buffer, size);
  if (got < 0) {
    const int code = zip_error_code_zip(zip_file_get_error(file_.get()));
    throw DamagedPart(package_->path_, name_, 0,
                      code == ZIP_ER_CRC ? "does not match its checksum (CRC error)"
                                         : "cannot be read (" + ZipErrorText(code) + ")");
  }
  lock.unlock();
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

std::optional<std::uint64_t> ZipPackage::RecordedSize(std::string_view part) const {
  const std::optional<std::uint64_t> index = Locate(part);
  zip_stat_t entry;
  zip_stat_init(&entry);
  if (!index || zip_stat_index(archive_.get(), *index, 0, &entry) != 0 ||
      (entry.valid & ZIP_STAT_SIZE) == 0) {
    return std::nullopt;
  }
  return entry.size;
}

std::string ZipPackage::ReadWhole(std::string_view part) const {
  Part input = Open(part);
  std::string text;
  char buffer[1 << 16];
  // Runs until Read returns 0, which is also what completes the length check.
  while (const std::size_t got = input.Read(buffer, sizeof buffer)) {
    text.append(buffer, got);
  }
  return text;
}

std::string ZipPackage::ZipWords() const {
  return zip_error_strerror(zip_get_error(archive_.get()));
}

void ZipPackage::Replace(std::string_view part, std::string text) {
  const std::optional<std::uint64_t> index = Locate(part);
  if (!index) {
    throw PackageFault("the package has no such part");
  }
  // The source does not copy or own the bytes (last argument 0), so they must stay in place until
  // the package closes. A deque keeps its elements where they are when more are added; a vector
  // could move them, and short strings keep their bytes inside themselves.
  const std::string& kept = replacements_.emplace_back(std::move(text));
  zip_source_t* source = zip_source_buffer(archive_.get(), kept.data(), kept.size(), 0);
  if (source == nullptr) {
    throw PackageFault(ZipWords());
  }
  if (zip_file_replace(archive_.get(), *index, source, 0) != 0) {
    // libzip takes the source over only on success, so it is freed here after a failure.
    zip_source_free(source);
    throw PackageFault(ZipWords());
  }
  // The entry keeps its index and its own name, which may differ in case from the part asked for.
  replaced_[*index] =
      WrittenPart{zip_get_name(archive_.get(), *index, 0), kept.size(), Crc32(kept), false};
}

namespace {

// A deflated part as the zip library reads it while the package closes: it
// stores the bytes as they are, with the sizes and checksum given.
struct DeflatedSource {
  DeflatedPart part;
  std::uint64_t position = 0;
  zip_error_t error{};
};

// libzip calls this with one command at a time; state is the DeflatedSource that
// ReplaceWithDeflated allocated.
zip_int64_t Supply(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* source = static_cast<DeflatedSource*>(state);
  const DeflatedPart& part = source->part;
  switch (command) {
    case ZIP_SOURCE_OPEN:
      // Starts from the beginning on each open, so the source can be read more than once.
      source->position = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      // The last piece is cut to what remains, and then 0 marks the end: 100,000 bytes asked for
      // 65,536 at a time give 65,536, 34,464 and 0.
      const std::uint64_t count =
          std::min<std::uint64_t>(length, part.deflatedSize - source->position);
      if (!part.read(source->position, static_cast<char*>(data), count)) {
        zip_error_set(&source->error, ZIP_ER_READ, errno);
        return -1;
      }
      source->position += count;
      return static_cast<zip_int64_t>(count);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source->error);
      if (stat == nullptr) {
        return -1;
      }
      zip_stat_init(stat);
      stat->size = part.size;
      stat->comp_size = part.deflatedSize;
      // Naming the method as deflate, with both sizes and the checksum marked valid, is what lets
      // libzip store the bytes without compressing them again.
      stat->comp_method = ZIP_CM_DEFLATE;
      stat->crc = part.crc;
      stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&source->error);
      // The state ends here, so nothing may use it after this command.
      delete source;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace

void ZipPackage::ReplaceWithDeflated(std::string_view part, DeflatedPart deflated) {
  const std::optional<std::uint64_t> index = Locate(part);
  auto state = std::make_unique<DeflatedSource>();
  state->part = std::move(deflated);
  zip_error_init(&state->error);
  zip_source_t* source = zip_source_function(archive_.get(), Supply, state.get());
  if (source == nullptr) {
    throw PackageFault(ZipWords());
  }
  // Noted while state still owns the part; from the release on, freeing the source frees the state
  // through ZIP_SOURCE_FREE.
  const WrittenPart written{std::string(part), state->part.size, state->part.crc, false};
  state.release();  // the source frees it
  if (index) {
    // The new entry gets an index of its own. A note left under the old one would make ToBeWritten
    // list the deleted entry as well.
    replaced_.erase(*index);
  }
  zip_int64_t added = -1;
  // The old entry is deleted first, because adding a name that is still present fails. If the
  // deletion fails nothing is added, and the source, still ours, is freed below.
  if ((index && zip_delete(archive_.get(), *index) != 0) ||
      (added = zip_file_add(archive_.get(), written.name.c_str(), source, ZIP_FL_ENC_UTF_8)) < 0) {
    zip_source_free(source);
    throw PackageFault(ZipWords());
  }
  replaced_[static_cast<std::uint64_t>(added)] = written;
}

std::optional<WrittenPart> ZipPackage::RecordedEntry(std::string_view part) const {
  const std::optional<std::uint64_t> index = Locate(part);
  zip_stat_t entry;
  zip_stat_init(&entry);
  // Size, checksum and name must all be recorded; an entry lacking one is treated like a missing
  // part.
  if (!index || zip_stat_index(archive_.get(), *index, 0, &entry) != 0 ||
      (entry.valid & (ZIP_STAT_SIZE | ZIP_STAT_CRC | ZIP_STAT_NAME)) !=
          (ZIP_STAT_SIZE | ZIP_STAT_CRC | ZIP_STAT_NAME)) {
    return std::nullopt;
  }
  return WrittenPart{entry.name, entry.size, entry.crc, false};
}

// What each entry left in the package will be once it is closed: a part
// replaced as it was given, any other as it is in the package now.
std::vector<WrittenPart> ZipPackage::ToBeWritten() const {
  std::vector<WrittenPart> parts;
  const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<std::uint64_t>(i);
    if (const auto replaced = replaced_.find(index); replaced != replaced_.end()) {
      parts.push_back(replaced->second);
      continue;
    }
    zip_stat_t entry;
    zip_stat_init(&entry);
    // Deleted entries still count among the indexes until the package closes; the stat fails for
    // them, which drops them from the list.
    if (zip_stat_index(archive_.get(), index, 0, &entry) == 0 &&
        (entry.valid & ZIP_STAT_NAME) != 0) {
      parts.push_back(WrittenPart{entry.name, entry.size, entry.crc, true});
    }
  }
  return parts;
}

void ZipPackage::Close() {
  // Gathered before zip_close, which frees the archive, but published in written_ only once
  // closing has succeeded.
  std::vector<WrittenPart> written = ToBeWritten();
  if (zip_close(archive_.get()) != 0) {
    throw PackageFault(ZipWords());
  }
  // After a failed close the archive is still owned and is discarded with the package. After a
  // successful one it must be released, or it would be freed twice, and only then are the
  // replacement texts no longer needed.
  archive_.release();  // closing freed it
  replacements_.clear();
  written_ = std::move(written);
}

}  // namespace TelmXlsx
