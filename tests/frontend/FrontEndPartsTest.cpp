// The pure parts of the front end: names, references, numbers, texts,
// list placement and table layout.
#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

#include "sheets/DescriptionModel.h"
#include "sheets/DropDowns.h"
#include "sheets/FrontPage.h"
#include "sheets/SheetNames.h"
#include "sheets/Tables.h"
#include "sheets/TextChecks.h"
#include "xlsx/sheet/CellReference.h"

namespace TelmFrontEnd {
namespace {

// One wish for a sheet name: the name asked for, the name expected back, and whether a non-empty
// reason must come with it.
struct NameCase {
  std::string wanted;
  std::string written;
  bool reported;
};

// One SheetNamer serves the whole table, so the order of the cases matters: "feed" gets its " (2)"
// only because "Feed" was taken before it. "history" is refused with no earlier use in the table
// at all.
TEST(SheetNames, BrokenNamesAreAdjustedPredictably) {
  // The name given here counts as taken from the start, which is why "telmbindings" comes out
  // numbered although no case asked for it before.
  SheetNamer names({"TelmBindings"});
  // The limit of 31 includes the suffix: the second run of 40 letters is cut to 27 so that " (2)",
  // four characters long, still fits. In a text like "_x0041_" the first underscore becomes a
  // space, which breaks the pattern.
  const std::vector<NameCase> cases = {
      {"Feed", "Feed", false},
      {"feed", "feed (2)", true},
      {"a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h", true},
      {std::string(40, 'x'), std::string(31, 'x'), true},
      {std::string(40, 'x'), std::string(27, 'x') + " (2)", true},
      {"", "Sheet6", true},
      {"   ", "Sheet7", true},
      {"history", "history (2)", true},
      {"telmbindings", "telmbindings (2)", true},
      {"'quoted'", "_quoted_", true},
      {"bad\xff", "bad\xEF\xBF\xBD", true},
      {"Tag_x0041_ _X00e9_", "Tag x0041_  X00e9_", true},
      {"Tag_x41_ x0041_", "Tag_x41_ x0041_", false},
  };
  // An empty or blank name is built from this number, so "" as the sixth case gives "Sheet6" and
  // the blanks after it "Sheet7". A case inserted before them shifts both.
  int number = 1;
  for (const NameCase& c : cases) {
    const SheetName name = names.Take(c.wanted, number++);
    EXPECT_EQ(name.name, c.written) << c.wanted;
    EXPECT_EQ(!name.reason.empty(), c.reported) << c.wanted;
  }
  // The third argument is used to tell a taken name apart in place of a number, and it is cleaned
  // like a name: its first underscore turns into a space.
  EXPECT_EQ(names.Take("Feed", number++, "S_x0041_").name, "Feed S x0041_");
}

TEST(SheetNames, TenThousandSheetsOfOneNameStayUniqueAndValid) {
  SheetNamer names;
  std::set<std::string> seen;
  // The wish is 27 characters long, so a suffix of four just fits; from one like " (10)" on, the
  // name itself has to be cut as well, and by more as the numbers grow.
  for (int i = 1; i <= 10000; ++i) {
    const std::string name = names.Take("Stream summary of the plant", i).name;
    // size() counts bytes, which equals the sheet's count here because the name is plain ASCII.
    EXPECT_LE(name.size(), 31u);
    EXPECT_TRUE(seen.insert(name).second) << name;
  }
}

TEST(SheetNames, ACutNeverSplitsACharacter) {
  SheetNamer names;
  const std::string wanted(40 * 2, '\xC3');  // not valid: every byte replaced
  // This is 42 characters in 44 bytes. A cut at 31 bytes would leave 29 units, so the 31 expected
  // below also shows that the limit is counted in UTF-16 units.
  const SheetName name =
      names.Take(std::string(20, 'a') + "\xC3\xA4\xC3\xA4" + std::string(20, 'b'), 1);
  EXPECT_TRUE(IsValidUtf8(name.name));
  EXPECT_EQ(Utf16Length(name.name), 31u);
  // Each lone byte becomes a replacement character of three bytes, so a cut at byte 31 would fall
  // inside the eleventh one.
  EXPECT_TRUE(IsValidUtf8(names.Take(wanted, 2).name));
}

// Arguments are row, then column, both from zero. Column letters have no zero digit, so Z (25) is
// followed by AA (26), and XFD is 24*676 + 6*26 + 4 = 16384, the column of index 16383.
TEST(CellReference, LettersAndRanges) {
  EXPECT_EQ(TelmXlsx::CellReference(0, 0), "A1");
  EXPECT_EQ(TelmXlsx::CellReference(2, 25), "Z3");
  EXPECT_EQ(TelmXlsx::CellReference(0, 26), "AA1");
  EXPECT_EQ(TelmXlsx::CellReference(1048575, 16383), "XFD1048576");
  // The arguments after the sheet are the column, the first row and the last row, from zero:
  // column 1 is B and rows 0 to 9 are 1 to 10.
  EXPECT_EQ(TelmXlsx::ColumnRange("It's", 1, 0, 9), "'It''s'!$B$1:$B$10");
  // A sheet has 1048576 rows and 16384 columns, so the last valid indexes are one less than these.
  EXPECT_TRUE(TelmXlsx::OnSheet(1048575, 16383));
  EXPECT_FALSE(TelmXlsx::OnSheet(1048576, 0));
  EXPECT_FALSE(TelmXlsx::OnSheet(0, 16384));
  EXPECT_FALSE(TelmXlsx::OnSheet(-1, 0));
}

// Quotes are put even around names that could do without them. In "A!B1" they keep the first
// exclamation mark part of the name, so that only the last one separates sheet and cell.
TEST(CellReference, ALinkQuotesEveryNameAndDoublesItsApostrophes) {
  EXPECT_EQ(SheetLink("Feed"), "internal:'Feed'!A1");
  EXPECT_EQ(SheetLink("Feed gas"), "internal:'Feed gas'!A1");
  EXPECT_EQ(SheetLink("It's Bob's"), "internal:'It''s Bob''s'!A1");
  EXPECT_EQ(SheetLink("A!B1"), "internal:'A!B1'!A1");
}

TEST(WholeNumbers, OnlyWholeDecimalTexts) {
  EXPECT_EQ(ParseWholeNumber("12"), 12);
  EXPECT_EQ(ParseWholeNumber("-2147483648"), -2147483648LL);
  EXPECT_EQ(ParseWholeNumber("+3"), 3);
  // The whole text must be a number: a space before it or letters after it are enough to refuse
  // it. The last one has twenty digits and is beyond 64 bits, so it gives no value instead of a
  // wrapped one.
  for (const char* bad : {"", "-", "12abc", " 1", "2.7", "99999999999999999999"}) {
    EXPECT_FALSE(ParseWholeNumber(bad).has_value()) << bad;
  }
}

TEST(TextChecks, InvalidBytesAndControlsAreReplaced) {
  EXPECT_TRUE(IsValidUtf8("a\xC3\xA4"));
  EXPECT_FALSE(IsValidUtf8("\xC3"));
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // a surrogate
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong
  // The literal is in two pieces because a hex escape takes in every hex digit that follows, and
  // "b" is one.
  EXPECT_EQ(CleanText("a\x01"
                      "b\tc"),
            "a b\tc");
  EXPECT_EQ(CleanText("\xFF"), "\xEF\xBF\xBD");
  bool cut = false;
  EXPECT_EQ(Utf16Length(CellText(std::string(40000, 'z'), &cut)), kMaxCellText);
  EXPECT_TRUE(cut);
  // A character outside the basic plane is a surrogate pair in UTF-16, so its four bytes count as
  // two units.
  EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2u);
}

// Runs of plain characters between the ones replaced come through whole.
TEST(TextChecks, PlainRunsAroundReplacedBytesStayAsTheyWere) {
  const std::string kReplaced = "\xEF\xBF\xBD";
  const struct {
    std::string text;
    // A control character, DEL included, becomes a space, while tab, line feed and carriage return
    // stay. Bad bytes are replaced one by one: the three bytes of a surrogate give three marks.
    std::string clean;
  } cases[] = {
      {"", ""},
      {"Stream S-1 [kPa]", "Stream S-1 [kPa]"},
      {"tab\tline\nreturn\r", "tab\tline\nreturn\r"},
      {"a\x7F"
       "b\x1F"
       "c",
       "a b c"},
      {"\x01"
       "start and end\x02",
       " start and end "},
      {"x\xC3\xA4y\xE2\x82\xACz\xF0\x9F\x98\x80!", "x\xC3\xA4y\xE2\x82\xACz\xF0\x9F\x98\x80!"},
      {"cut \xC3", "cut " + kReplaced},
      {"\xED\xA0\x80 surrogate", kReplaced + kReplaced + kReplaced + " surrogate"},
      {"\xFFplain\xFE", kReplaced + "plain" + kReplaced},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CleanText(c.text), c.clean) << c.text;
  }
}

