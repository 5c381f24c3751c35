/*
 * Builds path filters from the attributes of template elements and checks whether they pass on
 * objects of the small case. The fixture's helper resolves an optional sub-object path and makes a
 * filter from it; the tests then ask ChainPasses about the variable as a whole, or ChainPassesAt
 * about one index or pair of indexes. Expected outcomes rest on the values the case holds, such as
 * 300 for the temperature of S1. Later tests link filters into chains through Append and check
 * what a chain and its copy own.
 */
#include "binding/PathFilter.h"

#include <limits>
#include <stdexcept>

#include "BindingFixture.h"
#include "host/ObjectTypeInfo.h"

namespace {

using namespace OrvexToExcelTransform;

class PathFilters : public BindingTest {
 protected:
  // An empty subObject resolves to no steps, so the filter's variable is then looked up on the
  // object itself.
  PathFilter Filter(const char* object, const std::string& attributes, const char* subObject = "") {
    ObjectPath path = ResolveSteps(Text(subObject), Object(object).TypeInfo());
    return PathFilter(Element("<TABLE " + attributes + "/>"), Page(object), path);
  }
};

TEST_F(PathFilters, WithoutAVariableAFilterIsInactiveAndPassesEverything) {
  // Neither "x" nor "not read" is a number, yet nothing is thrown: the value is parsed only once
  // PathFilter has led to a variable.
  for (const char* attributes :
       {"", R"(PathFilter="Nothing" PathFilterValue="x")", R"(PathFilterValue="not read")"}) {
    SCOPED_TRACE(attributes);
    const PathFilter filter = Filter("H1", attributes, "Feed");  // also below a SubObject
    EXPECT_FALSE(filter.IsActive());
    EXPECT_TRUE(ChainPasses(filter));
    EXPECT_TRUE(ChainPassesAt(filter, 3));
    EXPECT_TRUE(ChainPassesAt(filter, 3, 4));
  }
  EXPECT_FALSE(PathFilter().IsActive());
  EXPECT_EQ(PathFilter().value, -32767.0);
}

TEST_F(PathFilters, NumericComparisons) {
  struct Case {
    const char* attributes;
    bool s1Passes;  // S1 Temperature 300
    bool s2Passes;  // S2 Temperature 350
  };
  // S1 holds 300 and S2 350. "3e2xyz" reads as 300 because parsing stops at the first letter that
  // cannot belong to the number, and " 3.5e2" reads as 350, so Less keeps 300 alone. For the
  // attachment, -32767 is less than 0 and greater than -32767.5, so both objects pass.
  for (const Case& c : {
           Case{R"(PathFilter="Temperature" PathFilterValue="300")", true, false},
           Case{R"(PathFilter="Temperature" PathFilterValue="300" FilterType="N")", false, true},
           Case{R"(PathFilter="Temperature" PathFilterValue="300" FilterType="G")", false, true},
           Case{R"(PathFilter="Temperature" PathFilterValue="350" FilterType="Less")", true, false},
           // Only the first character counts, and case matters: "g" means Equal.
           Case{R"(PathFilter="Temperature" PathFilterValue="300" FilterType="g")", true, false},
           Case{R"(PathFilter="Temperature" PathFilterValue="3e2xyz")", true, false},
           Case{R"(PathFilter="Temperature" PathFilterValue=" 3.5e2" FilterType="L")", true, false},
           // An attachment holds no number: it reads as the host's "no value", -32767.
           Case{R"(PathFilter="FluidPackage" PathFilterValue="0" FilterType="L")", true, true},
           Case{R"(PathFilter="FluidPackage" PathFilterValue="-32767.5" FilterType="G")", true,
                true},
       }) {
    SCOPED_TRACE(c.attributes);
    EXPECT_EQ(ChainPasses(Filter("S1", c.attributes)), c.s1Passes);
    EXPECT_EQ(ChainPasses(Filter("S2", c.attributes)), c.s2Passes);
  }
}

TEST_F(PathFilters, TextComparisons) {
  // H1's note is "hot", so asking for a different text fails and asking for the same one passes.
  const char* notHot =
      R"(PathFilter="Note" PathFilterValue="-32767" FilterText="hot" FilterType="N")";
  const char* hot = R"(PathFilter="Note" PathFilterValue="-32767" FilterText="hot")";
  const char* noText = R"(PathFilter="Note" PathFilterValue="-32767")";
  // "hot" sorts after "a", but Greater still fails: it finds no order between texts.
  const char* greater =
      R"(PathFilter="Note" PathFilterValue="-32767" FilterText="a" FilterType="G")";
  EXPECT_FALSE(ChainPasses(Filter("H1", notHot)));
  EXPECT_TRUE(ChainPasses(Filter("H1", hot)));
  EXPECT_FALSE(ChainPasses(Filter("H1", noText)));
  EXPECT_FALSE(ChainPasses(Filter("H1", greater)));
  // Any way of writing -32767 compares texts; any other value ignores FilterText and compares
  // the text's number, "no value" (-32767), which is not 1.
  EXPECT_TRUE(ChainPasses(
      Filter("H1", R"(PathFilter="Note" PathFilterValue="-32767.0" FilterText="hot")")));
  EXPECT_TRUE(ChainPasses(
      Filter("H1", R"(PathFilter="Note" PathFilterValue="1" FilterText="hot" FilterType="N")")));
}

TEST_F(PathFilters, TheVariableIsRelativeToTheEndOfThePath) {
  // The variable is kept as a moniker from the page's object, with the path's steps in front. Feed
  // leads from H1 to S1, whose 300 equals the filter's value.
  const PathFilter filter =
      Filter("H1", R"(PathFilter="Temperature" PathFilterValue="300")", "Feed");
  EXPECT_EQ(filter.variable.GetMoniker(), "Feed:Temperature");
  EXPECT_TRUE(ChainPasses(filter));
  // Names after an unknown one are ignored: this tests the attachment itself.
  EXPECT_EQ(Filter("H1", R"(PathFilter="Feed:Nothing" PathFilterValue="0")").variable.GetMoniker(),
            ":Feed");
  // An object that cannot be reached fails every test.
  EXPECT_FALSE(ChainPasses(
      Filter("S3", R"(PathFilter="FluidPackage:Method" PathFilterValue="0" FilterType="N")")));
}

TEST_F(PathFilters, ValuesThatAreNotNumbersStopTheTable) {
  // Making the filter is what parses the value, so the result is thrown away. The exception's type
  // is put before its text because callers can tell the two failures apart only by type.
  const auto messageOf = [&](const char* value) {
    try {
      Filter("S1", std::string(R"(PathFilter="Temperature" )") + value);
      return std::string("(nothing thrown)");
    } catch (const std::invalid_argument& error) {
      return "invalid_argument: " + std::string(error.what());
    } catch (const std::out_of_range& error) {
      return "out_of_range: " + std::string(error.what());
    }
  };
  // With a variable found, a missing value fails just as unreadable text does.
  EXPECT_EQ(messageOf(""), "invalid_argument: invalid stod argument");
  EXPECT_EQ(messageOf(R"(PathFilterValue="abc")"), "invalid_argument: invalid stod argument");
  EXPECT_EQ(messageOf(R"(PathFilterValue="  ")"), "invalid_argument: invalid stod argument");
  // A double ends near 1.8e308, so 1e400 is a well-formed number that does not fit.
  EXPECT_EQ(messageOf(R"(PathFilterValue="1e400")"), "out_of_range: stod argument out of range");
  EXPECT_EQ(FilterValue("12abc"), 12.0);
  EXPECT_EQ(FilterValue("\t-0.5"), -0.5);
}

TEST_F(PathFilters, IndexedFiltersTestOneElementAtATime) {
  // S1 composition: 0.9, 0.1.
  const PathFilter filter =
      Filter("S1", R"(PathFilter="Composition" PathFilterValue="0.5" FilterType="G")");
  // A filter on an indexed variable needs an index to be tested: 0.9 at index 0 is greater than
  // 0.5, 0.1 at index 1 is not.
  EXPECT_EQ(filter.variable.NFlexDimensions(), 1);
  EXPECT_TRUE(HasFlexibleDimension(filter));
  EXPECT_TRUE(ChainPassesAt(filter, 0));
  EXPECT_FALSE(ChainPassesAt(filter, 1));
  EXPECT_FALSE(ChainPassesAt(filter, 2));  // beyond the data: nothing to read

  // C1 K-values [component][stage]: 1.5 1.6 1.7 / 0.5 0.6 0.7.
  const PathFilter twoDimensional =
      Filter("C1", R"(PathFilter="KValue" PathFilterValue="1" FilterType="G")");
  // The indexes come in the variable's own order, component then stage: [0,2] is 1.7 and passes,
  // [1,0] is 0.5 and fails.
  EXPECT_TRUE(ChainPassesAt(twoDimensional, 0, 2));
  EXPECT_FALSE(ChainPassesAt(twoDimensional, 1, 0));
  EXPECT_TRUE(ChainPassesAt(twoDimensional, 1));  // not tested with one index
}

// A host object whose only variable reads as NaN.
class NotANumber : public Viewable {
 public:
  explicit NotANumber(const ObjectTypeInfo* type) : Viewable(nullptr, type) {}
  // Ignores which variable is asked for, so the filter below gets NaN whatever its moniker.
  double Value(const VarDescription&) const override {
    return std::numeric_limits<double>::quiet_NaN();
  }
};

TEST_F(PathFilters, NaNIsDifferentFromEverythingAndNeitherGreaterNorLess) {
  VariableDefinition reading;
  reading.name = "Reading";
  // Declared before the object and the page, the type is destroyed after them, so their pointers
  // to it stay valid.
  ObjectTypeInfo type("NaNType", ViewableObject, Text(), 0, -1, "", nullptr, nullptr, -32767);
  type.AddVariable(std::make_unique<VariableNameInfo>(reading));
  NotANumber object(&type);
  const PageObject page(&object);
  // A comparison with NaN is false except for "not equal". A filter that tested Equal by ruling
  // out less and greater would wrongly pass here.
  for (const auto& [filterType, passes] : {std::pair{"E", false}, std::pair{"N", true},
                                           std::pair{"G", false}, std::pair{"L", false}}) {
    SCOPED_TRACE(filterType);
    const PathFilter filter(
        Element(std::string(R"(<TABLE PathFilter="Reading" PathFilterValue="1" FilterType=")") +
                filterType + "\"/>"),
        &page, ObjectPath());
    EXPECT_EQ(ChainPasses(filter), passes);
  }
}

TEST_F(PathFilters, AppendReplacesTheFirstInactiveFilter) {
  const PathFilter hot = Filter("S1", R"(PathFilter="Temperature" PathFilterValue="300")");
  const PathFilter cold =
      Filter("S1", R"(PathFilter="Temperature" PathFilterValue="100" FilterType="G")");

  PathFilter inactiveFirst;
  // The inactive head is overwritten in place, so the chain stays one filter long.
  Append(inactiveFirst, hot);
  EXPECT_TRUE(inactiveFirst.IsActive());
  EXPECT_EQ(inactiveFirst.next, nullptr);

  PathFilter activeThenInactive = hot;
  // An inactive second link is the place to fill: the new filter must land in it, not behind it.
  activeThenInactive.next = std::make_unique<PathFilter>();
  Append(activeThenInactive, cold);
  ASSERT_NE(activeThenInactive.next, nullptr);
  EXPECT_EQ(activeThenInactive.next->value, 100.0);
  EXPECT_EQ(activeThenInactive.next->next, nullptr);

  // With no inactive filter to replace, the new one goes to the end. All must pass: 300 equals 300
  // and is above 100, but the third filter, above 301, then fails the chain.
  PathFilter oneActive = hot;
  Append(oneActive, cold);
  ASSERT_NE(oneActive.next, nullptr);
  EXPECT_EQ(oneActive.next->type, Greater);
  EXPECT_TRUE(ChainPasses(oneActive));
  Append(oneActive,
         Filter("S1", R"(PathFilter="Temperature" PathFilterValue="301" FilterType="G")"));
  EXPECT_FALSE(ChainPasses(oneActive));
}

TEST_F(PathFilters, CopiesAreDeep) {
  auto chain = std::make_unique<PathFilter>(
      Filter("S1", R"(PathFilter="Temperature" PathFilterValue="1" FilterType="G")"));
  Append(*chain, Filter("S1", R"(PathFilter="Temperature" PathFilterValue="2" FilterType="G")"));
  Append(*chain, Filter("S1", R"(PathFilter="Temperature" PathFilterValue="3" FilterType="G")"));
  PathFilter copy = *chain;
  // The source goes before the copy is read, so a link shared with it would dangle. The
  // temperature of 300 is above 1, 2 and 3, so the copied chain passes only if it can still reach
  // its object.
  chain.reset();
  ASSERT_NE(copy.next, nullptr);
  ASSERT_NE(copy.next->next, nullptr);
  EXPECT_EQ(copy.next->next->value, 3.0);
  EXPECT_NE(copy.owner, nullptr);
  EXPECT_TRUE(ChainPasses(copy));
}

}  // namespace
