/*
 * Treats a CR directly followed by LF as one break throughout; texts that differ are compared by
 * rewriting both with LF.
 */
#include "apply/LineBreaks.h"

namespace TelmApply {

std::string_view LineBreakOf(std::string_view text) {
  const std::size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos) {
    return {};
  }
  if (text[at] == '\n') {
    return "\n";
  }
  // For a CR ending the text, substr gets the text's size, which is valid and gives an empty rest.
  return text.substr(at + 1).starts_with('\n') ? "\r\n" : "\r";
}

std::string WithLineBreaks(std::string_view text, std::string_view lineBreak) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\r' || c == '\n') {
      out += lineBreak;
      // "a\r\nb" gets one break, while "\n\r" gets two.
      if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
        ++at;
      }
    } else {
      out += c;
    }
  }
  return out;
}

bool SameLines(std::string_view a, std::string_view b) {
  if (a == b) {
    return true;
  }
  return WithLineBreaks(a, "\n") == WithLineBreaks(b, "\n");
}

}  // namespace TelmApply
