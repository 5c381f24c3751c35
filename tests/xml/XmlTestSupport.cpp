/*
 * Gives the XML tests throwaway folders, whole-file reading and writing, and short ways to parse,
 * save and list a document. A folder or file that cannot be made throws, while Saved records a
 * failed save as a test failure and goes on.
 */
#include "XmlTestSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace xmltest {

TempDir::TempDir() {
  // mkdtemp overwrites the six X in place, so it needs this writable buffer.
  std::string pattern = (std::filesystem::temp_directory_path() / "telm-xml-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder");
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed clean-up from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, std::string_view content) const {
  const std::filesystem::path file = path_ / name;
  std::ofstream out(file, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // A file that could not be opened also leaves the stream failed, so one check covers both.
  if (!out) {
    throw std::runtime_error("cannot write " + file.string());
  }
  return file.string();
}

std::vector<std::string> TempDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, so sorting is what lets tests compare the list.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

MSXMLWrapper::XMLDOM Parse(const std::string& text) {
  MSXMLWrapper::XMLDOM doc;
  doc.LoadXML(text);
  return doc;
}

std::string Saved(const MSXMLWrapper::XMLDOM& doc) {
  const TempDir dir;
  const std::filesystem::path file = dir.Path() / "saved.xml";
  EXPECT_TRUE(doc.Save(file.string()));
  return ReadFile(file);
}

std::vector<std::string> ChildNames(const MSXMLWrapper::XMLElement& element) {
  std::vector<std::string> names;
  const MSXMLWrapper::NodeList children = element.GetChildNodes();
  for (long i = 0; i < children.Length(); ++i) {
    const MSXMLWrapper::XMLElement child(children.Item(i));
    // Text, comments and other non-elements wrap to an empty element and are left out.
    if (!child.IsEmpty()) {
      names.push_back(child.GetName());
    }
  }
  return names;
}

std::string Utf16WithBom(std::u16string_view text, bool big_endian) {
  std::string bytes;
  auto put = [&](char16_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    // U+20AC has high byte 20 and low byte AC: big-endian writes 20 AC, little-endian AC 20. The
    // mark U+FEFF becomes FE FF or FF FE.
    bytes += big_endian ? high : low;
    bytes += big_endian ? low : high;
  };
  put(u'\xFEFF');
  for (char16_t unit : text) {
    put(unit);
  }
  return bytes;
}

}  // namespace xmltest
