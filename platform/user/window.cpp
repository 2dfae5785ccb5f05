// The window table: creation, destruction, geometry, visibility, enabling,
// focus, capture and window text.
//
// A top-level window's surface is its client area; its window rectangle
// (GetWindowRect, MoveWindow) adds a nominal frame of 3 pixels and, with
// WS_CAPTION, a caption of 18 pixels above the client area, so that
// positions and sizes behave as the program expects of Windows.
#include "user/wm.h"
#include "host/host.h"
#include "kernel/codepage.h"

#include <algorithm>
#include <map>

using namespace user;

namespace {

// Owns the windows. Each Window is allocated separately, so a Window* stays valid while other
// windows come and go. The order is by id, which stops being creation order once the ids wrap.
std::map<uint32_t, std::unique_ptr<Window>> s_windows;
std::vector<std::unique_ptr<Window>> s_zombies;  // destroyed, freed when no message is handled
std::vector<uint32_t> s_topOrder;                // top-level ids in creation order
uint32_t s_nextId = 0x10;
// Counts nested message handling and running DestroyWindow calls; s_zombies is emptied when it
// falls back to 0.
int s_nDispatchDepth = 0;
HWND s_hwndFocus = nullptr;
HWND s_hwndCapture = nullptr;

constexpr int kFrame = 3;
constexpr int kCaption = 18;

// Ids run from 0x10 to 0xFFEF and then wrap, which keeps handles within 16 bits. A freed id comes
// round again only after the rest of the range, so a stale handle does not soon name a new window.
// Returns 0 when all ids are taken.
uint32_t NextId() {
    for (int n = 0; n < 0x10000; ++n) {
        uint32_t id = s_nextId++;
        if (s_nextId >= 0xFFF0) s_nextId = 0x10;
        if (!s_windows.count(id)) return id;
    }
    return 0;
}

const host::Driver* Host() { return host::GetDriver(); }

std::string TitleUtf8(const std::string& sCp932) {
    std::string s;
    // A title that cannot be converted becomes empty, not half converted.
    if (!kernel::Cp932ToUtf8(sCp932, s)) s.clear();
    return s;
}

}  // namespace

// Also finds a window in the middle of its destruction; code that must not touch such a window
// uses LiveWindow.
Window* user::FromHandle(HWND hwnd) {
    auto it = s_windows.find(IdOf(hwnd));
    return it == s_windows.end() ? nullptr : it->second.get();
}

// Null from the moment bDestroying is set, which is after the window's own WM_DESTROY has been
// handled. Since any message may destroy a window, callers look it up again after SendMessage.
Window* user::LiveWindow(HWND hwnd) {
    Window* p = FromHandle(hwnd);
    return p && !p->bDestroying ? p : nullptr;
}

bool user::IsAlive(HWND hwnd) { return LiveWindow(hwnd) != nullptr; }

HWND user::FromId(uint32_t idWindow) { return FromHandle(HandleOf(idWindow)) ? HandleOf(idWindow) : nullptr; }

// Goes by bPopup and not by WS_POPUP: a dialog with WS_POPUP in its style is still top-level.
bool user::IsTopLevel(const Window* p) { return p && !(p->dwStyle & WS_CHILD) && !p->bPopup; }

// Climbs with FromHandle, so it also works while windows on the way are being destroyed. Null when
// the chain of parents is broken.
Window* user::TopLevelOf(Window* p) {
    while (p && !IsTopLevel(p)) p = FromHandle(p->hwndParent);
    return p;
}

HWND user::GetTopLevel(HWND hwnd) {
    Window* p = TopLevelOf(FromHandle(hwnd));
    return p ? p->hwnd : nullptr;
}

// A window is shown when it and its ancestors up to the top-level window have WS_VISIBLE. Being
// minimized does not count as hidden here.
bool user::IsShown(const Window* p) {
    while (p) {
        if (!(p->dwStyle & WS_VISIBLE)) return false;
        if (IsTopLevel(p)) return true;
        p = FromHandle(p->hwndParent);
    }
    return false;
}

void user::FrameMetrics(DWORD dwStyle, int& nFrame, int& nCaption) {
    nFrame = (dwStyle & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | DS_MODALFRAME)) ? kFrame : 0;
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so both must be present; a plain
    // WS_BORDER gives a frame without a caption.
    nCaption = (dwStyle & WS_CAPTION) == WS_CAPTION ? kCaption : 0;
}

