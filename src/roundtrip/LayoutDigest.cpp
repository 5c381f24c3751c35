/*
 * Reduces what a cell holds to a two-character digest, and checks the form of recorded digests. A
 * number is first turned into text, so both kinds go through one hash.
 */
#include "roundtrip/LayoutDigest.h"

#include <cstdint>

#include "roundtrip/SheetNumbers.h"

namespace TelmRoundTrip {

namespace {

// 64 characters that need no escape in a bindings field.
constexpr std::string_view kDigestCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// FNV-1a over the text with every CR LF and lone CR read as LF.
std::uint32_t LineNeutralHash(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  const auto add = [&hash](char c) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      add('\n');
      // The LF of a CR LF pair is skipped after the CR has been added as LF, so "a\r\nb" hashes
      // like "a\nb".
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
    } else {
      add(text[i]);
    }
  }
  return hash;
}

}  // namespace

std::string LayoutDigestOfText(std::string_view text) {
  const std::uint32_t hash = LineNeutralHash(text);
  // The upper bits are folded in so that all 32 count: 0x12345678 gives 0x678 ^ 0x345 ^ 0x012 =
  // 0x52F, whose halves 20 and 47 pick "Uv".
  const std::uint32_t folded = (hash ^ (hash >> 12) ^ (hash >> 24)) & 0xFFFu;
  return {kDigestCharacters[folded >> 6], kDigestCharacters[folded & 0x3Fu]};
}

std::string LayoutDigestOfNumber(double number) {
  return LayoutDigestOfText(ShortestText(RoundToSheetDigits(number)));
}

bool AreLayoutDigests(std::string_view digests) {
  if (digests.size() % kDigestLength != 0) {
    return false;
  }
  for (std::size_t at = 0; at < digests.size(); at += kDigestLength) {
    const std::string_view digest = digests.substr(at, kDigestLength);
    // The alphabet has no dot, so a mark such as ".A" is refused, and ".." cannot come from a
    // hash.
    if (digest != kNoFixedCell && (kDigestCharacters.find(digest[0]) == std::string_view::npos ||
                                   kDigestCharacters.find(digest[1]) == std::string_view::npos)) {
      return false;
    }
  }
  return true;
}

}  // namespace TelmRoundTrip
