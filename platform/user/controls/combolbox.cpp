// The "ComboLBox" class: the drop-down list of a combo box, a popup that
// shows the combo's entries, highlights the one under the pointer, scrolls
// (scroll bar, wheel) and reports a click back to the combo. It holds the
// mouse capture while it is open, so a click outside closes it.
#include "user/controls/combo.h"
#include "user/controls/control.h"
#include "user/controls/scrollbar.h"
#include "user/controls/style.h"

#include <algorithm>

namespace user {
namespace {

using namespace controls;

using scrollbar::kRepeatTimer;
using SbPart = scrollbar::Part;

struct ListState {
    scrollbar::ScrollPress sb;  // the scroll bar part held down
};

HWND ComboOf(HWND hwndList) { return GetParent(hwndList); }

// The state of the list's combo box. A list lives only while its combo box
// does (the combo destroys it when it closes or goes), so a missing one is
// a programmer's error.
ComboState* ComboStateOfList(HWND hwndList) {
    ComboState* pst = ComboStateOf(ComboOf(hwndList));
    PLATFORM_ASSERT(pst, "a drop-down list lives only while its combo box does");
    return pst;
}

bool NeedsScrollBar(HWND hwndList, const ComboState& st) {
    return (StyleOf(hwndList) & WS_VSCROLL) && (int)st.aItems.size() > ComboListRows(ComboOf(hwndList));
}

// Inside the one-pixel border.
RECT InnerRect(HWND hwndList) {
    RECT rc = ClientRect(hwndList);
    if (StyleOf(hwndList) & WS_BORDER) InflateRect(&rc, -1, -1);
    return rc;
}

RECT ItemsRect(HWND hwndList, const ComboState& st) {
    RECT rc = InnerRect(hwndList);
    if (NeedsScrollBar(hwndList, st)) rc.right = (short)std::max<int>(rc.left, rc.right - scrollbar::kWidth);
    return rc;
}

// The scroll bar's model: rows shown of the entries.
scrollbar::Model ScrollModel(HWND hwndList, const ComboState& st) {
    scrollbar::Model m;
    m.rcBar = InnerRect(hwndList);
    m.rcBar.left = (short)std::max<int>(m.rcBar.left, m.rcBar.right - scrollbar::kWidth);
    m.nTotal = (int)st.aItems.size();
    m.nVisible = ComboListRows(ComboOf(hwndList));
    m.nTop = st.nListTop;
    return m;
}

void ScrollTo(HWND hwndList, ComboState& st, int nTop) {
    int nRows = ComboListRows(ComboOf(hwndList));
    nTop = std::max(0, std::min(nTop, (int)st.aItems.size() - nRows));
    if (nTop != st.nListTop) {
        st.nListTop = nTop;
        Redraw(hwndList);
    }
}

// The entry at a point of the list, or -1.
int ItemAt(HWND hwndList, const ComboState& st, int x, int y) {
    RECT rc = ItemsRect(hwndList, st);
    if (!PtInRect(&rc, MakePoint(x, y))) return -1;
    int n = st.nListTop + (y - rc.top) / std::max(1, ComboItemHeight(ComboOf(hwndList)));
    return n < (int)st.aItems.size() ? n : -1;
}

// LB_GETITEMRECT: where the entry is drawn in the list's client area (above
// or below it when scrolled out of sight).
LRESULT OnGetItemRect(HWND hwndList, WPARAM wParam, LPARAM lParam) {
    const ComboState& st = *ComboStateOfList(hwndList);
    RECT* prc = reinterpret_cast<RECT*>(lParam);
    const int n = (short)wParam;
    if (!prc || n < 0 || n >= (int)st.aItems.size()) return LB_ERR;
    const RECT rcItems = ItemsRect(hwndList, st);
    const int nItem = std::max(1, ComboItemHeight(ComboOf(hwndList)));
    const int y = rcItems.top + (n - st.nListTop) * nItem;
    *prc = MakeRect(rcItems.left, y, rcItems.right, y + nItem);
    return 1;
}

LRESULT OnPaint(HWND hwndList) {
    PaintDC dc(hwndList);
    HDC hdc = dc.hdc();
    ComboState* pst = ComboStateOfList(hwndList);
    ListState* pls = OwnState<ListState>(hwndList);
    if (!hdc) return 0;
    RECT rc = ClientRect(hwndList);
    style::FillSolid(hdc, rc, kColorWindow);
    if (StyleOf(hwndList) & WS_BORDER) style::FrameSolid(hdc, rc, kColorText);
    if (NeedsScrollBar(hwndList, *pst)) {
        scrollbar::Model m = ScrollModel(hwndList, *pst);
        style::DrawVScrollBar(hdc, m.rcBar, scrollbar::ThumbRect(m), pls->sb.part == SbPart::Up,
                              pls->sb.part == SbPart::Down, false);
    }
    RECT rcItems = ItemsRect(hwndList, *pst);
    int nItem = LineHeight(hdc);
    IntersectClipRect(hdc, rcItems.left, rcItems.top, rcItems.right, rcItems.bottom);
    SetBkMode(hdc, TRANSPARENT);
    int y = rcItems.top;
    for (int i = pst->nListTop; i < (int)pst->aItems.size() && y < rcItems.bottom; ++i, y += nItem) {
        const std::string& s = pst->aItems[(size_t)i].sText;
        RECT rcRow{rcItems.left, (short)y, rcItems.right, (short)(y + nItem)};
        bool bHot = i == pst->nListHot;
        if (bHot) style::FillSolid(hdc, rcRow, kColorHighlight);
        SetTextColor(hdc, bHot ? kColorHighlightText : kColorText);
        TextOut(hdc, rcItems.left + 2, y, s.data(), (int)s.size());
    }
    return 0;
}

// The entry under the pointer becomes the highlighted one.
void HotTrack(HWND hwndList, ComboState& st, int x, int y) {
    int n = ItemAt(hwndList, st, x, y);
    if (n >= 0 && n != st.nListHot) {
        st.nListHot = n;
        Redraw(hwndList);
    }
}

LRESULT OnMouseMove(HWND hwndList, LPARAM lParam) {
    ComboState* pst = ComboStateOfList(hwndList);
    ListState* pls = OwnState<ListState>(hwndList);
    if (scrollbar::Repeats(pls->sb.part)) return 0;
    if (pls->sb.part == SbPart::Thumb) {
        ScrollTo(hwndList, *pst, scrollbar::TopWhileDragging(ScrollModel(hwndList, *pst), pls->sb, MouseY(lParam)));
        return 0;
    }
    HotTrack(hwndList, *pst, MouseX(lParam), MouseY(lParam));
    return 0;
}

LRESULT OnLButtonDown(HWND hwndList, LPARAM lParam) {
    HWND hwndCombo = ComboOf(hwndList);
    ComboState* pst = ComboStateOfList(hwndList);
    ListState* pls = OwnState<ListState>(hwndList);
    int x = MouseX(lParam), y = MouseY(lParam);
    RECT rc = ClientRect(hwndList);
    if (!PtInRect(&rc, MakePoint(x, y))) {
        ComboCloseList(hwndCombo);  // a click outside: closed, nothing chosen
        return 0;
    }
    if (NeedsScrollBar(hwndList, *pst)) {
        scrollbar::Model m = ScrollModel(hwndList, *pst);
        if (x >= m.rcBar.left) {
            pls->sb = scrollbar::Press(m, x, y);
            ScrollTo(hwndList, *pst, scrollbar::TopAfter(m, pls->sb.part));
            if (scrollbar::Repeats(pls->sb.part)) SetTimer(hwndList, kRepeatTimer, scrollbar::kRepeatDelay, nullptr);
            Redraw(hwndList);
            return 0;
        }
    }
    HotTrack(hwndList, *pst, x, y);
    return 0;
}

LRESULT OnLButtonUp(HWND hwndList, LPARAM lParam) {
    HWND hwndCombo = ComboOf(hwndList);
    ComboState* pst = ComboStateOfList(hwndList);
    ListState* pls = OwnState<ListState>(hwndList);
    SbPart part = pls->sb.part;
    pls->sb = {};
    if (part == SbPart::Thumb) return 0;
    if (scrollbar::Repeats(part)) {
        KillTimer(hwndList, kRepeatTimer);
        Redraw(hwndList);
        return 0;
    }
    // The release of the click that opened the list chooses only when it
    // happens over an entry.
    int n = ItemAt(hwndList, *pst, MouseX(lParam), MouseY(lParam));
    if (n >= 0) ComboChooseFromList(hwndCombo, n);  // destroys this list
    return 0;
}

LRESULT OnMouseWheel(HWND hwndList, WPARAM wParam) {
    ComboState* pst = ComboStateOfList(hwndList);
    int nDelta = (short)wParam;
    if (nDelta != 0) ScrollTo(hwndList, *pst, pst->nListTop + (nDelta > 0 ? -3 : 3));
    return 0;
}

// The held arrow scrolls again.
LRESULT OnTimer(HWND hwndList, WPARAM idTimer) {
    ComboState* pst = ComboStateOfList(hwndList);
    ListState* pls = OwnState<ListState>(hwndList);
    if (idTimer != kRepeatTimer) return 0;
    if (!scrollbar::Repeats(pls->sb.part)) {
        KillTimer(hwndList, kRepeatTimer);
        return 0;
    }
    ScrollTo(hwndList, *pst, scrollbar::TopAfter(ScrollModel(hwndList, *pst), pls->sb.part));
    SetTimer(hwndList, kRepeatTimer, scrollbar::kRepeatRate, nullptr);
    return 0;
}

}  // namespace

LRESULT CALLBACK ComboLBoxWndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Handles enter here: a subclass may pass on a message for a window it
    // has just destroyed. Inside, the list's own state is asserted.
    if (!FromHandle(hwnd)) return DefWindowProc(hwnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CREATE: StateOf<ListState>(hwnd); return 0;
    case WM_PAINT: return OnPaint(hwnd);
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE: return OnMouseMove(hwnd, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnLButtonDown(hwnd, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(hwnd, lParam);
    case WM_MOUSEWHEEL: return OnMouseWheel(hwnd, wParam);
    case WM_TIMER: return OnTimer(hwnd, wParam);
    case LB_GETITEMRECT: return OnGetItemRect(hwnd, wParam, lParam);
    default: return DefWindowProc(hwnd, uMsg, wParam, lParam);
    }
}

}  // namespace user
