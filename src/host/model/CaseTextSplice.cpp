#include "host/model/CaseTextSplice.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

namespace {

// A stretch of the text and what takes its place.
struct TextEdit {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string text;
};

// How an object of the text writes its members.
struct MemberStyle {
  std::string separator;  // from the end of one member to the key of the next
  std::string colon;      // from the end of a key to its value
};

MemberStyle StyleOf(std::string_view text, const JsonObjectSpan& object) {
  MemberStyle style{", ", ": "};
  const std::vector<JsonObjectSpan::Member>& members = object.members;
  if (members.empty()) {
    return style;
  }
  const JsonObjectSpan::Member& last = members.back();
  style.colon = std::string(text.substr(last.keyEnd, last.valueBegin - last.keyEnd));
  if (members.size() >= 2) {
    const JsonObjectSpan::Member& before = members[members.size() - 2];
    style.separator = std::string(text.substr(before.valueEnd, last.keyBegin - before.valueEnd));
  } else {
    const std::string_view lead = text.substr(object.open + 1, last.keyBegin - object.open - 1);
    if (lead.find('\n') != std::string_view::npos) {
      style.separator = "," + std::string(lead);  // one member to a line, indented alike
    }
  }
  return style;
}

std::string KeyText(const std::string& key) {
  return nlohmann::json(key).dump();
}

using Member = std::pair<std::string, std::string>;  // key, value's JSON

// The members added to an object, after its last one or as its only ones.
TextEdit MembersAdded(std::string_view text, const JsonObjectSpan& object,
                      const std::vector<Member>& added) {
  const MemberStyle style = StyleOf(text, object);
  std::string members;
  for (const auto& [key, json] : added) {
    if (!members.empty() || !object.members.empty()) {
      members += object.members.empty() ? ", " : style.separator;
    }
    members += KeyText(key) + style.colon + json;
  }
  if (object.members.empty()) {
    return {object.open + 1, object.close, members};  // white space inside "{ }" goes
  }
  const std::size_t after = object.members.back().valueEnd;
  return {after, after, members};
}

// Writes to absent values, grouped by the object they are added to.
struct Insertion {
  CaseValueSpot::Form form;
  JsonObjectSpan container;
  std::vector<Member> members;
};

void AddMember(Insertion& insertion, const std::string& key, const std::string& json) {
  for (const Member& member : insertion.members) {
    if (member.first == key) {
      throw std::invalid_argument("two values are written to the absent member \"" + key + "\"");
    }
  }
  insertion.members.emplace_back(key, json);
}

std::vector<TextEdit> EditsFor(std::string_view text, const std::vector<CaseValueWrite>& writes) {
  std::vector<TextEdit> edits;
  std::map<std::pair<std::size_t, CaseValueSpot::Form>, Insertion> insertions;
  for (const CaseValueWrite& write : writes) {
    const CaseValueSpot& spot = write.spot;
    if (spot.form == CaseValueSpot::Form::kPresent) {
      edits.push_back({spot.begin, spot.end, write.json});
      continue;
    }
    const auto [at, added] = insertions.try_emplace({spot.container.open, spot.form},
                                                    Insertion{spot.form, spot.container, {}});
    AddMember(at->second, spot.key, write.json);
  }
  for (const auto& [where, insertion] : insertions) {
    if (insertion.form == CaseValueSpot::Form::kMissingKey) {
      edits.push_back(MembersAdded(text, insertion.container, insertion.members));
      continue;
    }
    // A new "values" object, on one line, its members spelt as the object spells its own.
    const MemberStyle style = StyleOf(text, insertion.container);
    std::string values = "{";
    for (const auto& [key, json] : insertion.members) {
      values += (values.size() > 1 ? ", " : "") + KeyText(key) + style.colon + json;
    }
    edits.push_back(MembersAdded(text, insertion.container, {{"values", values + "}"}}));
  }
  return edits;
}

}  // namespace

std::string SpliceCaseValues(std::string_view text, const std::vector<CaseValueWrite>& writes) {
  std::vector<TextEdit> edits = EditsFor(text, writes);
  std::sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) {
    return std::pair(a.begin, a.end) < std::pair(b.begin, b.end);
  });
  std::string spliced;
  spliced.reserve(text.size() + 64 * edits.size());
  std::size_t copied = 0;
  for (const TextEdit& edit : edits) {
    if (edit.begin < copied || edit.end > text.size() || edit.begin > edit.end) {
      throw std::invalid_argument("two values are written to one place of the case text, at byte " +
                                  std::to_string(edit.begin));
    }
    spliced.append(text.substr(copied, edit.begin - copied));
    spliced += edit.text;
    copied = edit.end;
  }
  spliced.append(text.substr(copied));
  return spliced;
}
