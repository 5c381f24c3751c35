#include "preview/PreviewPage.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/SafeReplacement.h"
#include "host/PreviewSettings.h"
#include "preview/HtmlPreview.h"
#include "preview/PreviewReports.h"
#include "sheets/CellValues.h"

namespace TelmFrontEnd {

namespace {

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

PreviewPage::PreviewPage(std::uint32_t processId) : processId_(processId) {
  const ValueLookup host(processId);
  path_ = host.Setting(kPreviewFileSetting);
  only_ = host.Setting(kPreviewOnlySetting) == "yes";
  stamp_ = host.Setting(kPreviewStampSetting);
  stampFile_ = host.Setting(kPreviewStampFileSetting);
}

void PreviewPage::AddSheet(SheetCells& cells, const std::string& name, const std::string& object,
                           const CellStyles& styles) {
  if (!Wanted()) {
    return;
  }
  cells.TellWrittenCells(&sheets_.emplace_back(name, object, styles));
}

bool PreviewPage::Write(const std::string& caseName, StatusReporter& report) {
  PreviewContent content;
  content.caseName = caseName;
  long long cells = 0;
  for (SheetPicture& sheet : sheets_) {
    sheet.Settle();
    content.sheets.push_back(&sheet);
    cells += static_cast<long long>(sheet.Cells().size());
  }
  // Read only now: with the description streamed, the host has them once
  // its last page is assembled, after this page began.
  content.reports = ReadPreviewReports(ValueLookup(processId_).Setting(kPreviewReportsSetting));
  content.notes = report.Warnings();
  content.stamp = stamp_;
  content.stampFile = stampFile_;

  report.Send("Writing the preview " + path_);
  TelmFiles::SafeReplacement file(path_);
  if (!file.Ready()) {
    report.Fail("the preview cannot be written: " + file.Problem());
    return false;
  }
  int failure = 0;
  const bool written = WritePreviewPage(content, [&](std::string_view piece) {
    if (WriteAll(file.Descriptor(), piece)) {
      return true;
    }
    failure = errno;
    return false;
  });
  if (!written) {
    report.Fail("writing the preview " + file.Target() + " failed: " + std::strerror(failure) +
                "; an earlier file of that name is left as it was");
    return false;
  }
  if (!file.Commit()) {
    report.Fail("the preview could not be written: " + file.Problem());
    return false;
  }
  report.Send("Wrote the preview " + file.Target() + ": " +
              Counted(static_cast<long long>(sheets_.size()), "worksheet") + ", " +
              Counted(cells, "cell"));
  return true;
}

}  // namespace TelmFrontEnd
