#include "preview/PreviewPage.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/PreviewSettings.h"
#include "sheets/CellValues.h"

namespace TelmFrontEnd {

namespace {

// The sheets' parts are copied into the page in pieces of this size.
constexpr std::size_t kCopyBytes = 1 << 18;
// The pieces the sheets' parts are written to their temporary file in.
constexpr std::size_t kPartsWriteSize = 1 << 17;

// Writes all of `piece`; false (with errno) when the system refuses.
bool WriteAll(int descriptor, std::string_view piece) {
  while (!piece.empty()) {
    const ssize_t written = ::write(descriptor, piece.data(), piece.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      if (written == 0) {
        errno = EIO;
      }
      return false;
    }
    piece.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

PreviewPage::PreviewPage(std::uint32_t processId) : PreviewPage(ValueLookup(processId)) {}

PreviewPage::PreviewPage(const ValueLookup& host)
    : path_(host.Setting(kPreviewFileSetting)),
      only_(host.Setting(kPreviewOnlySetting) == "yes"),
      stamp_(host.Setting(kPreviewStampSetting)),
      stampFile_(host.Setting(kPreviewStampFileSetting)),
      reports_(path_.empty() ? std::vector<PreviewReport>()
                             : ReadPreviewReports(host.Setting(kPreviewReportsSetting))),
      marks_(reports_),
      sections_(reports_) {}

bool PreviewPage::Begin(StatusReporter& report) {
  if (file_ != nullptr) {
    return true;
  }
  auto file = std::make_unique<TelmFiles::SafeReplacement>(path_);
  if (!file->Ready()) {
    report.Fail("the preview cannot be written: " + file->Problem());
    return false;
  }
  // Small pieces: the page's parts are written once and read back once, and
  // the preview should hold no more than the workbook's writing does.
  auto parts = std::make_unique<TemporaryFile>(file->Folder(), kPartsWriteSize);
  if (!parts->Problem().empty()) {
    report.Fail("the preview cannot be written: " + parts->Problem());
    return false;
  }
  file_ = std::move(file);
  parts_ = std::move(parts);
  return true;
}

const std::string& PreviewPage::Folder() const {
  static const std::string kNotBegun;
  return file_ != nullptr ? file_->Folder() : kNotBegun;
}

void PreviewPage::AddSheet(SheetCells& cells, const std::string& name, const std::string& object,
                           const CellStyles& styles) {
  if (!Wanted()) {
    return;
  }
  sheet_ = std::make_unique<SheetPicture>(name, object, styles);
  cells.TellWrittenCells(sheet_.get());
}

bool PreviewPage::SheetWritten(SheetCells& cells, StatusReporter& report) {
  if (sheet_ == nullptr) {
    return true;
  }
  cells.TellWrittenCells(nullptr);
  const std::unique_ptr<SheetPicture> sheet = std::move(sheet_);
  if (!Begin(report)) {
    return false;
  }
  sheet->Settle();
  const std::size_t number = outline_.Sheets().size();
  const SheetMarks marks = marks_.MarkSheet(number, *sheet);
  outline_.Add(*sheet);
  sections_.Write(number, *sheet, marks, [this](std::string_view piece) {
    parts_->Append(piece);
    return parts_->Problem().empty();
  });
  if (!parts_->Problem().empty()) {
    report.Fail("writing the preview " + file_->Target() + " failed: " + parts_->Problem() +
                "; an earlier file of that name is left as it was");
    return false;
  }
  return true;
}

std::string PreviewPage::WriteWhole(const PageTop& top) {
  const auto failed = [this](const char* why) {
    return "writing the preview " + file_->Target() + " failed: " + why +
           "; an earlier file of that name is left as it was";
  };
  parts_->Flush();
  if (!parts_->Problem().empty()) {
    return failed(parts_->Problem().c_str());
  }
  int failure = 0;  // the system's reason, kept as the write fails
  const PageWrite write = [this, &failure](std::string_view piece) {
    if (WriteAll(file_->Descriptor(), piece)) {
      return true;
    }
    failure = errno;
    return false;
  };
  if (!WritePageTop(top, write)) {
    return failed(std::strerror(failure));
  }
  std::string piece(kCopyBytes, '\0');
  for (std::uint64_t done = 0; done < parts_->Size();) {
    const std::size_t size =
        static_cast<std::size_t>(std::min<std::uint64_t>(kCopyBytes, parts_->Size() - done));
    if (!parts_->Read(done, piece.data(), size)) {
      return failed(
          "the sheets already written could not be read back from the temporary file beside it "
          "(is the disk failing?)");
    }
    if (!write(std::string_view(piece.data(), size))) {
      return failed(std::strerror(failure));
    }
    done += size;
  }
  if (!WritePageEnd(write)) {
    return failed(std::strerror(failure));
  }
  return std::string();
}

bool PreviewPage::Write(const std::string& caseName, StatusReporter& report) {
  report.Send("Writing the preview " + path_);
  if (!Begin(report)) {
    return false;
  }
  const PageTop top{caseName, outline_, reports_, marks_, report.Warnings(), stamp_, stampFile_};
  if (const std::string problem = WriteWhole(top); !problem.empty()) {
    report.Fail(problem);
    return false;
  }
  if (!file_->Commit()) {
    report.Fail("the preview could not be written: " + file_->Problem());
    return false;
  }
  report.Send("Wrote the preview " + file_->Target() + ": " +
              Counted(static_cast<long long>(outline_.Sheets().size()), "worksheet") + ", " +
              Counted(outline_.Cells(), "cell"));
  return true;
}

}  // namespace TelmFrontEnd
