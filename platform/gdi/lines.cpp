// Pens and lines. Lines are Bresenham lines without their end point; a pen
// wider than 1 stamps a square of its width centred on each point. PS_DOT
// alternates one pixel on and one off, and PS_DASH six on and two off,
// counted from each line's start.
#include "gdi/gdi_internal.h"

#include <cstdlib>

namespace gdi {
namespace {

bool PenDraws(int nStyle, int i) {
    switch (nStyle) {
    case PS_DOT: return (i & 1) == 0;
    case PS_DASH: return (i % 8) < 6;
    case PS_NULL: return false;
    default: return true;
    }
}

void DrawLine(Target& t, int x0, int y0, int x1, int y1, const PenObj& pen) {
    if (pen.nStyle == PS_SOLID && pen.nWidth <= 1 && (x0 == x1 || y0 == y1)) {
        // A solid level or upright line (the preview's grid): the points the
        // walk below visits, from the start up to the end point, as one box.
        if (y0 == y1) FillBox(t, x0 < x1 ? x0 : x1 + 1, y0, x0 < x1 ? x1 : x0 + 1, y0 + 1, pen.cr);
        else FillBox(t, x0, y0 < y1 ? y0 : y1 + 1, x0 + 1, y0 < y1 ? y1 : y0 + 1, pen.cr);
        return;
    }
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (int i = 0; x0 != x1 || y0 != y1; ++i) {
        if (PenDraws(pen.nStyle, i)) {
            if (pen.nWidth <= 1) PutPixel(t, x0, y0, pen.cr);
            else
                FillBox(t, x0 - pen.nWidth / 2, y0 - pen.nWidth / 2, x0 - pen.nWidth / 2 + pen.nWidth,
                        y0 - pen.nWidth / 2 + pen.nWidth, pen.cr);
        }
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

}  // namespace
}  // namespace gdi

using namespace gdi;

// A pen; unknown styles become PS_SOLID, widths below 1 become 1.
HPEN CreatePen(int fnPenStyle, int nWidth, COLORREF clrref) {
    if (fnPenStyle != PS_SOLID && fnPenStyle != PS_DASH && fnPenStyle != PS_DOT && fnPenStyle != PS_NULL)
        fnPenStyle = PS_SOLID;
    return (HPEN)NewObject(ObjType::Pen, PenObj{fnPenStyle, nWidth < 1 ? 1 : nWidth, clrref & 0xFFFFFF, 0});
}

// Moves the current position; the previous one as MAKELONG(x, y), 0 for a bad DC.
DWORD MoveTo(HDC hdc, int nXPos, int nYPos) {
    DcObj* dc = GetDc(hdc);
    if (!dc) return 0;
    DWORD old = (DWORD)MAKELONG(dc->xPos, dc->yPos);
    dc->xPos = nXPos;
    dc->yPos = nYPos;
    return old;
}

// A line from the current position to the end point, which is not drawn;
// the end point becomes the current position. FALSE for a bad DC.
BOOL LineTo(HDC hdc, int nXEnd, int nYEnd) {
    DcObj* dc = GetDc(hdc);
    if (!dc) return FALSE;
    PenObj* pen = GetPen(dc->hPen);
    auto t = TargetOf(hdc);
    if (t && pen)
        DrawLine(*t, dc->xPos + t->xOrigin, dc->yPos + t->yOrigin, nXEnd + t->xOrigin, nYEnd + t->yOrigin, *pen);
    dc->xPos = nXEnd;
    dc->yPos = nYEnd;
    return TRUE;
}

// The pen's border inside [left, right) x [top, bottom), filled with the
// brush; empty rectangles draw nothing. FALSE for a bad DC.
BOOL Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    DcObj* dc = GetDc(hdc);
    auto t = TargetOf(hdc);
    if (!dc || !t) return FALSE;
    int l = nLeftRect + t->xOrigin, tp = nTopRect + t->yOrigin;
    int r = nRightRect + t->xOrigin, b = nBottomRect + t->yOrigin;
    if (r <= l || b <= tp) return TRUE;
    PenObj* pen = GetPen(dc->hPen);
    bool bBorder = pen && pen->nStyle != PS_NULL;
    BrushObj* brush = GetBrush(dc->hBrush);
    if (brush && !brush->bNull) {
        int k = bBorder ? 1 : 0;
        FillBox(*t, l + k, tp + k, r - k, b - k, brush->cr);
    }
    if (bBorder) {
        // The border lies inside the rectangle: right and bottom edges are r-1, b-1.
        DrawLine(*t, l, tp, r - 1, tp, *pen);
        DrawLine(*t, r - 1, tp, r - 1, b - 1, *pen);
        DrawLine(*t, r - 1, b - 1, l, b - 1, *pen);
        DrawLine(*t, l, b - 1, l, tp, *pen);
        if (r - l == 1 || b - tp == 1) PutPixel(*t, r - 1, b - 1, pen->cr);
    }
    return TRUE;
}
