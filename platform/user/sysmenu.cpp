// The system menu. The window manager's own menu cannot be extended, so
// USER offers a dialog's system menu itself: a popup drawn in the window's
// surface, opened by Alt+Space, Shift+F10 or the Menu key (at the top-left
// corner) or by a right click on the dialog's background (at the pointer).
// Its entries are Restore,
// Move, Minimize, a separator, Close, then what the program appended; the
// chosen one arrives as WM_SYSCOMMAND with its id. Keys: Up, Down, Enter,
// Escape and the entries' mnemonics; a click outside closes it. Move lets
// the arrow keys move the window (Enter keeps, Escape undoes).
#include "user/wm.h"
#include "user/controls/style.h"
#include "user/input.h"

#include <algorithm>
#include <cctype>

using namespace user;

namespace {

// The popup carries this struct in its Window::state. TrackSystemMenu fills a local one, stores a
// copy in the popup, and from then on its loop and MenuWndProc both reach that copy through
// StateOf. The entries are a copy too, so an AppendMenu or CheckMenuItem made while the menu is
// open shows up the next time it opens.
struct MENU_STATE {
    HWND hwndOwner = nullptr;
    std::vector<MenuItem> aItems;
    int nSel = -1;
    // Stays -1 when the menu closes without a choice; bDone alone ends the loop.
    int nChosen = -1;
    bool bDone = false;
    int vkClosing = 0;  // the key that closed the menu, 0 for none
    int nItemH = 18;
    int nWidth = 120;
};

// The pointer form of any_cast gives null while the state is still empty, as it is during
// WM_CREATE, so MenuWndProc passes such early messages to DefWindowProc.
MENU_STATE* StateOf(HWND hwnd) {
    Window* p = LiveWindow(hwnd);
    return p ? std::any_cast<MENU_STATE>(&p->state) : nullptr;
}

// Starts from an empty list, so whatever the program appended is lost. The flag set at the end is
// what AppendMenu and CheckMenuItem require.
void MakeDefaultMenu(Window* p) {
    p->aSysMenu.clear();
    p->aSysMenu.push_back({MF_STRING, SC_RESTORE, "&Restore"});
    p->aSysMenu.push_back({MF_STRING, SC_MOVE, "&Move"});
    p->aSysMenu.push_back({MF_STRING, SC_MINIMIZE, "Mi&nimize"});
    p->aSysMenu.push_back({MF_SEPARATOR, 0, ""});
    p->aSysMenu.push_back({MF_STRING, SC_CLOSE, "&Close\tAlt+F4"});
    p->bSysMenuMade = true;
}

bool Selectable(const MenuItem& m) { return !(m.fuFlags & (MF_SEPARATOR | MF_GRAYED)); }

// Rows start below a 2-pixel margin. With rows of 18 pixels, y = 2 to 19 is entry 0 and y = 20 is
// entry 1. The test y >= 2 is needed because (1 - 2) / 18 truncates to 0 and would hit the first
// entry. Separators and grayed entries are returned as well; callers check Selectable.
int ItemAt(MENU_STATE& s, int y) {
    int n = (y - 2) / s.nItemH;
    return y >= 2 && n >= 0 && n < (int)s.aItems.size() ? n : -1;
}

// Moves the selection to the next selectable entry, wrapping at both ends; it stays put when there
// is none.
void Step(MENU_STATE& s, int nDir) {
    int n = (int)s.aItems.size();
    for (int k = 1; k <= n; ++k) {
        // With no selection, Down starts from -1 and Up from 0, so in a menu of 5 the first tries
        // are entry 0 and (0 - 1 + 5) % 5 = 4. From entry 2, Down tries the separator at 3, then
        // takes 4. The added n keeps the left side of the modulo from going negative.
        int i = ((s.nSel < 0 ? (nDir > 0 ? -1 : 0) : s.nSel) + nDir * k % n + n) % n;
        if (Selectable(s.aItems[i])) {
            s.nSel = i;
            return;
        }
    }
}

void Paint(HWND hwnd, MENU_STATE& s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc) return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH hbrFace = CreateSolidBrush(kColorWindow), hbrSel = CreateSolidBrush(kColorHighlight);
    HBRUSH hbrBlack = (HBRUSH)GetStockObject(BLACK_BRUSH);
    // Black over everything, then the face one pixel further in, leaves a one-pixel border.
    FillRect(hdc, &rc, hbrBlack);
    RECT rcIn = MakeRect(1, 1, rc.right - 1, rc.bottom - 1);
    FillRect(hdc, &rcIn, hbrFace);
    HGDIOBJ hOld = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    SetBkMode(hdc, TRANSPARENT);
    for (size_t i = 0; i < s.aItems.size(); ++i) {
        const MenuItem& m = s.aItems[i];
        // The same row layout as in ItemAt; the two must change together.
        int y = 2 + (int)i * s.nItemH;
        if (m.fuFlags & MF_SEPARATOR) {
            RECT rcLine = MakeRect(4, y + s.nItemH / 2, rc.right - 4, y + s.nItemH / 2 + 1);
            FillRect(hdc, &rcLine, (HBRUSH)GetStockObject(GRAY_BRUSH));
            continue;
        }
        bool bSel = (int)i == s.nSel;
        if (bSel) {
            RECT rcSel = MakeRect(2, y, rc.right - 2, y + s.nItemH);
            FillRect(hdc, &rcSel, hbrSel);
        }
        SetTextColor(hdc, (m.fuFlags & MF_GRAYED) ? kColorGrayText : bSel ? kColorHighlightText : kColorText);
        std::string sLabel, sKey;
        // Text after a tab is the key hint, drawn at the right edge. Searching byte by byte works
        // for code page 932, whose trail bytes start at 0x40, above both the tab and "&".
        size_t nTab = m.sText.find('\t');
        std::string sMain = m.sText.substr(0, nTab);
        if (nTab != std::string::npos) sKey = m.sText.substr(nTab + 1);
        int nUnderline = -1;
        // Drops the markers and notes where the first one stood: "Mi&nimize" becomes "Minimize"
        // with position 2. An "&" at the very end is kept as text.
        for (size_t k = 0; k < sMain.size(); ++k) {
            if (sMain[k] == '&' && k + 1 < sMain.size()) {
                if (nUnderline < 0) nUnderline = (int)sLabel.size();
                ++k;
            }
            sLabel += sMain[k];
        }
        if (m.fuFlags & MF_CHECKED) {
            RECT rcCheck = MakeRect(2, y, 16, y + s.nItemH);
            style::DrawMenuCheck(hdc, rcCheck, bSel ? kColorHighlightText : kColorText);
        }
        TextOut(hdc, 16, y + 2, sLabel.c_str(), (int)sLabel.size());
        // The line runs from the width of the text before the mnemonic to the width including it,
        // for "Minimize" from the end of "Mi" to the end of "Min".
        if (nUnderline >= 0) {
            int x0 = 16 + LOWORD(GetTextExtent(hdc, sLabel.c_str(), nUnderline));
            int x1 = 16 + LOWORD(GetTextExtent(hdc, sLabel.c_str(), nUnderline + 1));
            RECT rcU = MakeRect(x0, y + s.nItemH - 3, x1, y + s.nItemH - 2);
            HBRUSH hbrU = CreateSolidBrush(bSel ? kColorHighlightText : kColorText);
            FillRect(hdc, &rcU, hbrU);
            DeleteObject(hbrU);
        }
        if (!sKey.empty()) {
            int w = LOWORD(GetTextExtent(hdc, sKey.c_str(), (int)sKey.size()));
            TextOut(hdc, rc.right - 8 - w, y + 2, sKey.c_str(), (int)sKey.size());
        }
    }
    if (hOld) SelectObject(hdc, hOld);
    DeleteObject(hbrFace);
    DeleteObject(hbrSel);
    EndPaint(hwnd, &ps);
}

}  // namespace

