// code_points.h: the Unicode code point of a code of the three files, and
// the number of terminal cells a code point takes.
#pragma once

namespace fontexport {

// The code point of a single byte (below 256) of a file in code page 1252,
// 932 or 437, through the platform's code page; -1 when the code page has
// none for it (a lead byte, an unassigned byte) or the code is no byte.
long CodePointOfByte(int nCodePage, long nCode);
// The code point of a JIS X 0208 code (row in the high byte, 0x21 to 0x7E
// each) as its Shift-JIS pair in code page 932, or -1 (outside the 94 x 94
// square, or unassigned).
long CodePointOfJis(long nJis);

// Cells a code point takes in xterm in UTF-8 mode (its wcwidth): 2 for East
// Asian Wide and Fullwidth characters, 0 for C0 and C1 controls (which no
// font file holds), 1 for everything else, ambiguous ones included.
int CellWidth(long uCode);

}  // namespace fontexport
