// Device contexts and bitmaps: memory contexts, monochrome and colour
// bitmaps, the DC's colours and modes, and the drawing target of a DC.
#include "gdi/gdi_internal.h"
#include "gdi/rect.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace gdi {

namespace {

void Retain(DcObj& dc) {
    if (FontObj* f = GetFontObj(dc.hFont)) ++f->nSelected;
    if (PenObj* p = GetPen(dc.hPen)) ++p->nSelected;
    if (BrushObj* b = GetBrush(dc.hBrush)) ++b->nSelected;
}

}  // namespace

HDC NewDc(DcObj dc) {
    dc.hPen = (HPEN)GetStockObject(BLACK_PEN);
    dc.hBrush = (HBRUSH)GetStockObject(WHITE_BRUSH);
    Retain(dc);
    return (HDC)NewObject(ObjType::Dc, std::move(dc));
}

std::optional<Target> TargetOf(HDC hdc) {
    DcObj* dc = GetDc(hdc);
    if (!dc) return std::nullopt;
    Target t;
    if (dc->kind == DcKind::Surface) {
        if (!dc->pSurface) return std::nullopt;
        Surface& s = *dc->pSurface;
        t.bMono = false;
        t.pPixels = s.aPixels.data();
        t.nWidth = s.nWidth;
        t.nHeight = s.nHeight;
        t.xOrigin = dc->xOrigin;
        t.yOrigin = dc->yOrigin;
        t.cl = std::max<int>(0, dc->rcSurfaceClip.left);
        t.ct = std::max<int>(0, dc->rcSurfaceClip.top);
        t.cr = std::min<int>(s.nWidth, dc->rcSurfaceClip.right);
        t.cb = std::min<int>(s.nHeight, dc->rcSurfaceClip.bottom);
        if ((int)s.aPixels.size() < s.nWidth * s.nHeight) return std::nullopt;
    } else if (dc->kind == DcKind::Memory) {
        BitmapObj* bm = GetBitmap(dc->hBitmap);
        if (!bm) return std::nullopt;
        t.bMono = bm->bMono;
        t.pBits = bm->aBits.data();
        t.nWidthBytes = bm->nWidthBytes;
        t.pPixels = bm->aPixels.data();
        t.nWidth = bm->nWidth;
        t.nHeight = bm->nHeight;
        t.cl = 0;
        t.ct = 0;
        t.cr = bm->nWidth;
        t.cb = bm->nHeight;
    } else {
        return std::nullopt;  // the display DC has no pixels of its own
    }
    if (dc->bHasClip) {
        t.cl = std::max(t.cl, dc->rcClip.left + t.xOrigin);
        t.ct = std::max(t.ct, dc->rcClip.top + t.yOrigin);
        t.cr = std::min(t.cr, dc->rcClip.right + t.xOrigin);
        t.cb = std::min(t.cb, dc->rcClip.bottom + t.yOrigin);
    }
    return t;
}

}  // namespace gdi

using namespace gdi;

// A memory DC holding the 1x1 monochrome stock bitmap; hdc may be null, a
// stale hdc gives null.
HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !GetDc(hdc)) return nullptr;
    DcObj dc;
    dc.kind = DcKind::Memory;
    dc.hBitmap = StockBitmap();
    return NewDc(std::move(dc));
}

// Frees a DC and releases what is selected in it; FALSE for a bad DC.
BOOL DeleteDC(HDC hdc) {
    DcObj* dc = GetDc(hdc);
    if (!dc) return FALSE;
    if (BitmapObj* b = GetBitmap(dc->hBitmap))
        if (b->hdcSelected == hdc) b->hdcSelected = nullptr;
    if (FontObj* f = GetFontObj(dc->hFont)) --f->nSelected;
    if (PenObj* p = GetPen(dc->hPen)) --p->nSelected;
    if (BrushObj* b = GetBrush(dc->hBrush)) --b->nSelected;
    FreeObject(hdc);
    return TRUE;
}

static HBITMAP NewBitmap(int nWidth, int nHeight, bool bMono) {
    // Guard the 16-bit record fields and the memory asked for.
    if (nWidth <= 0 || nHeight <= 0 || nWidth > 32767 || nHeight > 32767) return nullptr;
    if ((long long)nWidth * nHeight > (bMono ? 256LL : 32LL) * 1024 * 1024) return nullptr;
    BitmapObj bm;
    bm.nWidth = nWidth;
    bm.nHeight = nHeight;
    bm.bMono = bMono;
    try {
        if (bMono) {
            bm.nWidthBytes = (nWidth + 15) / 16 * 2;
            bm.aBits.assign((size_t)bm.nWidthBytes * nHeight, 0);
        } else {
            bm.aPixels.assign((size_t)nWidth * nHeight, 0);
        }
    } catch (const std::bad_alloc&) {
        return nullptr;  // not enough memory: the caller sees a null bitmap
    }
    return (HBITMAP)NewObject(ObjType::Bitmap, std::move(bm));
}

