// fcwork.cpp: the glyph rasterizer. GDI draws each character into a
// monochrome memory bitmap; the bits are copied into the pattern buffer from
// which the BDF writer takes the glyph rows.
#include "raster/fcwork.h"
#include "app/winmain.h"

// Largest bitmap width the 16-bit BITMAP record can describe.
#define FCWORK_MAX_BITMAP_WIDTH 0x7FF0L

// The font mapper may substitute a font of another character set, so the answer is read back from
// the metrics of the selected font instead of being taken from the request. Only the low byte of
// nCharSet takes part.
int FONTCONVWORK::RealisedCharSet(HDC hDC, LPLOGFONT lplfTemplate, int nCharSet) {
    LOGFONT lf = *lplfTemplate;
    lf.lfCharSet = LOBYTE(nCharSet);
    HFONT hFont = CreateFontIndirect(&lf);
    HGDIOBJ hFontKept = SelectObject(hDC, hFont);
    TEXTMETRIC tm;
    memset(&tm, 0, sizeof(tm));
    int nRealised = GetTextMetrics(hDC, &tm) ? (int)(BYTE)tm.tmCharSet : -1;
    // The font has to leave the context before it is deleted, and the caller gets hDC back with
    // the font it had.
    if (hFontKept) SelectObject(hDC, hFontKept);
    if (hFont) DeleteObject(hFont);
    return nRealised;
}

// TRUE when the face of *lplfTemplate, asked for with nCharSet, is realised
// with exactly that character set.
static BOOL bHasCharSet(HDC hDC, LPLOGFONT lplfTemplate, int nCharSet) {
    return FONTCONVWORK::RealisedCharSet(hDC, lplfTemplate, nCharSet) == nCharSet ? TRUE : FALSE;
}

// First byte of a two-byte Shift_JIS character. The gap from 0xA0 to 0xDF stays single-byte, since
// the half-width katakana are there.
static int bIsLeadByte(BYTE by) { return (by >= 0x81 && by <= 0x9F) || (by >= 0xE0 && by <= 0xFC); }

// Setup begins with Cleanup, which goes by these four values, so they must be null before the
// first call.
FONTCONVWORK::FONTCONVWORK() {
    hDC = 0;
    hFontOrig = 0;
    hBitmapOrig = 0;
    lpbyPatBuf = 0;
}

static int NotEnoughMemory(HWND hWnd) {
    MessageBox(hWnd, "Not enough memory", szAppName, MB_ICONSTOP | MB_OK);
    return 0;
}

