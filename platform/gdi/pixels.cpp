// Pixels and blits: single pixels, pattern fills, bitmap copies between
// monochrome and colour targets, inversion and images.
#include "gdi/gdi_internal.h"

#include <algorithm>
#include <cstring>

namespace gdi {

namespace {

inline bool GetBit(const Target& t, int x, int y) {
    return (t.pBits[y * t.nWidthBytes + (x >> 3)] & (0x80 >> (x & 7))) != 0;
}
inline void SetBit(Target& t, int x, int y, bool b) {
    uint8_t& byte = t.pBits[y * t.nWidthBytes + (x >> 3)];
    uint8_t m = (uint8_t)(0x80 >> (x & 7));
    byte = b ? (uint8_t)(byte | m) : (uint8_t)(byte & ~m);
}
// A pixel of a target as a COLORREF (inside the target only).
inline COLORREF ReadPixel(const Target& t, int x, int y) {
    if (t.bMono) return GetBit(t, x, y) ? 0xFFFFFF : 0;
    return FromPixel(t.pPixels[y * t.nWidth + x]);
}

}  // namespace

namespace {

// Columns x0 to x1 (clipped, not empty) of rows y0 to y1 of a monochrome
// target, a byte at a time with masks at the two ends: clearing the glyph
// bitmap twice a glyph is on the conversion's path.
void FillMonoBox(Target& t, int x0, int y0, int x1, int y1, bool b) {
    const int nFirst = x0 >> 3, nLast = (x1 - 1) >> 3;
    uint8_t maskFirst = (uint8_t)(0xFF >> (x0 & 7));
    const uint8_t maskLast = (uint8_t)(0xFF << (7 - ((x1 - 1) & 7)));
    if (nFirst == nLast) maskFirst &= maskLast;
    if (nFirst == 0 && nLast == t.nWidthBytes - 1 && maskFirst == 0xFF && maskLast == 0xFF) {
        // Whole rows, the bitmap's clear before each glyph: one block.
        memset(t.pBits + y0 * t.nWidthBytes, b ? 0xFF : 0x00, (size_t)(y1 - y0) * t.nWidthBytes);
        return;
    }
    for (int y = y0; y < y1; ++y) {
        uint8_t* p = t.pBits + y * t.nWidthBytes;
        p[nFirst] = b ? (uint8_t)(p[nFirst] | maskFirst) : (uint8_t)(p[nFirst] & ~maskFirst);
        if (nFirst == nLast) continue;
        if (nLast > nFirst + 1) memset(p + nFirst + 1, b ? 0xFF : 0x00, (size_t)(nLast - nFirst - 1));
        p[nLast] = b ? (uint8_t)(p[nLast] | maskLast) : (uint8_t)(p[nLast] & ~maskLast);
    }
}

}  // namespace

void FillBox(Target& t, int x0, int y0, int x1, int y1, COLORREF cr) {
    y0 = std::max(y0, t.ct);
    y1 = std::min(y1, t.cb);
    x0 = std::max(x0, t.cl);
    x1 = std::min(x1, t.cr);
    if (x0 >= x1 || y0 >= y1) return;
    if (t.bMono) {
        FillMonoBox(t, x0, y0, x1, y1, MonoBit(cr));
        return;
    }
    const uint32_t px = ToPixel(cr);
    for (int y = y0; y < y1; ++y) std::fill(t.pPixels + y * t.nWidth + x0, t.pPixels + y * t.nWidth + x1, px);
}

void PutPixel(Target& t, int x, int y, COLORREF cr) {
    if (x < t.cl || x >= t.cr || y < t.ct || y >= t.cb) return;
    if (t.bMono) SetBit(t, x, y, MonoBit(cr));
    else t.pPixels[y * t.nWidth + x] = ToPixel(cr);
}

void InvertBox(Target& t, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, t.cl);
    x1 = std::min(x1, t.cr);
    y0 = std::max(y0, t.ct);
    y1 = std::min(y1, t.cb);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (t.bMono) SetBit(t, x, y, !GetBit(t, x, y));
            else t.pPixels[y * t.nWidth + x] ^= 0xFFFFFF;
        }
}

bool FillRectWithBrush(HDC hdc, const RECT& rc, HBRUSH hbr) {
    BrushObj* b = GetBrush(hbr);
    auto t = TargetOf(hdc);
    if (!b || !t) return false;
    if (b->bNull) return true;
    FillBox(*t, rc.left + t->xOrigin, rc.top + t->yOrigin, rc.right + t->xOrigin, rc.bottom + t->yOrigin, b->cr);
    return true;
}

