// codepoints.cpp: the run's glyphs beyond its three files. The characters
// the Unicode files need that none of the files holds are rendered by code
// point through the run's realised font, in the run's cells.
#include "dialog/dlgwork.h"
#include "app/winmain.h"
#include "export/export.h"

// The code points the font of hDC maps, told to the export when bTell: a
// locked block of *pnRanges ranges (free it with FreeRanges); null without
// memory or for a font that maps none.
static UNICODERANGE* CodePointRanges(HDC hDC, int bTell, int* pnRanges) {
    int nRanges = GetFontUnicodeRanges(hDC, 0, 0);
    *pnRanges = 0;
    if (bTell) ExportRunCodePoints(0, 0);
    if (nRanges <= 0) return 0;
    HGLOBAL hMem = GlobalAlloc(GMEM_FIXED, (DWORD)nRanges * (sizeof(UNICODERANGE) + 2 * sizeof(unsigned long)));
    UNICODERANGE* pRanges = hMem ? (UNICODERANGE*)GlobalLock(hMem) : 0;
    if (pRanges == 0) {
        if (hMem) GlobalFree(hMem);
        return 0;
    }
    unsigned long* pPairs = (unsigned long*)(pRanges + nRanges);
    nRanges = GetFontUnicodeRanges(hDC, pRanges, nRanges);
    for (int i = 0; i < nRanges; i++) {
        pPairs[2 * i] = pRanges[i].dwFirst;
        pPairs[2 * i + 1] = pRanges[i].dwLast;
    }
    if (bTell) ExportRunCodePoints(pPairs, nRanges);
    *pnRanges = nRanges;
    return pRanges;
}

static void FreeRanges(UNICODERANGE* pRanges) {
    if (pRanges == 0) return;
    HGLOBAL hMem = GlobalHandle(pRanges);
    GlobalUnlock(hMem);
    GlobalFree(hMem);
}

// 1 when u lies in one of the nRanges ascending ranges.
static int InRanges(const UNICODERANGE* pRanges, int nRanges, DWORD u) {
    int iLow = 0, iHigh = nRanges;
    while (iLow < iHigh) {
        const int iMid = (iLow + iHigh) / 2;
        if (pRanges[iMid].dwLast < u) iLow = iMid + 1;
        else iHigh = iMid;
    }
    return iLow < nRanges && pRanges[iLow].dwFirst <= u;
}

int DLGWORK::InkLost(HDC hDC, HFONT hFont, DWORD dwCodePoint, int k, int nRowShift) {
    RECT rc;
    HGDIOBJ hOld = hFont ? SelectObject(hDC, hFont) : 0;
    const int bInk = GetCodePointInkBox(hDC, dwCodePoint, &rc);
    const int w = LOWORD(GetCodePointExtent(hDC, dwCodePoint));
    if (hFont) SelectObject(hDC, hOld);
    if (!bInk) return 0;
    const TEXTMETRIC& tm = fcwork.tm;
    const int x0 = bFixedPitch ? (nWidth * k - w) / 2 : 0;
    const int nCellWidth = bFixedPitch ? nFixedPitch * k + tm.tmOverhang : w;
    int nTop = bMyHeight ? nMyTop : 0;
    int nBottom = nTop + (bMyHeight ? nMyHeight : tm.tmHeight);
    // The pattern buffer holds the rows of the cell alone.
    if (nTop < 0) nTop = 0;
    if (nBottom > tm.tmHeight) nBottom = tm.tmHeight;
    return x0 + rc.left < 0 || x0 + rc.right > nCellWidth || rc.top - nRowShift < nTop ||
           rc.bottom - nRowShift > nBottom;
}

// The entry of the font box named pszEntry; null for none.
static const FONT_ITEM* FontItemNamed(const FONT_ITEM* pList, const char* pszEntry) {
    if (pszEntry == 0 || pszEntry[0] == '\0') return 0;
    for (const FONT_ITEM* p = pList; p != 0; p = p->pNext)
        if (lstrcmp(p->szName, pszEntry) == 0) return p;
    return 0;
}

