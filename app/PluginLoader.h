#pragma once

#include <filesystem>
#include <string>

#include "host/HVector.h"
#include "host/Text.h"
#include "host/Viewable.h"

// The workbook generator plug-in, loaded at run time the way a host loads it:
// by its file name, and its entry looked up by its plain name.
class PluginLoader {
 public:
  using Entry = void (*)(Text& caseName, HVector<Text>& templates, HVector<Viewable*>& objects);

  static constexpr const char* kPluginName = "libTelmWorkbookGenerator.so";
  static constexpr const char* kEntryName = "CreateTelmWorkbook";

  // Raises an error naming what is missing when the plug-in or its entry cannot be found.
  PluginLoader();
  PluginLoader(const PluginLoader&) = delete;
  PluginLoader& operator=(const PluginLoader&) = delete;
  ~PluginLoader();

  Entry CreateTelmWorkbook() const { return entry_; }
  // The folder the plug-in was loaded from: the Excel front end belongs there.
  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path FrontEndPath() const;
  bool FrontEndInstalled() const;
  // Why the front end beside the plug-in cannot be used, for a front end
  // that is there but did not run; empty when nothing is found wrong.
  std::string FrontEndProblem() const;

 private:
  void* handle_ = nullptr;
  Entry entry_ = nullptr;
  std::filesystem::path folder_;
};