bool InvertRect(HDC hdc, const RECT& rc) {
    auto t = TargetOf(hdc);
    if (!t) return false;
    InvertBox(*t, rc.left + t->xOrigin, rc.top + t->yOrigin, rc.right + t->xOrigin, rc.bottom + t->yOrigin);
    return true;
}

bool DrawImage(HDC hdc, int x, int y, const uint32_t* pPixels, int nWidth, int nHeight) {
    auto t = TargetOf(hdc);
    if (!t || !pPixels || nWidth < 0 || nHeight < 0) return false;
    for (int r = 0; r < nHeight; ++r)
        for (int c = 0; c < nWidth; ++c) {
            uint32_t px = pPixels[(size_t)r * nWidth + c];
            if (px & 0xFF000000u) continue;
            PutPixel(*t, x + c + t->xOrigin, y + r + t->yOrigin, FromPixel(px));
        }
    return true;
}

}  // namespace gdi

using namespace gdi;

// The colour at a point (mono: 0 or 0xFFFFFF); CLR_INVALID outside the
// bitmap or clip and for a bad DC.
COLORREF GetPixel(HDC hdc, int nXPos, int nYPos) {
    auto t = TargetOf(hdc);
    if (!t) return CLR_INVALID;
    int x = nXPos + t->xOrigin, y = nYPos + t->yOrigin;
    if (x < t->cl || x >= t->cr || y < t->ct || y >= t->cb) return CLR_INVALID;
    return ReadPixel(*t, x, y);
}

// Sets a pixel and returns the colour it got; outside the bitmap or clip
// nothing changes and the answer is CLR_INVALID.
COLORREF SetPixel(HDC hdc, int nXPos, int nYPos, COLORREF clrref) {
    auto t = TargetOf(hdc);
    if (!t) return CLR_INVALID;
    int x = nXPos + t->xOrigin, y = nYPos + t->yOrigin;
    if (x < t->cl || x >= t->cr || y < t->ct || y >= t->cb) return CLR_INVALID;
    PutPixel(*t, x, y, clrref);
    return ReadPixel(*t, x, y);
}

// BLACKNESS, WHITENESS, DSTINVERT or PATCOPY (the selected brush) over a
// rectangle, clipped; FALSE for a bad DC or another operation.
BOOL PatBlt(HDC hdc, int nLeft, int nTop, int nWidth, int nHeight, DWORD fdwRop) {
    auto t = TargetOf(hdc);
    if (!t) return FALSE;
    // Negative extents reach left or up from the given corner.
    if (nWidth < 0) {
        nLeft += nWidth;
        nWidth = -nWidth;
    }
    if (nHeight < 0) {
        nTop += nHeight;
        nHeight = -nHeight;
    }
    int x0 = nLeft + t->xOrigin, y0 = nTop + t->yOrigin;
    int x1 = x0 + nWidth, y1 = y0 + nHeight;
    switch (fdwRop) {
    case BLACKNESS: FillBox(*t, x0, y0, x1, y1, 0x000000); return TRUE;
    case WHITENESS: FillBox(*t, x0, y0, x1, y1, 0xFFFFFF); return TRUE;
    case DSTINVERT: InvertBox(*t, x0, y0, x1, y1); return TRUE;
    case PATCOPY: {
        DcObj* dc = GetDc(hdc);
        BrushObj* b = GetBrush(dc->hBrush);
        if (b && !b->bNull) FillBox(*t, x0, y0, x1, y1, b->cr);
        return TRUE;
    }
    default: return FALSE;
    }
}

