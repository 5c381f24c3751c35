/*
 * Turns cell contents into two-character marks and reads back strings of such marks. A text is
 * hashed, folded to 12 bits and written as two characters; a number takes the same path once it
 * has been made text. The readers share one row splitter, which hands each row's pairs to a
 * callback, so validation, listing and measuring agree on where rows start. Validation has to come
 * first: the listing takes a malformed string without complaint.
 */
#include "xlsx/bindings/LayoutDigest.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "xlsx/sheet/SheetNumbers.h"

namespace TelmXlsx {

namespace {

// 64 characters that need no escape in a bindings field.
constexpr std::string_view kDigestCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// FNV-1a over the text with every CR LF and lone CR read as LF.
std::uint32_t LineNeutralHash(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  const auto add = [&hash](char c) {
    // The cast keeps bytes above 0x7F from being sign-extended, which would make the hash depend
    // on whether char is signed.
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

// The columns a pair that starts with "." skips; 0 for no such pair.
std::uint32_t SkippedColumns(std::string_view pair) {
  // ".." gives 1 and ".9" gives 9, while ".0" and ".1" give 0, which RowColumns then refuses
  // because "." is no digest character.
  if (pair[1] == kSkip) {
    return 1;
  }
  return pair[1] >= '2' && pair[1] <= '9' ? static_cast<std::uint32_t>(pair[1] - '0') : 0;
}

bool IsDigest(std::string_view pair) {
  return kDigestCharacters.find(pair[0]) != std::string_view::npos &&
         kDigestCharacters.find(pair[1]) != std::string_view::npos;
}

// The columns a row's pairs cover; nothing for a row that is no row of pairs.
std::optional<std::uint32_t> RowColumns(std::string_view row) {
  if (row.size() % kDigestLength != 0) {
    return std::nullopt;
  }
  std::uint32_t columns = 0;
  for (std::size_t c = 0; c < row.size(); c += kDigestLength) {
    const std::string_view pair = row.substr(c, kDigestLength);
    if (pair[0] == kSkip && SkippedColumns(pair) > 0) {
      columns += SkippedColumns(pair);
    } else if (IsDigest(pair)) {
      ++columns;
    } else {
      return std::nullopt;
    }
  }
  return columns;
}

// Calls `take` with each row of `digests` in turn.
template <typename Take>
bool EachRow(std::string_view digests, Take take) {
  std::size_t rowStart = 0;
  // Runs one step past the end so that the last row, which has no separator after it, is handed
  // over too; an empty string is thus one empty row.
  for (std::size_t at = 0; at <= digests.size(); ++at) {
    if (at == digests.size() || digests[at] == kNextRow) {
      if (!take(digests.substr(rowStart, at - rowStart))) {
        return false;
      }
      rowStart = at + 1;
    }
  }
  return true;
}

}  // namespace

// Ten columns become ".9..": nine, then a single one, which has its own spelling.
void AppendSkippedColumns(std::string& digests, std::uint32_t columns) {
  while (columns > 0) {
    const std::uint32_t skipped = std::min<std::uint32_t>(columns, 9);
    digests += kSkip;
    digests += skipped == 1 ? kSkip : static_cast<char>('0' + skipped);
    columns -= skipped;
  }
}

std::string LayoutDigestOfText(std::string_view text) {
  const std::uint32_t hash = LineNeutralHash(text);
  // The shifts bring all 32 bits of the hash into the low 12, whose upper and lower six bits each
  // pick one of the 64 characters. Changing the fold or the order of the characters would make
  // marks already stored in workbooks mismatch.
  const std::uint32_t folded = (hash ^ (hash >> 12) ^ (hash >> 24)) & 0xFFFu;
  return {kDigestCharacters[folded >> 6], kDigestCharacters[folded & 0x3Fu]};
}

std::string LayoutDigestOfNumber(double number) {
  return LayoutDigestOfText(ShortestText(RoundToSheetDigits(number)));
}

bool AreLayoutDigests(std::string_view digests) {
  return EachRow(digests, [](std::string_view row) { return RowColumns(row).has_value(); });
}

// "AB.3CD/EF" gives AB at row 0, column 0, CD at row 0, column 4, and EF at row 1, column 0. The
// digests are views into the given string, which must outlive the result.
std::vector<LayoutDigestAt> LayoutDigests(std::string_view digests) {
  std::vector<LayoutDigestAt> cells;
  std::uint32_t row = 0;
  EachRow(digests, [&](std::string_view pairs) {
    std::uint32_t column = 0;
    for (std::size_t c = 0; c + kDigestLength <= pairs.size(); c += kDigestLength) {
      const std::string_view pair = pairs.substr(c, kDigestLength);
      if (pair[0] == kSkip) {
        column += SkippedColumns(pair);
      } else {
        cells.push_back({row, column++, pair});
      }
    }
    ++row;
    return true;
  });
  return cells;
}

std::uint32_t LayoutRows(std::string_view digests) {
  return 1 + static_cast<std::uint32_t>(std::count(digests.begin(), digests.end(), kNextRow));
}

std::uint32_t LayoutColumns(std::string_view digests) {
  std::uint32_t widest = 0;
  EachRow(digests, [&widest](std::string_view row) {
    // Skipped columns count towards the width, trailing ones included; a malformed row counts as
    // 0.
    widest = std::max(widest, RowColumns(row).value_or(0));
    return true;
  });
  return widest;
}

}  // namespace TelmXlsx
