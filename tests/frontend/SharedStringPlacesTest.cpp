// The remembered places of shared strings (sheets/SharedStringPlaces.h) give
// what the library's own lookup gives, place and count of uses alike, so that
// the shared strings part comes out the same.
#include "sheets/SharedStringPlaces.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <string>
#include <vector>

#include "sheets/LibraryInsides.h"

namespace TelmFrontEnd {
namespace {

struct Workbooks {
  Workbooks()
      : remembered(workbook_new("/nonexistent/remembered.xlsx")),
        plain(workbook_new("/nonexistent/plain.xlsx")) {}
  ~Workbooks() {
    lxw_workbook_free(remembered);
    lxw_workbook_free(plain);
  }
  lxw_workbook* remembered;
  lxw_workbook* plain;
};

TEST(SharedStringPlaces, GiveThePlacesAndCountsOfTheLibrarysOwnLookup) {
  Workbooks books;
  ASSERT_NE(books.remembered, nullptr);
  ASSERT_NE(books.plain, nullptr);
  SharedStringPlaces places(SharedStringsOf(books.remembered));
  lxw_sst* plain = SharedStringsOf(books.plain);
  const std::string longText(kLongestRememberedText + 1, 'x');
  // Texts met again, a long one (never remembered), an empty one, and one
  // the library was given past the remembered places.
  const std::vector<std::string> texts = {"Stream", "Conditions", "Stream", longText, "",
                                          longText, "Conditions", "Stream", "Other"};
  lxw_sst* remembered = SharedStringsOf(books.remembered);
  for (const std::string& text : texts) {
    if (text == "Other") {
      // Added by a sheet the library writes itself.
      ASSERT_EQ(SharedStringIndex(remembered, text), SharedStringIndex(plain, text));
    }
    EXPECT_EQ(places.IndexOf(text), SharedStringIndex(plain, text)) << text;
  }
  EXPECT_EQ(remembered->string_count, plain->string_count);
  EXPECT_EQ(remembered->unique_count, plain->unique_count);
}

TEST(SharedStringPlaces, PastTheMostRememberedTextsNewOnesStillGetTheirPlaces) {
  Workbooks books;
  ASSERT_NE(books.remembered, nullptr);
  ASSERT_NE(books.plain, nullptr);
  SharedStringPlaces places(SharedStringsOf(books.remembered));
  lxw_sst* plain = SharedStringsOf(books.plain);
  for (std::size_t i = 0; i < kMostRememberedTexts + 10; ++i) {
    const std::string text = "label " + std::to_string(i);
    ASSERT_EQ(places.IndexOf(text), SharedStringIndex(plain, text)) << text;
  }
  for (const std::size_t i : {std::size_t{0}, kMostRememberedTexts + 5}) {
    const std::string text = "label " + std::to_string(i);
    EXPECT_EQ(places.IndexOf(text), SharedStringIndex(plain, text)) << text;
  }
  EXPECT_EQ(SharedStringsOf(books.remembered)->string_count, plain->string_count);
}

}  // namespace
}  // namespace TelmFrontEnd
