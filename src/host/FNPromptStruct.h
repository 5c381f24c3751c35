#pragma once

#include <cstdint>

#include "host/HVector.h"
#include "host/Text.h"
#include "host/ZanthExport.h"

// What the file picker asks: a caption, the default extension, option flags
// and the filters the user can choose between.
class ZANTH_API FNPromptStruct {
 public:
  struct Filter {
    Text description;
    Text pattern;
  };

  // Flags, any combination.
  static constexpr std::uint32_t kForSaving = 0x01;
  static constexpr std::uint32_t kConfirmOverwrite = 0x04;
  static constexpr std::uint32_t kPathMustExist = 0x10;
  static constexpr std::uint32_t kAddExtension = 0x20;

  FNPromptStruct(Text promptCaption, Text defaultExtension, std::uint32_t promptFlags)
      : caption(std::move(promptCaption)),
        extension(std::move(defaultExtension)),
        flags(promptFlags) {}

  void AddFilter(const Text& description, const Text& pattern) {
    filters.Append(Filter{description, pattern});
  }

  Text caption;
  Text extension;
  std::uint32_t flags;
  HVector<Filter> filters;
};
