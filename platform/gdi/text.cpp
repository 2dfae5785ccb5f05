// Text: metrics, measurement and drawing with the DC's realised font. Each
// glyph sits where FreeType puts it: the bitmap at pen.x + bitmap_left,
// baseline - bitmap_top, the baseline tmAscent rows below the given y.
#include "gdi/gdi_internal.h"
#include "gdi/realised_font.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace gdi {

int RealisedEmPixels(HDC hdc) {
    RealisedFont* f = DcFont(hdc);
    return f ? f->EmPixels() : 0;
}

}  // namespace gdi

using namespace gdi;

// The metrics of the DC's realised font; FALSE for a bad DC or null record.
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* lptm) {
    RealisedFont* f = DcFont(hdc);
    if (!f || !lptm) return FALSE;
    *lptm = f->Metrics();
    return TRUE;
}

// The realised face's name (code page 932), cut to cbBuffer - 1 bytes; its
// length, 0 for bad arguments.
int GetTextFace(HDC hdc, int cbBuffer, LPSTR lpszFace) {
    RealisedFont* f = DcFont(hdc);
    if (!f || !lpszFace || cbBuffer <= 0) return 0;
    const std::string& s = f->FaceName();
    int n = std::min<int>((int)s.size(), cbBuffer - 1);
    memcpy(lpszFace, s.data(), n);
    lpszFace[n] = '\0';
    return n;
}

// A table of the DC's font. Windows names a table by its tag's bytes in
// memory order; FreeType by their big-endian value.
DWORD GetFontData(HDC hdc, DWORD dwTable, DWORD dwOffset, void* lpvBuffer, DWORD cbData) {
    RealisedFont* f = DcFont(hdc);
    if (!f) return GDI_ERROR;
    uint32_t uTag = (dwTable & 0xFF) << 24 | (dwTable & 0xFF00) << 8 | (dwTable >> 8 & 0xFF00) | dwTable >> 24;
    long n = f->TableData(uTag, dwOffset, cbData > 0 ? lpvBuffer : nullptr, cbData);
    return n < 0 ? GDI_ERROR : (DWORD)n;
}

// Spreads nExtraSpace pixels over the next cBreakChars break characters;
// (0, 0) turns justification off. 0 for a bad DC.
int SetTextJustification(HDC hdc, int nExtraSpace, int cBreakChars) {
    DcObj* dc = GetDc(hdc);
    if (!dc) return 0;
    dc->nJustifyExtra = cBreakChars > 0 ? nExtraSpace : 0;
    dc->nJustifyBreaks = cBreakChars > 0 ? cBreakChars : 0;
    return 1;
}

// Extra pixels the justification gives break character number k.
static int JustifyExtra(const DcObj& dc, int k) {
    if (dc.nJustifyBreaks <= 0 || dc.nJustifyExtra == 0) return 0;
    int nEach = dc.nJustifyExtra / dc.nJustifyBreaks;
    int nRest = dc.nJustifyExtra % dc.nJustifyBreaks;
    return nEach + (k < nRest ? 1 : 0);
}

// MAKELONG(width of the bytes as drawn with the overhang, tmHeight); 0 for
// bad arguments.
DWORD GetTextExtent(HDC hdc, LPCSTR lpszString, int cbString) {
    DcObj* dc = GetDc(hdc);
    RealisedFont* f = DcFont(hdc);
    if (!dc || !f || !lpszString || cbString < 0) return 0;
    const uint8_t* p = (const uint8_t*)lpszString;
    int w = f->Extent(p, cbString);
    int nBreaks = 0;
    for (int i = 0, n; i < cbString; i += n) {
        n = f->CharLength(p + i, cbString - i);
        if (n == 1 && p[i] == f->Metrics().tmBreakChar) w += JustifyExtra(*dc, nBreaks++);
    }
    return (DWORD)MAKELONG(std::clamp(w, 0, 0xFFFF), f->Metrics().tmHeight);
}

