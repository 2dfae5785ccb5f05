// The Win16 rectangle functions, made of USER's helpers (rect.h).
#include "user/rect.h"

using namespace user;

// MakeRect narrows each coordinate to 16 bits, so 40000 is stored as -25536.
BOOL SetRect(RECT* lprc, int nLeft, int nTop, int nRight, int nBottom) {
    if (!lprc) return FALSE;
    *lprc = MakeRect(nLeft, nTop, nRight, nBottom);
    return TRUE;
}

BOOL SetRectEmpty(RECT* lprc) { return SetRect(lprc, 0, 0, 0, 0); }

BOOL CopyRect(RECT* lprcDst, const RECT* lprcSrc) {
    if (!lprcDst || !lprcSrc) return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

// A null pointer counts as empty, so TRUE does not mean that lprc can be read.
BOOL IsRectEmpty(const RECT* lprc) { return !lprc || RectEmpty(*lprc) ? TRUE : FALSE; }

BOOL PtInRect(const RECT* lprc, POINT pt) {
    if (!lprc) return FALSE;
    return pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom ? TRUE : FALSE;
}

BOOL OffsetRect(RECT* lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    *lprc = RectOffset(*lprc, dx, dy);
    return TRUE;
}

// Negative amounts shrink without a clamp: left 0 and right 10 with dx -6 become 6 and 4, an empty
// rectangle.
BOOL InflateRect(RECT* lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    *lprc = RectInflate(*lprc, dx, dy);
    return TRUE;
}

// The overlap is built by value before it is stored, so lprcDst may be one of the sources.
BOOL IntersectRect(RECT* lprcDst, const RECT* lprc1, const RECT* lprc2) {
    if (!lprcDst || !lprc1 || !lprc2) return FALSE;
    *lprcDst = RectIntersect(*lprc1, *lprc2);
    return RectEmpty(*lprcDst) ? FALSE : TRUE;
}
