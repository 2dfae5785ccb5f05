// The default window procedure and the host services offered to controls.
#include "user/wm.h"
#include "host/host.h"
#include "kernel/codepage.h"

#include <algorithm>
#include <cstring>

using namespace user;

// The system menu's Move: arrow keys move the window 8 pixels a press,
// Enter keeps the place, Escape goes back to where it was.
static void MoveByKeyboard(HWND hwndTop) {
    // The starting rectangle serves Escape and also supplies the size, which stays the same
    // throughout the move.
    RECT rcStart;
    GetWindowRect(hwndTop, &rcStart);
    int w = rcStart.right - rcStart.left, h = rcStart.bottom - rcStart.top;
    int x = rcStart.left, y = rcStart.top;
    for (;;) {
        // Messages dispatched below can destroy the window, so it is checked again on each pass.
        if (!IsWindow(hwndTop)) return;
        MSG msg;
        ModalMsg got = PeekModalMessage(msg);
        if (got == ModalMsg::None) continue;
        // On quit the window stays where the last arrow key put it.
        if (got == ModalMsg::Quit) return;
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            switch (msg.wParam) {
            case VK_LEFT: x -= 8; break;
            case VK_RIGHT: x += 8; break;
            case VK_UP: y -= 8; break;
            case VK_DOWN: y += 8; break;
            case VK_RETURN: return;
            case VK_ESCAPE: MoveWindow(hwndTop, rcStart.left, rcStart.top, w, h, FALSE); return;
            // Other keys are swallowed; this continues the outer loop and skips the MoveWindow
            // below.
            default: continue;
            }
            MoveWindow(hwndTop, x, y, w, h, FALSE);
            continue;
        }
        if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR || msg.message == WM_KEYUP ||
            msg.message == WM_SYSKEYUP || msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN)
            continue;  // input belongs to the move meanwhile
        // What is left, painting for example, still reaches its window, so the screen keeps up
        // during the move.
        DispatchMessage(&msg);
    }
}

LRESULT DefWindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    Window* p = LiveWindow(hwnd);
    if (!p) return 0;
    switch (uMsg) {
    case WM_SETTEXT: {
        const char* psz = reinterpret_cast<const char*>(lParam);
        // A null pointer sets an empty text.
        p->sText = psz ? psz : "";
        SetTitleOfTopLevel(p);
        // A top-level window shows its text as the title, set above; other windows have to be
        // painted again.
        if (!IsTopLevel(p)) InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* psz = reinterpret_cast<char*>(lParam);
        if (!psz || wParam == 0) return 0;
        // wParam is the buffer size with the terminating zero: a size of 5 copies at most 4 bytes
        // and returns at most 4. Size 0 is turned away above, because the subtraction would wrap
        // around.
        size_t n = std::min<size_t>(p->sText.size(), (size_t)wParam - 1);
        memcpy(psz, p->sText.data(), n);
        psz[n] = '\0';
        return (LRESULT)n;
    }
    case WM_GETTEXTLENGTH: return (LRESULT)p->sText.size();
    case WM_ERASEBKGND: {
        HDC hdc = DcFromWParam(wParam);
        if (!hdc) return 0;
        RECT rc;
        GetClientRect(hwnd, &rc);
        // Dialogs and top-level windows get the face colour, other windows the window colour.
        HBRUSH hbr = CreateSolidBrush(IsTopLevel(p) || p->bDialog ? kColorFace : kColorWindow);
        FillRect(hdc, &rc, hbr);
        DeleteObject(hbr);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty BeginPaint and EndPaint pair marks the area as painted; without it WM_PAINT
        // would keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system's own use, so they are
        // masked off before the comparison: 0xF063 counts as SC_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
        // WM_CLOSE is sent instead of destroying the window here, so that the top-level window's
        // own procedure can ask or refuse.
        case SC_CLOSE: SendMessage(GetTopLevel(hwnd), WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(GetTopLevel(hwnd), SW_MINIMIZE); return 0;
        case SC_RESTORE: ShowWindow(GetTopLevel(hwnd), SW_RESTORE); return 0;
        case SC_MOVE: MoveByKeyboard(GetTopLevel(hwnd)); return 0;
        default: return 0;
        }
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) {
            // Alt+F4 takes the way of the system menu's Close, so a window that handles
            // WM_SYSCOMMAND sees both.
            SendMessage(GetTopLevel(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        if (wParam == VK_SPACE) {
            TrackSystemMenu(GetTopLevel(hwnd), 0, 0);
            return 0;
        }
        return 0;
    case WM_SYSCHAR: return 0;
    case WM_GETFONT: return 0;  // a 64-bit handle does not fit: read Window::hFont
    default: return 0;
    }
}

void user::NotifyParent(HWND hwndCtrl, WORD wCode) {
    Window* p = LiveWindow(hwndCtrl);
    if (!p || !p->hwndParent) return;
    // This is the Win16 layout: control id in wParam, window handle and notification code in the
    // two words of lParam. The parent's handler runs before SendMessage returns and may destroy
    // the control, so callers must check the handle before using it again.
    SendMessage(p->hwndParent, WM_COMMAND, (WPARAM)p->idCtrl, MAKELPARAM(IdOf(hwndCtrl), wCode));
}

bool user::SetClipboardText(const std::string& sCp932) {
    const host::Driver* d = host::GetDriver();
    std::string sUtf8;
    // The conversion comes last in the chain; if it fails, the driver is not called and the
    // clipboard keeps its content.
    if (!d || !d->SetClipboardText || !kernel::Cp932ToUtf8(sCp932, sUtf8)) return false;
    return d->SetClipboardText(sUtf8);
}

bool user::GetClipboardText(std::string& sCp932) {
    // Cleared first, so that a missing driver or an empty clipboard does not leave the caller's
    // old text behind.
    sCp932.clear();
    const host::Driver* d = host::GetDriver();
    std::string sUtf8;
    if (!d || !d->GetClipboardText || !d->GetClipboardText(sUtf8)) return false;
    return kernel::Utf8ToCp932(sUtf8, sCp932);
}

void user::SetTextInputRect(HWND hwnd, bool bOn, const RECT* prcCaret) {
    const host::Driver* d = host::GetDriver();
    Window* pTop = TopLevelOf(LiveWindow(hwnd));
    if (!d || !d->TextInput || !pTop) return;
    RECT rc = SurfaceRect(hwnd);
    // The caret rectangle is relative to the window and is moved to the window's place on the
    // surface. For a window at (100, 50), a caret at (10, 4) is reported at (110, 54); without a
    // caret the whole window is reported.
    if (prcCaret) rc = RectOffset(*prcCaret, rc.left, rc.top);
    d->TextInput(pTop->idWindow, bOn, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}