// The fonts that may draw a glyph of the normal file instead of the run's:
// the narrow font the user chose (every character it maps), drawn into the
// run's own bitmap, and the run's face realised at half the width (a
// character whose ink is wider than the cell).
struct NARROW_FONTS {
    HFONT hSecond;     // null: none chosen, or not to be had
    int nSecondShift;  // the run font's baseline row less the narrow font's
    FONTCONVWORK half;
    int bHalf;
};

// 1 when the ink of the characters that reach farthest up and down in a
// Latin font (capitals with accents, descenders, the underscore, the bar
// and a parenthesis), drawn on hDC nShift rows down, stays within rows
// nTop to nBottom (exclusive).
static int ExtremesFit(HDC hDC, int nShift, int nTop, int nBottom) {
    static const DWORD adwProbe[] = {0xC0, 0xC5, 0xC9, 0xD5, 0x5F, 0x67, 0x6A, 0x7C, 0x28};
    for (const DWORD u : adwProbe) {
        RECT rc;
        if (GetCodePointInkBox(hDC, u, &rc) && (rc.top + nShift < nTop || rc.bottom + nShift > nBottom)) return 0;
    }
    return 1;
}

// The narrow font in the run's weight and slant, X dots wide, on the run
// font's baseline: as high as the rows the files keep, or less, until the
// ink of its tallest and deepest characters fits them (an underscore or a
// descender is not cut off), half of them at least.
static void SetupSecondFont(DLGWORK& work, NARROW_FONTS& fonts, const FONT_ITEM* pItem) {
    fonts.hSecond = 0;
    fonts.nSecondShift = 0;
    FONTCONVWORK& run = work.fcwork;
    if (pItem == 0 || run.hDC == 0) return;
    int nTop = work.bMyHeight ? work.nMyTop : 0;
    const int nRows = work.bMyHeight ? work.nMyHeight : run.tm.tmHeight;
    int nBottom = nTop + nRows;
    if (nTop < 0) nTop = 0;
    if (nBottom > run.tm.tmHeight) nBottom = run.tm.tmHeight;
    LOGFONT lfSecond = work.lf;
    memcpy(lfSecond.lfFaceName, pItem->lf.lfFaceName, sizeof(lfSecond.lfFaceName));
    lfSecond.lfCharSet = pItem->lf.lfCharSet;
    lfSecond.lfPitchAndFamily = pItem->lf.lfPitchAndFamily;
    lfSecond.lfWidth = work.nWidth;
    for (int nHeight = nRows; nHeight > 0 && fonts.hSecond == 0; nHeight--) {
        lfSecond.lfHeight = nHeight;
        HFONT hFont = CreateFontIndirect(&lfSecond);
        if (hFont == 0) return;
        HGDIOBJ hOld = SelectObject(run.hDC, hFont);
        TEXTMETRIC tm;
        const int nShift = GetTextMetrics(run.hDC, &tm) ? run.tm.tmAscent - tm.tmAscent : 0;
        const int bFit = ExtremesFit(run.hDC, nShift, nTop, nBottom) || 2 * (nHeight - 1) < nRows;
        SelectObject(run.hDC, hOld);
        if (!bFit) {
            DeleteObject(hFont);
            continue;
        }
        fonts.hSecond = hFont;
        fonts.nSecondShift = nShift;
    }
}

