// char_width.cpp: the cell width of a character, from utf8proc (which
// agrees with glibc's wcwidth) and the Unicode Character Database's East
// Asian Width.
#include "export/char_width.h"

#include <algorithm>
#include <iterator>
#include <utf8proc.h>

#include "east_asian_width.inc"

namespace fontexport {

CELL_WIDTH CellWidthOf(char32_t u) {
    if (u > 0x10FFFF) return CELL_WIDTH::NONE;
    const utf8proc_int32_t c = (utf8proc_int32_t)u;
    switch (utf8proc_category(c)) {
    case UTF8PROC_CATEGORY_CN: case UTF8PROC_CATEGORY_CC: case UTF8PROC_CATEGORY_CF: case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CO: case UTF8PROC_CATEGORY_MN: case UTF8PROC_CATEGORY_MC: case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ZL: case UTF8PROC_CATEGORY_ZP: return CELL_WIDTH::NONE;
    default: break;
    }
    // Hangul vowel and final jamo join the syllable before them.
    if ((u >= 0x1160 && u <= 0x11FF) || (u >= 0xD7B0 && u <= 0xD7FF)) return CELL_WIDTH::NONE;
    switch (utf8proc_charwidth(c)) {
    case 0: return CELL_WIDTH::NONE;
    case 2: return CELL_WIDTH::WIDE;
    default: break;
    }
    // glibc's wcwidth counts the Yijing hexagrams two cells, the database
    // one: both files hold them, as they hold the ambiguous ones.
    if (u >= 0x4DC0 && u <= 0x4DFF) return CELL_WIDTH::AMBIGUOUS;
    auto it = std::upper_bound(std::begin(s_aAmbiguous), std::end(s_aAmbiguous), (unsigned int)u,
                               [](unsigned int v, const auto& r) { return v < r.uFirst; });
    bool bAmbiguous = it != std::begin(s_aAmbiguous) && (unsigned int)u <= std::prev(it)->uLast;
    return bAmbiguous ? CELL_WIDTH::AMBIGUOUS : CELL_WIDTH::NARROW;
}

}  // namespace fontexport
