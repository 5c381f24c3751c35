#include "SheetDataSplice.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "ZipParts.h"

namespace TelmFrontEnd {

namespace {

constexpr std::string_view kEmptyRows = "<sheetData/>";
constexpr std::string_view kEmptyDimension = "<dimension ref=\"A1\"/>";
// Fast deflate: the cells are most of the package, and a fast level packs
// sheet XML nearly as tightly as the default one.
constexpr zip_uint32_t kCellsCompression = 1;

// A sheet's part, as it is read while the archive is closed: pieces of the
// rows' file, the library's head, the rows, the library's tail.
struct SplicedPart {
  struct Piece {
    std::uint64_t offset;
    std::uint64_t length;
  };
  const StreamedSheets* file;
  std::array<Piece, 3> pieces;
  std::uint64_t position = 0;
  zip_error_t error{};

  std::uint64_t Size() const { return pieces[0].length + pieces[1].length + pieces[2].length; }

  // Up to `size` bytes from the position on; -1 when the file cannot be read.
  zip_int64_t Read(char* into, std::uint64_t size) {
    std::uint64_t done = 0;
    std::uint64_t start = 0;  // of the piece in the part
    for (const Piece& piece : pieces) {
      if (done < size && position < start + piece.length) {
        const std::uint64_t within = position - start;
        const std::uint64_t count = std::min(size - done, piece.length - within);
        if (!file->Read(piece.offset + within, into + done, count)) {
          zip_error_set(&error, ZIP_ER_READ, errno);
          return -1;
        }
        done += count;
        position += count;
      }
      start += piece.length;
    }
    return static_cast<zip_int64_t>(done);
  }
};

zip_int64_t Supply(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* part = static_cast<SplicedPart*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      part->position = 0;
      return 0;
    case ZIP_SOURCE_READ:
      return part->Read(static_cast<char*>(data), length);
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &part->error);
      if (stat == nullptr) {
        return -1;
      }
      zip_stat_init(stat);
      stat->size = part->Size();
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&part->error, data, length);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&part->error);
      delete part;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&part->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

std::string SpliceSheet(zip_t* archive, StreamedSheets& rows, const StreamedSheet& sheet) {
  if (sheet.partNumber == 0) {
    return "a worksheet with cells is not in the workbook";
  }
  const std::string name = WorksheetPart(sheet.partNumber);
  const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
  if (index < 0) {
    return name + " is missing";
  }
  std::string text;
  std::string problem;
  if (!ReadPart(archive, static_cast<zip_uint64_t>(index), text, problem)) {
    return name + ": " + problem;
  }
  std::string head;
  std::string tail;
  if (!SplitAroundRows(text, sheet.dimension, head, tail)) {
    return name + " is not as the workbook library writes it";
  }
  // Kept in the rows' file until the archive is closed, not in memory: there
  // is one for every sheet.
  auto part = std::make_unique<SplicedPart>();
  part->file = &rows;
  part->pieces[0].length = head.size();
  part->pieces[1] = {sheet.offset, sheet.length};
  part->pieces[2].length = tail.size();
  if (!rows.Keep(head, part->pieces[0].offset) || !rows.Keep(tail, part->pieces[2].offset)) {
    return name + ": " + rows.Problem();
  }
  zip_error_init(&part->error);
  zip_source_t* source = zip_source_function(archive, Supply, part.get());
  if (source == nullptr) {
    return name + " cannot be replaced (" + ArchiveError(archive) + ")";
  }
  part.release();  // the source frees it
  // A new entry in place of the old: the archive keeps an entry's former
  // compression when it is replaced by one of the same method, whatever level
  // is asked for.
  if (zip_delete(archive, static_cast<zip_uint64_t>(index)) != 0) {
    zip_source_free(source);
    return name + " cannot be replaced (" + ArchiveError(archive) + ")";
  }
  const zip_int64_t added = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (added < 0) {
    zip_source_free(source);
    return name + " cannot be replaced (" + ArchiveError(archive) + ")";
  }
  if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(added), ZIP_CM_DEFLATE,
                               kCellsCompression) != 0) {
    return name + " cannot be compressed (" + ArchiveError(archive) + ")";
  }
  return std::string();
}

}  // namespace

std::string WorksheetPart(std::uint32_t partNumber) {
  return "xl/worksheets/sheet" + std::to_string(partNumber) + ".xml";
}

bool SplitAroundRows(std::string_view text, std::string_view dimension, std::string& head,
                     std::string& tail) {
  const std::size_t rowsAt = text.find(kEmptyRows);
  const std::size_t dimensionAt = text.find(kEmptyDimension);
  if (rowsAt == std::string_view::npos || dimensionAt == std::string_view::npos ||
      dimensionAt > rowsAt || text.find(kEmptyRows, rowsAt + 1) != std::string_view::npos) {
    return false;
  }
  head.assign(text.substr(0, dimensionAt));
  head.append(dimension.empty() ? kEmptyDimension
                                : "<dimension ref=\"" + std::string(dimension) + "\"/>");
  head.append(text.substr(dimensionAt + kEmptyDimension.size(),
                          rowsAt - dimensionAt - kEmptyDimension.size()));
  head.append("<sheetData>");
  tail.assign("</sheetData>");
  tail.append(text.substr(rowsAt + kEmptyRows.size()));
  return true;
}

std::string SpliceSheetRows(zip_t* archive, StreamedSheets& rows) {
  for (const StreamedSheet& sheet : rows.Sheets()) {
    if (sheet.length == 0) {
      continue;  // no cells: the library's part is right as it is
    }
    if (std::string problem = SpliceSheet(archive, rows, sheet); !problem.empty()) {
      return problem;
    }
  }
  rows.Finish();  // the heads and tails are in the file
  return rows.Problem();
}

}  // namespace TelmFrontEnd