std::vector<HWND> user::TopLevelWindows() {
    std::vector<HWND> a;
    for (uint32_t id : s_topOrder)
        if (Window* p = LiveWindow(HandleOf(id))) a.push_back(p->hwnd);
    return a;
}

HWND user::NewestTopLevel() {
    for (auto it = s_topOrder.rbegin(); it != s_topOrder.rend(); ++it) {
        Window* p = LiveWindow(HandleOf(*it));
        if (p && (p->dwStyle & WS_VISIBLE)) return p->hwnd;
    }
    return nullptr;
}

void user::EnterDispatch() { ++s_nDispatchDepth; }

// Destroyed windows are freed when the outermost handler has returned, because handlers further up
// the stack may still hold a Window* to them.
void user::LeaveDispatch() {
    if (--s_nDispatchDepth <= 0) {
        s_nDispatchDepth = 0;
        s_zombies.clear();
    }
}

// Adds up the offsets from the parents: a control at (10, 20) in a parent at (5, 5) lies at (15,
// 25). A popup's rc is already in surface coordinates and ends the climb. The result is not
// clipped to the parents.
RECT user::SurfaceRect(HWND hwnd) {
    Window* p = FromHandle(hwnd);
    if (!p) return MakeRect(0, 0, 0, 0);
    if (IsTopLevel(p)) return MakeRect(0, 0, p->rc.right - p->rc.left, p->rc.bottom - p->rc.top);
    if (p->bPopup) return p->rc;
    RECT rcParent = SurfaceRect(p->hwndParent);
    return RectOffset(p->rc, rcParent.left, rcParent.top);
}

// --- creation ---------------------------------------------------------------

// An owned top-level window (a message box, a modal dialog) is a dialog of
// its owner; the unowned main window offers minimise when it has the box.
static host::WindowRole RoleOf(const Window* p) {
    // The owner given may be a control; the host is told the top-level window around it.
    Window* pOwner = p->hwndParent ? TopLevelOf(LiveWindow(p->hwndParent)) : nullptr;
    host::WindowRole role{};
    role.idOwner = pOwner ? pOwner->idWindow : 0;
    role.bDialog = pOwner != nullptr;
    role.bMinimizeBox = !pOwner && (p->dwStyle & WS_MINIMIZEBOX);
    return role;
}

HWND user::CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClass, LPCSTR lpszText, DWORD dwStyle, int x, int y, int w, int h,
                          HWND hwndParent, int idCtrl, LPVOID lpParam) {
    const WindowClass* pClass = FindClass(lpszClass);
    if (!pClass) return nullptr;
    Window* pParent = nullptr;
    if (hwndParent) {
        pParent = LiveWindow(hwndParent);
        if (!pParent) return nullptr;
    }
    // A child needs a parent, while a window without WS_CHILD may do without and becomes
    // top-level.
    if ((dwStyle & WS_CHILD) && !pParent) return nullptr;
    uint32_t id = NextId();
    if (!id) return nullptr;
    auto pOwned = std::make_unique<Window>();
    Window* p = pOwned.get();
    p->idWindow = id;
    p->hwnd = HandleOf(id);
    p->hwndParent = hwndParent;
    p->sClass = pClass->pszName;
    p->pfnWndProc = pClass->pfnWndProc;
    p->dwStyle = dwStyle;
    p->idCtrl = idCtrl;
    p->sText = lpszText ? lpszText : "";
    p->hFont = pParent ? pParent->hFont : nullptr;  // until WM_SETFONT says otherwise
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    p->rc = MakeRect(x, y, x + w, y + h);
    // Dialogs ("#32770") are kept out, so a dialog with an owner gets a surface and a host window
    // of its own instead of being drawn inside the owner's.
    p->bPopup =
        !(dwStyle & WS_CHILD) && (dwStyle & WS_POPUP) && pParent && FindClass(lpszClass) && p->sClass != "#32770";
    if (p->bPopup) p->dwStyle &= ~WS_VISIBLE;  // shown by ShowPopup
    // Entered in the table before the host calls and WM_CREATE, since the window procedure looks
    // the window up by its handle.
    s_windows[id] = std::move(pOwned);
    HWND hwnd = p->hwnd;
    if (IsTopLevel(p)) {
        p->pSurface = std::make_unique<gdi::Surface>();
        p->pSurface->Resize(w, h);
        p->rcClientInSurface = MakeRect(0, 0, w, h);
        s_topOrder.push_back(id);
        if (const host::Driver* d = Host())
            if (d->CreateWindow && d->CreateWindow(id, x, y, w, h, TitleUtf8(p->sText).c_str()) && d->SetWindowRole)
                d->SetWindowRole(id, RoleOf(p));
        GiveProgramIcon(hwnd);
    } else if (pParent) {
        // Popups are listed here too, although IsChild does not count them as children. A
        // top-level window is not entered in its owner's list.
        pParent->aChildren.push_back(hwnd);
    }
    // The handler may refuse the window with -1 or destroy it itself, so p is not used after this
    // call.
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(lpParam)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    Window* pNow = LiveWindow(hwnd);
    if (!pNow) return nullptr;
    if (pNow->dwStyle & WS_VISIBLE) {
        if (IsTopLevel(pNow)) {
            // Taken back so that ShowWindow sees a change from hidden to visible and does the
            // whole first showing: WM_SHOWWINDOW, the host's window and the first painting.
            pNow->dwStyle &= ~WS_VISIBLE;
            ShowWindow(hwnd, SW_SHOW);
        } else {
            AddUpdate(pNow, MakeRect(0, 0, w, h), true);
        }
    }
    return hwnd;
}

