#pragma once

#include <string>
#include <string_view>

namespace TelmApply {

// Line breaks in texts: CR LF, LF and CR all end a line. Spreadsheet programs
// change one into another when they save (LibreOffice Calc writes LF for a
// CR LF), so a text is compared by its lines, and an edited text is given the
// line breaks its variable's text had in the case.

// The first line break of the text ("\r\n", "\n" or "\r"); empty when it has none.
std::string_view LineBreakOf(std::string_view text);

// The text with every line break (CR LF, LF, CR) written as `lineBreak`.
std::string WithLineBreaks(std::string_view text, std::string_view lineBreak);

// Whether the texts hold the same lines, whatever their line breaks.
bool SameLines(std::string_view a, std::string_view b);

}  // namespace TelmApply
