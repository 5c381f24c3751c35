/*
 * Keeps many texts through CopiedTexts and compares each returned view with its original. The
 * checks run only after the last Keep, so storage moved or overwritten by a later copy would show
 * in an earlier view.
 */
#include "sheets/CopiedTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(CopiedTexts, EveryCopyStaysWholeAndEndedByANulAsMoreAreKept) {
  TelmFrontEnd::CopiedTexts copies;
  std::vector<std::string> originals;
  std::vector<std::string_view> kept;
  // Short ones across several blocks, an empty one and long ones of their own.
  for (int i = 0; i < 100000; ++i) {
    originals.push_back("/S-" + std::to_string(i) + ":Temperature");
  }
  originals.emplace_back();
  originals.push_back(std::string(600000, 'x'));
  originals.push_back("after the long one");
  for (const std::string& text : originals) {
    kept.push_back(copies.Keep(text));
  }
  for (std::size_t i = 0; i < originals.size(); ++i) {
    ASSERT_EQ(kept[i], originals[i]) << i;
    // Reads one past the view, where Keep must have put the NUL.
    ASSERT_EQ(kept[i].data()[kept[i].size()], '\0') << i;
    ASSERT_NE(static_cast<const void*>(kept[i].data()),
              static_cast<const void*>(originals[i].data()));
  }
}

}  // namespace
