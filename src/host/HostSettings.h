#pragma once

#include <string>

#include "host/ZanthExport.h"

// Settings of the host application that a plug-in or a front end may ask for
// by name: what the host lets a run do (limits) and what it knows about the
// run that its calls do not carry. The application sets them before it calls
// a plug-in; a name it never set reads as the empty text.
ZANTH_API void SetHostSetting(const std::string& name, const std::string& value);
ZANTH_API std::string HostSetting(const std::string& name);
// The setting as a whole number; `fallback` when it is unset or not a whole number.
ZANTH_API long long HostNumberSetting(const std::string& name, long long fallback);

// For a library that finds the host at run time (dlsym): the setting's text,
// valid until the setting changes; the empty text when unset.
extern "C" ZANTH_API const char* Zanth_Setting(const char* name);

// The most cells a workbook description may hold, and its default.
inline constexpr const char* kMaxDescriptionCellsSetting = "MaxDescriptionCells";
inline constexpr long long kDefaultMaxDescriptionCells = 10'000'000;

// The open case's own name, as its file gives it; the workbook's title may be another.
inline constexpr const char* kCaseNameSetting = "CaseName";

// What the workbook's front page and document properties tell and the front
// end's call does not carry: the case file the run read (an absolute path),
// the version of the program that ran, and "no" to leave the front page out.
inline constexpr const char* kCaseFileSetting = "CaseFile";
inline constexpr const char* kProgramVersionSetting = "ProgramVersion";
inline constexpr const char* kFrontPageSetting = "FrontPage";