// The context, font, bitmap and buffer are made in that order, as each needs the one before. A
// failure leaves what was already made in the members, and the next Cleanup or Setup releases it.
int FONTCONVWORK::Setup(HWND hWnd, LPLOGFONT lplfTemplate, int nStrLenNew, int bBSlash, int bBQuote) {
    Cleanup();
    if (nStrLenNew < 4) nStrLenNew = 4;
    nStrLen = (short)nStrLenNew;

    HDC hdcDisplay = GetDC(hWnd);
    hDC = CreateCompatibleDC(hdcDisplay);
    ReleaseDC(hWnd, hdcDisplay);
    if (hDC == 0) return NotEnoughMemory(hWnd);

    bHasANSICharSet = bHasCharSet(hDC, lplfTemplate, ANSI_CHARSET);
    bHasSYMBOLCharSet = bHasCharSet(hDC, lplfTemplate, SYMBOL_CHARSET);
    bHasSHIFTJISCharSet = bHasCharSet(hDC, lplfTemplate, SHIFTJIS_CHARSET);
    bHasOEMCharSet = bHasCharSet(hDC, lplfTemplate, OEM_CHARSET);

    lf = *lplfTemplate;
    HFONT hFont = CreateFontIndirect(&lf);
    hFontOrig = (HFONT)SelectObject(hDC, hFont);
    if (hFontOrig == 0 && hFont != 0) DeleteObject(hFont);  // not selected: nothing will release it later

    // Zeroed metrics make a failed GetTextMetrics end in a computed width of 0, which the check
    // below refuses.
    memset(&tm, 0, sizeof(tm));
    GetTextMetrics(hDC, &tm);

    // In 32 bits: a width that the BITMAP record cannot hold is refused.
    long lWidth = ((long)nStrLen * tm.tmMaxCharWidth + tm.tmOverhang + 15) / 16 * 16;
    // The width is rounded up to a multiple of 16: four characters of 13 pixels without overhang
    // need 52 and get 64. A refused size and a failed CreateBitmap both leave null here and share
    // one exit.
    hBitmap = 0;
    if (lWidth > 0 && lWidth <= FCWORK_MAX_BITMAP_WIDTH && tm.tmHeight > 0)
        hBitmap = CreateBitmap((int)lWidth, tm.tmHeight, 1, 1, 0);
    if (hBitmap == 0) return NotEnoughMemory(hWnd);

    hBitmapOrig = (HBITMAP)SelectObject(hDC, hBitmap);
    // Cleanup reaches the bitmap only by selecting it out of the context, so one that was never
    // selected must be deleted here.
    if (hBitmapOrig == 0) {
        DeleteObject(hBitmap);
        return NotEnoughMemory(hWnd);
    }
    memset(&bm, 0, sizeof(bm));
    GetObject(hBitmap, sizeof(bm), &bm);

    // White on black makes ink the 1 bits of the monochrome bitmap.
    SetBkColor(hDC, RGB(0, 0, 0));
    SetTextColor(hDC, RGB(255, 255, 255));

    // Both factors are widened to 32 bits before multiplying. A 64 by 20 bitmap has 8 bytes a row
    // and needs 160.
    cbPatBuf = (DWORD)(WORD)bm.bmWidthBytes * (DWORD)(WORD)bm.bmHeight;
    HGLOBAL hPatBuf = GlobalAlloc(GMEM_FIXED, cbPatBuf);
    lpbyPatBuf = hPatBuf ? (LPBYTE)GlobalLock(hPatBuf) : 0;
    if (lpbyPatBuf == 0) {
        if (hPatBuf) GlobalFree(hPatBuf);
        return NotEnoughMemory(hWnd);
    }

    bBackSlash = (BOOL)bBSlash;
    bBackQuote = (BOOL)bBQuote;
    return 1;
}

// Putting the original object back returns our own, which can then be deleted. The context goes
// last because both exchanges need it.
void FONTCONVWORK::Cleanup() {
    if (lpbyPatBuf) {
        HGLOBAL hPatBuf = GlobalHandle(lpbyPatBuf);
        GlobalUnlock(hPatBuf);
        GlobalFree(hPatBuf);
        lpbyPatBuf = 0;
    }
    if (hBitmapOrig) {
        HGDIOBJ hOwn = SelectObject(hDC, hBitmapOrig);
        if (hOwn) DeleteObject(hOwn);
        hBitmapOrig = 0;
    }
    if (hFontOrig) {
        HGDIOBJ hOwn = SelectObject(hDC, hFontOrig);
        if (hOwn) DeleteObject(hOwn);
        hFontOrig = 0;
    }
    if (hDC) {
        DeleteDC(hDC);
        hDC = 0;
    }
}

void FONTCONVWORK::DrawStr(signed char* pszStr, int cbStr, int nFixedPitch) {
    if (hDC == 0 || hBitmapOrig == 0) {
        nTextWidth = 0;  // nothing to draw into
        return;
    }
    // Ink of the previous drawing would otherwise be copied along with the new text.
    PatBlt(hDC, 0, 0, bm.bmWidth, bm.bmHeight, BLACKNESS);
    if (nFixedPitch > 0) {
        DrawFixed(pszStr, cbStr, nFixedPitch);
    } else {
        SetTextJustification(hDC, 0, 0);
        // The low word of the extent is the width, the high word the height.
        nTextWidth = (short)LOWORD(GetTextExtent(hDC, (LPCSTR)pszStr, cbStr));
        TextOut(hDC, 0, 0, (LPCSTR)pszStr, cbStr);
    }
    if (lpbyPatBuf) GetBitmapBits(hBitmap, (LONG)cbPatBuf, lpbyPatBuf);
}

