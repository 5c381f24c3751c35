// The front end's reading of a description handed over a page at a time.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sheets/DescriptionModel.h"
#include "sheets/StatusReporter.h"

namespace {

using TelmFrontEnd::DescriptionSheets;
using TelmFrontEnd::SheetDescription;

// StatusReporter needs somewhere to send its messages; these tests look at what is read and
// released, not at the progress told.
void IgnoreStatus(const char*) {}

// A stream of the pages given, each "<WorkSheet Name=...>" in a document of
// its own, that may stop after some of them; it records which are released.
class TestStream {
 public:
  // The number announced is kept apart from the names, so that a test can let the stream promise
  // more or fewer pages than it has. Each page is parsed into a document that this object owns
  // until its destructor.
  TestStream(std::vector<std::string> names, long long announced, std::size_t stopAfter)
      : stopAfter_(stopAfter) {
    for (const std::string& name : names) {
      const std::string text = "<R><WorkSheet Name=\"" + name +
                               "\"><Table Top=\"1\" Left=\"1\"><Column><Cell><Moniker "
                               "ModifyState=\"Specified\">/" +
                               name + ":T</Moniker></Cell></Column></Table></WorkSheet></R>";
      documents_.push_back(
          xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, 0));
    }
    released_.assign(documents_.size(), false);
    stream_.version = kTelmDescriptionStreamVersion;
    stream_.pageCount = announced;
    stream_.next = &Next;
    stream_.release = &Release;
    // A lambda without captures turns into the plain function pointer the stream wants, and a
    // literal stays valid however long the reader keeps the pointer.
    stream_.stoppedBecause = [](void*) { return "the template broke"; };
    stream_.context = this;
  }
  // The stream's context points at this very object, so a copy would hand out a stream that still
  // works on the first one, and both would free the same documents.
  TestStream(const TestStream&) = delete;
  TestStream& operator=(const TestStream&) = delete;
  ~TestStream() {
    for (xmlDocPtr document : documents_) {
      xmlFreeDoc(document);
    }
  }

  const TelmDescriptionStream& Stream() const { return stream_; }
  std::vector<bool> Released() const { return released_; }

 private:
  // The page handed over is the WorkSheet element inside the root, not the document. Release
  // compares with the same pointer.
  static const xmlNode* Sheet(xmlDocPtr document) {
    return xmlFirstElementChild(xmlDocGetRootElement(document));
  }
  static TelmNextPage Next(void* context, const xmlNode** page) {
    auto& self = *static_cast<TestStream*>(context);
    // The stop is looked at before the end of the pages, so a stream of three pages with stopAfter
    // 3 reports that it stopped and not that it ended well.
    if (self.given_ == self.stopAfter_) {
      return kTelmStreamStopped;
    }
    if (self.given_ == self.documents_.size()) {
      return kTelmNoMorePages;
    }
    *page = Sheet(self.documents_[self.given_++]);
    return kTelmPageGiven;
  }
  // Releasing only marks the page, as its document lives until the destructor. The tests can
  // therefore ask at any time which pages were given back, and a page given back twice is a
  // failure here.
  static void Release(void* context, const xmlNode* page) {
    auto& self = *static_cast<TestStream*>(context);
    for (std::size_t i = 0; i < self.documents_.size(); ++i) {
      if (Sheet(self.documents_[i]) == page) {
        EXPECT_FALSE(self.released_[i]) << "page " << i << " released twice";
        self.released_[i] = true;
      }
    }
  }

  std::vector<xmlDocPtr> documents_;
  std::vector<bool> released_;
  std::size_t given_ = 0;
  std::size_t stopAfter_;
  TelmDescriptionStream stream_{};
};

// More than any test has pages, so the count of pages given never reaches it.
constexpr std::size_t kNeverStops = 1000;

