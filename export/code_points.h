// code_points.h: the Unicode code point of a code of the three files, and
// which code points the files hold.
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
// The code point JIS X 0208 itself gives the code (EUC-JP, through the
// platform's converter) where code page 932 names another one for it
// (U+301C WAVE DASH where the code page has U+FF5E); -1 where they agree.
long JisFormOfJis(long nJis);

// What the Unicode files lack of a code point that the font maps, when
// they are made of files in the code pages anCodePage (alphabet, hankaku,
// zenkaku; 0 for a file not written): EXPORT_NEEDS_* of export.h. 0 for a
// character of no width and for those the export draws itself.
unsigned int CodePointNeeds(char32_t u, const int anCodePage[3]);

}  // namespace fontexport
