#pragma once

// The style sheet and the script the preview page carries inline, so that it
// is one file that needs nothing else (no network, no other file but, under
// telm-workbook watch, the stamp file beside it).
namespace TelmFrontEnd {

// The page's own look; each cell role's colours are added from the workbook's formats.
extern const char* const kPreviewStyle;

// Shows one sheet at a time (the one the address's #sheet-N names, or the
// first), draws a sheet kept as JSON when it is opened, and, on a page that
// carries a stamp (data-stamp on <html>), looks for the stamp file that
// data-stamp-file names (PAGE.stamp-KEY.js) once a second and reloads when it
// holds a larger stamp, keeping the sheet and the scroll position in the
// address it reloads (#sheet-N@X,Y).
extern const char* const kPreviewScript;

}  // namespace TelmFrontEnd