// Copies (SRCCOPY) or copies inverted (NOTSRCCOPY) a rectangle, clipped to
// the destination; source pixels outside the source are skipped. FALSE for
// bad DCs, sizes or operations.
BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc, int nYSrc,
            DWORD fdwRop) {
    if (fdwRop == BLACKNESS || fdwRop == WHITENESS || fdwRop == DSTINVERT || fdwRop == PATCOPY)
        return PatBlt(hdcDest, nXDest, nYDest, nWidth, nHeight, fdwRop);
    if (fdwRop != SRCCOPY && fdwRop != NOTSRCCOPY) return FALSE;
    auto td = TargetOf(hdcDest);
    auto ts = TargetOf(hdcSrc);
    DcObj* dcDest = GetDc(hdcDest);
    DcObj* dcSrc = GetDc(hdcSrc);
    if (!td || !ts || !dcDest || !dcSrc || nWidth <= 0 || nHeight <= 0) return FALSE;
    bool bInvert = fdwRop == NOTSRCCOPY;
    // Only the part inside the destination's clip is read, so that a huge
    // rectangle costs no more than the destination.
    int dx0 = nXDest + td->xOrigin, dy0 = nYDest + td->yOrigin;
    int c0 = std::max(0, td->cl - dx0), c1 = std::min(nWidth, td->cr - dx0);
    int r0 = std::max(0, td->ct - dy0), r1 = std::min(nHeight, td->cb - dy0);
    if (c0 >= c1 || r0 >= r1) return TRUE;
    int sx0 = nXSrc + ts->xOrigin, sy0 = nYSrc + ts->yOrigin;
    // The source is read within its bitmap or surface, not its clip; what
    // lies outside it is skipped. Row by row, the columns that it covers:
    int ca = std::max(c0, -sx0), cb = std::min(c1, ts->nWidth - sx0);
    int ra = std::max(r0, -sy0), rb = std::min(r1, ts->nHeight - sy0);
    if (ca >= cb || ra >= rb) return TRUE;
    if (ts->bMono && !td->bMono) {
        // Monochrome to colour (a glyph shown on a window): two targets that
        // cannot overlap, written row by row, eight pixels per source byte.
        // 1 bits take the destination's background colour, 0 bits its text colour.
        COLORREF crOne = bInvert ? ~dcDest->crBk & 0xFFFFFF : dcDest->crBk;
        COLORREF crZero = bInvert ? ~dcDest->crText & 0xFFFFFF : dcDest->crText;
        // The eight pixels of each byte value, made again when the colours change.
        static uint32_t aPixels[256][8];
        static COLORREF crTableOne = 0xFFFFFFFF, crTableZero = 0xFFFFFFFF;  // not made yet
        if (crOne != crTableOne || crZero != crTableZero) {
            for (int v = 0; v < 256; ++v)
                for (int k = 0; k < 8; ++k) aPixels[v][k] = ToPixel((v & (0x80 >> k)) ? crOne : crZero);
            crTableOne = crOne;
            crTableZero = crZero;
        }
        for (int r = ra; r < rb; ++r) {
            const uint8_t* pRow = ts->pBits + (sy0 + r) * ts->nWidthBytes;
            uint32_t* pDst = td->pPixels + (size_t)(dy0 + r) * td->nWidth + dx0;
            int c = ca;
            for (; c < cb && ((sx0 + c) & 7); ++c) pDst[c] = aPixels[pRow[(sx0 + c) >> 3]][(sx0 + c) & 7];
            for (; c + 8 <= cb; c += 8) memcpy(pDst + c, aPixels[pRow[(sx0 + c) >> 3]], sizeof aPixels[0]);
            for (; c < cb; ++c) pDst[c] = aPixels[pRow[(sx0 + c) >> 3]][(sx0 + c) & 7];
        }
        return TRUE;
    }
    // Read the source first, so that overlapping copies in one DC work.
    std::vector<COLORREF> aSrc((size_t)(cb - ca) * (rb - ra));
    for (int r = ra; r < rb; ++r) {
        COLORREF* pOut = aSrc.data() + (size_t)(r - ra) * (cb - ca);
        int sy = sy0 + r;
        for (int c = ca; c < cb; ++c) {
            int sx = sx0 + c;
            COLORREF cr;
            if (!ts->bMono && td->bMono) {
                // Colour to monochrome: the source's background colour is white.
                cr = ReadPixel(*ts, sx, sy) == dcSrc->crBk ? 0xFFFFFF : 0;
            } else {
                cr = ReadPixel(*ts, sx, sy);
            }
            *pOut++ = bInvert ? ~cr & 0xFFFFFF : cr;
        }
    }
    // The rectangle lies inside the destination's clip: no test per pixel.
    for (int r = ra; r < rb; ++r) {
        const COLORREF* pIn = aSrc.data() + (size_t)(r - ra) * (cb - ca);
        int y = dy0 + r;
        if (td->bMono) {
            for (int c = ca; c < cb; ++c) SetBit(*td, dx0 + c, y, MonoBit(*pIn++));
        } else {
            uint32_t* pDst = td->pPixels + (size_t)y * td->nWidth + dx0 + ca;
            for (int c = ca; c < cb; ++c) *pDst++ = ToPixel(*pIn++);
        }
    }
    return TRUE;
}
