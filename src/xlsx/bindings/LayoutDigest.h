#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A short mark of what a fixed cell (a label, a title, a unit, a message)
// held when the workbook was written, kept in the bindings so that `apply`
// sees cells that moved since: two characters of a 12-bit hash of the
// content as apply compares it (a number as its 15-significant-digit text, a
// text with CR LF, CR and LF alike, text and number of the same text alike).
// A moved cell goes unseen only when it is one of 4,096 that share its mark,
// and a sheet has many fixed cells.
namespace TelmXlsx {

// In place of a digest: a column without a fixed cell, which is not
// checked; "." and a digit from 2 to 9 stand for that many such columns.
inline constexpr std::string_view kNoFixedCell = "..";
inline constexpr char kSkip = '.';
inline constexpr std::size_t kDigestLength = 2;
// Between the digests of one row and those of the next, which start in the
// same column: most fixed cells are labels one below the other, and a line
// for each would cost several times its digests.
inline constexpr char kNextRow = '/';

// One fixed cell of a layout line: its row and column offsets from the
// line's first cell, and its digest.
struct LayoutDigestAt {
  std::uint32_t rowOffset;
  std::uint32_t columnOffset;
  std::string_view digest;
};

std::string LayoutDigestOfText(std::string_view text);
std::string LayoutDigestOfNumber(double number);
// Appends the mark of `columns` columns without a fixed cell.
void AppendSkippedColumns(std::string& digests, std::uint32_t columns);

// Whether `digests` is, row by row (separated by "/"), two characters of a
// digest for each column, ".." for one without, ".2" to ".9" for that many.
bool AreLayoutDigests(std::string_view digests);
// The fixed cells `digests` gives (the columns without one left out); `digests` must be valid.
std::vector<LayoutDigestAt> LayoutDigests(std::string_view digests);
// The most rows and columns `digests` reaches from its first cell.
std::uint32_t LayoutRows(std::string_view digests);
std::uint32_t LayoutColumns(std::string_view digests);

}  // namespace TelmXlsx
