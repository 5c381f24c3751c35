#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "xlsx/sheet/CharacterCodes.h"

// The text of cells as a sheet's XML holds it.
namespace TelmXlsx {

// The most bytes of one cell's text kept while reading: a cell holds 32,767
// UTF-16 units, at most three bytes each in UTF-8, or seven written as an
// _xHHHH_ escape.
inline constexpr std::size_t kMaxCellTextBytes = 7 * 32767;

// Collects the text of a string item (<si> in the shared strings, <is> in a
// cell): its <t>, or the <t> of each rich-text run <r> joined, leaving out
// the phonetic runs <rPh>. Fed the item's elements and text in order.
class StringItemText {
 public:
  void StartElement(std::string_view name);
  void EndElement(std::string_view name);
  // Returns false once the item's text is longer than a cell holds.
  bool Characters(std::string_view text);

  // The item's text, escapes read; the collector is empty again.
  std::string Take();

 private:
  std::string text_;   // the <t> read so far, escapes read
  std::string piece_;  // the <t> being read, as written
  int phoneticDepth_ = 0;
  bool inText_ = false;
};

}  // namespace TelmXlsx
