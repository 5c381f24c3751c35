/*
 * Builds, resolves and normalizes the names of package parts by string work alone, without looking
 * into a package. A relationship's target is joined to its source's folder and reduced segment by
 * segment to an entry name. That name keeps its escapes and letter case, so comparing it with
 * another spelling takes the folded form.
 */
#include "xlsx/package/PartNames.h"

#include <charconv>
#include <vector>

namespace TelmXlsx {

namespace {

std::string_view FolderOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  // Keeps the slash, so a name can be appended directly, also at the root, where the folder is
  // empty.
  return slash == std::string_view::npos ? std::string_view() : part.substr(0, slash + 1);
}

}  // namespace

std::string WorksheetPart(std::uint32_t partNumber) {
  return "xl/worksheets/sheet" + std::to_string(partNumber) + ".xml";
}

std::optional<std::string> PercentDecoded(std::string_view name) {
  std::string decoded;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '%') {
      decoded += name[i];
      continue;
    }
    unsigned value = 0;
    const char* begin = name.data() + i + 1;
    // The length is tested first, so "%2" at the end is not read past; "%4G" fails because parsing
    // stops after one digit.
    if (i + 2 >= name.size() || std::from_chars(begin, begin + 2, value, 16).ptr != begin + 2) {
      return std::nullopt;
    }
    decoded += static_cast<char>(value);
    i += 2;
  }
  return decoded;
}

std::string FoldedPartName(std::string_view name) {
  // A name with a broken escape is folded as it stands. Decoding comes before lowering, so "%41"
  // ends as "a".
  std::string folded = PercentDecoded(name).value_or(std::string(name));
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return folded;
}

std::string RelationshipsPartOf(std::string_view part) {
  const std::string_view folder = FolderOf(part);
  return std::string(folder) + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
}

std::optional<std::string> TargetPart(std::string_view source, std::string_view target) {
  target = target.substr(0, target.find_first_of("#?"));
  if (target.empty()) {
    return std::nullopt;
  }
  const std::string path = target.front() == '/'
                               ? std::string(target.substr(1))
                               : std::string(FolderOf(source)) + std::string(target);
  // These views point into `path`, which must stay unchanged until they are joined.
  std::vector<std::string_view> segments;
  std::string_view rest = path;
  for (;;) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    // From "xl/worksheets/sheet1.xml", "../media/a.xml" drops "worksheets" and gives
    // "xl/media/a.xml"; a ".." with nothing left to drop would leave the package.
    if (segment == "..") {
      if (segments.empty()) {
        return std::nullopt;
      }
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    if (slash == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(slash + 1);
  }
  // A closing slash names a folder, not a part. Testing the segments first keeps back() off an
  // empty path, as the target "/" gives.
  if (segments.empty() || path.back() == '/') {
    return std::nullopt;
  }
  std::string part;
  for (const std::string_view segment : segments) {
    part += part.empty() ? "" : "/";
    part += segment;
  }
  return part;
}

}  // namespace TelmXlsx
