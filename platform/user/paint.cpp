// Painting: update areas, WM_PAINT and WM_ERASEBKGND, device contexts on
// window surfaces, and presenting surfaces to the host.
//
// After a window paints, the children and popups that intersect the painted
// area paint on top of it; then the host is given the surface with the
// painted rectangle as its dirty rectangle.
#include "user/wm.h"
#include "host/host.h"

using namespace user;

namespace {

struct LIVE_DC {
    HDC hdc;
    HWND hwnd;    // null for the display DC
    RECT rcClip;  // surface coordinates
};
std::vector<LIVE_DC> s_dcs;
int s_nPaintDepth = 0;
// Update areas added since a search of the windows last found none to
// paint: while it is 0 nothing can be due (a window becomes due only
// through AddUpdate, which showing and restoring windows call), so the
// message loop's every turn does not search the window tree.
uint32_t s_nUpdatesSinceSearch = 0;

// The part of the window's surface rectangle that its ancestors leave visible.
RECT VisibleSurfaceRect(Window* p) {
    RECT rc = SurfaceRect(p->hwnd);
    Window* q = p;
    while (q && (q->dwStyle & WS_CHILD)) {
        q = LiveWindow(q->hwndParent);
        if (q) rc = RectIntersect(rc, SurfaceRect(q->hwnd));
    }
    if (Window* pTop = TopLevelOf(p)) rc = RectIntersect(rc, SurfaceRect(pTop->hwnd));
    return rc;
}

HDC MakeDC(Window* p, const RECT& rcClipSurface) {
    Window* pTop = TopLevelOf(p);
    if (!pTop || !pTop->pSurface) return nullptr;
    RECT rcWnd = SurfaceRect(p->hwnd);
    HDC hdc = gdi::CreateSurfaceDC(pTop->pSurface.get(), rcWnd.left, rcWnd.top, rcClipSurface);
    if (hdc) s_dcs.push_back(LIVE_DC{hdc, p->hwnd, rcClipSurface});
    return hdc;
}

bool ForgetDC(HDC hdc, LIVE_DC* pOut) {
    for (auto it = s_dcs.begin(); it != s_dcs.end(); ++it)
        if (it->hdc == hdc) {
            if (pOut) *pOut = *it;
            s_dcs.erase(it);
            return true;
        }
    return false;
}

HWND FindInTree(Window* p) {
    if (!p || !(p->dwStyle & WS_VISIBLE)) return nullptr;
    if (p->bUpdate) return p->hwnd;
    if (IsTopLevel(p) && p->bMinimized) return nullptr;
    for (HWND h : p->aChildren)
        if (HWND hFound = FindInTree(LiveWindow(h))) return hFound;
    return nullptr;
}

}  // namespace

void user::AddUpdate(Window* p, const RECT& rc, bool bErase) {
    if (!p) return;
    RECT rcClient = MakeRect(0, 0, p->rc.right - p->rc.left, p->rc.bottom - p->rc.top);
    RECT r = RectIntersect(rc, rcClient);
    if (RectEmpty(r)) return;
    p->rcUpdate = p->bUpdate ? RectUnion(p->rcUpdate, r) : r;
    p->bUpdate = true;
    p->bErase = p->bErase || bErase;
    ++p->nUpdates;
    ++s_nUpdatesSinceSearch;
    if (const host::Driver* d = host::GetDriver())
        if (d->Wake) d->Wake();
}

HWND user::FindWindowToPaint() {
    if (s_nUpdatesSinceSearch == 0) return nullptr;
    for (HWND hTop : TopLevelWindows()) {
        Window* pTop = LiveWindow(hTop);
        if (HWND h = FindInTree(pTop)) return h;
        for (HWND hPopup : ShownPopups(hTop))
            if (HWND h = FindInTree(LiveWindow(hPopup))) return h;
    }
    s_nUpdatesSinceSearch = 0;
    return nullptr;
}