// For a text that needs no escape both fields are equal, and the test takes that equality as the
// expected answer of HasCharacterCode.
struct CodeCase {
  std::string text;
  std::string written;
};

// A reader decodes _xHHHH_ (either x, any hex case); what only resembles it stays.
TEST(TextChecks, TextsThatReadersWouldDecodeAreEscaped) {
  // The escape puts "_x005F" before the pattern: a reader decodes "_x005F_" to an underscore, so
  // "_x005F_x0041_" is read back as "_x0041_". A text that already looks escaped is escaped again
  // for the same reason.
  const std::vector<CodeCase> cases = {
      {"plain", "plain"},
      {"_x0041_", "_x005F_x0041_"},
      {"a_X00e9_b", "a_x005F_X00e9_b"},
      {"_x005F_", "_x005F_x005F_"},
      {"_x0041__x0042_", "_x005F_x0041__x005F_x0042_"},
      {"__x0041_", "__x005F_x0041_"},
      {"_x41_ _x0041 x0041_ _xG041_ _y0041_", "_x41_ _x0041 x0041_ _xG041_ _y0041_"},
  };
  for (const CodeCase& c : cases) {
    EXPECT_EQ(EscapeCharacterCodes(c.text), c.written) << c.text;
    EXPECT_EQ(HasCharacterCode(c.text), c.text != c.written) << c.text;
    EXPECT_EQ(CellText(c.text), c.text) << "the cell shows it as it is";
  }
}