// Draws code point u with the narrow font into the run's bitmap as
// FONTCONVWORK::DrawCodePoint draws it, moved onto the run's baseline;
// 0, the buffer blank, when that font does not map it.
static int DrawSecond(FONTCONVWORK& run, const NARROW_FONTS& fonts, DWORD u, int nCell) {
    run.nTextWidth = 0;
    if (run.hDC == 0 || run.hBitmapOrig == 0) return 0;
    HGDIOBJ hOld = SelectObject(run.hDC, fonts.hSecond);
    PatBlt(run.hDC, 0, 0, run.bm.bmWidth, run.bm.bmHeight, BLACKNESS);
    const int w = LOWORD(GetCodePointExtent(run.hDC, u));
    const int bDrawn = w > 0 && CodePointOut(run.hDC, nCell > 0 ? (nCell - w) / 2 : 0, fonts.nSecondShift, u);
    if (bDrawn) run.nTextWidth = (short)(nCell > 0 ? nCell : w);
    if (run.lpbyPatBuf) GetBitmapBits(run.hBitmap, (LONG)run.cbPatBuf, run.lpbyPatBuf);
    SelectObject(run.hDC, hOld);
    return bDrawn;
}

// Draws the normal file's glyph of u (ExportCodePointNeeds' fu) where the
// Unicode files take one from the run: 0 when they keep the one of the
// three files. Else the work whose buffer holds it in *ppOut; in *pbSecond
// whether the narrow font drew it (only where bSecondFits: the cell keeps
// its ink).
static int DrawNarrowGlyph(DLGWORK& work, NARROW_FONTS& fonts, DWORD u, unsigned int fu, int bSecondFits,
                           FONTCONVWORK** ppOut, int* pbSecond) {
    FONTCONVWORK& run = work.fcwork;
    const int nCell = work.bFixedPitch ? work.nWidth : 0;
    *ppOut = &run;
    *pbSecond = 0;
    if ((fu & EXPORT_HELD_NARROW) && bSecondFits && DrawSecond(run, fonts, u, nCell)) return *pbSecond = 1;
    if (!(fu & (EXPORT_NEEDS_NARROW | EXPORT_NEEDS_UNCUT))) return 0;
    const int bCut = fonts.bHalf && run.InkOutsideCell(u, work.nFixedPitch);
    if (bCut) *ppOut = &fonts.half;
    return ((fu & EXPORT_NEEDS_NARROW) || bCut) && (*ppOut)->DrawCodePoint(u, nCell, 1);
}

int DLGWORK::CodePointFile(short* pnCharSet) const {
    // The kanji file's font, else the alphabet's, else the hankaku's.
    const short anCharSet[3] = {nAlphaCharSet, nHankakuCharSet, nZenkakuCharSet};
    const int nFile = anCharSet[2] != -1 ? 2 : anCharSet[0] != -1 ? 0 : 1;
    *pnCharSet = anCharSet[nFile];
    return anCharSet[nFile] == -1 ? -1 : nFile;
}

int DLGWORK::CodePointsAheadBegin() {
    CodePointsAheadEnd();
    short nCharSet;
    if (CodePointFile(&nCharSet) < 0) return 0;
    // The LOGFONT CodePointConv asks for, so that it finds this font.
    LOGFONT lfAhead = lf;
    lfAhead.lfCharSet = LOBYTE(nCharSet);
    hdcCodePointsAhead = CreateCompatibleDC(0);
    hfontCodePointsAhead = CreateFontIndirect(&lfAhead);
    if (hdcCodePointsAhead && hfontCodePointsAhead && SelectObject(hdcCodePointsAhead, hfontCodePointsAhead) &&
        PrepareCodePoints(hdcCodePointsAhead))
        return 1;
    CodePointsAheadEnd();
    return 0;
}

void DLGWORK::CodePointsAheadEnd() {
    if (hdcCodePointsAhead) {
        SelectObject(hdcCodePointsAhead, GetStockObject(SYSTEM_FONT));
        DeleteDC(hdcCodePointsAhead);
    }
    if (hfontCodePointsAhead) DeleteObject(hfontCodePointsAhead);
    hdcCodePointsAhead = 0;
    hfontCodePointsAhead = 0;
}

