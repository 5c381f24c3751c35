#include "host/model/CaseJson.h"

#include <cctype>
#include <map>
#include <set>
#include <vector>

#include "host/model/CaseFileError.h"

namespace {

// Line and column (both from 1) of the byte at `offset`.
std::string PositionOf(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

bool IsFollowedByColon(const std::string& text, std::size_t position) {
  while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) {
    ++position;
  }
  return position < text.size() && text[position] == ':';
}

// The byte offset of the `occurrence`-th (from 0) use of `key` as a key, to
// point at a duplicate.
std::size_t OffsetOfKey(const std::string& text, const std::string& key, int occurrence) {
  const std::string quoted = nlohmann::json(key).dump();
  int seen = 0;
  for (std::size_t position = text.find(quoted); position != std::string::npos;
       position = text.find(quoted, position + quoted.size())) {
    if (IsFollowedByColon(text, position + quoted.size()) && seen++ == occurrence) {
      return position;
    }
  }
  return text.size();
}

struct DuplicateKey {
  std::string key;
};

}  // namespace

nlohmann::json ParseCaseJson(const std::string& text, const std::string& sourceName) {
  std::vector<std::set<std::string>> keysByDepth;
  std::map<std::string, int> keyOccurrences;
  const auto checkKeys = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start) {
      keysByDepth.emplace_back();
    } else if (event == Event::object_end && !keysByDepth.empty()) {
      keysByDepth.pop_back();
    } else if (event == Event::key && !keysByDepth.empty()) {
      const std::string key = parsed.get<std::string>();
      ++keyOccurrences[key];
      if (!keysByDepth.back().insert(key).second) {
        throw DuplicateKey{key};
      }
    }
    return true;
  };
  try {
    return nlohmann::json::parse(text, checkKeys);
  } catch (const DuplicateKey& duplicate) {
    const std::size_t offset = OffsetOfKey(text, duplicate.key, keyOccurrences[duplicate.key] - 1);
    throw CaseFileError(sourceName + ":" + PositionOf(text, offset) + ": the key \"" +
                        duplicate.key + "\" appears twice in the same object");
  } catch (const nlohmann::json::parse_error& error) {
    // The library's message starts with its own prefix; keep only the explanation.
    std::string reason = error.what();
    if (const std::size_t colon = reason.find(": "); colon != std::string::npos) {
      reason = reason.substr(colon + 2);
    }
    throw CaseFileError(sourceName + ":" + PositionOf(text, error.byte == 0 ? 0 : error.byte - 1) +
                        ": not valid JSON: " + reason);
  } catch (const nlohmann::json::exception& error) {
    // Such as a number too large for a double.
    std::string reason = error.what();
    if (const std::size_t bracket = reason.find("] "); bracket != std::string::npos) {
      reason = reason.substr(bracket + 2);
    }
    throw CaseFileError(sourceName + ": not valid JSON: " + reason);
  }
}
