// The one set of rectangle helpers of the platform, by value: GDI's clip,
// and USER's own files and controls (user/rect.h), whose Win16 functions
// (SetRect, PtInRect, IntersectRect...) are made of them; a point test is
// PtInRect. A rectangle holds [left, right) x [top, bottom); one with
// right <= left or bottom <= top is empty.
#pragma once
#include "win16.h"

namespace gdi {

inline RECT MakeRect(int l, int t, int r, int b) {
    RECT rc;
    rc.left = (short)l;
    rc.top = (short)t;
    rc.right = (short)r;
    rc.bottom = (short)b;
    return rc;
}
inline POINT MakePoint(int x, int y) {
    POINT pt;
    pt.x = (short)x;
    pt.y = (short)y;
    return pt;
}
inline bool RectEmpty(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }
// The overlap, or the empty rectangle (0, 0, 0, 0).
inline RECT RectIntersect(const RECT& a, const RECT& b) {
    RECT r = MakeRect(a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                      a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom);
    if (RectEmpty(r)) r = MakeRect(0, 0, 0, 0);
    return r;
}
// The smallest rectangle holding both; an empty one is ignored.
inline RECT RectUnion(const RECT& a, const RECT& b) {
    if (RectEmpty(a)) return b;
    if (RectEmpty(b)) return a;
    return MakeRect(a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                    a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom);
}
inline RECT RectOffset(const RECT& a, int dx, int dy) {
    return MakeRect(a.left + dx, a.top + dy, a.right + dx, a.bottom + dy);
}
inline RECT RectInflate(const RECT& a, int dx, int dy) {
    return MakeRect(a.left - dx, a.top - dy, a.right + dx, a.bottom + dy);
}

}  // namespace gdi