int DLGWORK::CodePointConv(const int anCodePage[3], const char* pszNarrowFont) {
    short nCharSet;
    const int nFile = CodePointFile(&nCharSet);
    if (nFile < 0) return 1;
    pXlfd = &xlfd[nFile];
    lf.lfCharSet = LOBYTE(nCharSet);
    if (!fcwork.Setup(hDlg, &lf, 4, bBackSlash, bBackQuote)) return 0;

    // A character whose ink is wider than the narrow cell would be cut
    // there: it is drawn from the font realised at half the width, whose
    // full-width glyphs fit the cell, when that font keeps the run's rows.
    NARROW_FONTS fonts;
    LOGFONT lfNarrow = lf;
    const int nHalf = lf.lfWidth > 0 ? lf.lfWidth : fcwork.tm.tmAveCharWidth;
    lfNarrow.lfWidth = nHalf / 2 > 0 ? nHalf / 2 : 1;
    fonts.bHalf = bFixedPitch && fonts.half.Setup(hDlg, &lfNarrow, 2, bBackSlash, bBackQuote) &&
                  fonts.half.tm.tmAscent == fcwork.tm.tmAscent && fonts.half.tm.tmHeight == fcwork.tm.tmHeight &&
                  fonts.half.tm.tmOverhang == fcwork.tm.tmOverhang;
    SetupSecondFont(*this, fonts, FontItemNamed(pFontList, pszNarrowFont));

    int nRanges = 0, nSecondRanges = 0;
    UNICODERANGE* pRanges = CodePointRanges(fcwork.hDC, 1, &nRanges);
    // Then the characters only the narrow font has, for the normal file.
    UNICODERANGE* pSecondRanges = 0;
    if (fonts.hSecond) {
        HGDIOBJ hOld = SelectObject(fcwork.hDC, fonts.hSecond);
        pSecondRanges = CodePointRanges(fcwork.hDC, 0, &nSecondRanges);
        SelectObject(fcwork.hDC, hOld);
    }
    const int nCell = bFixedPitch ? nWidth : 0;
    int bOk = 1;
    for (int i = 0; bOk && i < nRanges + nSecondRanges; i++) {
        const UNICODERANGE& range = i < nRanges ? pRanges[i] : pSecondRanges[i - nRanges];
        for (DWORD u = range.dwFirst; bOk && u <= range.dwLast && u <= 0x10FFFF; u++) {
            // A glyph of the narrow font that the cell would cut leaves
            // the character to the run font (or out, where it lacks it).
            const int bSecondFits = fonts.hSecond && !InkLost(fcwork.hDC, fonts.hSecond, u, 1, -fonts.nSecondShift);
            // Of the narrow font's own: none the run font maps (drawn already).
            if (i >= nRanges && (InRanges(pRanges, nRanges, u) || !bSecondFits)) continue;
            const unsigned int fu = ExportCodePointNeeds(u, anCodePage);
            FONTCONVWORK* pOut;  // what holds the normal file's glyph
            int bSecond;
            if (DrawNarrowGlyph(*this, fonts, u, fu, bSecondFits, &pOut, &bSecond))
                bOk = PutGlyphRecord(*pOut, (long)u, 1, EXPORT_RUN_NARROW);
            if ((fu & EXPORT_NEEDS_WIDE) && fcwork.DrawCodePoint(u, nCell, 2))
                bOk = PutGlyphRecord(fcwork, (long)u, 2, EXPORT_RUN_WIDE);
            // What the Unicode files hold of it, told when it loses ink.
            const int bLost = (fu & EXPORT_HELD_NARROW) &&
                              InkLost(pOut->hDC, bSecond ? fonts.hSecond : 0, u, 1, bSecond ? -fonts.nSecondShift : 0);
            if (bLost || ((fu & EXPORT_HELD_WIDE) && InkLost(fcwork.hDC, 0, u, 2, 0))) ExportRunInkLost(u);
        }
    }
    FreeRanges(pRanges);
    FreeRanges(pSecondRanges);
    fonts.half.Cleanup();
    if (fonts.hSecond) DeleteObject(fonts.hSecond);
    return 1;
}
