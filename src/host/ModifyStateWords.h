#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/VariableTypes.h"

// The word of each modify state, as a case file spells it, `inspect` shows it
// and `apply` writes it back.
struct ModifyStateWord {
  ModifyState state;
  std::string_view word;
};

inline constexpr ModifyStateWord kModifyStateWords[] = {
    {MS_Calculated, "calculated"},   {MS_Specified, "specified"}, {MS_Adjustable, "adjustable"},
    {MS_Constrained, "constrained"}, {MS_Defaulted, "defaulted"},
};

// "unknown" for a number that is no state.
constexpr std::string_view WordOfState(ModifyState state) {
  for (const ModifyStateWord& known : kModifyStateWords) {
    if (known.state == state) {
      return known.word;
    }
  }
  return "unknown";
}

constexpr std::optional<ModifyState> StateOfWord(std::string_view word) {
  for (const ModifyStateWord& known : kModifyStateWords) {
    if (known.word == word) {
      return known.state;
    }
  }
  return std::nullopt;
}

// "calculated, specified, adjustable, constrained, defaulted", for messages.
inline std::string AllStateWords() {
  std::string words;
  for (const ModifyStateWord& known : kModifyStateWords) {
    words.append(words.empty() ? "" : ", ").append(known.word);
  }
  return words;
}
