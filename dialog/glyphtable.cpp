// glyphtable.cpp: drawing one page of the glyph table (glyphtable.h).
#include "dialog/glyphtable.h"
#include "export/glyph_picture.h"

static const int nLabelHeight = 11;  // pixels of the codes' font

// The small font of the codes and the header: the system font's face.
static HFONT CreateLabelFont() {
    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    GetObject(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
    lf.lfHeight = nLabelHeight;
    lf.lfWidth = 0;
    return CreateFontIndirect(&lf);
}

static int nMax(int a, int b) { return a > b ? a : b; }

void GLYPHTABLE_Layout(GLYPHTABLE_LAYOUT* pLayout) {
    SPECIMEN_CELL cell;
    SpecimenCell(&cell);
    memset(pLayout, 0, sizeof(*pLayout));
    // A cell no bitmap could hold is drawn as far as the bitmap goes.
    pLayout->nBoxW = cell.nWidth < 1 ? 1 : cell.nWidth > 1024 ? 1024 : cell.nWidth;
    int nHeight = cell.nAscent + cell.nDescent;
    pLayout->nBoxH = nHeight < 1 ? 1 : nHeight > 1024 ? 1024 : nHeight;
    pLayout->nAscent = cell.nAscent;
    pLayout->xOrigin = cell.xOrigin;

    HDC hdc = CreateCompatibleDC(0);
    HFONT hFont = CreateLabelFont();
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    int nLabelW = LOWORD(GetTextExtent(hdc, "FFFFFF", SpecimenCodeDigits()));
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
    DeleteDC(hdc);

    pLayout->xLabel = 2;
    pLayout->yLabel = 1;
    pLayout->xBox1 = 3;
    pLayout->yBox = pLayout->yLabel + tm.tmHeight + 1;
    pLayout->xBox2 = pLayout->xBox1 + pLayout->nBoxW + 4;
    pLayout->nCellW = nMax(pLayout->xBox2 + 2 * pLayout->nBoxW + 2, pLayout->xLabel + nLabelW + 2) + 1;
    pLayout->nCellH = pLayout->yBox + 2 * pLayout->nBoxH + 2 + 1;
    pLayout->nHeaderH = tm.tmHeight + 4;
    pLayout->cxPage = 1 + 16 * pLayout->nCellW;
    pLayout->cyPage = pLayout->nHeaderH + 1 + 16 * pLayout->nCellH;
}

void GLYPHTABLE_CellOrigin(const GLYPHTABLE_LAYOUT* pLayout, int iCell, int* px, int* py) {
    *px = 1 + (iCell % 16) * pLayout->nCellW;
    *py = pLayout->nHeaderH + 1 + (iCell / 16) * pLayout->nCellH;
}

static void Fill(HDC hdc, int x, int y, int cx, int cy, COLORREF cr) {
    RECT rc;
    SetRect(&rc, x, y, x + cx, y + cy);
    HBRUSH hbr = CreateSolidBrush(cr);
    FillRect(hdc, &rc, hbr);
    DeleteObject(hbr);
}

// Monochrome rows for CreateBitmap: word-aligned, 1 = paper.
static int nMonoRowBytes(int cx) { return (cx + 15) / 16 * 2; }

// Draws the monochrome bits (cx x cy, 1 = paper) at (x, y): 1 bits in
// crOne, 0 bits in crZero.
static void DrawBits(HDC hdc, int x, int y, int cx, int cy, const BYTE* pbyBits, COLORREF crOne, COLORREF crZero) {
    HBITMAP hbm = CreateBitmap(cx, cy, 1, 1, pbyBits);
    if (hbm == 0) return;
    HDC hdcMem = CreateCompatibleDC(hdc);
    HGDIOBJ hOld = SelectObject(hdcMem, hbm);
    SetBkColor(hdc, crOne);
    SetTextColor(hdc, crZero);
    BitBlt(hdc, x, y, cx, cy, hdcMem, 0, 0, SRCCOPY);
    SelectObject(hdcMem, hOld);
    DeleteDC(hdcMem);
    DeleteObject(hbm);
}

// The glyph in the file's cell at scale nScale, clipped to the cell, as
// monochrome rows into pbyBox (nMonoRowBytes of nBoxW * nScale).
static void GlyphBits(const GLYPHTABLE_LAYOUT* pLayout, const SPECIMEN_GLYPH* pGlyph, int nScale, BYTE* pbyBox) {
    int cx = pLayout->nBoxW * nScale, cy = pLayout->nBoxH * nScale;
    int cbRow = nMonoRowBytes(cx);
    memset(pbyBox, 0xFF, (size_t)cbRow * cy);
    int nRowBytes = (pGlyph->nW + 7) / 8;
    // The glyph's top row in the cell: its bottom row lies nY rows above
    // the baseline.
    long yTop = (long)pLayout->nAscent - pGlyph->nY - pGlyph->nH;
    long xLeft = (long)pLayout->xOrigin + pGlyph->nX;
    // Only the rows and columns inside the cell are visited, however far
    // a glyph's BBX reaches.
    long gyFirst = yTop < 0 ? -yTop : 0, gyEnd = (long)pLayout->nBoxH - yTop;
    long gxFirst = xLeft < 0 ? -xLeft : 0, gxEnd = (long)pLayout->nBoxW - xLeft;
    if (gyEnd > pGlyph->nH) gyEnd = pGlyph->nH;
    if (gxEnd > pGlyph->nW) gxEnd = pGlyph->nW;
    for (long gy = gyFirst; gy < gyEnd; gy++) {
        long y = yTop + gy;
        for (long gx = gxFirst; gx < gxEnd; gx++) {
            long x = xLeft + gx;
            if (!((pGlyph->pBits[gy * nRowBytes + gx / 8] >> (7 - gx % 8)) & 1)) continue;
            for (int sy = 0; sy < nScale; sy++)
                for (int sx = 0; sx < nScale; sx++) {
                    long px = x * nScale + sx, py = y * nScale + sy;
                    pbyBox[py * cbRow + px / 8] &= (BYTE) ~(0x80 >> (px % 8));
                }
        }
    }
}

// A diagonal hatch, every fourth pixel dark.
static void HatchBits(int cx, int cy, BYTE* pbyBox) {
    int cbRow = nMonoRowBytes(cx);
    memset(pbyBox, 0xFF, (size_t)cbRow * cy);
    for (int y = 0; y < cy; y++)
        for (int x = (4 - y % 4) % 4; x < cx; x += 4) pbyBox[y * cbRow + x / 8] &= (BYTE) ~(0x80 >> (x % 8));
}

// The two baseline ticks left of a box of scale nScale at (x, y).
static void Tick(HDC hdc, const GLYPHTABLE_LAYOUT* pLayout, int x, int y, int nScale) {
    int nRow = pLayout->nAscent - 1;
    if (nRow < 0 || nRow >= pLayout->nBoxH) return;
    Fill(hdc, x - 2, y + nRow * nScale, 2, nScale, GLYPHTABLE_BASELINE);
}

static void DrawCell(HDC hdc, const GLYPHTABLE_LAYOUT* pLayout, long nCode, int x, int y, BYTE* pbyBox) {
    // The code as the file's texts show it, without a Unicode file's "U+".
    char szText[16];
    SpecimenCodeText(nCode, szText, sizeof(szText));
    const char* pszCode = SpecimenUnicode() ? szText + 2 : szText;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GLYPHTABLE_INK);
    TextOut(hdc, x + pLayout->xLabel, y + pLayout->yLabel, pszCode, lstrlen(pszCode));
    int cx = pLayout->nBoxW, cy = pLayout->nBoxH;
    SPECIMEN_GLYPH glyph;
    if (SpecimenGlyph(nCode, &glyph)) {
        GlyphBits(pLayout, &glyph, 1, pbyBox);
        DrawBits(hdc, x + pLayout->xBox1, y + pLayout->yBox, cx, cy, pbyBox, GLYPHTABLE_PAPER, GLYPHTABLE_INK);
        GlyphBits(pLayout, &glyph, 2, pbyBox);
        DrawBits(hdc, x + pLayout->xBox2, y + pLayout->yBox, 2 * cx, 2 * cy, pbyBox, GLYPHTABLE_PAPER, GLYPHTABLE_INK);
    } else {
        HatchBits(2 * cx, 2 * cy, pbyBox);
        // The x2 box's hatch rows are word aligned: its top left serves the 1:1 box too.
        HBITMAP hbm = CreateBitmap(2 * cx, 2 * cy, 1, 1, pbyBox);
        if (hbm != 0) {
            HDC hdcMem = CreateCompatibleDC(hdc);
            HGDIOBJ hOld = SelectObject(hdcMem, hbm);
            SetBkColor(hdc, GLYPHTABLE_ABSENT_LIGHT);
            SetTextColor(hdc, GLYPHTABLE_ABSENT_DARK);
            BitBlt(hdc, x + pLayout->xBox1, y + pLayout->yBox, cx, cy, hdcMem, 0, 0, SRCCOPY);
            BitBlt(hdc, x + pLayout->xBox2, y + pLayout->yBox, 2 * cx, 2 * cy, hdcMem, 0, 0, SRCCOPY);
            SelectObject(hdcMem, hOld);
            DeleteDC(hdcMem);
            DeleteObject(hbm);
        }
    }
    Tick(hdc, pLayout, x + pLayout->xBox1, y + pLayout->yBox, 1);
    Tick(hdc, pLayout, x + pLayout->xBox2, y + pLayout->yBox, 2);
}