namespace user {

// Nothing here closes the window. The handlers record the choice and set bDone, and the loop in
// TrackSystemMenu sees that after the dispatch and does the cleaning up.
LRESULT CALLBACK MenuWndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    MENU_STATE* s = StateOf(hwnd);
    if (!s) return DefWindowProc(hwnd, uMsg, wParam, lParam);
    // The menu holds the capture, so points left of or above it arrive too; the cast to short
    // turns 0xFFFF back into -1.
    int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);
    RECT rc;
    GetClientRect(hwnd, &rc);
    bool bInside = PtInRect(&rc, MakePoint(x, y));
    switch (uMsg) {
    case WM_PAINT: Paint(hwnd, *s); return 0;
    // Paint fills the whole client area, so no erasing is needed.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE:
        // A pointer outside leaves the last selection standing, so the keys can go on from it.
        if (bInside) {
            int n = ItemAt(*s, y);
            if (n != s->nSel) {
                s->nSel = n;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // A press outside closes the menu with nothing chosen; a press inside waits for the
        // button's release.
        if (!bInside) s->bDone = true;
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (bInside) {
            int n = ItemAt(*s, y);
            // Releasing on a separator or a grayed entry keeps the menu open.
            if (n >= 0 && Selectable(s->aItems[n])) {
                s->nChosen = n;
                s->bDone = true;
            }
        }
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        s->vkClosing = (int)wParam;  // kept only if the key closes the menu
        switch (wParam) {
        case VK_ESCAPE: s->bDone = true; break;
        case VK_UP:
            Step(*s, -1);
            InvalidateRect(hwnd, nullptr, FALSE);
            break;
        case VK_DOWN:
            Step(*s, 1);
            InvalidateRect(hwnd, nullptr, FALSE);
            break;
        case VK_RETURN:
            // The pointer can select a separator or a grayed entry, so Enter checks again; on such
            // an entry it closes the menu without a choice.
            if (s->nSel >= 0 && Selectable(s->aItems[s->nSel])) s->nChosen = s->nSel;
            s->bDone = true;
            break;
        case VK_MENU: s->bDone = true; break;
        default:
            // The loop runs to its end, so of several entries sharing a mnemonic the last one is
            // chosen.
            for (size_t i = 0; i < s->aItems.size(); ++i)
                if (Selectable(s->aItems[i]) && MnemonicOf(s->aItems[i].sText) == (int)wParam) {
                    s->nChosen = (int)i;
                    s->bDone = true;
                }
            break;
        }
        if (!s->bDone) s->vkClosing = 0;
        return 0;
    default: return DefWindowProc(hwnd, uMsg, wParam, lParam);
    }
}

}  // namespace user