// A 1-plane bitmap of 1 bit (monochrome, word-aligned rows, 1 = white) or
// 24/32 bits per pixel; null for empty, negative or huge sizes.
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT cbPlanes, UINT cbBits, const void* lpvBits) {
    if (cbPlanes != 1) return nullptr;
    if (cbBits == 1) {
        HBITMAP h = NewBitmap(nWidth, nHeight, true);
        if (h && lpvBits) {
            BitmapObj* bm = GetBitmap(h);
            memcpy(bm->aBits.data(), lpvBits, bm->aBits.size());
        }
        return h;
    }
    if (cbBits == 24 || cbBits == 32) {
        HBITMAP h = NewBitmap(nWidth, nHeight, false);
        if (h && lpvBits) {
            // Rows of blue, green, red (and a spare byte at 32 bits), word aligned.
            BitmapObj* bm = GetBitmap(h);
            const uint8_t* p = (const uint8_t*)lpvBits;
            int nBytes = (int)cbBits / 8;
            int nRow = (nWidth * nBytes + 1) / 2 * 2;
            for (int y = 0; y < nHeight; ++y)
                for (int x = 0; x < nWidth; ++x) {
                    const uint8_t* px = p + (size_t)y * nRow + (size_t)x * nBytes;
                    bm->aPixels[(size_t)y * nWidth + x] = ((uint32_t)px[2] << 16) | ((uint32_t)px[1] << 8) | px[0];
                }
        }
        return h;
    }
    return nullptr;
}

// Copies at most cbBuffer bytes of the bitmap's rows, top row first; the
// number copied, 0 for bad arguments.
LONG GetBitmapBits(HBITMAP hbm, LONG cbBuffer, void* lpvBits) {
    BitmapObj* bm = GetBitmap(hbm);
    if (!bm || !lpvBits || cbBuffer <= 0) return 0;
    const void* pSrc = bm->bMono ? (const void*)bm->aBits.data() : (const void*)bm->aPixels.data();
    size_t cbHave = bm->bMono ? bm->aBits.size() : bm->aPixels.size() * 4;
    size_t n = std::min<size_t>((size_t)cbBuffer, cbHave);
    memcpy(lpvBits, pSrc, n);
    return (LONG)n;
}

// The previous background colour; CLR_INVALID for a bad DC.
COLORREF SetBkColor(HDC hdc, COLORREF clrref) {
    DcObj* dc = GetDc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->crBk;
    dc->crBk = clrref & 0xFFFFFF;
    return old;
}

// The previous text colour; CLR_INVALID for a bad DC.
COLORREF SetTextColor(HDC hdc, COLORREF clrref) {
    DcObj* dc = GetDc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->crText;
    dc->crText = clrref & 0xFFFFFF;
    return old;
}

// The previous mode; 0 for a bad DC or mode.
int SetBkMode(HDC hdc, int fnBkMode) {
    DcObj* dc = GetDc(hdc);
    if (!dc || (fnBkMode != TRANSPARENT && fnBkMode != OPAQUE)) return 0;
    int old = dc->nBkMode;
    dc->nBkMode = fnBkMode;
    return old;
}

// 96 dots per inch, the surface or bitmap size; 0 for others and bad DCs.
int GetDeviceCaps(HDC hdc, int iCapability) {
    DcObj* dc = GetDc(hdc);
    if (!dc) return 0;
    switch (iCapability) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES:
    case VERTRES: {
        if (dc->kind == DcKind::Surface && dc->pSurface)
            return iCapability == HORZRES ? dc->pSurface->nWidth : dc->pSurface->nHeight;
        if (dc->kind == DcKind::Memory)
            if (BitmapObj* bm = GetBitmap(dc->hBitmap)) return iCapability == HORZRES ? bm->nWidth : bm->nHeight;
        return iCapability == HORZRES ? 1024 : 768;
    }
    default: return 0;
    }
}

// Narrows the DC's clip; NULLREGION (1), SIMPLEREGION (2), or ERROR (0)
// for a bad DC.
int IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    DcObj* dc = GetDc(hdc);
    if (!dc) return 0;  // ERROR
    RECT r = MakeRect(nLeftRect, nTopRect, nRightRect, nBottomRect);
    if (dc->bHasClip) r = RectIntersect(r, dc->rcClip);
    dc->rcClip = r;
    dc->bHasClip = true;
    return RectEmpty(r) ? 1 : 2;  // NULLREGION : SIMPLEREGION
}
