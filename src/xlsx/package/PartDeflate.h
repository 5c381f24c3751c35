#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Parts of the package deflated by the front end itself, a piece of a part
// at a time, so that all of them are deflated at once on the machine's
// cores; the zip library then stores the deflated bytes as they are. The
// pieces of a part, deflated in order and joined, are one deflate stream:
// each but the last ends on a byte with no final block, and each starts from
// the text before it as its dictionary, so that little is lost by the cuts.
// A part of one piece is deflated whole, with libdeflate: at its level 6 it
// is faster than zlib at its default level, and the part comes out smaller.
namespace TelmXlsx {

// The most text before a piece that its deflating can use.
inline constexpr std::size_t kDeflateWindow = 32768;

// Appends to `output` the raw deflate of `piece`, which follows `before`
// (at most kDeflateWindow bytes of the part just before it; empty at its
// start), at zlib's `level`, ending the stream when `last`. False when zlib
// fails.
bool DeflatePiece(std::string_view before, std::string_view piece, bool last, int level,
                  std::string& output);

// Appends to `output` the raw deflate of the whole of `part`. False when
// there is not enough memory.
bool DeflateWhole(std::string_view part, std::string& output);

// The CRC-32 of `text`, and that of two texts joined from theirs.
std::uint32_t Crc32(std::string_view text);
std::uint32_t JoinedCrc32(std::uint32_t first, std::uint32_t second, std::uint64_t secondLength);

}  // namespace TelmXlsx
