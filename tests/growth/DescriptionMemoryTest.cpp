// The description is assembled a page at a time and each page let go once it
// is used: what its trees hold at once does not grow with the number of pages.
#include <libxml/xmlmemory.h>
#include <malloc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/InterfaceGenerator.h"
#include "growth/ChainCase.h"
#include "growth/GrowthFixture.h"

namespace {

// libxml2's own allocations (its trees), counted while one lives: the
// AllocationMeter sees only C++ and the host's heap.
class LibxmlMeter {
 public:
  LibxmlMeter() {
    xmlMemGet(&free_, &malloc_, &realloc_, &strdup_);
    held_ = 0;
    peak_ = 0;
    xmlMemSetup(&Free, &Malloc, &Realloc, &Strdup);
  }
  LibxmlMeter(const LibxmlMeter&) = delete;
  LibxmlMeter& operator=(const LibxmlMeter&) = delete;
  ~LibxmlMeter() { xmlMemSetup(free_, malloc_, realloc_, strdup_); }

  // The most bytes held at once since the start, above what was held then.
  static std::int64_t PeakBytes() { return peak_; }

 private:
  static void Count(std::int64_t change) {
    held_ += change;
    peak_ = std::max(peak_, held_);
  }
  static void* Malloc(std::size_t size) {
    void* block = std::malloc(size);
    Count(block == nullptr ? 0 : static_cast<std::int64_t>(malloc_usable_size(block)));
    return block;
  }
  // A block from before the start counts as freed from nothing: the peak only grows less.
  static void Free(void* block) {
    Count(-static_cast<std::int64_t>(block == nullptr ? 0 : malloc_usable_size(block)));
    std::free(block);
  }
  static void* Realloc(void* block, std::size_t size) {
    const auto before = static_cast<std::int64_t>(block == nullptr ? 0 : malloc_usable_size(block));
    void* grown = std::realloc(block, size);
    if (grown != nullptr) {
      Count(static_cast<std::int64_t>(malloc_usable_size(grown)) - before);
    }
    return grown;
  }
  static char* Strdup(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(Malloc(size));
    if (copy != nullptr) {
      std::memcpy(copy, text, size);
    }
    return copy;
  }

  static inline std::int64_t held_ = 0;
  static inline std::int64_t peak_ = 0;
  xmlFreeFunc free_ = nullptr;
  xmlMallocFunc malloc_ = nullptr;
  xmlReallocFunc realloc_ = nullptr;
  xmlStrdupFunc strdup_ = nullptr;
};

class DescriptionMemory : public GrowthTest {
 protected:
  void SetUp() override {
    Load(ChainCaseJson(1, ChainTags::kLastObject, kPoints));
    templatePath =
        folder.Write("sheet.xml",
                     "<Workbook><WorkSheet "
                     "Name=\"P\"><TABLE><DATA>Profile</DATA></TABLE></WorkSheet></Workbook>");
  }

  // The most libxml2 memory held at once while `use` makes the description of `pages` pages.
  std::int64_t PeakOf(int pages, void (*use)(const OrvexToExcelTransform::InterfaceGenerator&,
                                             const std::string&)) {
    OrvexToExcelTransform::InterfaceGenerator generator;
    for (int i = 0; i < pages; ++i) {
      generator.AddPage(Text(templatePath.c_str()), plant->FindObject("N0"));
    }
    generator.LetPagesGoOnceWritten();
    const LibxmlMeter meter;
    use(generator, (folder.Path() / "description.xml").string());
    return LibxmlMeter::PeakBytes();
  }

  static constexpr int kPoints = 200;
  std::string templatePath;
};

// Twenty times the pages, and the peak no more than a few pages more: the
// whole tree would hold twenty times as much.
TEST_F(DescriptionMemory, WritingTheFileHoldsAFewPagesAtOnce) {
  const auto describe = [](const OrvexToExcelTransform::InterfaceGenerator& generator,
                           const std::string& path) {
    ASSERT_TRUE(generator.PrintOutToFile(Text(path)));
  };
  const std::int64_t few = PeakOf(10, describe);
  const std::int64_t many = PeakOf(200, describe);
  EXPECT_LT(many, 2 * few) << "libxml2 bytes held at once: " << few << " for 10 pages, " << many
                           << " for 200";
}

TEST_F(DescriptionMemory, CheckingHoldsAFewPagesAtOnce) {
  const auto check = [](const OrvexToExcelTransform::InterfaceGenerator& generator,
                        const std::string&) { generator.Assemble(); };
  const std::int64_t few = PeakOf(10, check);
  const std::int64_t many = PeakOf(200, check);
  EXPECT_LT(many, 2 * few) << "libxml2 bytes held at once: " << few << " for 10 pages, " << many
                           << " for 200";
}

}  // namespace