TEST(TextChecks, ACellTextIsCutSoThatItFitsAsWritten) {
  // Written, "_x0041_" takes 13 units: this one just fits.
  const std::string start(kMaxCellText - 13, 'a');
  // Starts as true so that the check below proves the call sets it to false.
  bool cut = true;
  const std::string fits = CellText(start + "_x0041_", &cut);
  EXPECT_FALSE(cut);
  EXPECT_EQ(fits, start + "_x0041_");
  EXPECT_EQ(EscapeCharacterCodes(fits).size(), kMaxCellText);
  // One unit more and the pattern is cut before its last underscore, so it is no longer one.
  const std::string over = CellText("a" + start + "_x0041_", &cut);
  EXPECT_TRUE(cut);
  EXPECT_EQ(over, "a" + start + "_x0041");
  // The result counts bytes of the text as given, the limit counts units as written. The seven
  // bytes of the pattern take 13 units; with room for 12, six bytes remain, which need no escape.
  EXPECT_EQ(WrittenPrefix("_x0041_b", 13), 7u);
  EXPECT_EQ(WrittenPrefix("_x0041_b", 12), 6u);
  EXPECT_EQ(WrittenPrefix("\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 3), 4u);  // never half a character
}

// Unlike CleanText, this lets a control such as \x01 through.
TEST(TextChecks, ValidUtf8KeepsControlsAndReplacesBadBytes) {
  EXPECT_EQ(ValidUtf8("a\tb\x01\n"), "a\tb\x01\n");
  EXPECT_EQ(ValidUtf8("a\xFF\xC3"), "a\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(ValidUtf8("\xC3\xA4"), "\xC3\xA4");
}

// Names are compared as spreadsheet programs compare them on loading: by simple case mapping,
// one character to one, so a re-saved workbook keeps every name.
TEST(SheetNames, NamesDifferingOnlyInTheCaseOfAnyLetterCollide) {
  SheetNamer names;
  EXPECT_EQ(names.Take("\xC3\x89t\xC3\xA9", 1).name, "\xC3\x89t\xC3\xA9");      // Été
  EXPECT_EQ(names.Take("\xC3\x89T\xC3\x89", 2).name, "\xC3\x89T\xC3\x89 (2)");  // ÉTÉ
  EXPECT_EQ(names
                .Take("Stra\xC3\x9F"
                      "e",
                      3)
                .name,
            "Stra\xC3\x9F"
            "e");                                       // Straße
  // Full case folding would turn the sharp s into "ss" and find the name above taken; mapping one
  // character to one keeps the two apart.
  EXPECT_EQ(names.Take("STRASSE", 4).name, "STRASSE");  // not one character to one
  EXPECT_EQ(names.Take("\xCE\xB1\xCE\xB2", 5).name, "\xCE\xB1\xCE\xB2");      // αβ
  EXPECT_EQ(names.Take("\xCE\x91\xCE\x92", 6).name, "\xCE\x91\xCE\x92 (2)");  // ΑΒ
}

TEST(TextChecks, AStatusQuotesALongTextByItsStartAndLength) {
  EXPECT_EQ(Quoted("Feed"), "Feed");
  // Sixty characters are still quoted whole; from 61 on the text is cut and its length given.
  EXPECT_EQ(Quoted(std::string(60, 'n')), std::string(60, 'n'));
  EXPECT_EQ(Quoted(std::string(10'000'000, 'n')),
            std::string(60, 'n') + "... (10000000 characters)");
  // Cut between characters, counted as the sheet counts them.
  std::string accents;
  for (int i = 0; i < 61; ++i) {
    accents += "\xC3\xA4";
  }
  // Sixty of these letters take 120 bytes, two each.
  EXPECT_EQ(Quoted(accents), accents.substr(0, 120) + "... (61 characters)");
}

struct ListCase {
  std::vector<std::string> items;
  ListPlacement placement;
};

TEST(DropDowns, InlineOnlyWellInsideTheLibrarysBounds) {
  // The commas between entries count: 127 + 1 + 127 is 255 and stays inline, one letter more does
  // not. Bytes count too, as 128 accented letters are 255 units but 383 bytes. So does the number
  // of entries: 101 single letters take only 201 characters and still go to a range.
  const std::vector<ListCase> cases = {
      {{"a", "b"}, ListPlacement::kInline},
      {{std::string(255, 'a')}, ListPlacement::kInline},
      {{std::string(256, 'a')}, ListPlacement::kRange},
      {{std::string(127, 'a'), std::string(127, 'b')}, ListPlacement::kInline},
      {{std::string(127, 'a'), std::string(128, 'b')}, ListPlacement::kRange},
      {std::vector<std::string>(128, "\xC3\xA4"), ListPlacement::kRange},  // 383 bytes
      {std::vector<std::string>(101, "x"), ListPlacement::kRange},
      {std::vector<std::string>(300, "x"), ListPlacement::kRange},
      {{"a,b"}, ListPlacement::kRange},
      {{"say \"x\""}, ListPlacement::kRange},
      {{"a", ""}, ListPlacement::kRange},
      {{"\xFF"}, ListPlacement::kRange},
      {{"a", "_x0041_"}, ListPlacement::kRange},
      {{"a", "_x41_", "x0041_"}, ListPlacement::kInline},
      {{"Reflux ratio", "3-stage", "Tray 1", "e"}, ListPlacement::kInline},
      {{"Ideal", "10"}, ListPlacement::kRange},  // entered as a number, not as the entry
      {{}, ListPlacement::kRange},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(PlaceList(c.items), c.placement) << c.items.size();
  }
}

TEST(DropDowns, EntriesASpreadsheetWouldEnterAsNumbersLookLikeNumbers) {
  // Signs, exponents, grouping, fractions, times, percent, currency, brackets and outer spaces all
  // count as part of a number, and so do the truth values in any case.
  for (const char* number : {"0", "00123", "-1.5", "+2", "1e5", "1,000", "1/2", "3:30", "50%", "$5",
                             "(7)", " 12 ", "1 1/2", "true", "FALSE", " True "}) {
    EXPECT_TRUE(LooksLikeNumber(number)) << number;
  }
  // "e" and "-" may occur in a number but hold no digit, and "TRUEST" shows that a truth value
  // must be the whole text.
  for (const char* text : {"", " ", "e", "-", "Tray 1", "3-stage", "A1", "1st", "x=1", "TRUEST",
                           "Peng-Robinson", "5 kPa"}) {
    EXPECT_FALSE(LooksLikeNumber(text)) << text;
  }
}

TEST(TableLayout, VerticalAndHorizontal) {
  TableDescription vertical;
  vertical.top = 3;
  vertical.left = 2;
  vertical.hasLabelColumn = true;
  vertical.columns.resize(2);
  // The title takes row 3, the headings row 4, and the data starts in row 5. The labels take
  // column 2, so table column 1 is sheet column 3 + 1 = 4, and Cell(1, 2) is in row 5 + 2 = 7.
  const TableLayout down(vertical);
  EXPECT_EQ(down.Title().row, 3);
  EXPECT_EQ(down.Heading(1).row, 4);
  EXPECT_EQ(down.Heading(1).column, 4);
  EXPECT_EQ(down.Label(0).row, 5);
  EXPECT_EQ(down.Label(0).column, 2);
  EXPECT_EQ(down.Cell(1, 2).row, 7);
  EXPECT_EQ(down.Cell(1, 2).column, 4);

  TableDescription horizontal = vertical;
  horizontal.vertical = false;
  horizontal.columns[0].label = "heading";
  // Rows and columns change places: the labels now run along row 4 from column 3, and the headings
  // go down column 2 from row 5. Cell(1, 2) is thus in row 5 + 1 = 6 and column 3 + 2 = 5.
  const TableLayout across(horizontal);
  EXPECT_EQ(across.Label(0).row, 4);
  EXPECT_EQ(across.Label(0).column, 3);
  EXPECT_EQ(across.Heading(1).row, 6);
  EXPECT_EQ(across.Heading(1).column, 2);
  EXPECT_EQ(across.Cell(1, 2).row, 6);
  EXPECT_EQ(across.Cell(1, 2).column, 5);
}

}  // namespace
}  // namespace TelmFrontEnd
