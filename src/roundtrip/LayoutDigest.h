#pragma once

#include <string>
#include <string_view>

// A short mark of what a fixed cell (a label, a title, a unit, a message)
// held when the workbook was written, kept in the bindings so that `apply`
// sees cells that moved since: two characters of a 12-bit hash of the
// content as apply compares it (a number as its 15-significant-digit text, a
// text with CR LF, CR and LF alike, text and number of the same text alike).
// A moved cell goes unseen only when it is one of 4,096 that share its mark,
// and a sheet has many fixed cells.
namespace TelmRoundTrip {

// The digests of a column without a fixed cell, which is not checked.
inline constexpr std::string_view kNoFixedCell = "..";
inline constexpr std::size_t kDigestLength = 2;

std::string LayoutDigestOfText(std::string_view text);
std::string LayoutDigestOfNumber(double number);

// Whether `digests` is two characters of a digest, or "..", for each column.
bool AreLayoutDigests(std::string_view digests);

}  // namespace TelmRoundTrip
