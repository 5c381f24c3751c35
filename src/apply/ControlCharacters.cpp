#include "apply/ControlCharacters.h"

#include "xlsx/sheet/Utf8Text.h"

namespace TelmApply {

bool HoldsControlCharacter(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const TelmXlsx::Utf8Character character = TelmXlsx::Utf8CharacterAt(text, at);
    if (character.length == 0) {
      ++at;  // not a character, so no control character either
      continue;
    }
    if (IsC0OrDelete(character.code) || IsC1(character.code)) {
      return true;
    }
    at += character.length;
  }
  return false;
}

}  // namespace TelmApply
