#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "xml/XMLDOM.h"

namespace xmltest {

// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& Path() const { return path_; }
  // Writes content to name inside the folder and returns the file's path.
  std::string Write(const std::string& name, std::string_view content) const;
  // Names of everything in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);

MSXMLWrapper::XMLDOM Parse(const std::string& text);

// What Save writes for doc.
std::string Saved(const MSXMLWrapper::XMLDOM& doc);

// Names of an element's child elements, in order.
std::vector<std::string> ChildNames(const MSXMLWrapper::XMLElement& element);

// text as UTF-16 with a byte order mark.
std::string Utf16WithBom(std::u16string_view text, bool big_endian);

}  // namespace xmltest
