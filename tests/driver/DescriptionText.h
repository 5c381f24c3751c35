/*
 * Gives tests a generator's output as a string to compare exactly, by writing it to a scratch
 * folder and reading it back without declaration or trailing newlines.
 */
#pragma once

#include <string>

#include "driver/InterfaceGenerator.h"
#include "support/TemplateFiles.h"

// The description a generator writes to a file, without the XML declaration.
inline std::string DescriptionText(const OrvexToExcelTransform::InterfaceGenerator& generator) {
  ScratchFolder folder;
  const std::string path = (folder.Path() / "description.xml").string();
  if (!generator.PrintOutToFile(Text(path.c_str()))) {
    return "(not written)";
  }
  std::string text = folder.Read("description.xml");
  if (text.starts_with("<?xml")) {
    // If no newline follows the declaration, find returns npos, npos + 1 wraps to 0 and nothing is
    // erased.
    text.erase(0, text.find('\n') + 1);
  }
  while (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  return text;
}