// Draws one glyph image with its pen at xPen on the baseline yBase, clipped.
static void DrawGlyph(Target& t, const Glyph& g, const uint8_t* pBits, int xPen, int yBase, COLORREF crText) {
    const bool bMonoInk = MonoBit(crText);
    int nPitch = (g.nWidth + 7) / 8;
    int gx = xPen + g.nLeft, gy = yBase - g.nTop;
    int r0 = std::max(0, t.ct - gy), r1 = std::min(g.nRows, t.cb - gy);
    int c0 = std::max(0, t.cl - gx), c1 = std::min(g.nWidth, t.cr - gx);
    if (t.bMono && c0 == 0 && c1 == g.nWidth) {
        // The whole width inside the clip: whole bytes, shifted into place.
        int nShift = gx & 7;
        for (int r = r0; r < r1; ++r) {
            const uint8_t* pRow = pBits + r * nPitch;
            uint8_t* pDst = t.pBits + (gy + r) * t.nWidthBytes + (gx >> 3);
            for (int k = 0; k < nPitch; ++k) {
                uint8_t v = pRow[k];
                if (!v) continue;
                uint8_t hi = (uint8_t)(v >> nShift), lo = (uint8_t)(nShift ? v << (8 - nShift) : 0);
                if (bMonoInk) {
                    pDst[k] |= hi;
                    if (lo) pDst[k + 1] |= lo;
                } else {
                    pDst[k] &= (uint8_t)~hi;
                    if (lo) pDst[k + 1] &= (uint8_t)~lo;
                }
            }
        }
        r1 = r0;  // done
    }
    for (int r = r0; r < r1; ++r) {
        const uint8_t* pRow = pBits + r * nPitch;
        int y = gy + r;
        for (int c = c0; c < c1; ++c) {
            if (!(pRow[c >> 3] & (0x80 >> (c & 7)))) continue;
            int x = gx + c;
            if (t.bMono) {
                uint8_t& b = t.pBits[y * t.nWidthBytes + (x >> 3)];
                uint8_t m = (uint8_t)(0x80 >> (x & 7));
                b = bMonoInk ? (uint8_t)(b | m) : (uint8_t)(b & ~m);
            } else {
                t.pPixels[y * t.nWidth + x] = ToPixel(crText);
            }
        }
    }
}

// Draws the bytes with the cell top at y (opaque ground unless TRANSPARENT),
// clipped; FALSE for bad arguments.
BOOL TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString) {
    DcObj* dc = GetDc(hdc);
    RealisedFont* f = DcFont(hdc);
    auto t = TargetOf(hdc);
    if (!dc || !f || !lpszString || cbString < 0) return FALSE;
    if (!t) return TRUE;  // nothing to draw on
    const TEXTMETRIC& tm = f->Metrics();
    int x0 = nXStart + t->xOrigin, y0 = nYStart + t->yOrigin;
    if (dc->nBkMode == OPAQUE) {
        int w = LOWORD(GetTextExtent(hdc, lpszString, cbString));
        FillBox(*t, x0, y0, x0 + w, y0 + tm.tmHeight, dc->crBk);
    }
    const uint8_t* p = (const uint8_t*)lpszString;
    int xPen = x0, yBase = y0 + tm.tmAscent;
    int nBreaks = 0;
    for (int i = 0, n; i < cbString; i += n) {
        n = f->CharLength(p + i, cbString - i);
        uint16_t nCode = RealisedFont::CodeOf(p + i, n);  // a lone lead byte: a missing glyph
        const Glyph g = f->GlyphOf(nCode);
        DrawGlyph(*t, g, f->Bits(g), xPen, yBase, dc->crText);
        xPen += g.nAdvance;
        if (nCode == tm.tmBreakChar) xPen += JustifyExtra(*dc, nBreaks++);
    }
    // Underline just below the baseline, strike-out through the middle of
    // the lower-case letters, one pixel per 20 of em.
    if (tm.tmUnderlined || tm.tmStruckOut) {
        int nThick = std::max(1, f->EmPixels() / 20);
        int w = LOWORD(GetTextExtent(hdc, lpszString, cbString)) - tm.tmOverhang;
        if (tm.tmUnderlined) {
            int y = yBase + std::max(1, std::min<int>(tm.tmDescent - nThick, f->EmPixels() / 10));
            FillBox(*t, x0, y, x0 + w, y + nThick, dc->crText);
        }
        if (tm.tmStruckOut) {
            int y = yBase - f->EmPixels() / 4;
            FillBox(*t, x0, y, x0 + w, y + nThick, dc->crText);
        }
    }
    return TRUE;
}

