#include "sheets/SheetNames.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <utility>

#include "sheets/TextChecks.h"
#include "xlsx/sheet/Utf8Text.h"

namespace TelmFrontEnd {

namespace {

// The locale whose simple case mapping spreadsheet programs compare sheet names by: one
// character to one, so "Été" is "ÉTÉ" but "Straße" is not "STRASSE".
class CaseMapping {
 public:
  CaseMapping() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0))) {}
  CaseMapping(const CaseMapping&) = delete;
  CaseMapping& operator=(const CaseMapping&) = delete;
  ~CaseMapping() {
    if (locale_ != static_cast<locale_t>(0)) {
      freelocale(locale_);
    }
  }
  locale_t Locale() const { return locale_; }

 private:
  locale_t locale_;
};

locale_t CaseMappingLocale() {
  static const CaseMapping mapping;  // let go when the front end is unloaded
  return mapping.Locale();
}

// The code point of the UTF-8 sequence at text[i] and its length; {0, 0} for an invalid one.
std::pair<char32_t, std::size_t> Decoded(std::string_view text, std::size_t i) {
  const auto first = static_cast<unsigned char>(text[i]);
  const std::size_t length = first < 0x80    ? 1
                             : first >= 0xF0 ? 4
                             : first >= 0xE0 ? 3
                             : first >= 0xC0 ? 2
                                             : 0;
  if (length == 0 || i + length > text.size()) {
    return {0, 0};
  }
  char32_t code = length == 1 ? first : first & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) {
      return {0, 0};
    }
    code = (code << 6) | (next & 0x3F);
  }
  return {code, length};
}

// The name with every character mapped to its capital, for comparing names as the reading
// program does; ASCII letters alone when the system has no C.UTF-8 locale.
std::string Folded(std::string_view name) {
  const locale_t locale = CaseMappingLocale();
  std::string folded;
  folded.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const auto [code, length] = Decoded(name, i);
    if (length == 0) {
      folded += name[i++];
      continue;
    }
    char32_t capital = code;
    if (locale != static_cast<locale_t>(0)) {
      capital = static_cast<char32_t>(towupper_l(static_cast<wint_t>(code), locale));
    } else if (code >= 'a' && code <= 'z') {
      capital = code - 'a' + 'A';
    }
    TelmXlsx::AppendUtf8(folded, capital);
    i += length;
  }
  return folded;
}

bool IsForbidden(char c) {
  return c == '[' || c == ']' || c == ':' || c == '*' || c == '?' || c == '/' || c == '\\';
}

// A spreadsheet program shows "_x0041_" in a sheet's name as the character it
// codes, and a name cannot escape it as a cell's text can: the underscore
// that starts it becomes a space ("Tag x0041_").
std::string WithoutCharacterCodes(std::string_view name) {
  return ReplaceCodeUnderscores(name, " ");
}

bool IsBlank(std::string_view name) {
  return name.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// "Stream S-456": the name with the object's, as a sheet name may hold it; empty when the
// object's name has nothing a sheet name may hold.
std::string ObjectNamed(const std::string& name, std::string_view object) {
  std::string shown = WithoutCharacterCodes(CleanText(object));
  std::replace_if(shown.begin(), shown.end(), IsForbidden, '_');
  if (IsBlank(shown)) {
    return std::string();
  }
  const std::size_t room = kMaxSheetName - std::min(kMaxSheetName, Utf16Length(shown) + 1);
  std::string base = CutToUtf16Length(name, room);
  while (!base.empty() && base.back() == ' ') {
    base.pop_back();
  }
  std::string named = CutToUtf16Length(base + " " + shown, kMaxSheetName);
  while (!named.empty() && (named.back() == ' ' || named.back() == '\'')) {
    named.pop_back();
  }
  return named;
}

void AddReason(std::string& reasons, const char* reason) {
  if (!reasons.empty()) {
    reasons += ", ";
  }
  reasons += reason;
}

}  // namespace

SheetNamer::SheetNamer(const std::vector<std::string>& reserved) {
  for (const std::string& name : reserved) {
    taken_.insert(Folded(name));
  }
}

bool SheetNamer::Taken(const std::string& name) const {
  return taken_.count(Folded(name)) != 0 || Folded(name) == "HISTORY";
}

SheetName SheetNamer::Take(std::string_view wanted, int number, std::string_view object) {
  std::string reasons;
  std::string name = CleanText(wanted);
  if (name != wanted) {
    AddReason(reasons, "invalid or control characters replaced");
  }
  for (char& c : name) {
    if (c == '\t' || c == '\r' || c == '\n') {
      c = ' ';
    }
  }
  if (std::any_of(name.begin(), name.end(), IsForbidden)) {
    std::replace_if(name.begin(), name.end(), IsForbidden, '_');
    AddReason(reasons, "characters [ ] : * ? / \\ replaced by _");
  }
  if (HasCharacterCode(name)) {
    name = WithoutCharacterCodes(name);
    AddReason(reasons,
              "a character code such as _x0041_, which would show as the character, "
              "broken by a space");
  }
  if (!name.empty() && (name.front() == '\'' || name.back() == '\'')) {
    if (name.front() == '\'') {
      name.front() = '_';
    }
    if (name.back() == '\'') {
      name.back() = '_';
    }
    AddReason(reasons, "an apostrophe at either end replaced by _");
  }
  if (Utf16Length(name) > kMaxSheetName) {
    name = CutToUtf16Length(name, kMaxSheetName);
    AddReason(reasons, "cut to 31 characters");
  }
  if (IsBlank(name)) {
    name = "Sheet" + std::to_string(number);
    AddReason(reasons, "a blank name replaced");
  }
  if (Taken(name) && !object.empty()) {
    const std::string named = ObjectNamed(name, object);
    if (!named.empty() && !Taken(named)) {
      AddReason(reasons, "the name is taken, so the sheet is named after its object");
      taken_.insert(Folded(named));
      return {named, reasons};
    }
  }
  if (Taken(name)) {
    const std::string base = name;
    // Start after the last suffix this name got, so that many sheets of one name stay linear.
    int& next = nextSuffix_[Folded(base)];
    for (int k = std::max(2, next);; ++k) {
      const std::string suffix = " (" + std::to_string(k) + ")";
      std::string candidate = CutToUtf16Length(base, kMaxSheetName - suffix.size());
      while (!candidate.empty() && candidate.back() == ' ') {
        candidate.pop_back();
      }
      candidate += suffix;
      if (!Taken(candidate)) {
        name = candidate;
        next = k + 1;
        break;
      }
    }
    AddReason(reasons, "the name is taken or reserved");
  }
  taken_.insert(Folded(name));
  return {name, reasons};
}

}  // namespace TelmFrontEnd
