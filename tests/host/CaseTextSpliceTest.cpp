// Values written into the text of a case file in place: the locator finds
// where a value stands (or where an absent one goes), the splice puts the new
// JSON there, and everything else stays byte for byte.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "host/model/CaseFileLoader.h"
#include "host/model/CaseTextSplice.h"
#include "host/model/CaseValueLocations.h"

namespace {

// Everything of a case file up to the opening bracket of its objects. The one type, Stream,
// carries all eight variables, so each object a test drops in may hold a plain number, a list, a
// list of lists, a text, an enumeration or an attachment. The entry with value 7 is what lets a
// stored 7 stand for "Ideal" below.
constexpr const char* kHead = R"({
  "unitSets": ["SI"],
  "quantities": [{"name": "Temperature", "units": {"SI": "K"}}],
  "variables": [
    {"name": "T", "type": "Temperature"},
    {"name": "P"},
    {"name": "Comp", "dimensions": ["Component"]},
    {"name": "K", "dimensions": ["Component", "Stage"]},
    {"name": "Names", "type": "Text", "dimensions": ["Component"]},
    {"name": "Note", "type": "Text"},
    {"name": "Method", "enumeration": ["Peng-Robinson", {"text": "Ideal", "value": 7}]},
    {"name": "Feed", "attaches": "Stream"}
  ],
  "types": [{"name": "Stream", "variables": ["T", "P", "Comp", "K", "Names", "Note", "Method", "Feed"]}],
  "objects": [)";
// Closes the objects list and the root object, so any object texts joined by commas between the
// two halves make a whole case.
constexpr const char* kTail = "]\n}\n";

std::string CaseText(const std::string& objects) {
  return kHead + objects + kTail;
}

// The value at an address as the JSON library reads the text.
nlohmann::json ValueAt(const std::string& text, const CaseValueAddress& address) {
  nlohmann::json value =
      nlohmann::json::parse(text)["objects"][address.object]["values"][address.variable];
  // A value may stand bare or inside an object beside its state; the second form is unwrapped so
  // both compare alike.
  if (value.is_object()) {
    value = value["value"];
  }
  // Indexes run from the outermost list inwards: {1, 2} on [[1, 2, 3], [4, 5, 6]] takes the second
  // row, then its third number, 6.
  for (const std::size_t index : address.element) {
    value = value[index];
  }
  return value;
}

struct SpliceCase {
  const char* name;
  std::string objects;
  // Each write pairs an address (object index, variable name, element indexes) with finished JSON
  // text, so a text value brings its own quotes and escapes.
  std::vector<std::pair<CaseValueAddress, std::string>> writes;
  std::string expected;
};

// Each case makes its writes in one splice and checks the result three ways: byte for byte, by
// value through the JSON library, and by loading it as a case.
TEST(CaseTextSplice, WritesOnlyTheValuesAndKeepsTheRestByteForByte) {
  // The object is left open here, so each case supplies its own values and the closing brace.
  const std::string s = R"({"name": "S1", "type": "Stream", )";
  // The cases with a missing key also fix the layout of what is added: it copies its neighbours.
  // After a lone "P":5 on a line indented by two tabs, the new member gets its own line, two tabs
  // and no space after the colon; after members sharing a line it follows a comma and a space.
  // Several missing keys appear in the order of the writes, T before Note.
  const SpliceCase cases[] = {
      {"a number",
       s + R"("values": {"T": 300, "P": 5}})",
       {{{0, "T", {}}, "310.5"}},
       s + R"("values": {"T": 310.5, "P": 5}})"},
      {"an element of a list",
       s + R"("values": {"Comp": [0.9, 0.1]}})",
       {{{0, "Comp", {1}}, "0.25"}},
       s + R"("values": {"Comp": [0.9, 0.25]}})"},
      {"an element of a list of lists",
       s + R"("values": {"K": [[1, 2, 3], [4, 5, 6]]}})",
       {{{0, "K", {1, 2}}, "60"}, {{0, "K", {0, 0}}, "null"}},
       s + R"("values": {"K": [[null, 2, 3], [4, 5, 60]]}})"},
      {"the value of the value-object form",
       s + R"("values": {"T": {"value": 300, "state": "specified"}}})",
       {{{0, "T", {}}, "1e-05"}},
       s + R"("values": {"T": {"value": 1e-05, "state": "specified"}}})"},
      {"the value-object form, state first, with a list",
       s + R"("values": {"Comp": {"state": "specified", "value": [1, 2]}}})",
       {{{0, "Comp", {0}}, "3"}},
       s + R"("values": {"Comp": {"state": "specified", "value": [3, 2]}}})"},
      {"a value-object without a value",
       s + R"("values": {"T": {"state": "specified"}}})",
       {{{0, "T", {}}, "310"}},
       s + R"("values": {"T": {"state": "specified", "value": 310}}})"},
      {"a key missing from values",
       s + R"("values": {"P": 5}})",
       {{{0, "T", {}}, "310"}, {{0, "Note", {}}, "\"new\""}},
       s + R"("values": {"P": 5, "T": 310, "Note": "new"}})"},
      {"a key missing from values written one to a line",
       s + "\"values\": {\n      \"P\": 5,\n      \"Note\": \"x\"\n    }}",
       {{{0, "T", {}}, "310"}},
       s + "\"values\": {\n      \"P\": 5,\n      \"Note\": \"x\",\n      \"T\": 310\n    }}"},
      {"a key missing from values with one member on its line",
       s + "\"values\": {\n\t\t\"P\":5\n\t}}",
       {{{0, "T", {}}, "310"}},
       s + "\"values\": {\n\t\t\"P\":5,\n\t\t\"T\":310\n\t}}"},
      {"empty values",
       s + R"("values": { }})",
       {{{0, "T", {}}, "310"}},
       s + R"("values": {"T": 310}})"},
      {"no values",
       R"({"name": "S1", "type": "Stream"})",
       {{{0, "T", {}}, "310"}, {{0, "Method", {}}, "\"Ideal\""}},
       R"({"name": "S1", "type": "Stream", "values": {"T": 310, "Method": "Ideal"}})"},
      {"no values in an object written one member to a line",
       "{\r\n    \"name\" : \"S1\",\r\n    \"type\" : \"Stream\"\r\n  }",
       {{{0, "T", {}}, "310"}},
       "{\r\n    \"name\" : \"S1\",\r\n    \"type\" : \"Stream\",\r\n    \"values\" : {\"T\" : "
       "310}\r\n  }"},
      {"odd white space and key order",
       "{ \"values\"\t:{\"Note\"  :  \"a\" ,\n\"T\":300 } ,\"type\":\"Stream\",\"name\":\"S1\"}",
       {{{0, "T", {}}, "301"}, {{0, "Note", {}}, "\"b\""}},
       "{ \"values\"\t:{\"Note\"  :  \"b\" ,\n\"T\":301 } ,\"type\":\"Stream\",\"name\":\"S1\"}"},
      {"the right object among several",
       R"({"name": "S0", "type": "Stream", "values": {"T": 1}}, )" + s +
           R"("values": {"T": 2}}, {"name": "S2", "type": "Stream", "values": {"T": 3}})",
       {{{1, "T", {}}, "20"}},
       R"({"name": "S0", "type": "Stream", "values": {"T": 1}}, )" + s +
           R"("values": {"T": 20}}, {"name": "S2", "type": "Stream", "values": {"T": 3}})"},
      {"texts with escapes and non-ASCII before the element",
       s + R"("values": {"Names": ["a,b]\"{", "Méthane \u00e9\\", "c"]}})",
       {{{0, "Names", {2}}, R"("Ä \"q\" \\ \n")"}},
       s + R"("values": {"Names": ["a,b]\"{", "Méthane \u00e9\\", "Ä \"q\" \\ \n"]}})"},
      {"a key spelt with an escape",
       s + R"("values": {"N\u006fte": "old", "P": 1}})",
       {{{0, "Note", {}}, "\"new\""}},
       s + R"("values": {"N\u006fte": "new", "P": 1}})"},
      {"an enumeration's number becomes its entry's text",
       s + R"("values": {"Method": 7}})",
       {{{0, "Method", {}}, "\"Peng-Robinson\""}},
       s + R"("values": {"Method": "Peng-Robinson"}})"},
      {"no value and back",
       s + R"("values": {"T": null, "P": 1.5e3}})",
       {{{0, "T", {}}, "300"}, {{0, "P", {}}, "null"}},
       s + R"("values": {"T": 300, "P": null}})"},
      {"an attachment",
       s + R"("values": {"Feed": "S1"}})",
       {{{0, "Feed", {}}, "null"}},
       s + R"("values": {"Feed": null}})"},
  };
  for (const SpliceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = CaseText(c.objects);
    const CaseValueLocations locations(text);
    std::vector<CaseValueWrite> writes;
    // Every spot is located in the original text before anything is written, so the splice must
    // allow for earlier replacements changing the length. The list of lists case also gives the
    // later place first: element {1, 2} comes before {0, 0}, where "null" is three bytes longer
    // than the "1" it replaces.
    for (const auto& [address, json] : c.writes) {
      writes.push_back({locations.Locate(address), json});
    }
    const std::string spliced = SpliceCaseValues(text, writes);
    EXPECT_EQ(spliced, CaseText(c.expected));
    for (const auto& [address, json] : c.writes) {
      // Reading back with the JSON library does not rely on the locator, so a value put in the
      // wrong place cannot be confirmed by the code that misplaced it.
      EXPECT_EQ(ValueAt(spliced, address), nlohmann::json::parse(json)) << address.variable;
    }
    // Valid JSON is not enough: the result must also load as a case, with each new value fitting
    // its variable's type.
    EXPECT_NO_THROW(LoadCaseText(spliced, "spliced.case.json"));
  }
}

