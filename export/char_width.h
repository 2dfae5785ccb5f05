// char_width.h: how many cells a character takes in a terminal, as the C
// library's wcwidth says in a UTF-8 locale (utf8proc's widths), and which
// characters East Asian fonts and terminals may draw either way (East Asian
// Width "A", from the Unicode Character Database): the Unicode files put
// the narrow characters in the normal font, the wide ones in the wide font,
// and the ambiguous ones in both.
#pragma once

namespace fontexport {

enum class CELL_WIDTH {
    NONE,       // left out: controls, format characters, combining and spacing
                // marks, conjoining jamo (they need shaping), private use,
                // surrogates, unassigned code points
    NARROW,     // one cell
    WIDE,       // two cells
    AMBIGUOUS,  // one cell, or two in an East Asian context
};

CELL_WIDTH CellWidthOf(char32_t u);

}  // namespace fontexport