// The fixed-pitch walk: each character centred in its cells.
void FONTCONVWORK::DrawFixed(signed char* pszStr, int cbStr, int nFixedPitch) {
    int x = 0;
    for (int i = 0; i < cbStr;) {
        BYTE by = (BYTE)pszStr[i];
        // The realised character set decides, not the requested one, so in any other set each byte
        // is a character.
        int cb = (tm.tmCharSet == SHIFTJIS_CHARSET && bIsLeadByte(by)) ? 2 : 1;
        SetTextJustification(hDC, 0, 0);
        int w = LOWORD(GetTextExtent(hDC, (LPCSTR)pszStr + i, cb));
        // With a pitch of 8, a two-byte glyph 14 wide starts 1 pixel into its 16. A glyph wider
        // than its cells gets a negative offset and overhangs on both sides.
        int xx = x + (nFixedPitch * cb - w) / 2;
        int bSlash = bBackSlash && by == 0x5C;
        int bQuote = bBackQuote && by == 0x60;
        // Shift_JIS fonts commonly show a yen sign at 0x5C, so a slash or apostrophe is drawn and
        // then turned. Italic fonts keep their own glyph.
        if (tm.tmCharSet == SHIFTJIS_CHARSET && tm.tmItalic == 0 && (bSlash || bQuote)) {
            // The substitute stands where the byte's own glyph would be centred.
            TextOut(hDC, xx, 0, bSlash ? "/" : "'", 1);
            if (bSlash) MakeBackSlash(hDC, x, nFixedPitch, tm.tmHeight);
            else MakeBackQuote(hDC, x, nFixedPitch, tm.tmHeight);
        } else {
            TextOut(hDC, xx, 0, (LPCSTR)pszStr + i, cb);
        }
        // Advancing by cells, not by glyph width, keeps every character on the grid.
        x += nFixedPitch * cb;
        i += cb;
    }
    nTextWidth = (short)(x > 0x7FFF ? 0x7FFF : x);  // a 16-bit width, never wrapped
}

// A pixel of the memory context; outside the bitmap reads as background.
static COLORREF ReadPixel(HDC hDC, int x, int y) {
    COLORREF cr = GetPixel(hDC, x, y);
    return cr == CLR_INVALID ? 0 : cr;
}

// Both pixels are read before either is written, so a pixel swapped with itself is unchanged.
static void SwapPixels(HDC hDC, int x1, int y1, int x2, int y2) {
    COLORREF cr1 = ReadPixel(hDC, x1, y1);
    COLORREF cr2 = ReadPixel(hDC, x2, y2);
    SetPixel(hDC, x1, y1, cr2);
    SetPixel(hDC, x2, y2, cr1);
}

// The smallest box holding the ink of the cell's columns over all rows;
// 0 when the cell has no ink.
static int bFindInkBox(HDC hDC, int x, int nFixedPitch, int nHeight, int* pbx1, int* pbx2, int* pby1, int* pby2) {
    // The limits start inverted, so the first ink pixel sets all four.
    int bx1 = nFixedPitch, bx2 = 0, by1 = nHeight, by2 = 0;
    int bInk = 0;
    for (int by = 0; by < nHeight; by++) {
        for (int bx = 0; bx < nFixedPitch; bx++) {
            if (ReadPixel(hDC, x + bx, by) == 0) continue;
            bInk = 1;
            if (bx < bx1) bx1 = bx;
            if (by < by1) by1 = by;
            if (bx > bx2) bx2 = bx;
            if (by > by2) by2 = by;
        }
    }
    *pbx1 = bx1;
    *pbx2 = bx2;
    *pby1 = by1;
    *pby2 = by2;
    return bInk;
}

void FONTCONVWORK::MakeBackSlash(HDC hDC, int x, int nFixedPitch, int nHeight) {
    int bx1, bx2, by1, by2;
    if (!bFindInkBox(hDC, x, nFixedPitch, nHeight, &bx1, &bx2, &by1, &by2)) return;
    // Only the left half is walked, or the swaps would undo themselves. For ink columns 2 to 6, 2
    // trades with 6 and 3 with 5, while 4 stays.
    for (int by = by1; by <= by2; by++)
        for (int bx = bx1; bx < bx1 + (bx2 - bx1 + 1) / 2; bx++) SwapPixels(hDC, x + bx, by, x + bx1 + bx2 - bx, by);
}