// The three bytes of the mark stand before the JSON and must not upset the parse. A root object
// without "objects" counts as holding none and is no error.
TEST(CaseTextSplice, AByteOrderMarkAndATextWithoutObjectsAreRead) {
  const std::string text = "\xEF\xBB\xBF" + CaseText(R"({"name": "S", "type": "Stream"})");
  const CaseValueLocations locations(text);
  EXPECT_EQ(locations.ObjectCount(), 1U);
  EXPECT_EQ(locations.Locate({0, "T", {}}).form, CaseValueSpot::Form::kMissingValues);
  EXPECT_EQ(CaseValueLocations(R"({"name": "empty"})").ObjectCount(), 0U);
}

// A failed lookup says how far it got. K[1] is reached before its missing element [1] is reported,
// so the message names the row and the row's own count.
TEST(CaseTextSplice, AnAddressTheTextDoesNotHoldIsNamed) {
  const std::string text = CaseText(
      R"({"name": "S1", "type": "Stream", "values": {"T": 300, "Comp": [1, 2], "K": [[1], [2]], "Note": {"state": "specified"}}})");
  const CaseValueLocations locations(text);
  // The wording separates two failures: T "is no list" because a number stands there, while Names,
  // which is absent, and Note, which has only a state, "hold" none.
  const struct {
    CaseValueAddress address;
    const char* message;
  } cases[] = {
      {{1, "T", {}}, "the case has no objects[1]: it has 1 objects"},
      {{0, "Comp", {2}}, "objects[0].values.Comp has 2 elements, so it has no element [2]"},
      {{0, "K", {1, 1}}, "objects[0].values.K[1] has 1 elements, so it has no element [1]"},
      {{0, "T", {0}}, "objects[0].values.T is no list, so it has no element [0]"},
      {{0, "Names", {0}}, "objects[0].values.Names holds no list, so it has no element [0]"},
      {{0, "Note", {0}}, "objects[0].values.Note holds no list, so it has no element [0]"},
  };
  for (const auto& c : cases) {
    try {
      locations.Locate(c.address);
      // Reached only when Locate returns, which would otherwise let the case pass without an
      // error. The try block is used because the message is checked as well as the type.
      ADD_FAILURE() << c.message;
    } catch (const CaseValueLocationError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST(CaseTextSplice, TwoWritesToOnePlaceAreRefused) {
  const std::string text = CaseText(R"({"name": "S1", "type": "Stream", "values": {"T": 300}})");
  const CaseValueLocations locations(text);
  const CaseValueSpot present = locations.Locate({0, "T", {}});
  // Both writes would replace the same 300, and neither has a claim to win, so the splice throws
  // instead of choosing.
  EXPECT_THROW(SpliceCaseValues(text, {{present, "1"}, {present, "2"}}), std::invalid_argument);
  const CaseValueSpot absent = locations.Locate({0, "P", {}});
  // Writing P twice would add the same key twice. The refusal goes by key and not merely by
  // insertion point, since T and Note are both added to one values object in the first test.
  EXPECT_THROW(SpliceCaseValues(text, {{absent, "1"}, {absent, "2"}}), std::invalid_argument);
}

TEST(CaseTextSplice, TextThatIsNoJsonIsRefusedNotReadPastItsEnd) {
  // In turn: no text, a root that is no object, objects that is no list, a string cut off, a
  // missing colon, and a list closed by the wrong bracket.
  for (const char* text : {"", "[]", "{\"objects\": 3}", "{\"objects\": [{\"name\": \"x",
                           "{\"a\" 1}", "{\"objects\": [{\"values\": {\"T\": [1, 2}}]}"}) {
    SCOPED_TRACE(text);
    // Construction and lookup share one statement, so the error may come from either. Asking for
    // element [1] of T leads the lookup into the list that is wrongly closed.
    EXPECT_THROW(
        {
          const CaseValueLocations locations(text);
          locations.Locate({0, "T", {1}});
        },
        CaseValueLocationError);
  }
}

}  // namespace
