#pragma once

#include <string>
#include <string_view>

// Texts read from a workbook (monikers, sheet names, cell values, formulas,
// zip entries) are anyone's: shown raw, a control character could move the
// cursor, recolour or clear the terminal, and a bidirectional override could
// make a text read otherwise than it is.

// The text as it can be shown on a terminal: tab, line feed and carriage
// return as \t, \n and \r; every other C0 control character, DEL and every
// byte that is not part of a UTF-8 character as \xHH ("\x1b"); the C1
// controls and the bidirectional embeddings, overrides and isolates
// (U+202A-U+202E, U+2066-U+2069) as \uHHHH ("\u202e"). The rest as it is.
std::string TerminalSafe(std::string_view text);

// The same, but line feeds stay line feeds: for a message of several lines
// that may quote such texts (a link's target, a case file's name).
std::string TerminalSafeLines(std::string_view text);
