#include "LibxlsxwriterAnchor.h"

#include <xlsxwriter.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AnchorCells.h"
#include "xlsx/bindings/BindingsForm.h"

namespace {

// The row above the bindings, for a person who unhides the sheet.
constexpr const char* kBindingsNote =
    "Which variable of the case each cell shows; read by telm-workbook apply. Do not edit.";

template <typename Number>
Number ParseNumber(const std::string& text) {
  Number value{};
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

template <typename Enum, typename Words>
Enum FromWord(const std::string& word, Words words, int count) {
  for (int i = 0; i < count; ++i) {
    if (word == words(static_cast<Enum>(i))) {
      return static_cast<Enum>(i);
    }
  }
  return static_cast<Enum>(0);
}

bool WriteVisible(lxw_workbook* workbook, const std::filesystem::path& visible) {
  lxw_worksheet* sheet = nullptr;
  bool written = true;
  const bool read = ForEachLine(visible, [&](const std::vector<std::string>& fields) {
    if (fields[0] == "sheet") {
      sheet = workbook_add_worksheet(workbook, fields[1].c_str());
      written = written && sheet != nullptr;
      return;
    }
    if (sheet == nullptr || fields.size() != 4) {
      written = false;
      return;
    }
    const auto row = ParseNumber<lxw_row_t>(fields[1]);
    const auto column = ParseNumber<lxw_col_t>(fields[2]);
    const lxw_error error =
        fields[0] == "n"
            ? worksheet_write_number(sheet, row, column, ParseNumber<double>(fields[3]), nullptr)
            : worksheet_write_string(sheet, row, column, fields[3].c_str(), nullptr);
    written = written && error == LXW_NO_ERROR;
  });
  return read && written;
}

// The bindings text built from the facts, as the front end builds it.
bool BuildBindings(const std::filesystem::path& facts, std::vector<std::string>& texts) {
  using namespace TelmXlsx;
  std::string caseName;
  std::string unitSet;
  std::unique_ptr<BindingsWriter> writer;
  const auto started = [&]() -> BindingsWriter& {
    if (writer == nullptr) {
      writer = std::make_unique<BindingsWriter>(caseName, unitSet);
    }
    return *writer;
  };
  const bool read = ForEachLine(facts, [&](const std::vector<std::string>& fields) {
    if (fields[0] == "case") {
      caseName = fields[1];
    } else if (fields[0] == "unit-set") {
      unitSet = fields[1];
    } else if (fields[0] == "sheet") {
      started().AddSheet(fields[1]);
    } else if (fields[0] == "layout" && fields.size() == 5) {
      started().AddLayout(ParseNumber<std::uint32_t>(fields[1]),
                          ParseNumber<std::uint32_t>(fields[2]),
                          ParseNumber<std::uint32_t>(fields[3]), fields[4]);
    } else if (fields[0] == "cell" && fields.size() >= 11) {
      BindingDetails details;
      details.kind = FromWord<ValueKind>(fields[3], ValueKindWord, 5);
      details.state = FromWord<BoundState>(fields[4], BoundStateWord, 3);
      details.quantity = fields[5];
      details.unit = fields[6];
      details.access = FromWord<Access>(fields[7], AccessWord, 6);
      BindingsWriter& bindings = started();
      const std::vector<std::string_view> objects(fields.begin() + 11, fields.end());
      bindings.AddCell(ParseNumber<std::uint32_t>(fields[1]), fields[2],
                       bindings.DetailsNumber(details), fields[8], fields[9], fields[10], objects);
    }
  });
  texts = started().CellTexts();
  return read;
}

bool WriteBindings(lxw_workbook* workbook, const std::vector<std::string>& texts) {
  // The one sheet written row by row to a temporary file: the sheets before
  // it stay in memory, as a workbook of thousands of sheets needs.
  workbook->options.constant_memory = LXW_TRUE;
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, TelmXlsx::kBindingsSheet);
  if (sheet == nullptr) {
    return false;
  }
  bool written = worksheet_write_string(sheet, 0, 0, kBindingsNote, nullptr) == LXW_NO_ERROR;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    written = written && worksheet_write_string(sheet, static_cast<lxw_row_t>(i + 1), 0,
                                                texts[i].c_str(), nullptr) == LXW_NO_ERROR;
  }
  worksheet_hide(sheet);
  return written;
}

int Closed(lxw_workbook* workbook, bool written, const std::filesystem::path& output,
           const char* program) {
  const lxw_error closed = workbook_close(workbook);
  if (!written || closed != LXW_NO_ERROR) {
    std::fprintf(stderr, "the %s could not write %s (%s)\n", program, output.c_str(),
                 lxw_strerror(closed));
    return 1;
  }
  return 0;
}

}  // namespace

int RunLibxlsxwriterAnchor(const std::filesystem::path& visible,
                           const std::filesystem::path& output,
                           const std::filesystem::path* bindings) {
  lxw_workbook* workbook = workbook_new(output.c_str());
  if (workbook == nullptr) {
    std::fprintf(stderr, "cannot create %s\n", output.c_str());
    return 1;
  }
  bool written = WriteVisible(workbook, visible);
  if (bindings != nullptr) {
    std::vector<std::string> texts;
    written = BuildBindings(*bindings, texts) && WriteBindings(workbook, texts) && written;
  }
  return Closed(workbook, written, output, "libxlsxwriter anchor");
}

int RunLibxlsxwriterFloor(const std::filesystem::path& visible,
                          const std::filesystem::path& bindingsCells,
                          const std::filesystem::path& output) {
  lxw_workbook* workbook = workbook_new(output.c_str());
  if (workbook == nullptr) {
    std::fprintf(stderr, "cannot create %s\n", output.c_str());
    return 1;
  }
  bool written = WriteVisible(workbook, visible);
  workbook->options.constant_memory = LXW_TRUE;
  written = WriteVisible(workbook, bindingsCells) && written;
  lxw_worksheet* bindings = workbook_get_worksheet_by_name(workbook, TelmXlsx::kBindingsSheet);
  if (bindings == nullptr) {
    written = false;
  } else {
    worksheet_hide(bindings);
  }
  return Closed(workbook, written, output, "floor");
}