// Runs the menu to its end before returning. The command is posted, not sent, so the program
// handles it after the menu is gone.
void user::TrackSystemMenu(HWND hwnd, int x, int y) {
    Window* p = LiveWindow(hwnd);
    if (!p || !IsTopLevel(p) || !(p->dwStyle & WS_SYSMENU)) return;
    if (!p->bSysMenuMade) MakeDefaultMenu(p);
    MENU_STATE s;
    s.hwndOwner = hwnd;
    // Graying is done on the copy, since it depends on the window's state at this moment and must
    // not stick in the stored menu.
    s.aItems = p->aSysMenu;
    for (MenuItem& m : s.aItems) {
        if (m.idItem == SC_RESTORE && !p->bMinimized) m.fuFlags |= MF_GRAYED;
        if (m.idItem == SC_MINIMIZE && (p->bMinimized || !(p->dwStyle & WS_MINIMIZEBOX))) m.fuFlags |= MF_GRAYED;
    }
    int nTextW = 0;
    if (HDC hdc = GetDC(nullptr)) {
        HGDIOBJ hOld = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        TEXTMETRIC tm{};
        // Font height plus 4, so a 16-pixel font gives rows of 20; without metrics the default of
        // 18 stays.
        if (GetTextMetrics(hdc, &tm) && tm.tmHeight > 0) s.nItemH = tm.tmHeight + 4;
        for (const MenuItem& m : s.aItems)
            nTextW = std::max(nTextW, (int)LOWORD(GetTextExtent(hdc, m.sText.c_str(), (int)m.sText.size())));
        if (hOld) SelectObject(hdc, hOld);
        ReleaseDC(nullptr, hdc);
    }
    // The 48 pixels cover the 16 before the label, the 8 after the key hint and a gap between the
    // two.
    s.nWidth = nTextW + 48;
    // Five rows of 18 and the margins of 2 above and below make 94.
    int h = 4 + (int)s.aItems.size() * s.nItemH;
    RECT rcTop = SurfaceRect(hwnd);
    // Keeps the menu inside the surface: 168 wide at x = 200 in a surface of 300 moves to 132. The
    // outer max makes a menu larger than the surface start at 0.
    x = std::max(0, std::min(x, rcTop.right - s.nWidth));
    y = std::max(0, std::min(y, rcTop.bottom - h));
    HWND hMenu = CreateWindowEx(0, "#32768", "", WS_POPUP, x, y, s.nWidth, h, hwnd, 0, nullptr);
    Window* pm = LiveWindow(hMenu);
    if (!pm) return;
    // Must come before the popup is shown, since without its state the window neither paints nor
    // reacts to input.
    pm->state = s;
    HWND hwndFocus = GetFocus();
    ShowPopup(hMenu, true);
    // With the capture, clicks outside the menu reach it as well and can close it.
    SetCapture(hMenu);
    UpdateWindow(hMenu);
    // The menu's own loop: keys go to the menu, everything else on its way.
    for (;;) {
        // Fetched anew on each turn, because a dispatched message may have destroyed the menu or
        // its owner.
        MENU_STATE* ps = StateOf(hMenu);
        if (!ps || ps->bDone || !IsWindow(hwnd)) break;
        MSG msg;
        ModalMsg got = PeekModalMessage(msg);
        if (got == ModalMsg::None) continue;
        if (got == ModalMsg::Quit) break;
        // The focus is not moved to the menu, so keys arrive addressed to the focused control and
        // are redirected.
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) msg.hwnd = hMenu;
        // Without this, a mnemonic's character or a key's release would reach the focused control.
        if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR || msg.message == WM_KEYUP ||
            msg.message == WM_SYSKEYUP)
            continue;
        DispatchMessage(&msg);
    }
    MENU_STATE* ps = StateOf(hMenu);
    // The id is copied out before DestroyWindow, after which the state is out of reach. As 0 means
    // no choice, an entry with id 0 posts nothing.
    UINT idChosen = ps && ps->nChosen >= 0 ? ps->aItems[ps->nChosen].idItem : 0;
    // The characters of the key that closed the menu were the menu's: those
    // queued behind it and those still to come until it is released.
    if (ps && ps->vkClosing) {
        MSG msgChar;
        while (PeekMessage(&msgChar, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE)) {}
        while (PeekMessage(&msgChar, nullptr, WM_SYSCHAR, WM_SYSCHAR, PM_REMOVE)) {}
        DropTextOfKey(ps->vkClosing);
    }
    ReleaseCapture();
    DestroyWindow(hMenu);
    // Destroying the menu or a message handled in the loop may have moved the focus.
    if (hwndFocus && IsWindow(hwndFocus) && GetFocus() != hwndFocus) SetFocus(hwndFocus);
    if (idChosen && IsWindow(hwnd)) PostMessage(hwnd, WM_SYSCOMMAND, (WPARAM)idChosen, 0);
}

