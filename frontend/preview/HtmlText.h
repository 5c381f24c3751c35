#pragma once

#include <string>
#include <string_view>

// Texts of the description, the case and the templates put into the preview
// page, which must stay safe and whole whatever they hold: each is made valid
// UTF-8 and escaped for the place it goes.
namespace TelmFrontEnd {

// Text content of an element: & < > " ' as character references.
void AppendHtmlText(std::string& out, std::string_view text);

// An attribute's value in double quotes: as text content, and line feeds as
// references, so that a title keeps its lines.
void AppendHtmlAttribute(std::string& out, std::string_view text);

// A JSON string (quotes included) fit to stand in a <script> element: besides
// JSON's own escapes, every < > & as its \u escape, so that no "</script>" or
// "<!--" can end or change the element.
void AppendScriptJsonString(std::string& out, std::string_view text);

}  // namespace TelmFrontEnd
