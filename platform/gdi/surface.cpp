// Window surfaces and the display context.
#include "gdi/gdi_internal.h"

namespace gdi {

// Negative sizes become 0, and every pixel turns white, so earlier drawing is lost even when the
// size is unchanged.
void Surface::Resize(int nNewWidth, int nNewHeight) {
    nWidth = nNewWidth < 0 ? 0 : nNewWidth;
    nHeight = nNewHeight < 0 ? 0 : nNewHeight;
    aPixels.assign((size_t)nWidth * nHeight, 0xFFFFFF);
}

// The DC keeps the bare pointer, so the surface must outlive it.
HDC CreateSurfaceDC(Surface* pSurface, int xOrigin, int yOrigin, const RECT& rcClip) {
    if (!pSurface) return nullptr;
    DcObj dc;
    dc.kind = DcKind::Surface;
    dc.pSurface = pSurface;
    dc.xOrigin = xOrigin;
    dc.yOrigin = yOrigin;
    dc.rcSurfaceClip = rcClip;
    return NewDc(std::move(dc));
}

// The new clip replaces the old one and is not intersected with it; other DC kinds are refused.
bool SetSurfaceClip(HDC hdc, const RECT& rcClip) {
    DcObj* dc = GetDc(hdc);
    if (!dc || dc->kind != DcKind::Surface) return false;
    dc->rcSurfaceClip = rcClip;
    return true;
}

HDC CreateDisplayDC() {
    DcObj dc;
    dc.kind = DcKind::Display;
    return NewDc(std::move(dc));
}

}  // namespace gdi
