/*
 * Copies one archive entry, chosen by index, into a string sized from the entry's recorded
 * uncompressed length.
 */
#include "xlsx/package/ZipParts.h"

#include <memory>

namespace TelmXlsx {

namespace {

struct PartCloser {
  void operator()(zip_file_t* part) const { zip_fclose(part); }
};

}  // namespace

std::string ArchiveError(zip_t* archive) {
  return zip_error_strerror(zip_get_error(archive));
}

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
  // One read may return fewer bytes than asked; an empty part skips the loop and succeeds.
  while (total < entry.size) {
    const zip_int64_t got = zip_fread(part.get(), text.data() + total, entry.size - total);
    // Zero means the data ended short of the recorded size; -1 must stop here, before the unsigned
    // cast.
    if (got <= 0) {
      problem = "it is damaged";
      return false;
    }
    total += static_cast<zip_uint64_t>(got);
  }
  return true;
}

}  // namespace TelmXlsx