int GetFontUnicodeRanges(HDC hdc, UNICODERANGE* lpRanges, int cRanges) {
    RealisedFont* f = DcFont(hdc);
    if (!f) return 0;
    const auto aRanges = f->MappedRanges();
    for (int i = 0; lpRanges && i < cRanges && i < (int)aRanges.size(); ++i)
        lpRanges[i] = {aRanges[(size_t)i].first, aRanges[(size_t)i].second};
    return (int)aRanges.size();
}

DWORD GetCodePointExtent(HDC hdc, DWORD dwCodePoint) {
    RealisedFont* f = DcFont(hdc);
    Glyph g;
    const std::vector<uint8_t>* pBits = nullptr;
    if (!f || !f->CodePointGlyph(dwCodePoint, g, pBits)) return 0;
    return (DWORD)MAKELONG(std::clamp(g.nAdvance + f->Metrics().tmOverhang, 0, 0xFFFF), f->Metrics().tmHeight);
}

BOOL GetCodePointInkBox(HDC hdc, DWORD dwCodePoint, RECT* lprcInk) {
    RealisedFont* f = DcFont(hdc);
    Glyph g;
    const std::vector<uint8_t>* pBits = nullptr;
    if (!f || !lprcInk || !f->CodePointGlyph(dwCodePoint, g, pBits)) return FALSE;
    const std::vector<uint8_t>& aBits = *pBits;
    const int nPitch = (g.nWidth + 7) / 8;
    int x1 = g.nWidth, x2 = -1, y1 = g.nRows, y2 = -1;
    // Byte by byte: only a row's first and last bytes with ink are looked
    // into (bits past the width do not count).
    const uint8_t byLastMask = (uint8_t)(0xFF00 >> (((g.nWidth - 1) & 7) + 1));
    for (int r = 0; r < g.nRows && nPitch > 0; ++r) {
        const uint8_t* pRow = aBits.data() + (size_t)r * (size_t)nPitch;
        auto ByteAt = [&](int b) { return (uint8_t)(b == nPitch - 1 ? pRow[b] & byLastMask : pRow[b]); };
        int b1 = 0, b2 = nPitch - 1;
        while (b1 < nPitch && ByteAt(b1) == 0) ++b1;
        if (b1 == nPitch) continue;
        while (ByteAt(b2) == 0) --b2;
        x1 = std::min(x1, b1 * 8 + std::countl_zero(ByteAt(b1)));
        x2 = std::max(x2, b2 * 8 + 7 - std::countr_zero(ByteAt(b2)));
        y1 = std::min(y1, r), y2 = std::max(y2, r);
    }
    if (x2 < 0) return FALSE;
    const int nTop = f->Metrics().tmAscent - g.nTop;
    *lprcInk = {(short)(g.nLeft + x1), (short)(nTop + y1), (short)(g.nLeft + x2 + 1), (short)(nTop + y2 + 1)};
    return TRUE;
}

BOOL CodePointOut(HDC hdc, int nXStart, int nYStart, DWORD dwCodePoint) {
    DcObj* dc = GetDc(hdc);
    RealisedFont* f = DcFont(hdc);
    Glyph g;
    const std::vector<uint8_t>* pBits = nullptr;
    if (!dc || !f || !f->CodePointGlyph(dwCodePoint, g, pBits)) return FALSE;
    const std::vector<uint8_t>& aBits = *pBits;
    auto t = TargetOf(hdc);
    if (!t) return TRUE;
    const TEXTMETRIC& tm = f->Metrics();
    const int x0 = nXStart + t->xOrigin, y0 = nYStart + t->yOrigin;
    if (dc->nBkMode == OPAQUE) FillBox(*t, x0, y0, x0 + g.nAdvance + tm.tmOverhang, y0 + tm.tmHeight, dc->crBk);
    DrawGlyph(*t, g, aBits.data(), x0, y0 + tm.tmAscent, dc->crText);
    return TRUE;
}
