// Parts deflated in pieces: the pieces joined are one deflate stream that
// inflates to the whole text, and the pieces' CRCs join to the whole's. A
// part deflated whole inflates to itself.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "xlsx/package/PartDeflate.h"

namespace TelmXlsx {
namespace {

// Negative window bits make zlib read raw deflate, with no header or trailer around it. The buffer
// has one byte more than the text expected, so a stream that yields too much shows as a longer
// text or a missing Z_STREAM_END, and an empty text still leaves inflate room to write.
std::string Inflated(const std::string& deflated, std::size_t size) {
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, -MAX_WBITS), Z_OK);
  std::string text(size + 1, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  stream.avail_in = static_cast<uInt>(deflated.size());
  stream.next_out = reinterpret_cast<Bytef*>(text.data());
  stream.avail_out = static_cast<uInt>(text.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END) << "one whole stream, ended once";
  text.resize(text.size() - stream.avail_out);
  inflateEnd(&stream);
  return text;
}

// Row markup cut at exactly `size` bytes, often in mid-tag. It repeats itself with changing
// numbers, so it deflates well when earlier text can be referred to; row 1 holds 0.250000.
std::string RowsLike(std::size_t size) {
  std::string text;
  for (int row = 1; text.size() < size; ++row) {
    text += "<row r=\"" + std::to_string(row) + "\"><c r=\"B" + std::to_string(row) +
            "\" s=\"3\"><v>" + std::to_string(row * 0.25) + "</v></c></row>";
  }
  text.resize(size);
  return text;
}

std::string Noise(std::size_t size) {
  std::mt19937 random(7);
  std::string text(size, '\0');
  for (char& c : text) {
    c = static_cast<char>(random() & 0xFF);
  }
  return text;
}

TEST(PartDeflate, PiecesJoinedInflateToTheWholeText) {
  struct Case {
    std::string text;
    std::size_t piece;
  };
  // The pieces run from the whole text at once down to 33 bytes: 50,000 bytes then make 1,516
  // pieces, the last of 5.
  for (const Case& each : {Case{RowsLike(1), 1}, Case{RowsLike(100'000), 100'000},
                           Case{RowsLike(100'000), 7'000}, Case{RowsLike(300'000), 65'536},
                           Case{Noise(200'000), 50'000}, Case{RowsLike(50'000), 33}}) {
    std::string deflated;
    std::uint32_t crc = 0;
    for (std::size_t start = 0; start < each.text.size(); start += each.piece) {
      const std::string_view piece = std::string_view(each.text).substr(start, each.piece);
      // The first piece has nothing before it, and a later one gets at most kDeflateWindow bytes,
      // which end where the piece starts.
      const std::size_t window = std::min(start, kDeflateWindow);
      const std::string_view before = std::string_view(each.text).substr(start - window, window);
      // substr shortens the final piece: of 100,000 bytes cut by 7,000, the piece at 98,000 has
      // 2,000 and ends the stream.
      const bool last = start + piece.size() == each.text.size();
      ASSERT_TRUE(DeflatePiece(before, piece, last, Z_DEFAULT_COMPRESSION, deflated));
      // Joining needs the length of the second piece as well as both checksums.
      crc = start == 0 ? Crc32(piece) : JoinedCrc32(crc, Crc32(piece), piece.size());
    }
    EXPECT_EQ(Inflated(deflated, each.text.size()), each.text) << each.piece;
    EXPECT_EQ(crc, Crc32(each.text));
    EXPECT_EQ(crc,
              static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(each.text.data()),
                                               static_cast<uInt>(each.text.size()))));
  }
}

TEST(PartDeflate, TheTextBeforeAPieceKeepsItSmall) {
  const std::string text = RowsLike(200'000);
  std::string whole;
  ASSERT_TRUE(DeflatePiece("", text, true, Z_DEFAULT_COMPRESSION, whole));
  std::string cut;
  constexpr std::size_t kPiece = 20'000;
  for (std::size_t start = 0; start < text.size(); start += kPiece) {
    const std::size_t window = std::min(start, kDeflateWindow);
    ASSERT_TRUE(DeflatePiece(std::string_view(text).substr(start - window, window),
                             std::string_view(text).substr(start, kPiece),
                             start + kPiece >= text.size(), Z_DEFAULT_COMPRESSION, cut));
  }
  // Ten pieces of 20,000 bytes may cost just under a tenth more than the single stream, in
  // whole-number arithmetic.
  EXPECT_LT(cut.size(), whole.size() * 11 / 10) << "within a tenth of one stream's size";
}

TEST(PartDeflate, APartDeflatedWholeInflatesToItselfAfterWhatWasThere) {
  for (const std::string& text :
       {std::string(), RowsLike(1), RowsLike(100'000), Noise(70'000), RowsLike(1 << 20)}) {
    std::string deflated = "kept";
    // Deflated bytes are appended, so the stream begins after the four characters of "kept".
    ASSERT_TRUE(DeflateWhole(text, deflated));
    EXPECT_EQ(deflated.substr(0, 4), "kept");
    EXPECT_EQ(Inflated(deflated.substr(4), text.size()), text) << text.size();
  }
}

}  // namespace
}  // namespace TelmXlsx