// The reader holds one page at a time: A is given back when B is read, and B when C is. The last
// page stays held even after Ended has found no more, and goes back when the reader is destroyed
// at the end of the inner block.
TEST(StreamedDescription, EachPageIsReleasedOnceTheNextIsReadAndTheRestAtTheEnd) {
  const TestStream pages({"A", "B", "C"}, 3, kNeverStops);
  TelmFrontEnd::StatusReporter report(&IgnoreStatus);
  {
    DescriptionSheets description(pages.Stream(), report);
    EXPECT_EQ(description.Count(), 3U);
    std::optional<SheetDescription> sheet = description.Read(0);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->name, "A");
    EXPECT_EQ(sheet->tables.at(0).columns.at(0).cells.at(0).moniker, "/A:T");
    EXPECT_EQ(pages.Released(), (std::vector<bool>{false, false, false}));
    sheet = description.Read(1);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->object, "B");
    EXPECT_EQ(pages.Released(), (std::vector<bool>{true, false, false}));
    ASSERT_TRUE(description.Read(2).has_value());
    EXPECT_TRUE(description.Ended());
    EXPECT_EQ(pages.Released(), (std::vector<bool>{true, true, false}));
  }
  EXPECT_EQ(pages.Released(), (std::vector<bool>{true, true, true}));
}

// Whatever way a stream ends too early, nothing is read past it and it says why.
struct EarlyEnd {
  const char* name;
  long long announced;
  std::size_t stopAfter;
  // With three pages made in each case, this differs from the pages given only where more come
  // than were announced: the third is taken from the stream to find that out, is never read as a
  // sheet, and still has to be released.
  std::size_t readable;  // sheets read before the end shows
  std::size_t given;     // pages the stream gave, each to be released
  const char* reason;
};

const EarlyEnd kEarlyEnds[] = {
    {"StoppedOnTheSecondPage", 3, 1, 1, 1, "the template broke"},
    {"StoppedBeforeAnyPage", 3, 0, 0, 0, "the template broke"},
    {"FewerPagesThanAnnounced", 5, kNeverStops, 3, 3,
     "the workbook description ended after 3 of 5 worksheets"},
    {"StoppedAfterTheLastPage", 3, 3, 3, 3, "the template broke"},
    {"MorePagesThanAnnounced", 2, kNeverStops, 2, 3,
     "the workbook description held more than the 2 worksheets it announced"},
};

// GoogleTest finds this by the type's namespace and prints the case's name in a failure instead of
// the bytes of the struct.
void PrintTo(const EarlyEnd& end, std::ostream* out) {
  *out << end.name;
}

class StreamEndingEarly : public ::testing::TestWithParam<EarlyEnd> {};

TEST_P(StreamEndingEarly, ReadsNothingPastItAndSaysWhy) {
  const EarlyEnd& end = GetParam();
  const TestStream pages({"A", "B", "C"}, end.announced, end.stopAfter);
  TelmFrontEnd::StatusReporter report(&IgnoreStatus);
  {
    DescriptionSheets description(pages.Stream(), report);
    std::size_t read = 0;
    // The loop ends in one of two ways: a read fails because the stream gave no page, or all the
    // announced sheets were read.
    while (read < description.Count() && description.Read(read).has_value()) {
      ++read;
    }
    EXPECT_EQ(read, end.readable);
    // After the last announced sheet nothing has gone wrong yet. Only Ended asks the stream once
    // more and so meets the late stop or the page too many, which is why it has to come before
    // StopReason.
    if (read == description.Count()) {
      EXPECT_FALSE(description.Ended());
    }
    EXPECT_EQ(description.StopReason(), end.reason);
  }
  for (std::size_t i = 0; i < pages.Released().size(); ++i) {
    // Pages go out in order, so those given are the first ones: all of them are released once the
    // reader is gone, and those never given are left alone.
    EXPECT_EQ(pages.Released()[i], i < end.given) << "page " << i;
  }
}

// The names replace the running numbers in the test's name. GoogleTest takes only letters, digits
// and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Ends, StreamEndingEarly, ::testing::ValuesIn(kEarlyEnds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
