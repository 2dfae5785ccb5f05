// glyph_picture.h: the glyphs of one file of the last run, as the glyph table
// shows them: in pages of 256 codes (a code's page is its code divided by
// 256), only the pages that hold a glyph. The table draws from the text
// the run wrote, so that it shows what the readers of the file get.
// Plain types only, so that the program includes it beside win16.h.
#pragma once
#include <stddef.h>

// The files of a run, by kind: 0 alphabet ('a'), 1 hankaku ('r'), 2
// zenkaku ('k'), 3 Unicode normal ('u'), 4 Unicode wide ('w').
#define SPECIMEN_KINDS 5
// The kind of a letter, -1 for none.
int SpecimenKindOf(char chLetter);
char SpecimenKindLetter(int iKind);

// 1 with the native path of the last run's file of kind iKind (complete,
// as written), 0 when the run wrote none.
int SpecimenRunFile(int iKind, char* pszPath, int cbPath);

// Reads that file's text as the run wrote it. 1, or 0 with the reason in
// pszError (no such file of the run; a text that is no complete BDF, with
// its line). What was open before is closed either way.
int SpecimenOpen(int iKind, char* pszError, int cbError);
// The same for a BDF text of any origin, sName standing for it.
int SpecimenOpenText(const char* pchText, size_t cbText, const char* pszName, char* pszError, int cbError);

// The cell of the open file: FONTBOUNDINGBOX's width and its x offset,
// and the rows above (FONT_ASCENT) and below (FONT_DESCENT) the baseline,
// else those of the bounding box.
struct SPECIMEN_CELL {
    int nWidth, xOrigin;  // xOrigin: the column of the glyphs' origin in the cell
    int nAscent, nDescent;
};
void SpecimenCell(struct SPECIMEN_CELL* pCell);

// The number of pages with glyphs; the first code of page iPage (0 on).
int SpecimenPages(void);
long SpecimenPageFirst(int iPage);

// The glyph at nCode: its BBX and bits (nH rows of (nW + 7) / 8 bytes,
// MSB leftmost, 1 = ink), valid until the next SpecimenOpen. 0 when the
// file has no glyph of the code.
struct SPECIMEN_GLYPH {
    int nW, nH, nX, nY;
    const unsigned char* pBits;
};
int SpecimenGlyph(long nCode, struct SPECIMEN_GLYPH* pGlyph);

// The name of the open file (its base name).
const char* SpecimenName(void);
// 1 when its codes are Unicode code points (CHARSET_REGISTRY ISO10646).
int SpecimenUnicode(void);
// The hexadecimal digits its codes are shown with: 2 for codes up to FF,
// 4 up to FFFF and for Unicode files, else 6.
int SpecimenCodeDigits(void);
// A code as the texts below show it: with the file's digits, or for a
// Unicode file as "U+" and at least four digits ("U+00A7", "U+2A6B2").
// Cut to cbText; the length of the whole text.
int SpecimenCodeText(long nCode, char* pszText, int cbText);
// The codes of page iPage that hold glyphs, as ranges ("2221-227E 2321",
// "U+00A1-00A4 U+00A7"); cut to cbText. The length of the whole text.
int SpecimenPageRanges(int iPage, char* pszText, int cbText);
// The same for every page of the file.
int SpecimenRanges(char* pszText, int cbText);