// --- destruction --------------------------------------------------------------

static void DestroyTree(HWND hwnd) {
    // Sends WM_DESTROY down the tree and cuts each window off from focus, capture, timers and
    // messages. Nothing is freed here; DestroyWindow takes the windows out of the table
    // afterwards. The two flags stop a second pass over the same window, for instance a popup that
    // is met both as a child and as a popup.
    Window* p = FromHandle(hwnd);
    if (!p || p->bDestroying || p->bDestroySent) return;
    if (s_hwndCapture == hwnd) s_hwndCapture = nullptr;
    // WM_DESTROY first, while the children still exist, as Windows does.
    p->bDestroySent = true;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // Looked up again because the handler runs the program's code, which may have removed the
    // window.
    p = FromHandle(hwnd);
    if (!p) return;
    // From here on IsWindow answers FALSE for it, also in the WM_DESTROY handlers of its children.
    p->bDestroying = true;
    // A copy, as the children's handlers may change the list during the walk.
    std::vector<HWND> aChildren = p->aChildren;
    for (HWND hChild : aChildren) DestroyTree(hChild);
    // Popups owned by this window (the drop-down list) go too.
    std::vector<HWND> aPopups;
    // Collected first and destroyed afterwards, because the handlers can change s_windows while it
    // is being walked.
    for (auto& [id, pw] : s_windows)
        if (pw->bPopup && pw->hwndParent == hwnd) aPopups.push_back(pw->hwnd);
    for (HWND hPopup : aPopups) DestroyTree(hPopup);
    p = FromHandle(hwnd);
    if (!p) return;
    if (s_hwndFocus == hwnd) s_hwndFocus = nullptr;
    // Timers, queued messages and DCs go last, so that those the WM_DESTROY handlers created for
    // this window are removed as well.
    KillTimersFor(hwnd);
    RemoveMessagesFor(hwnd);
    ForgetDCsOf(hwnd);
}

