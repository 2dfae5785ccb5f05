// Rectangle helpers of USER.
#include "win16.h"

BOOL SetRect(RECT* lprc, int nLeft, int nTop, int nRight, int nBottom) {
    if (!lprc) return FALSE;
    lprc->left = (short)nLeft;
    lprc->top = (short)nTop;
    lprc->right = (short)nRight;
    lprc->bottom = (short)nBottom;
    return TRUE;
}

BOOL SetRectEmpty(RECT* lprc) { return SetRect(lprc, 0, 0, 0, 0); }

BOOL CopyRect(RECT* lprcDst, const RECT* lprcSrc) {
    if (!lprcDst || !lprcSrc) return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* lprc) {
    return !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* lprc, POINT pt) {
    return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom ? TRUE
                                                                                                          : FALSE;
}

BOOL OffsetRect(RECT* lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    return SetRect(lprc, lprc->left + dx, lprc->top + dy, lprc->right + dx, lprc->bottom + dy);
}

BOOL InflateRect(RECT* lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    return SetRect(lprc, lprc->left - dx, lprc->top - dy, lprc->right + dx, lprc->bottom + dy);
}

BOOL IntersectRect(RECT* lprcDst, const RECT* lprc1, const RECT* lprc2) {
    if (!lprcDst || !lprc1 || !lprc2) return FALSE;
    int l = lprc1->left > lprc2->left ? lprc1->left : lprc2->left;
    int t = lprc1->top > lprc2->top ? lprc1->top : lprc2->top;
    int r = lprc1->right < lprc2->right ? lprc1->right : lprc2->right;
    int b = lprc1->bottom < lprc2->bottom ? lprc1->bottom : lprc2->bottom;
    if (r <= l || b <= t) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    return SetRect(lprcDst, l, t, r, b);
}

BOOL UnionRect(RECT* lprcDst, const RECT* lprc1, const RECT* lprc2) {
    if (!lprcDst || !lprc1 || !lprc2) return FALSE;
    bool bEmpty1 = IsRectEmpty(lprc1), bEmpty2 = IsRectEmpty(lprc2);
    if (bEmpty1 && bEmpty2) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    if (bEmpty1) return CopyRect(lprcDst, lprc2);
    if (bEmpty2) return CopyRect(lprcDst, lprc1);
    return SetRect(lprcDst, lprc1->left < lprc2->left ? lprc1->left : lprc2->left,
                   lprc1->top < lprc2->top ? lprc1->top : lprc2->top,
                   lprc1->right > lprc2->right ? lprc1->right : lprc2->right,
                   lprc1->bottom > lprc2->bottom ? lprc1->bottom : lprc2->bottom);
}

BOOL EqualRect(const RECT* lprc1, const RECT* lprc2) {
    if (!lprc1 || !lprc2) return FALSE;
    return lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
                   lprc1->bottom == lprc2->bottom
               ? TRUE
               : FALSE;
}
