#pragma once

#include <string>
#include <string_view>

// Texts of the parts the front end writes or edits itself.
namespace TelmFrontEnd {

// Hands `text` to `append` in pieces, with &, < and > as their entities: the
// characters the workbook library escapes in the texts it writes.
template <typename Append>
void ForXmlText(std::string_view text, Append append) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* entity = text[i] == '&'   ? "&amp;"
                         : text[i] == '<' ? "&lt;"
                         : text[i] == '>' ? "&gt;"
                                          : nullptr;
    if (entity != nullptr) {
      append(text.substr(start, i - start));
      append(std::string_view(entity));
      start = i + 1;
    }
  }
  append(text.substr(start));
}

// `text` with its bytes [from, to) replaced by `replacement`, as the part
// edits put something in.
inline std::string Spliced(std::string_view text, std::size_t from, std::size_t to,
                           std::string_view replacement) {
  std::string spliced;
  spliced.reserve(text.size() - (to - from) + replacement.size());
  spliced.append(text.substr(0, from));
  spliced.append(replacement);
  spliced.append(text.substr(to));
  return spliced;
}

}  // namespace TelmFrontEnd
