#pragma once

#include <string_view>

// Texts as XML character data, for the parts the front end writes itself.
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

}  // namespace TelmFrontEnd
