#pragma once

#include <memory>
#include <string>
#include "driver/TelmExport.h"
#include "host/HVector.h"
#include "host/Text.h"
#include "host/Viewable.h"
#include "layout/PageNode.h"

#include "xml/XMLDOM.h"

namespace OrvexToExcelTransform {

// Collects the worksheet pages of templates and produces the workbook
// description from them: for the front end, or into a file.
class InterfaceGenerator {
 public:
  TELM_API InterfaceGenerator();
  // Adds the pages of templates[i] for objects[i], for every i of `templates`
  // in order. Fewer objects than templates raise std::invalid_argument.
  TELM_API InterfaceGenerator(const HVector<Text>& templates, const HVector<Viewable*>& objects);
  InterfaceGenerator(const InterfaceGenerator&) = delete;
  InterfaceGenerator& operator=(const InterfaceGenerator&) = delete;
  TELM_API virtual ~InterfaceGenerator();

  // Loads a template and makes a page of every WorkSheet element in it (at
  // any depth, in document order) for `object`. Always true when it returns;
  // a template that cannot be read raises MSXMLWrapper::BadXMLFile, a bad
  // number in it std::invalid_argument.
  TELM_API bool AddPage(const Text& templatePath, Viewable* object);

  // The pages AddPage makes of a template for each object: its WorkSheet
  // elements, counted without making them. Raises as AddPage does for a
  // template that cannot be read.
  TELM_API static long WorksheetsIn(const Text& templatePath);

  // Builds the description, hands it to the front end with the progress view
  // showing its statuses, and unloads the front end. False when there is no
  // front end (nothing is shown then); true otherwise. A description that
  // would pass the host's cell limit (host/HostSettings.h) raises
  // std::length_error before the front end is called.
  TELM_API bool GenerateTelmWorkbook(Text caseName, Text fileName) const;

  // Writes the description, without case name and process id, to `fileName`;
  // an existing file is replaced only once the new one is complete. Returns
  // whether the file was written. Past the host's cell limit it raises
  // std::length_error, and nothing is written.
  TELM_API bool PrintOutToFile(Text fileName) const;

  // Builds the description and lets it go, for what its assembly tells a
  // listening problem sink (tables placed over one another); writes nothing.
  TELM_API void Assemble() const;

  // From now on the next description built (by any of the three above) lets
  // each page go as soon as it is written, so that the pages and the whole
  // description are not held at once. Pages() is empty afterwards, and a
  // description asked for again raises std::logic_error, as there is nothing
  // left to build it from.
  TELM_API void LetPagesGoOnceWritten();

  const HVector<PageNode*>& Pages() const { return pages; }

 private:
  // A description document holding only its root element.
  static MSXMLWrapper::XMLDOM NewDescription();
  // Writes every page, in order, below the description's root element.
  void WritePages(MSXMLWrapper::XMLElement& root) const;
  // Deletes every page left and empties the list.
  void DeletePages() const;

  // The template read last, kept while pages are added: a template given for many objects
  // is parsed once. Let go once the description is written.
  struct ParsedTemplate {
    std::string path;
    MSXMLWrapper::XMLDOM document;
    std::shared_ptr<const std::string> source;
  };
  const ParsedTemplate& Parsed(const Text& templatePath);
  void ForgetParsed() const { parsed.reset(); }

  // Mutable for the one write that lets the pages go (LetPagesGoOnceWritten).
  mutable HVector<PageNode*> pages;
  mutable std::unique_ptr<ParsedTemplate> parsed;
  bool letPagesGo = false;
  mutable bool pagesGone = false;
};

}  // namespace OrvexToExcelTransform