HBITMAP GLYPHTABLE_Render(int iPage) {
    if (iPage < 0 || iPage >= SpecimenPages()) return 0;
    GLYPHTABLE_LAYOUT layout;
    GLYPHTABLE_Layout(&layout);
    if ((long)layout.cxPage * layout.cyPage > 32L * 1024 * 1024) return 0;
    HBITMAP hbm = CreateBitmap(layout.cxPage, layout.cyPage, 1, 32, 0);
    if (hbm == 0) return 0;
    HGLOBAL hBox = GlobalAlloc(GMEM_FIXED, (DWORD)nMonoRowBytes(2 * layout.nBoxW) * 2 * layout.nBoxH);
    BYTE* pbyBox = hBox ? (BYTE*)GlobalLock(hBox) : 0;
    if (pbyBox == 0) {
        if (hBox) GlobalFree(hBox);
        DeleteObject(hbm);
        return 0;
    }
    HDC hdc = CreateCompatibleDC(0);
    HGDIOBJ hOldBitmap = SelectObject(hdc, hbm);
    HFONT hFont = CreateLabelFont();
    HGDIOBJ hOldFont = SelectObject(hdc, hFont);

    Fill(hdc, 0, 0, layout.cxPage, layout.cyPage, GLYPHTABLE_SURROUND);
    char szHeader[200], szRanges[120];
    SpecimenPageRanges(iPage, szRanges, sizeof(szRanges));
    snprintf(szHeader, sizeof(szHeader), "%s  page %d of %d: %s", SpecimenName(), iPage + 1, SpecimenPages(), szRanges);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GLYPHTABLE_INK);
    TextOut(hdc, 2, 2, szHeader, lstrlen(szHeader));

    // The grid: a line left of and above the cells, each cell brings its
    // right and bottom ones.
    int yGrid = layout.nHeaderH;
    Fill(hdc, 0, yGrid, layout.cxPage, 1, GLYPHTABLE_GRID);
    Fill(hdc, 0, yGrid, 1, layout.cyPage - yGrid, GLYPHTABLE_GRID);
    for (int i = 1; i <= 16; i++) {
        Fill(hdc, i * layout.nCellW, yGrid, 1, layout.cyPage - yGrid, GLYPHTABLE_GRID);
        Fill(hdc, 0, yGrid + i * layout.nCellH, layout.cxPage, 1, GLYPHTABLE_GRID);
    }
    long nFirst = SpecimenPageFirst(iPage);
    for (int iCell = 0; iCell < 256; iCell++) {
        int x, y;
        GLYPHTABLE_CellOrigin(&layout, iCell, &x, &y);
        DrawCell(hdc, &layout, nFirst + iCell, x, y, pbyBox);
    }

    SelectObject(hdc, hOldFont);
    DeleteObject(hFont);
    SelectObject(hdc, hOldBitmap);
    DeleteDC(hdc);
    GlobalUnlock(hBox);
    GlobalFree(hBox);
    return hbm;
}