BOOL DestroyWindow(HWND hwnd) {
    Window* p = LiveWindow(hwnd);
    if (!p) return FALSE;
    if (p->bDestroySent) return TRUE;  // called again from its own WM_DESTROY: already on its way
    // All of this is read before the tree is destroyed; the steps after it can no longer ask the
    // window.
    bool bTop = IsTopLevel(p);
    HWND hwndOwner = p->hwndParent;
    HWND hwndTop = GetTopLevel(hwnd);
    bool bFocusInside = s_hwndFocus && (s_hwndFocus == hwnd || IsChild(hwnd, s_hwndFocus));
    bool bWasShown = IsShown(p);
    RECT rcSurface = SurfaceRect(hwnd);
    // Cleared directly, so the dying window gets no WM_KILLFOCUS.
    if (bFocusInside) s_hwndFocus = nullptr;
    // Holds back the freeing of windows until the end of this function, even when no message is
    // being handled.
    user::EnterDispatch();
    DestroyTree(hwnd);
    p = FromHandle(hwnd);
    if (p) {
        // Does nothing to the list for a top-level window, which its owner does not list, but it
        // may still be the owner's hwndLastFocus.
        if (Window* pParent = FromHandle(p->hwndParent)) {
            auto& a = pParent->aChildren;
            a.erase(std::remove(a.begin(), a.end(), hwnd), a.end());
            if (pParent->hwndLastFocus == hwnd) pParent->hwndLastFocus = nullptr;
        }
        // Free the subtree: its children and the popups it owns.
        std::vector<uint32_t> aDead{IdOf(hwnd)};
        // The list grows while it is walked, so it goes by index. A popup can be entered twice, as
        // a child and by the scan of the table; the second entry is skipped below when its id is
        // no longer found.
        for (size_t i = 0; i < aDead.size(); ++i) {
            Window* pw = FromHandle(HandleOf(aDead[i]));
            if (!pw) continue;
            for (HWND hChild : pw->aChildren)
                if (FromHandle(hChild)) aDead.push_back(IdOf(hChild));
            for (auto& [id, pOther] : s_windows)
                if (pOther->bPopup && pOther->hwndParent == pw->hwnd) aDead.push_back(id);
        }
        if (bTop)
            if (const host::Driver* d = Host())
                if (d->DestroyWindow) d->DestroyWindow(IdOf(hwnd));
        for (uint32_t id : aDead) {
            auto it = s_windows.find(id);
            if (it == s_windows.end()) continue;
            s_topOrder.erase(std::remove(s_topOrder.begin(), s_topOrder.end(), id), s_topOrder.end());
            // Moved, not deleted: a handler that is still running may belong to this window.
            s_zombies.push_back(std::move(it->second));
            s_windows.erase(it);
        }
    }
    // What the window covered in its top-level surface is painted again.
    if (!bTop && bWasShown)
        if (Window* pTop = LiveWindow(hwndTop)) AddUpdate(pTop, rcSurface, true);
    // The focus goes back to the owner of a destroyed top-level window.
    if (bTop && bFocusInside)
        if (Window* pOwner = LiveWindow(hwndOwner)) {
            // Prefers the control that last had the focus in the owner. A disabled owner gets no
            // focus, so the owner of a modal dialog has to be enabled before the dialog is
            // destroyed.
            HWND hFocus =
                pOwner->hwndLastFocus && IsAlive(pOwner->hwndLastFocus) ? pOwner->hwndLastFocus : pOwner->hwnd;
            if (IsWindowEnabled(pOwner->hwnd)) SetFocus(hFocus);
        }
    user::LeaveDispatch();
    return TRUE;
}

// The handles are collected first because DestroyWindow removes entries from the table. WM_DESTROY
// handlers run as usual, and whatever they leave behind is cleared afterwards.
void user::ResetAll() {
    std::vector<HWND> aTop;
    for (auto& [id, pw] : s_windows)
        if (IsTopLevel(pw.get())) aTop.push_back(pw->hwnd);
    for (HWND h : aTop) DestroyWindow(h);
    s_windows.clear();
    s_topOrder.clear();
    s_hwndFocus = nullptr;
    s_hwndCapture = nullptr;
    if (s_nDispatchDepth == 0) s_zombies.clear();
    ResetQueue();
}

// Still TRUE while the window handles its own WM_DESTROY, and FALSE afterwards.
BOOL IsWindow(HWND hwnd) { return IsAlive(hwnd) ? TRUE : FALSE; }

// The climb ends at the first window without WS_CHILD, so a drop-down list is no child of its
// combo box, and a top-level window is no child of its owner. A window is not its own child.
BOOL IsChild(HWND hwndParent, HWND hwnd) {
    Window* p = LiveWindow(hwnd);
    while (p && (p->dwStyle & WS_CHILD)) {
        if (p->hwndParent == hwndParent) return TRUE;
        p = LiveWindow(p->hwndParent);
    }
    return FALSE;
}

// Answers GWL_STYLE alone, 0 for other indexes. WS_VISIBLE and WS_DISABLED in it follow ShowWindow
// and EnableWindow.
LONG GetWindowLong(HWND hwnd, int nIndex) {
    Window* p = LiveWindow(hwnd);
    return p && nIndex == GWL_STYLE ? (LONG)p->dwStyle : 0;
}

