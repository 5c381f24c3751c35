/*
 * Moves text between UTF-8 strings and libxml2's xmlChar strings, repairing it on the way in.
 * StorableXmlText hands plain ASCII through without a copy and sends everything else to ToXmlText,
 * which decodes one sequence at a time and copies it or writes U+FFFD. Text on the way out is
 * copied unchecked, with null read as empty.
 */
#include "xml/TextConversion.h"

#include <cstdint>
#include <locale>
#include <memory>

namespace MSXMLWrapper::text {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Surrogates and values beyond U+10FFFF pass here; ToXmlText tests for those itself.
bool IsXmlChar(std::uint32_t c) {
  if (c < 0x20) {
    return c == 0x09 || c == 0x0A || c == 0x0D;
  }
  return c != 0xFFFE && c != 0xFFFF;
}

std::string_view View(const xmlChar* text) {
  return text == nullptr ? std::string_view()
                         : std::string_view(reinterpret_cast<const char*>(text));
}

// True when ToXmlText would return text unchanged.
bool IsPlainXmlText(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // A byte of 0x80 or above counts as not plain even in well-formed UTF-8, because only
    // ToXmlText decodes sequences.
    if (byte >= 0x80 || (byte < 0x20 && !IsXmlChar(byte))) {
      return false;
    }
  }
  return true;
}

}  // namespace

const xmlChar* StorableXmlText(std::string_view text, std::string& converted) {
  if (IsPlainXmlText(text)) {
    // Plain text holds no NUL, so the terminator is the one after text.
    return reinterpret_cast<const xmlChar*>(text.data());
  }
  // The result points into converted, which must stay alive and unchanged while the result is
  // used.
  converted = ToXmlText(text);
  return AsXml(converted);
}

std::string ToXmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if (IsXmlChar(lead)) {
        out += static_cast<char>(lead);
      } else {
        out += kReplacement;
      }
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t c = 0;
    // 0xC0 and 0xC1 can only begin overlong forms, but are accepted so that the pair is consumed
    // together: C0 80 decodes to 0, below the minimum of 0x80, and gives one replacement, not two.
    if (lead >= 0xC0 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
      length = 4;
      c = lead & 0x07;
    } else {
      // A stray continuation byte or a byte that never starts a sequence.
      out += kReplacement;
      ++i;
      continue;
    }
    // A sequence cut short becomes one replacement; the byte that cut it starts afresh.
    std::size_t taken = 1;
    while (taken < length && i + taken < text.size() &&
           IsContinuation(static_cast<unsigned char>(text[i + taken]))) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
      ++taken;
    }
    // Indexed by sequence length; a smaller value means an overlong form.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = taken == length && c >= kSmallest[length] && c <= 0x10FFFF &&
                       !(c >= 0xD800 && c <= 0xDFFF) && IsXmlChar(c);
    if (valid) {
      out.append(text.substr(i, length));
    } else {
      out += kReplacement;
    }
    // Skips only the bytes consumed. In E2 82 41 the lead asks for three bytes but 41 is no
    // continuation, so taken is 2: one replacement is written and 41 is read next as "A".
    i += taken;
  }
  return out;
}

std::string FromXml(const xmlChar* text) {
  return std::string(View(text));
}

std::string TakeXml(xmlChar* text) {
  struct Free {
    void operator()(xmlChar* p) const { xmlFree(p); }
  };
  const std::unique_ptr<xmlChar, Free> owner(text);
  return FromXml(text);
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  // The classic locale is named outright, so the global locale has no effect on the result.
  const auto& ctype = std::use_facet<std::ctype<char>>(std::locale::classic());
  ctype.toupper(out.data(), out.data() + out.size());
  return out;
}

std::string QualifiedName(const xmlNs* ns, const xmlChar* local) {
  if (ns == nullptr || ns->prefix == nullptr) {
    return FromXml(local);
  }
  std::string name = FromXml(ns->prefix);
  name += ':';
  name += View(local);
  return name;
}

bool QualifiedNameIs(const xmlNs* ns, const xmlChar* local, std::string_view name) {
  if (ns != nullptr && ns->prefix != nullptr) {
    const std::string_view prefix = View(ns->prefix);
    // The size test comes first so that name[prefix.size()] is in range. For prefix "a" and name
    // "a:b", two characters are dropped and "b" is compared with local.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix ||
        name[prefix.size()] != ':') {
      return false;
    }
    name.remove_prefix(prefix.size() + 1);
  }
  return View(local) == name;
}

}  // namespace MSXMLWrapper::text
