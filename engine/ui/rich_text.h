#pragma once
// Rich-text tags: <b>...</b>, <color=#rrggbb> or <color=#rrggbbaa> or a colour name ...</color>,
// <size=n> or <size=n%>...</size> and <br>. Tags nest; a closing tag ends the innermost open tag of
// its kind, a closing tag with none open is dropped, an unclosed tag lasts to the end, and anything
// that is not a known, well-formed tag stays in the text as written.

#include <string_view>
#include <vector>

#include "engine/ui/text_layout.h"

namespace engine {

// Splits the text into runs, starting from the base style (its size, bold flag and colour).
std::vector<TextRun> parseRichText(std::string_view text, const TextRun& base);

}  // namespace engine