// For a top-level window this is its owner.
HWND GetParent(HWND hwnd) {
    Window* p = LiveWindow(hwnd);
    return p ? p->hwndParent : nullptr;
}

// --- geometry -------------------------------------------------------------------

void GetClientRect(HWND hwnd, RECT* lprc) {
    if (!lprc) return;
    Window* p = LiveWindow(hwnd);
    *lprc = p ? MakeRect(0, 0, p->rc.right - p->rc.left, p->rc.bottom - p->rc.top) : MakeRect(0, 0, 0, 0);
}

// The offset from a window's client coordinates to screen coordinates.
static bool ClientOrigin(Window* p, int& x, int& y) {
    if (!p) return false;
    // A top-level window's rc is its client area on the screen, so adding the position in the
    // surface is enough: a client area at (100, 80) and a control at (10, 20) give (110, 100). On
    // false, x and y are left unset and must not be used.
    RECT rc = SurfaceRect(p->hwnd);
    Window* pTop = TopLevelOf(p);
    if (!pTop) return false;
    x = pTop->rc.left + rc.left;
    y = pTop->rc.top + rc.top;
    return true;
}

void ClientToScreen(HWND hwnd, POINT* lppt) {
    int x, y;
    if (!lppt || !ClientOrigin(LiveWindow(hwnd), x, y)) return;
    // The cast keeps the result in the signed 16-bit range.
    lppt->x = (short)(lppt->x + x);
    lppt->y = (short)(lppt->y + y);
}

void ScreenToClient(HWND hwnd, POINT* lppt) {
    int x, y;
    if (!lppt || !ClientOrigin(LiveWindow(hwnd), x, y)) return;
    lppt->x = (short)(lppt->x - x);
    lppt->y = (short)(lppt->y - y);
}

void GetWindowRect(HWND hwnd, RECT* lprc) {
    if (!lprc) return;
    Window* p = LiveWindow(hwnd);
    int x, y;
    if (!p || !ClientOrigin(p, x, y)) {
        *lprc = MakeRect(0, 0, 0, 0);
        return;
    }
    int w = p->rc.right - p->rc.left, h = p->rc.bottom - p->rc.top;
    *lprc = MakeRect(x, y, x + w, y + h);
    // Only top-level windows have the nominal frame. A client area of 200 by 100 at (100, 100)
    // with frame and caption gives left 97, top 79, right 303 and bottom 203.
    if (IsTopLevel(p)) {
        int nFrame, nCaption;
        user::FrameMetrics(p->dwStyle, nFrame, nCaption);
        *lprc = MakeRect(x - nFrame, y - nFrame - nCaption, x + w + nFrame, y + h + nFrame);
    }
}

// For a top-level window the arguments are the outer rectangle, as GetWindowRect reports it; for
// others they are rc itself.
void MoveWindow(HWND hwnd, int nLeft, int nTop, int nWidth, int nHeight, BOOL fRepaint) {
    Window* p = LiveWindow(hwnd);
    if (!p) return;
    if (nWidth < 0) nWidth = 0;
    if (nHeight < 0) nHeight = 0;
    if (IsTopLevel(p)) {
        int nFrame, nCaption;
        user::FrameMetrics(p->dwStyle, nFrame, nCaption);
        // The reverse of GetWindowRect: 206 by 124 at (97, 79) with frame and caption becomes a
        // client area of 200 by 100 at (100, 100).
        int x = nLeft + nFrame, y = nTop + nFrame + nCaption;
        int w = std::max(0, nWidth - 2 * nFrame), h = std::max(0, nHeight - 2 * nFrame - nCaption);
        // Compared before rc is overwritten; the flags decide which messages are sent below.
        bool bResized = w != p->rc.right - p->rc.left || h != p->rc.bottom - p->rc.top;
        bool bMoved = x != p->rc.left || y != p->rc.top;
        p->rc = MakeRect(x, y, x + w, y + h);
        if (bResized) {
            p->pSurface->Resize(w, h);
            p->rcClientInSurface = MakeRect(0, 0, w, h);
        }
        if (const host::Driver* d = Host())
            if (d->MoveWindow) d->MoveWindow(p->idWindow, x, y, w, h);
        // Sent once rc, surface and host agree, so the handlers see the new geometry. Either
        // handler may destroy the window, hence the fresh checks that follow.
        if (bMoved) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
        if (bResized && IsAlive(hwnd)) SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(w, h));
        // A resized surface has lost its pixels: it is painted whole again.
        if ((bResized || fRepaint) && (p = LiveWindow(hwnd))) AddUpdate(p, MakeRect(0, 0, w, h), true);
        return;
    }
    // Needed below to repaint what the window uncovers, so it is read before rc changes.
    RECT rcOld = SurfaceRect(hwnd);
    bool bShown = IsShown(p);
    p->rc = MakeRect(nLeft, nTop, nLeft + nWidth, nTop + nHeight);
    // Sent even when the size is the same; a child or popup gets no WM_MOVE.
    SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(nWidth, nHeight));
    p = LiveWindow(hwnd);
    if (!p || !bShown) return;
    if (Window* pTop = TopLevelOf(p)) {
        // The old and the new place are both updated through the top-level window, so that what
        // lies behind is drawn as well.
        AddUpdate(pTop, rcOld, true);
        AddUpdate(pTop, SurfaceRect(hwnd), true);
    }
    (void)fRepaint;
}

