// CJK radicals and strokes (⼄ U+2F04, ⻛ U+2EDB, ㇐ U+31D0 …) and the unified ideographs that
// look the same (乙, 风, 一).
#pragma once

namespace taiyi {

// The unified ideograph that a radical or stroke code point stands for; any other code
// point as it is.
char32_t IdeographOfRadical(char32_t c);

}  // namespace taiyi
