#include "xlsx/package/PartDeflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <memory>

namespace TelmXlsx {

namespace {

const Bytef* Bytes(std::string_view text) {
  return reinterpret_cast<const Bytef*>(text.data());
}

// libdeflate's level for parts deflated whole (its default).
constexpr int kWholeLevel = 6;

struct CompressorFree {
  void operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
  }
};

}  // namespace

bool DeflateWhole(std::string_view part, std::string& output) {
  // One for each thread, made once: making one takes longer than deflating a small part.
  thread_local const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
      libdeflate_alloc_compressor(kWholeLevel));
  if (compressor == nullptr) {
    return false;
  }
  const std::size_t start = output.size();
  output.resize(start + libdeflate_deflate_compress_bound(compressor.get(), part.size()));
  const std::size_t size = libdeflate_deflate_compress(
      compressor.get(), part.data(), part.size(), output.data() + start, output.size() - start);
  output.resize(start + size);
  return size != 0 || part.empty();
}

bool DeflatePiece(std::string_view before, std::string_view piece, bool last, int level,
                  std::string& output) {
  z_stream stream{};
  // Raw deflate (no zlib header or trailer): what a zip entry holds.
  if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return false;
  }
  bool done = before.empty() || deflateSetDictionary(&stream, Bytes(before),
                                                     static_cast<uInt>(before.size())) == Z_OK;
  const std::size_t start = output.size();
  output.resize(start + deflateBound(&stream, static_cast<uLong>(piece.size())) + 16);
  stream.next_in = const_cast<Bytef*>(Bytes(piece));
  stream.avail_in = static_cast<uInt>(piece.size());
  stream.next_out = reinterpret_cast<Bytef*>(output.data() + start);
  stream.avail_out = static_cast<uInt>(output.size() - start);
  // A sync flush ends the piece on a byte, in a block that is not the last.
  const int result = done ? deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH) : Z_STREAM_ERROR;
  done = last ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0;
  output.resize(output.size() - stream.avail_out);
  deflateEnd(&stream);
  return done;
}

std::uint32_t Crc32(std::string_view text) {
  return static_cast<std::uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), Bytes(text), static_cast<uInt>(text.size())));
}

std::uint32_t JoinedCrc32(std::uint32_t first, std::uint32_t second, std::uint64_t secondLength) {
  return static_cast<std::uint32_t>(
      crc32_combine(first, second, static_cast<z_off_t>(secondLength)));
}

}  // namespace TelmXlsx
