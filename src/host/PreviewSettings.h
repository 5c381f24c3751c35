#pragma once

// The host settings (HostSettings.h) that ask the front end for a picture of
// the workbook's sheets as one HTML page (telm-workbook preview and watch).
// The front end writes the page from the same reading of the description as
// the workbook, so that the two cannot disagree.

// The page to write; unset or empty: no page.
inline constexpr const char* kPreviewFileSetting = "PreviewFile";

// "yes": the page alone, no workbook; anything else: the workbook too.
inline constexpr const char* kPreviewOnlySetting = "PreviewOnly";

// What the templates' reader reported, for the page to list at its top and
// mark on the sheets: a JSON array, one object a report (docs/front-end.md,
// "The preview page"), set by the host before the front end starts.
inline constexpr const char* kPreviewReportsSetting = "PreviewReports";

// A whole number that grows with every page written by `watch`: the page
// keeps it and reloads itself once the stamp file beside it
// ("window.telmStamp = N;") holds a larger one. Unset: the page does not look
// for a stamp.
inline constexpr const char* kPreviewStampSetting = "PreviewStamp";

// The name of that stamp file, beside the page (PAGE.stamp-KEY.js): watch
// makes KEY anew for each run, so that nobody else can have put a file of
// that name there for the page to load.
inline constexpr const char* kPreviewStampFileSetting = "PreviewStampFile";
