/*
 * Supplies the fixed messages of both exceptions and the optional detail of BadXMLFile, which its
 * copies share.
 */
#include "xml/XMLExceptions.h"

#include <utility>

namespace MSXMLWrapper {

NoMSXML::~NoMSXML() = default;

const char* NoMSXML::what() const noexcept {
  return "Error Couldn't load MS XML. Please make sure the computer has a working version of "
         "MSXML6 installed";
}

BadXMLFile::BadXMLFile(std::string detail)
    : detail_(std::make_shared<const std::string>(std::move(detail))) {}

BadXMLFile::~BadXMLFile() = default;

const char* BadXMLFile::what() const noexcept {
  return "Tried to load a bad file";
}

const std::string& BadXMLFile::Detail() const noexcept {
  // Static, so the returned reference stays valid when there is no detail to refer to.
  static const std::string kNone;
  return detail_ ? *detail_ : kNone;
}

}  // namespace MSXMLWrapper