// --- visibility and state ---------------------------------------------------------

BOOL ShowWindow(HWND hwnd, int nCmdShow) {
    // Returns whether the window was visible before, not whether the call succeeded.
    Window* p = LiveWindow(hwnd);
    if (!p) return FALSE;
    BOOL bWasVisible = (p->dwStyle & WS_VISIBLE) ? TRUE : FALSE;
    bool bShow = nCmdShow != SW_HIDE;
    // SW_SHOW is in neither group, so it leaves a minimized window minimized.
    bool bMin = nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED;
    bool bRestore = nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWNORMAL;
    bool bWasMin = p->bMinimized;
    if (p->bPopup) {
        user::ShowPopup(hwnd, bShow);
        return bWasVisible;
    }
    if (bShow != (bWasVisible != 0)) {
        // Sent on a real change only, and before the style changes, so the handler still finds the
        // old visibility.
        SendMessage(hwnd, WM_SHOWWINDOW, bShow ? 1 : 0, 0);
        if (!(p = LiveWindow(hwnd))) return bWasVisible;
    }
    if (bShow && !bWasVisible && IsTopLevel(p)) {
        user::KeepCaptionOnScreen(hwnd);
        if (!(p = LiveWindow(hwnd))) return bWasVisible;
    }
    RECT rcSurface = SurfaceRect(hwnd);
    if (bShow) p->dwStyle |= WS_VISIBLE;
    else p->dwStyle &= ~WS_VISIBLE;
    if (IsTopLevel(p)) {
        if (bMin) p->bMinimized = true;
        if (bRestore) p->bMinimized = false;
        if (!bShow) {
            // A hidden window cannot keep the focus. It is dropped without a WM_KILLFOCUS.
            if (s_hwndFocus && (s_hwndFocus == hwnd || IsChild(hwnd, s_hwndFocus))) s_hwndFocus = nullptr;
        }
        if (const host::Driver* d = Host())
            if (d->ShowWindow) d->ShowWindow(p->idWindow, bShow, p->bMinimized);
        // Painted whole on first showing and on every change between minimized and restored. A
        // top-level window's rectangle starts at (0, 0), so right and bottom are its size.
        if (bShow && (!bWasVisible || bWasMin != p->bMinimized))
            AddUpdate(p, MakeRect(0, 0, rcSurface.right, rcSurface.bottom), true);
        // Sent when the window becomes minimized, not when it already was; restoring sends no
        // WM_SIZE.
        if (bMin != bWasMin && bMin) SendMessage(hwnd, WM_SIZE, 1 /* SIZE_MINIMIZED */, 0);
    } else if (bShow != (bWasVisible != 0)) {
        if (!bShow && s_hwndFocus && (s_hwndFocus == hwnd || IsChild(hwnd, s_hwndFocus))) { s_hwndFocus = nullptr; }
        // Goes to the top-level window, because hiding a control uncovers what lies behind it.
        if (Window* pTop = TopLevelOf(p)) AddUpdate(pTop, rcSurface, true);
    }
    return bWasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* p = LiveWindow(hwnd);
    // A popup answers with its own bit, whatever the state of its parents; other windows need the
    // whole chain to be visible.
    if (p && p->bPopup) return (p->dwStyle & WS_VISIBLE) ? TRUE : FALSE;
    return user::IsShown(p) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* p = LiveWindow(hwnd);
    return p && IsTopLevel(p) && p->bMinimized ? TRUE : FALSE;
}

