#include "roundtrip/LayoutDigest.h"

#include <algorithm>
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
  const std::uint32_t folded = (hash ^ (hash >> 12) ^ (hash >> 24)) & 0xFFFu;
  return {kDigestCharacters[folded >> 6], kDigestCharacters[folded & 0x3Fu]};
}

std::string LayoutDigestOfNumber(double number) {
  return LayoutDigestOfText(ShortestText(RoundToSheetDigits(number)));
}

bool AreLayoutDigests(std::string_view digests) {
  std::size_t rowStart = 0;
  for (std::size_t at = 0; at <= digests.size(); ++at) {
    if (at < digests.size() && digests[at] != kNextRow) {
      continue;
    }
    const std::string_view row = digests.substr(rowStart, at - rowStart);
    rowStart = at + 1;
    if (row.size() % kDigestLength != 0) {
      return false;
    }
    for (std::size_t c = 0; c < row.size(); c += kDigestLength) {
      const std::string_view digest = row.substr(c, kDigestLength);
      if (digest != kNoFixedCell && (kDigestCharacters.find(digest[0]) == std::string_view::npos ||
                                     kDigestCharacters.find(digest[1]) == std::string_view::npos)) {
        return false;
      }
    }
  }
  return true;
}

std::vector<LayoutDigestAt> LayoutDigests(std::string_view digests) {
  std::vector<LayoutDigestAt> cells;
  std::uint32_t row = 0;
  std::uint32_t column = 0;
  for (std::size_t at = 0; at < digests.size();) {
    if (digests[at] == kNextRow) {
      ++row;
      column = 0;
      ++at;
      continue;
    }
    const std::string_view digest = digests.substr(at, kDigestLength);
    if (digest != kNoFixedCell) {
      cells.push_back({row, column, digest});
    }
    ++column;
    at += kDigestLength;
  }
  return cells;
}

std::uint32_t LayoutRows(std::string_view digests) {
  return 1 + static_cast<std::uint32_t>(std::count(digests.begin(), digests.end(), kNextRow));
}

std::uint32_t LayoutColumns(std::string_view digests) {
  std::size_t widest = 0;
  std::size_t rowStart = 0;
  for (std::size_t at = 0; at <= digests.size(); ++at) {
    if (at == digests.size() || digests[at] == kNextRow) {
      widest = std::max(widest, (at - rowStart) / kDigestLength);
      rowStart = at + 1;
    }
  }
  return static_cast<std::uint32_t>(widest);
}

}  // namespace TelmRoundTrip
