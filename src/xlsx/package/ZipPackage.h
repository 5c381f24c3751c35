#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;
struct zip_file;

// A workbook's zip package, the one owner of its file: opened to be read (a
// workbook handed to us), to be checked (one the front end has just written)
// or to be rewritten, read part by part with every part's size and checksum
// checked, its parts replaced or added already deflated, and closed.
namespace TelmXlsx {

// What the zip library said when the package could not be opened, changed or
// closed, in its words; the caller says what it was doing.
class PackageFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A part deflated by its writer (PartDeflate.h), stored as it is: its
// deflated bytes are read, `count` from `offset`, while the package closes.
struct DeflatedPart {
  std::uint64_t size = 0;  // inflated
  std::uint64_t deflatedSize = 0;
  std::uint32_t crc = 0;
  std::function<bool(std::uint64_t offset, char* into, std::uint64_t count)> read;
};

// A part of a package as its writer put it there: its inflated size and
// checksum, and whether its bytes were copied as they were from the package
// it was rewritten from (a part the writer never saw inflated).
struct WrittenPart {
  std::string name;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  bool copied = false;
};

class ZipPackage {
 public:
  enum class Purpose {
    kRead,     // a workbook handed to us: read only, two entries of one part refused
    kCheck,    // a package we wrote, read only to see that it is whole
    kRewrite,  // a package we wrote, to have parts replaced and be closed
  };

  // To be read: throws WorkbookReadError when the file cannot be read, is no
  // zip package, or holds two entries for one part.
  explicit ZipPackage(const std::string& path);
  // To be checked or rewritten: throws PackageFault when it cannot be opened
  // (to be read, as the constructor above).
  ZipPackage(const std::string& path, Purpose purpose);
  // Changes not closed are discarded: the file stays as it was.
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  const std::string& Path() const { return path_; }

  // Whether the package holds the part (a name such as "xl/workbook.xml"; part
  // names are matched without regard to case, as a package's are, and with
  // their %HH escapes read or not).
  bool Has(std::string_view part) const { return Locate(part).has_value(); }

  // The size the part's entry records; nothing when there is no such part.
  std::optional<std::uint64_t> RecordedSize(std::string_view part) const;

  // One part, read in order; throws WorkbookReadError, naming the part, when
  // its data is damaged: not the size its entry records, or not its checksum.
  // Parts may be opened and read on several threads at once, each part by one.
  class Part {
   public:
    Part(Part&&) noexcept = default;
    Part& operator=(Part&&) = delete;  // its file is closed under the package's lock
    ~Part();

    // Up to `size` bytes into `buffer`; 0 once the part is read whole.
    std::size_t Read(char* buffer, std::size_t size);

   private:
    friend class ZipPackage;
    struct Closer {
      void operator()(zip_file* file) const;
    };
    Part(const ZipPackage& package, std::string name, zip_file* file, std::uint64_t size);

    const ZipPackage* package_;
    std::string name_;
    std::unique_ptr<zip_file, Closer> file_;
    std::uint64_t declaredSize_;
    std::uint64_t readSize_ = 0;
  };

  // Throws WorkbookReadError when the package has no such part or it cannot be opened.
  Part Open(std::string_view part) const;

  // The whole part, for parts small enough to hold (not the worksheets of a
  // large workbook); throws as Open and Part::Read do.
  std::string ReadWhole(std::string_view part) const;

  // Of a package opened for rewriting; each throws PackageFault. The part's
  // new text, kept until the package is closed.
  void Replace(std::string_view part, std::string text);
  // A new entry in place of the part's, of bytes already deflated: the zip
  // library would otherwise compress them again. `part.read` is called while
  // the package closes.
  void ReplaceWithDeflated(std::string_view part, DeflatedPart deflated);
  // Writes the changed package beside the old one and renames it over it;
  // when that fails the old one stays.
  void Close();
  // Once closed: every part of the package written, as it was put there.
  const std::vector<WrittenPart>& Written() const { return written_; }

  // The size and checksum the package's directory records for the part;
  // nothing when it has no such part.
  std::optional<WrittenPart> RecordedEntry(std::string_view part) const;

 private:
  std::optional<std::uint64_t> Locate(std::string_view part) const;
  void RefuseEntriesOfOnePart() const;
  std::vector<WrittenPart> ToBeWritten() const;
  std::string ZipWords() const;

  std::string path_;
  // The new parts' texts, whose bytes are read while the package closes:
  // before the archive, so that they outlive it.
  std::deque<std::string> replacements_;
  // The sizes and checksums of the parts replaced, by index.
  std::unordered_map<std::uint64_t, WrittenPart> replaced_;
  std::vector<WrittenPart> written_;
  struct Closer {
    void operator()(zip* archive) const;
  };
  std::unique_ptr<zip, Closer> archive_;
  // The zip library's calls on one archive are taken one at a time: its parts
  // are inflated in turn, while what reads them works on at once.
  mutable std::mutex calls_;
};

}  // namespace TelmXlsx
