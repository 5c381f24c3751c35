/*
 * Gathers the visible text of a string item from its XML events, decoding escapes as each <t>
 * ends.
 */
#include "xlsx/sheet/CellText.h"

#include "xlsx/sheet/CharacterCodes.h"

namespace TelmXlsx {

void StringItemText::StartElement(std::string_view name) {
  if (name == "rPh") {
    ++phoneticDepth_;
  } else if (name == "t") {
    inText_ = phoneticDepth_ == 0;
  }
}

void StringItemText::EndElement(std::string_view name) {
  if (name == "rPh") {
    --phoneticDepth_;
  } else if (name == "t" && inText_) {
    // Each <t> is read on its own: an escape never spans two runs.
    text_ += DecodedEscapes(piece_);
    piece_.clear();
    inText_ = false;
  }
}

bool StringItemText::Characters(std::string_view text) {
  if (!inText_) {
    return true;
  }
  // Finished text counts decoded, the current piece as written.
  if (text_.size() + piece_.size() + text.size() > kMaxCellTextBytes) {
    return false;
  }
  piece_ += text;
  return true;
}

// Resets the nesting state too, so an item left unfinished cannot affect the next.
std::string StringItemText::Take() {
  std::string text = std::move(text_);
  text_.clear();
  piece_.clear();
  phoneticDepth_ = 0;
  inText_ = false;
  return text;
}

}  // namespace TelmXlsx
