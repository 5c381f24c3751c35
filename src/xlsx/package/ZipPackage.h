#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

// A workbook's zip package, read part by part without inflating any part whole.
namespace TelmXlsx {

class ZipPackage {
 public:
  // Throws WorkbookReadError when the file cannot be read, is no zip package,
  // or holds two entries for one part.
  explicit ZipPackage(const std::string& path);
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  const std::string& Path() const { return path_; }

  // Whether the package holds the part (a name such as "xl/workbook.xml"; part
  // names are matched without regard to case, as a package's are, and with
  // their %HH escapes read or not).
  bool Has(std::string_view part) const { return Locate(part).has_value(); }

  // One part, read in order; throws WorkbookReadError, naming the part, when
  // its data is damaged.
  class Part {
   public:
    Part(Part&&) noexcept = default;
    Part& operator=(Part&&) noexcept = default;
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

 private:
  std::optional<std::uint64_t> Locate(std::string_view part) const;
  void RefuseEntriesOfOnePart() const;

  std::string path_;
  struct Closer {
    void operator()(zip* archive) const;
  };
  std::unique_ptr<zip, Closer> archive_;
};

}  // namespace TelmXlsx