void user::PresentSurface(Window* pTop, const RECT& rcSurface) {
    if (!pTop || !pTop->pSurface || !(pTop->dwStyle & WS_VISIBLE)) return;
    RECT rc = RectIntersect(rcSurface, MakeRect(0, 0, pTop->pSurface->nWidth, pTop->pSurface->nHeight));
    if (RectEmpty(rc)) return;
    const host::Driver* d = host::GetDriver();
    if (!d || !d->Present) return;
    host::DirtyRect dirty{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    d->Present(pTop->idWindow, pTop->pSurface->aPixels.data(), pTop->pSurface->nWidth, pTop->pSurface->nHeight, &dirty,
               1);
}

void user::ForgetDCsOf(HWND hwnd) {
    for (auto it = s_dcs.begin(); it != s_dcs.end();) {
        if (it->hwnd == hwnd) {
            DeleteDC(it->hdc);
            it = s_dcs.erase(it);
        } else {
            ++it;
        }
    }
}

HDC user::DcFromWParam(WPARAM wParam) {
    for (const LIVE_DC& dc : s_dcs)
        if ((reinterpret_cast<uintptr_t>(dc.hdc) & 0xFFFF) == wParam) return dc.hdc;
    return nullptr;
}

// Paints the window's update area, then whatever lies on top of that area;
// adds what it painted to rcAll (surface coordinates). A child painted
// over a part of it paints its whole update area, which may reach beyond
// that part.
static void PaintTree(HWND hwnd, bool bPaintPopups, RECT& rcAll) {
    Window* p = LiveWindow(hwnd);
    if (!p || !p->bUpdate) return;
    RECT rcSurface = SurfaceRect(hwnd);
    RECT rcPainted = RectIntersect(RectOffset(p->rcUpdate, rcSurface.left, rcSurface.top), VisibleSurfaceRect(p));
    if (!RectEmpty(rcPainted)) rcAll = RectEmpty(rcAll) ? rcPainted : RectUnion(rcAll, rcPainted);
    uint32_t nUpdatesBefore = p->nUpdates;
    SendMessage(hwnd, WM_PAINT, 0, 0);
    if (!(p = LiveWindow(hwnd))) return;
    // A procedure that did not paint still validates; what was invalidated
    // while it painted waits for the next WM_PAINT.
    if (p->nUpdates == nUpdatesBefore) {
        p->bUpdate = false;
        p->bErase = false;
    }
    if (RectEmpty(rcPainted)) return;
    bool bIconic = IsTopLevel(p) && p->bMinimized;
    if (!bIconic) {
        RECT rcParent = SurfaceRect(hwnd);  // again: the paint may have moved it
        std::vector<HWND> aChildren = p->aChildren;
        for (HWND hChild : aChildren) {
            Window* pc = LiveWindow(hChild);
            if (!pc || !(pc->dwStyle & WS_VISIBLE)) continue;
            // What SurfaceRect gives, from the parent's rectangle at hand.
            RECT rcChild = pc->bPopup ? pc->rc : RectOffset(pc->rc, rcParent.left, rcParent.top);
            RECT rcOver = RectIntersect(rcChild, rcPainted);
            if (RectEmpty(rcOver)) continue;
            AddUpdate(pc, RectOffset(rcOver, -rcChild.left, -rcChild.top), true);
            PaintTree(hChild, false, rcAll);
        }
    }
    Window* pTop = TopLevelOf(p);
    if (bPaintPopups && pTop && !bIconic)
        for (HWND hPopup : ShownPopups(pTop->hwnd)) {
            if (hPopup == hwnd) continue;
            Window* pp = LiveWindow(hPopup);
            if (!pp) continue;  // destroyed by an earlier paint
            RECT rcOver = RectIntersect(pp->rc, rcPainted);
            if (RectEmpty(rcOver)) continue;
            AddUpdate(pp, RectOffset(rcOver, -pp->rc.left, -pp->rc.top), true);
            PaintTree(hPopup, false, rcAll);
        }
}

void user::PaintWindowNow(HWND hwnd) {
    Window* p = LiveWindow(hwnd);
    if (!p || !p->bUpdate) return;
    if (!IsShown(p)) {
        // Nothing shows it: forget the update rather than offer it again;
        // showing the window paints it whole.
        p->bUpdate = false;
        p->bErase = false;
        return;
    }
    HWND hwndTop = GetTopLevel(hwnd);
    RECT rcPainted{};
    // A procedure may destroy windows while it paints: they stay in memory
    // until the whole tree is painted.
    EnterDispatch();
    ++s_nPaintDepth;
    PaintTree(hwnd, !p->bPopup, rcPainted);
    --s_nPaintDepth;
    LeaveDispatch();
    if (Window* pTop = LiveWindow(hwndTop)) PresentSurface(pTop, rcPainted);
}

// --- Win16 entry points -----------------------------------------------------------

void InvalidateRect(HWND hwnd, const RECT* lprc, BOOL fErase) {
    if (!hwnd) {
        for (HWND h : TopLevelWindows()) InvalidateRect(h, nullptr, fErase);
        return;
    }
    Window* p = LiveWindow(hwnd);
    if (!p) return;
    RECT rc = lprc ? *lprc : MakeRect(0, 0, p->rc.right - p->rc.left, p->rc.bottom - p->rc.top);
    AddUpdate(p, rc, fErase != 0);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* lpps) {
    if (!lpps) return nullptr;
    *lpps = PAINTSTRUCT{};
    Window* p = LiveWindow(hwnd);
    if (!p) return nullptr;
    RECT rcPaint = p->bUpdate ? p->rcUpdate : MakeRect(0, 0, 0, 0);
    bool bErase = p->bUpdate && p->bErase;
    p->bUpdate = false;
    p->bErase = false;
    RECT rcWnd = SurfaceRect(hwnd);
    RECT rcClip = RectIntersect(RectOffset(rcPaint, rcWnd.left, rcWnd.top), VisibleSurfaceRect(p));
    HDC hdc = MakeDC(p, rcClip);
    lpps->hdc = hdc;
    lpps->rcPaint = rcPaint;
    lpps->fErase = FALSE;
    if (hdc && bErase && !RectEmpty(rcClip)) {
        LRESULT l = SendMessage(hwnd, WM_ERASEBKGND, (WPARAM)(reinterpret_cast<uintptr_t>(hdc) & 0xFFFF), 0);
        lpps->fErase = l ? FALSE : TRUE;
    }
    return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* lpps) {
    if (!lpps || !lpps->hdc) return;
    LIVE_DC dc{};
    if (!ForgetDC(lpps->hdc, &dc)) return;
    DeleteDC(dc.hdc);
    // Outside a synthesised WM_PAINT nobody else presents what was painted.
    if (s_nPaintDepth == 0)
        if (Window* p = LiveWindow(hwnd)) PresentSurface(TopLevelOf(p), dc.rcClip);
}

void UpdateWindow(HWND hwnd) {
    Window* p = LiveWindow(hwnd);
    if (!p) return;
    if (p->bUpdate) PaintWindowNow(hwnd);
    // Children with pending updates of their own paint now too.
    for (;;) {
        p = LiveWindow(hwnd);
        if (!p) return;
        HWND hNext = nullptr;
        for (HWND hChild : p->aChildren)
            if ((hNext = FindInTree(LiveWindow(hChild)))) break;
        if (!hNext) return;
        PaintWindowNow(hNext);
        Window* pn = LiveWindow(hNext);
        if (pn && pn->bUpdate) return;  // hidden or refused: do not loop
    }
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) {
        HDC hdc = gdi::CreateDisplayDC();
        if (hdc) s_dcs.push_back(LIVE_DC{hdc, nullptr, MakeRect(0, 0, 0, 0)});
        return hdc;
    }
    Window* p = LiveWindow(hwnd);
    if (!p) return nullptr;
    return MakeDC(p, VisibleSurfaceRect(p));
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    LIVE_DC dc{};
    if (!hdc || !ForgetDC(hdc, &dc)) return 0;
    DeleteDC(dc.hdc);
    if (Window* p = LiveWindow(dc.hwnd)) PresentSurface(TopLevelOf(p), dc.rcClip);
    return 1;
}

int FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
    if (!hdc || !lprc || !hbr) return 0;
    HGDIOBJ hOld = SelectObject(hdc, hbr);
    if (!hOld) return 0;
    PatBlt(hdc, lprc->left, lprc->top, lprc->right - lprc->left, lprc->bottom - lprc->top, PATCOPY);
    SelectObject(hdc, hOld);
    return 1;
}
