// codepoints.cpp: the run's glyphs beyond its three files. The characters
// the Unicode files need that none of the files holds are rendered by code
// point through the run's realised font, in the run's cells.
#include "dialog/dlgwork.h"
#include "app/winmain.h"
#include "export/export.h"

// The code points the font of hDC maps, told to the export: a locked
// block of *pnRanges ranges (free it with FreeRanges); null without memory
// or for a font that maps none.
static UNICODERANGE* TellCodePoints(HDC hDC, int* pnRanges) {
    int nRanges = GetFontUnicodeRanges(hDC, 0, 0);
    *pnRanges = 0;
    ExportRunCodePoints(0, 0);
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
    ExportRunCodePoints(pPairs, nRanges);
    *pnRanges = nRanges;
    return pRanges;
}

static void FreeRanges(UNICODERANGE* pRanges) {
    if (pRanges == 0) return;
    HGLOBAL hMem = GlobalHandle(pRanges);
    GlobalUnlock(hMem);
    GlobalFree(hMem);
}

int DLGWORK::InkLost(FONTCONVWORK& work, DWORD dwCodePoint, int k) {
    RECT rc;
    if (!GetCodePointInkBox(work.hDC, dwCodePoint, &rc)) return 0;
    const TEXTMETRIC& tm = work.tm;
    const int w = LOWORD(GetCodePointExtent(work.hDC, dwCodePoint));
    const int x0 = bFixedPitch ? (nWidth * k - w) / 2 : 0;
    const int nCellWidth = bFixedPitch ? nFixedPitch * k + tm.tmOverhang : w;
    int nTop = bMyHeight ? nMyTop : 0;
    int nBottom = nTop + (bMyHeight ? nMyHeight : tm.tmHeight);
    // The pattern buffer holds the rows of the cell alone.
    if (nTop < 0) nTop = 0;
    if (nBottom > tm.tmHeight) nBottom = tm.tmHeight;
    return x0 + rc.left < 0 || x0 + rc.right > nCellWidth || rc.top < nTop || rc.bottom > nBottom;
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

int DLGWORK::CodePointConv(const int anCodePage[3]) {
    short nCharSet;
    const int nFile = CodePointFile(&nCharSet);
    if (nFile < 0) return 1;
    pXlfd = &xlfd[nFile];
    lf.lfCharSet = LOBYTE(nCharSet);
    if (!fcwork.Setup(hDlg, &lf, 4, bBackSlash, bBackQuote)) return 0;

    // A character whose ink is wider than the narrow cell would be cut
    // there: it is drawn from the font realised at half the width, whose
    // full-width glyphs fit the cell, when that font keeps the run's rows.
    FONTCONVWORK narrow;
    LOGFONT lfNarrow = lf;
    const int nHalf = lf.lfWidth > 0 ? lf.lfWidth : fcwork.tm.tmAveCharWidth;
    lfNarrow.lfWidth = nHalf / 2 > 0 ? nHalf / 2 : 1;
    int bNarrow = bFixedPitch && narrow.Setup(hDlg, &lfNarrow, 2, bBackSlash, bBackQuote) &&
                  narrow.tm.tmAscent == fcwork.tm.tmAscent && narrow.tm.tmHeight == fcwork.tm.tmHeight &&
                  narrow.tm.tmOverhang == fcwork.tm.tmOverhang;

    int nRanges = 0;
    UNICODERANGE* pRanges = TellCodePoints(fcwork.hDC, &nRanges);
    const int nCell = bFixedPitch ? nWidth : 0;
    int bOk = 1;
    for (int i = 0; bOk && i < nRanges; i++) {
        for (DWORD u = pRanges[i].dwFirst; bOk && u <= pRanges[i].dwLast && u <= 0x10FFFF; u++) {
            const unsigned int fu = ExportCodePointNeeds(u, anCodePage);
            FONTCONVWORK* pNarrowWork = &fcwork;  // what the normal file's glyph is drawn with
            if (fu & (EXPORT_NEEDS_NARROW | EXPORT_NEEDS_UNCUT)) {
                const int bCut = bNarrow && fcwork.InkOutsideCell(u, nFixedPitch);
                if (bCut) pNarrowWork = &narrow;
                if (((fu & EXPORT_NEEDS_NARROW) || bCut) && pNarrowWork->DrawCodePoint(u, nCell, 1))
                    bOk = PutGlyphRecord(*pNarrowWork, (long)u, 1, EXPORT_RUN_NARROW);
            }
            if ((fu & EXPORT_NEEDS_WIDE) && fcwork.DrawCodePoint(u, nCell, 2))
                bOk = PutGlyphRecord(fcwork, (long)u, 2, EXPORT_RUN_WIDE);
            // What the Unicode files hold of it, told when it loses ink.
            if (((fu & EXPORT_HELD_NARROW) && InkLost(*pNarrowWork, u, 1)) ||
                ((fu & EXPORT_HELD_WIDE) && InkLost(fcwork, u, 2)))
                ExportRunInkLost(u);
        }
    }
    FreeRanges(pRanges);
    narrow.Cleanup();
    return 1;
}
