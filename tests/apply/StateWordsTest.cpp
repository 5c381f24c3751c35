// The bindings sheet spells a state as the case file does: apply shows the
// one beside the other, and a user reads them as one word.
#include <gtest/gtest.h>

#include <string_view>

#include "host/ModifyStateWords.h"
#include "xlsx/bindings/BindingsForm.h"

namespace {

using TelmXlsx::BoundState;

TEST(StateWords, BindingsSpellEachStateAsTheCaseFile) {
  const struct {
    BoundState bound;
    ModifyState state;
  } cases[] = {
      {BoundState::kCalculated, MS_Calculated},
      {BoundState::kSpecified, MS_Specified},
      {BoundState::kAdjustable, MS_Adjustable},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string_view(TelmXlsx::BoundStateWord(c.bound)), WordOfState(c.state));
  }
}

TEST(StateWords, EveryWordReadsBackAsItsState) {
  for (const ModifyStateWord& known : kModifyStateWords) {
    EXPECT_EQ(StateOfWord(known.word), known.state) << known.word;
  }
  EXPECT_EQ(StateOfWord("Specified"), std::nullopt);  // a case file's words are lower case
  EXPECT_EQ(WordOfState(static_cast<ModifyState>(7)), "unknown");
}

}  // namespace
