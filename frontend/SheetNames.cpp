/*
 * Turns wanted worksheet names into distinct ones of at most 31 UTF-16 units, ignoring ASCII case
 * when comparing them. Take cleans the text first, then settles a clash by adding the object's
 * name, or failing that a numbered suffix. Either way the result goes into taken_ in folded form,
 * the set that Taken consults, so the order of the calls decides which sheet keeps the plain name.
 */
#include "SheetNames.h"

#include <algorithm>

#include "TextChecks.h"

namespace TelmFrontEnd {

namespace {

std::string Folded(std::string_view name) {
  std::string folded(name);
  std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return folded;
}

bool IsForbidden(char c) {
  return c == '[' || c == ']' || c == ':' || c == '*' || c == '?' || c == '/' || c == '\\';
}

bool IsBlank(std::string_view name) {
  return name.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// "Stream S-456": the name with the object's, as a sheet name may hold it; empty when the
// object's name has nothing a sheet name may hold.
std::string ObjectNamed(const std::string& name, std::string_view object) {
  std::string shown = CleanText(object);
  std::replace_if(shown.begin(), shown.end(), IsForbidden, '_');
  if (IsBlank(shown)) {
    return std::string();
  }
  // One unit is kept for the space between the names, and the inner min stops the unsigned
  // subtraction from wrapping when the object's name is long. "S-456" has 5 units, so 31 - 6
  // leaves 25 for the sheet's name.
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
  // Excel reserves "History" in any case, so it counts as taken without being in the set.
  return taken_.count(Folded(name)) != 0 || Folded(name) == "history";
}

SheetName SheetNamer::Take(std::string_view wanted, int number, std::string_view object) {
  std::string reasons;
  std::string name = CleanText(wanted);
  if (name != wanted) {
    AddReason(reasons, "invalid or control characters replaced");
  }
  // Done after the comparison with `wanted`, so whitespace turned into spaces gives no reason of
  // its own.
  for (char& c : name) {
    if (c == '\t' || c == '\r' || c == '\n') {
      c = ' ';
    }
  }
  if (std::any_of(name.begin(), name.end(), IsForbidden)) {
    std::replace_if(name.begin(), name.end(), IsForbidden, '_');
    AddReason(reasons, "characters [ ] : * ? / \\ replaced by _");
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
  // The object's name gets one try; when the result is empty or taken too, the suffix below goes
  // on the name without the object.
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
    // A new entry starts at 0, so the first suffix tried is 2. " (2)" is four ASCII characters, so
    // the base is cut to 27 units before it is added.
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
