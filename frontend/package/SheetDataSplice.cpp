#include "package/SheetDataSplice.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "sheets/LibraryInsides.h"
#include "xlsx/package/PartDeflate.h"
#include "xlsx/package/WorkbookReadErrors.h"

namespace TelmFrontEnd {

namespace {

constexpr std::string_view kEmptyRows = kLibraryEmptyRows;
constexpr std::string_view kEmptyDimension = kLibraryEmptyDimension;
// zlib's default level for the pieces of a large part: the level the
// library deflates its own parts at. A part of one piece is deflated whole
// (PartDeflate.h).
constexpr int kCellsCompression = Z_DEFAULT_COMPRESSION;
// The parts are deflated on up to this many threads at once, in pieces of
// this size (a part of the bindings is tens of megabytes).
constexpr unsigned kMostThreads = 8;
constexpr std::uint64_t kPieceSize = 1 << 20;

// A piece of a part to deflate: `length` bytes from `start` of the part's
// text, and what deflating it gave.
struct PartPiece {
  SplicedPart* part;
  std::uint64_t start;
  std::uint64_t length;
  bool last;
  std::string deflated;
  std::uint32_t crc = 0;
};

// Reads `length` bytes of the part's text from `start` on (across its pieces
// of the rows' file) into `text`.
bool ReadText(const StreamedSheets& rows, const SplicedPart& part, std::uint64_t start,
              std::uint64_t length, std::string& text) {
  text.resize(static_cast<std::size_t>(length));
  std::uint64_t done = 0;
  std::uint64_t pieceStart = 0;
  for (const SplicedPart::Piece& piece : part.pieces) {
    const std::uint64_t at = start + done;
    if (done < length && at < pieceStart + piece.length) {
      const std::uint64_t count = std::min(length - done, pieceStart + piece.length - at);
      if (!rows.Read(piece.offset + (at - pieceStart), text.data() + done, count)) {
        return false;
      }
      done += count;
    }
    pieceStart += piece.length;
  }
  return done == length;
}

// Deflates one piece of its part; false when it could not be read or deflated.
bool DeflateOne(const StreamedSheets& rows, PartPiece& piece) {
  std::string text;
  const std::uint64_t window = std::min<std::uint64_t>(piece.start, TelmXlsx::kDeflateWindow);
  if (!ReadText(rows, *piece.part, piece.start - window, window + piece.length, text)) {
    return false;
  }
  const std::string_view before = std::string_view(text).substr(0, window);
  const std::string_view own = std::string_view(text).substr(window);
  piece.crc = TelmXlsx::Crc32(own);
  // Into a scratch buffer the size of the text, then kept at its own size:
  // the deflated pieces wait until all are done.
  std::string deflated;
  const bool whole = piece.start == 0 && piece.last;
  if (!(whole ? TelmXlsx::DeflateWhole(own, deflated)
              : TelmXlsx::DeflatePiece(before, own, piece.last, kCellsCompression, deflated))) {
    return false;
  }
  piece.deflated.assign(deflated);
  return true;
}

// The pieces of every part, in order.
std::vector<PartPiece> PiecesOf(std::vector<SplicedPart>& parts) {
  std::vector<PartPiece> pieces;
  for (SplicedPart& part : parts) {
    part.size = part.pieces[0].length + part.pieces[1].length + part.pieces[2].length;
    for (std::uint64_t start = 0; start < part.size; start += kPieceSize) {
      const std::uint64_t length = std::min<std::uint64_t>(kPieceSize, part.size - start);
      pieces.push_back(PartPiece{&part, start, length, start + length == part.size, {}});
    }
  }
  return pieces;
}

// Keeps the piece's deflated bytes after those of the pieces before it: a
// part's pieces joined are its deflated bytes. Empty when it could.
std::string Keep(StreamedSheets& rows, PartPiece& piece) {
  SplicedPart& part = *piece.part;
  std::uint64_t offset = 0;
  if (!rows.Keep(piece.deflated, offset)) {
    return part.name + ": " + rows.Problem();
  }
  if (piece.start == 0) {
    part.deflated = {offset, 0};
    part.crc = piece.crc;
  } else {
    part.crc = TelmXlsx::JoinedCrc32(part.crc, piece.crc, piece.length);
  }
  part.deflated.length += piece.deflated.size();
  std::string().swap(piece.deflated);
  return std::string();
}

// Deflates every part, on several threads at once, and keeps the deflated
// bytes in the rows' file in order as soon as they are done; the first
// problem, empty for none.
std::string DeflateAll(StreamedSheets& rows, std::vector<SplicedPart>& parts) {
  std::vector<PartPiece> pieces = PiecesOf(parts);
  std::atomic<std::size_t> next{0};
  std::mutex keeping;  // guards what follows, and the rows' file
  std::vector<bool> done(pieces.size(), false);
  std::size_t kept = 0;
  std::string problem;
  const auto work = [&] {
    for (std::size_t i = next++; i < pieces.size(); i = next++) {
      const bool deflated = DeflateOne(rows, pieces[i]);
      const std::lock_guard<std::mutex> lock(keeping);
      if (!deflated && problem.empty()) {
        problem = pieces[i].part->name + " could not be read back and compressed";
      }
      done[i] = true;
      for (; kept < pieces.size() && done[kept] && problem.empty(); ++kept) {
        problem = Keep(rows, pieces[kept]);
      }
      if (!problem.empty()) {
        return;
      }
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, kMostThreads);
  std::vector<std::thread> workers;
  for (unsigned i = 1; i < threads && i < pieces.size(); ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads: those there are, and this one, do the work
    }
  }
  work();
  for (std::thread& worker : workers) {
    worker.join();
  }
  return problem;
}

// Replaces the part's entry by one of its deflated bytes, read from the rows' file.
std::string Replace(TelmXlsx::ZipPackage& package, const StreamedSheets& rows,
                    const SplicedPart& part) {
  TelmXlsx::DeflatedPart deflated;
  deflated.size = part.size;
  deflated.deflatedSize = part.deflated.length;
  deflated.crc = part.crc;
  deflated.read = [&rows, offset = part.deflated.offset](std::uint64_t at, char* into,
                                                         std::uint64_t count) {
    return rows.Read(offset + at, into, count);
  };
  try {
    package.ReplaceWithDeflated(part.name, std::move(deflated));
  } catch (const TelmXlsx::PackageFault& fault) {
    return part.name + " cannot be replaced (" + fault.what() + ")";
  }
  return std::string();
}

}  // namespace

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

std::string DeflateSheetParts(StreamedSheets& rows, std::vector<SplicedPart>& parts) {
  for (const SplicedPart& part : parts) {
    if (part.name.empty()) {
      return "a worksheet with cells is not in the workbook";
    }
  }
  rows.Finish();  // the heads, cells and tails are in the file
  if (std::string problem = DeflateAll(rows, parts); !problem.empty()) {
    return problem;
  }
  rows.Finish();  // and the deflated parts
  return rows.Problem();
}

std::string SpliceSheetRows(TelmXlsx::ZipPackage& package, StreamedSheets& rows,
                            std::vector<SplicedPart>& parts) {
  for (const SplicedPart& part : parts) {
    if (std::string problem = Replace(package, rows, part); !problem.empty()) {
      return problem;
    }
  }
  return std::string();
}

}  // namespace TelmFrontEnd
