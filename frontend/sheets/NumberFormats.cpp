#include "sheets/NumberFormats.h"

#include "sheets/TextChecks.h"

namespace TelmFrontEnd {

namespace {

bool BreaksLines(std::string_view unit) {
  return unit.find_first_of("\t\r\n") != std::string_view::npos;
}

std::string DigitsCode(int decimals) {
  if (decimals < 0 || decimals > kMostFormatDecimals) {
    return "General";
  }
  return decimals == 0 ? std::string("0")
                       : "0." + std::string(static_cast<std::size_t>(decimals), '0');
}

// Appends `text` to be shown as it stands: in quotes, where every character
// is literal but the quote itself, with a quote and a backslash written
// outside the quotes after a backslash. So is the x after an underscore: a
// reader of the file would take "_x0041_" for the character it codes.
void AppendLiteral(std::string& code, std::string_view text) {
  bool quoted = false;
  char previous = '\0';
  for (const char c : text) {
    const bool escaped = c == '"' || c == '\\' || ((c == 'x' || c == 'X') && previous == '_');
    if (escaped == quoted) {
      code += '"';
      quoted = !quoted;
    }
    if (escaped) {
      code += '\\';
    }
    code += c;
    previous = c;
  }
  if (quoted) {
    code += '"';
  }
}

// The code with the unit whatever its length; `unit` already cleaned.
std::string WholeCode(std::string_view unit, int decimals) {
  std::string code = DigitsCode(decimals);
  if (!unit.empty()) {
    AppendLiteral(code, " " + std::string(unit));
  }
  return code;
}

}  // namespace

std::string UnitFormatProblem(std::string_view unit, int decimals) {
  if (BreaksLines(unit)) {
    return "it holds a line break or a tab, which a number format cannot show";
  }
  const std::size_t length = Utf16Length(WholeCode(CleanText(unit), decimals));
  if (length > kLongestFormatCode) {
    return "a number format holds " + std::to_string(kLongestFormatCode) +
           " characters, and with this unit it would take " + std::to_string(length);
  }
  return std::string();
}

std::string NumberFormatCode(std::string_view unit, int decimals) {
  if (BreaksLines(unit)) {
    return std::string();
  }
  std::string code = WholeCode(CleanText(unit), decimals);
  return Utf16Length(code) > kLongestFormatCode ? std::string() : code;
}

}  // namespace TelmFrontEnd
