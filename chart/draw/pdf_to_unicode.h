// The text a PDF viewer copies or searches comes from each embedded font's ToUnicode map: the
// characters each glyph stands for.  The CJK fonts draw a radical and its ideograph (⼄ U+2F04
// and 乙 U+4E59, ⻛ U+2EDB and 风 U+98CE) with one glyph, and Qt's PDF writer names a glyph by
// the lowest code point the font maps to it, so 乙 would be copied as the radical ⼄.
#pragma once

#include <string>

namespace taiyi {

// Appends to a PDF that Qt wrote an update of its ToUnicode maps that names, for every glyph
// named by a CJK radical or stroke, the unified ideograph that looks the same.  What the pages
// draw does not change.  A PDF with nothing to rename, or of a form this does not read, is
// left as it is.
void NameIdeographsForRadicals(std::string& pdf);

}  // namespace taiyi
