#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include "driver/TelmExport.h"
#include "host/HVector.h"
#include "host/Text.h"
#include "host/Viewable.h"
#include "layout/PageNode.h"

#include "xml/XMLDOM.h"

namespace OrvexToExcelTransform {

class FrontEndLibrary;
class PageStream;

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
  // front end (nothing is shown then); true otherwise. A front end with the
  // streamed entry (driver/DescriptionStream.h) gets each page as it is
  // assembled, on a thread of its own, while the next is assembled here; an
  // older one gets the whole description once it is complete. A description
  // that would pass the host's cell limit (host/HostSettings.h) raises
  // std::length_error, as does any other fault of its assembly, once the
  // front end has stopped (it writes no workbook then).
  TELM_API bool GenerateTelmWorkbook(Text caseName, Text fileName) const;

  // Writes the description, without case name and process id, to `fileName`,
  // a page at a time as each is assembled; an existing file is replaced only
  // once the new one is complete. Returns whether the file was written. Past
  // the host's cell limit it raises std::length_error, and nothing is written.
  TELM_API bool PrintOutToFile(Text fileName) const;

  // Builds the description a page at a time and lets each go, for what its
  // assembly tells a listening problem sink (tables placed over one another);
  // writes nothing.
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
  // Writes every page, in order, through `write`, within one cell budget.
  void WritePages(const std::function<void(const PageNode&)>& write) const;
  // Each page, in order, in a description document of its own, to `take`.
  void WritePageDocuments(const std::function<void(MSXMLWrapper::XMLDOM)>& take) const;
  // The two ways to the front end: the whole description, or page by page.
  void HandOverWhole(const FrontEndLibrary& frontEnd, const Text& caseName, const Text& fileName,
                     std::uint32_t processId) const;
  void HandOverStreamed(const FrontEndLibrary& frontEnd, const Text& caseName, const Text& fileName,
                        std::uint32_t processId) const;
  // Assembles every page into `stream` until the front end reads no more; the
  // fault that stopped assembly, if one did, after telling the stream.
  std::exception_ptr AssembleInto(PageStream& stream) const;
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