// Mirroring across the whole cell moves the mark to the opposite side, while the vertical flip
// stays within the ink rows and so keeps its height.
void FONTCONVWORK::MakeBackQuote(HDC hDC, int x, int nFixedPitch, int nHeight) {
    int bx1, bx2, by1, by2;
    if (!bFindInkBox(hDC, x, nFixedPitch, nHeight, &bx1, &bx2, &by1, &by2)) return;
    // Left to right over the whole cell, then top to bottom over the box rows.
    for (int by = by1; by <= by2; by++)
        for (int bx = 0; bx < nFixedPitch / 2; bx++) SwapPixels(hDC, x + bx, by, x + nFixedPitch - 1 - bx, by);
    // For rows 2 to 5, 2 trades with 5 and 3 with 4. With an odd count the middle row meets
    // itself.
    for (int by = by1; by <= by1 + (by2 - by1) / 2; by++)
        for (int bx = 0; bx < nFixedPitch; bx++) SwapPixels(hDC, x + bx, by, x + bx, by1 + by2 - by);
}

unsigned short FONTCONVWORK::JisToSjis(unsigned short wJIS) { return JisToShiftJis(wJIS); }

void FONTCONVWORK::DrawChar(unsigned short wJIS, int nFixedPitch) {
    signed char aby[3];
    int cb;
    // A code that JisToSjis turns into 0 still goes out as two bytes and, at a fixed pitch, takes
    // two cells.
    if (HIBYTE(wJIS) != 0) {
        unsigned short wSJIS = JisToSjis(wJIS);
        aby[0] = (signed char)HIBYTE(wSJIS);
        aby[1] = (signed char)LOBYTE(wSJIS);
        aby[2] = 0;
        cb = 2;
    } else {
        aby[0] = (signed char)LOBYTE(wJIS);
        aby[1] = 0;
        cb = 1;
    }
    DrawStr(aby, cb, nFixedPitch);
}

int FONTCONVWORK::DrawCodePoint(DWORD dwCodePoint, int nFixedPitch, int nCells) {
    nTextWidth = 0;
    if (hDC == 0 || hBitmapOrig == 0) return 0;
    PatBlt(hDC, 0, 0, bm.bmWidth, bm.bmHeight, BLACKNESS);
    int w = LOWORD(GetCodePointExtent(hDC, dwCodePoint));
    // A zero extent counts as not mapped. With a pitch of 8, two cells and a width of 13, the
    // glyph starts at column 1 and nTextWidth becomes 16.
    int bDrawn = w > 0 && CodePointOut(hDC, nFixedPitch > 0 ? (nFixedPitch * nCells - w) / 2 : 0, 0, dwCodePoint);
    if (bDrawn) nTextWidth = (short)(nFixedPitch > 0 ? nFixedPitch * nCells : w);
    // Copied even when nothing was drawn, so the buffer doesn't keep the previous glyph.
    if (lpbyPatBuf) GetBitmapBits(hBitmap, (LONG)cbPatBuf, lpbyPatBuf);
    return bDrawn;
}

int FONTCONVWORK::InkOutsideCell(DWORD dwCodePoint, int nFixedPitch) {
    if (hDC == 0 || hBitmapOrig == 0 || lpbyPatBuf == 0 || nFixedPitch <= 0 || 3 * nFixedPitch > bm.bmWidth) return 0;
    int w = LOWORD(GetCodePointExtent(hDC, dwCodePoint));
    if (w <= 0) return 0;
    PatBlt(hDC, 0, 0, bm.bmWidth, bm.bmHeight, BLACKNESS);
    // With a pitch of 8 and a width of 10 the glyph starts at column 7, one pixel left of the cell
    // in columns 8 to 15.
    CodePointOut(hDC, nFixedPitch + (nFixedPitch - w) / 2, 0, dwCodePoint);
    GetBitmapBits(hBitmap, (LONG)cbPatBuf, lpbyPatBuf);
    for (int y = 0; y < bm.bmHeight; y++) {
        const LPBYTE lpbyRow = lpbyPatBuf + (long)y * bm.bmWidthBytes;
        for (int x = 0; x < bm.bmWidth; x++) {
            // The guard at the top ensures that a full cell remains to the right after this jump.
            if (x == nFixedPitch) x = 2 * nFixedPitch;  // the cell itself
            if (x < bm.bmWidth && (lpbyRow[x >> 3] & (0x80 >> (x & 7)))) return 1;
        }
    }
    return 0;
}
