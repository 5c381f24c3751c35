#include "preview/HtmlText.h"

#include "sheets/TextChecks.h"

namespace TelmFrontEnd {

namespace {

void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
  const std::string valid = IsValidUtf8(text) ? std::string() : ValidUtf8(text);
  for (const char c : valid.empty() ? text : std::string_view(valid)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '\n':
        out += attribute ? "&#10;" : "\n";
        break;
      case '\0':
        out += "\xEF\xBF\xBD";  // no character reference may stand for it
        break;
      default:
        out += c;
    }
  }
}

}  // namespace

void AppendHtmlText(std::string& out, std::string_view text) {
  AppendEscaped(out, text, false);
}

void AppendHtmlAttribute(std::string& out, std::string_view text) {
  AppendEscaped(out, text, true);
}

void AppendScriptJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::string valid = IsValidUtf8(text) ? std::string() : ValidUtf8(text);
  out += '"';
  for (const char c : valid.empty() ? text : std::string_view(valid)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace TelmFrontEnd