// Returns whether the window was disabled before. With no change it sends no message and leaves
// the focus alone.
BOOL EnableWindow(HWND hwnd, BOOL fEnable) {
    Window* p = LiveWindow(hwnd);
    if (!p) return FALSE;
    BOOL bWasDisabled = (p->dwStyle & WS_DISABLED) ? TRUE : FALSE;
    if ((fEnable != 0) == !bWasDisabled) return bWasDisabled;
    if (fEnable) p->dwStyle &= ~WS_DISABLED;
    else p->dwStyle |= WS_DISABLED;
    if (!fEnable && s_hwndFocus && (s_hwndFocus == hwnd || IsChild(hwnd, s_hwndFocus))) {
        // A control that is disabled gives up the focus through SetFocus and so gets its
        // WM_KILLFOCUS. A disabled top-level window leaves the focus where it is.
        if (!IsTopLevel(p)) SetFocus(nullptr);
    }
    if (!(p = LiveWindow(hwnd))) return bWasDisabled;
    SendMessage(hwnd, WM_ENABLE, fEnable ? 1 : 0, 0);
    if ((p = LiveWindow(hwnd)) && !IsTopLevel(p)) InvalidateRect(hwnd, nullptr, TRUE);
    return bWasDisabled;
}

// Looks at the window's own bit; a control in a disabled dialog still counts as enabled.
BOOL IsWindowEnabled(HWND hwnd) {
    Window* p = LiveWindow(hwnd);
    return p && !(p->dwStyle & WS_DISABLED) ? TRUE : FALSE;
}

// --- focus and capture ------------------------------------------------------------

HWND GetFocus(void) { return IsAlive(s_hwndFocus) ? s_hwndFocus : nullptr; }

// Returns the window that had the focus before, or null for a stale handle, which leaves the focus
// unchanged. A null hwnd takes the focus away from all windows.
HWND SetFocus(HWND hwnd) {
    HWND hwndOld = GetFocus();
    if (hwnd && !IsAlive(hwnd)) return nullptr;
    if (hwnd == hwndOld) return hwndOld;
    // Set before WM_KILLFOCUS, so GetFocus in that handler already gives the new window.
    s_hwndFocus = hwnd;
    if (hwndOld) SendMessage(hwndOld, WM_KILLFOCUS, (WPARAM)IdOf(hwnd), 0);
    if (s_hwndFocus != hwnd) return hwndOld;  // the old window moved the focus itself
    if (Window* p = LiveWindow(hwnd)) {
        // Notes the control in the nearest dialog above it, also for a control nested in another,
        // such as an edit inside a combo box. DestroyWindow uses the note to give the focus back.
        if (Window* pParent = LiveWindow(p->hwndParent); pParent && (p->dwStyle & WS_CHILD)) {
            Window* pDlg = pParent;
            while (pDlg && !pDlg->bDialog && (pDlg->dwStyle & WS_CHILD)) pDlg = LiveWindow(pDlg->hwndParent);
            if (pDlg && pDlg->bDialog) pDlg->hwndLastFocus = hwnd;
        }
        SendMessage(hwnd, WM_SETFOCUS, (WPARAM)IdOf(hwndOld), 0);
    }
    return hwndOld;
}

// Derived from the focus, so there is no active window while nothing has the focus.
HWND GetActiveWindow(void) {
    HWND h = GetFocus();
    return h ? GetTopLevel(h) : nullptr;
}

// A null or stale handle ends the capture. The previous holder is returned but gets no message.
HWND user::SetCapture(HWND hwnd) {
    HWND hwndOld = GetCapture();
    s_hwndCapture = IsAlive(hwnd) ? hwnd : nullptr;
    return hwndOld;
}

void user::ReleaseCapture() { s_hwndCapture = nullptr; }

HWND user::GetCapture() { return IsAlive(s_hwndCapture) ? s_hwndCapture : nullptr; }

// --- text -------------------------------------------------------------------------

void SetWindowText(HWND hwnd, LPCSTR lpsz) {
    if (!IsAlive(hwnd)) return;
    // Goes through WM_SETTEXT so that the window procedure can react to the new text; null counts
    // as empty text.
    SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpsz ? lpsz : ""));
}

