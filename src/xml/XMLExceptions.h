#pragma once

#include <exception>
#include <memory>
#include <string>

namespace MSXMLWrapper {

// Thrown when libxml2 cannot even create an empty document.
// Exported so that a host that calls the plug-in can catch it.
class __attribute__((visibility("default"))) NoMSXML : public std::exception {
 public:
  NoMSXML() noexcept = default;
  NoMSXML(const NoMSXML&) noexcept = default;
  NoMSXML& operator=(const NoMSXML&) noexcept = default;
  virtual ~NoMSXML();

  const char* what() const noexcept override;
};

// Thrown when a document cannot be loaded or parsed. what() is fixed so callers can match it;
// Detail() says what went wrong and where, for a message the user can act on.
class __attribute__((visibility("default"))) BadXMLFile : public std::exception {
 public:
  BadXMLFile() noexcept = default;
  explicit BadXMLFile(std::string detail);
  BadXMLFile(const BadXMLFile&) noexcept = default;
  BadXMLFile& operator=(const BadXMLFile&) noexcept = default;
  virtual ~BadXMLFile();

  const char* what() const noexcept override;
  // "" when no detail was given.
  const std::string& Detail() const noexcept;

 private:
  // Shared so that copying an exception never allocates (and so never throws).
  std::shared_ptr<const std::string> detail_;
};

}  // namespace MSXMLWrapper