// The handle returned is the window's own id, so there is no menu object to free and the handle
// goes stale with the window. With fRevert the default menu is rebuilt and null is returned.
HMENU GetSystemMenu(HWND hwnd, BOOL fRevert) {
    Window* p = LiveWindow(hwnd);
    if (!p || !IsTopLevel(p)) return nullptr;
    if (fRevert || !p->bSysMenuMade) MakeDefaultMenu(p);
    if (fRevert) return nullptr;
    return reinterpret_cast<HMENU>(static_cast<uintptr_t>(p->idWindow));
}

BOOL AppendMenu(HMENU hmenu, UINT fuFlags, UINT idNewItem, LPCSTR lpszNewItem) {
    Window* p = LiveWindow(HandleOf((uint32_t) reinterpret_cast<uintptr_t>(hmenu)));
    // Ids start at 0x10, so a null menu handle finds no window and fails here. The menu must have
    // been made by GetSystemMenu or by a first opening.
    if (!p || !p->bSysMenuMade) return FALSE;
    MenuItem m;
    m.fuFlags = fuFlags;
    m.idItem = (fuFlags & MF_SEPARATOR) ? 0 : idNewItem;
    m.sText = (fuFlags & MF_SEPARATOR) || !lpszNewItem ? "" : lpszNewItem;
    p->aSysMenu.push_back(m);
    return TRUE;
}

// Returns the entry's previous check state, 0 or MF_CHECKED, or -1 when there is no such entry.
// Separators are passed over, since their id of 0 could match idItem.
DWORD CheckMenuItem(HMENU hmenu, UINT idItem, UINT fuCheck) {
    Window* p = LiveWindow(HandleOf((uint32_t) reinterpret_cast<uintptr_t>(hmenu)));
    if (!p || !p->bSysMenuMade) return (DWORD)-1;
    for (MenuItem& m : p->aSysMenu)
        if (!(m.fuFlags & MF_SEPARATOR) && m.idItem == idItem) {
            DWORD dwOld = m.fuFlags & MF_CHECKED;
            m.fuFlags = (m.fuFlags & ~MF_CHECKED) | (fuCheck & MF_CHECKED);
            return dwOld;
        }
    return (DWORD)-1;
}