int GetWindowText(HWND hwnd, LPSTR lpsz, int cbMax) {
    if (!lpsz || cbMax <= 0) return 0;
    // Terminated first, so a dead window yields an empty string instead of an untouched buffer.
    lpsz[0] = '\0';
    if (!IsAlive(hwnd)) return 0;
    // The size is limited to 0xFFFF, the most a 16-bit WPARAM can carry.
    return (int)SendMessage(hwnd, WM_GETTEXT, (WPARAM)std::min(cbMax, 0xFFFF), reinterpret_cast<LPARAM>(lpsz));
}

int GetWindowTextLength(HWND hwnd) {
    if (!IsAlive(hwnd)) return 0;
    return (int)SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
}

// The default handling of text messages, shared by DefWindowProc.
void user::SetTitleOfTopLevel(Window* p) {
    if (!IsTopLevel(p)) return;
    if (const host::Driver* d = Host())
        if (d->SetTitle) d->SetTitle(p->idWindow, TitleUtf8(p->sText).c_str());
}

// --- hit testing ------------------------------------------------------------------

static HWND DeepestChild(Window* p, int x, int y, bool bEnabledOnly) {
    // Later children lie on top of earlier ones.
    for (auto it = p->aChildren.rbegin(); it != p->aChildren.rend(); ++it) {
        Window* pc = LiveWindow(*it);
        // Hidden children are passed over, so the point can hit what lies below them.
        if (!pc || !(pc->dwStyle & WS_VISIBLE)) continue;
        RECT rc = SurfaceRect(pc->hwnd);
        if (!PtInRect(&rc, MakePoint(x, y))) continue;
        // A disabled child still covers its siblings: the hit goes to the parent, not to a window
        // below the child.
        if (bEnabledOnly && (pc->dwStyle & WS_DISABLED)) return p->hwnd;
        return DeepestChild(pc, x, y, bEnabledOnly);
    }
    // No child was hit. Whether the point lies in p itself is not tested; that is up to the
    // caller.
    return p->hwnd;
}

HWND user::ChildFromSurfacePoint(HWND hwndTop, int x, int y, bool bEnabledOnly) {
    Window* p = LiveWindow(hwndTop);
    return p ? DeepestChild(p, x, y, bEnabledOnly) : nullptr;
}

// In order of the table, that is by id and not by when they were shown.
std::vector<HWND> user::ShownPopups(HWND hwndTop) {
    std::vector<HWND> a;
    for (auto& [id, pw] : s_windows)
        if (pw->bPopup && !pw->bDestroying && (pw->dwStyle & WS_VISIBLE) && GetTopLevel(pw->hwnd) == hwndTop)
            a.push_back(pw->hwnd);
    return a;
}

HWND user::PopupFromSurfacePoint(HWND hwndTop, int x, int y) {
    std::vector<HWND> a = ShownPopups(hwndTop);
    // Walked backwards, so where popups overlap, the one with the highest id is hit. Its rc needs
    // no conversion, being in surface coordinates like the point.
    for (auto it = a.rbegin(); it != a.rend(); ++it) {
        Window* p = LiveWindow(*it);
        const RECT& rc = p->rc;
        if (PtInRect(&rc, MakePoint(x, y))) return DeepestChild(p, x, y, true);
    }
    return nullptr;
}

void user::ShowPopup(HWND hwndPopup, bool bShow) {
    Window* p = LiveWindow(hwndPopup);
    if (!p || !p->bPopup) return;
    bool bWas = (p->dwStyle & WS_VISIBLE) != 0;
    // No change means no repainting, and the capture stays as it is.
    if (bWas == bShow) return;
    Window* pTop = TopLevelOf(p);
    if (bShow) {
        p->dwStyle |= WS_VISIBLE;
        AddUpdate(p, MakeRect(0, 0, p->rc.right - p->rc.left, p->rc.bottom - p->rc.top), true);
    } else {
        p->dwStyle &= ~WS_VISIBLE;
        // A hidden popup that kept the capture would go on receiving the mouse input.
        if (s_hwndCapture == hwndPopup) s_hwndCapture = nullptr;
        // What the popup covered is painted again.
        if (pTop) AddUpdate(pTop, p->rc, true);
    }
}
