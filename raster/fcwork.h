// fcwork.h: the glyph rasterizer. It lets GDI draw a string or one
// character code into a monochrome memory bitmap, in one proportional run or
// centred in fixed cells, and copies the bits into a pattern buffer: rows top
// to bottom, bm.bmWidthBytes bytes each, most significant bit leftmost,
// 1 = ink, the baseline on row tm.tmAscent.
#pragma once
#include "win16.h"

class FONTCONVWORK {
public:
    short nStrLen;        // characters the bitmap is sized for, at least 4
    HFONT hFontOrig;      // non-null exactly while our font is selected
    HBITMAP hBitmapOrig;  // non-null exactly while hBitmap is selected
    BITMAP bm;
    DWORD cbPatBuf;     // bmWidthBytes * bmHeight
    LPBYTE lpbyPatBuf;  // locked fixed global block, or null
    LOGFONT lf;
    TEXTMETRIC tm;
    HDC hDC;
    HBITMAP hBitmap;
    BOOL bHasANSICharSet;
    BOOL bHasSYMBOLCharSet;
    BOOL bHasSHIFTJISCharSet;
    BOOL bHasOEMCharSet;
    BOOL bBackSlash;
    BOOL bBackQuote;
    short nTextWidth;  // width of what the last DrawStr drew

    // Sets the handles and the buffer pointer to null and nothing else.
    FONTCONVWORK();

    // Releases the previous set, then makes the memory context, the font,
    // the bitmap for nStrLen characters (at least 4) and the pattern buffer.
    // 1 on success; 0 after "Not enough memory" (owner hWnd) when the
    // bitmap or the buffer cannot be had; then no pattern buffer exists.
    int Setup(HWND hWnd, LPLOGFONT lplfTemplate, int nStrLen, int bBSlash, int bBQuote);
    // Releases everything held; harmless when nothing is held.
    void Cleanup();
    // Draws cbStr bytes of pszStr (NUL-terminated) and copies the bitmap
    // into the pattern buffer. nFixedPitch > 0 centres each character in
    // cells of nFixedPitch pixels per byte; otherwise one proportional run.
    // Harmless without a bitmap or buffer.
    void DrawStr(signed char* pszStr, int cbStr, int nFixedPitch);
    // Draws one code: below 256 one byte, else a JIS X 0208 code (row in the
    // high byte) as its two Shift_JIS bytes; out-of-range codes give 0 0.
    void DrawChar(unsigned short wJIS, int nFixedPitch);
    // Draws one Unicode code point as DrawStr draws a character: centred in
    // nCells cells of nFixedPitch pixels when nFixedPitch > 0, else at the
    // left with its own width (nTextWidth). 0, the buffer blank, when the
    // font does not map it.
    int DrawCodePoint(DWORD dwCodePoint, int nFixedPitch, int nCells);
    // 1 when the ink of a code point centred in a cell of nFixedPitch
    // pixels reaches outside it (the cell drawn one cell in from the left of
    // the bitmap, so that ink on either side is seen); 0 otherwise, also
    // when three cells do not fit the bitmap. Leaves the buffer undefined.
    int InkOutsideCell(DWORD dwCodePoint, int nFixedPitch);

    // Byte x of row y of the pattern buffer, or byDefault outside it or
    // when there is no buffer.
    unsigned char GetByte(int x, int y, unsigned char byDefault) const {
        if (lpbyPatBuf == 0 || x < 0 || y < 0 || x >= bm.bmWidthBytes || y >= bm.bmHeight) return byDefault;
        return lpbyPatBuf[(long)y * bm.bmWidthBytes + x];
    }

    // The character set that the face of *lplfTemplate, asked for with
    // nCharSet, is realised in on hDC (as a run sets a file's font up);
    // -1 when no font can be realised.
    static int RealisedCharSet(HDC hDC, LPLOGFONT lplfTemplate, int nCharSet);

    // The JIS X 0208 to Shift_JIS rule (the platform's); 0 when either byte
    // is outside 0x21 to 0x7E. The result holds the first byte in its high
    // byte.
    static unsigned short JisToSjis(unsigned short wJIS);

    // Turn the ink of the cell at column x (nFixedPitch wide, rows 0 to
    // nHeight - 1) of hDC: mirrored left to right within its ink box (a
    // slash becomes a back-slash), or by half a turn (an apostrophe becomes
    // a back-quote). A cell without ink is left as it is.
    static void MakeBackSlash(HDC hDC, int x, int nFixedPitch, int nHeight);
    static void MakeBackQuote(HDC hDC, int x, int nFixedPitch, int nHeight);

private:
    void DrawFixed(signed char* pszStr, int cbStr, int nFixedPitch);
};
