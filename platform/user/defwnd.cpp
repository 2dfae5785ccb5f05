// The default window procedure and the host services offered to controls.
#include "user/wm.h"
#include "host/host.h"

#include <algorithm>
#include <cstring>

using namespace user;

LRESULT DefWindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    Window* p = LiveWindow(hwnd);
    if (!p) return 0;
    switch (uMsg) {
    case WM_SETTEXT: {
        const char* psz = reinterpret_cast<const char*>(lParam);
        p->sText = psz ? psz : "";
        SetTitleOfTopLevel(p);
        if (!IsTopLevel(p)) InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* psz = reinterpret_cast<char*>(lParam);
        if (!psz || wParam == 0) return 0;
        size_t n = std::min<size_t>(p->sText.size(), (size_t)wParam - 1);
        memcpy(psz, p->sText.data(), n);
        psz[n] = '\0';
        return (LRESULT)n;
    }
    case WM_GETTEXTLENGTH:
        return (LRESULT)p->sText.size();
    case WM_ERASEBKGND: {
        HDC hdc = DcFromWParam(wParam);
        if (!hdc) return 0;
        RECT rc;
        GetClientRect(hwnd, &rc);
        HBRUSH hbr = CreateSolidBrush(IsTopLevel(p) || p->bDialog ? kColorFace : kColorWindow);
        FillRect(hdc, &rc, hbr);
        DeleteObject(hbr);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(GetTopLevel(hwnd), WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(GetTopLevel(hwnd), SW_MINIMIZE); return 0;
        case SC_RESTORE: ShowWindow(GetTopLevel(hwnd), SW_RESTORE); return 0;
        default: return 0;  // moving is the window manager's
        }
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) {
            SendMessage(GetTopLevel(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        if (wParam == VK_SPACE) {
            TrackSystemMenu(GetTopLevel(hwnd), 0, 0);
            return 0;
        }
        return 0;
    case WM_SYSCHAR:
        return 0;
    case WM_GETFONT:
        return 0;  // a 64-bit handle does not fit: read Window::hFont
    default:
        return 0;
    }
}

void user::NotifyParent(HWND hwndCtrl, WORD wCode) {
    Window* p = LiveWindow(hwndCtrl);
    if (!p || !p->hwndParent) return;
    SendMessage(p->hwndParent, WM_COMMAND, (WPARAM)p->idCtrl, MAKELPARAM(IdOf(hwndCtrl), wCode));
}

bool user::SetClipboardText(const std::string& sCp932) {
    const host::Driver* d = host::GetDriver();
    std::string sUtf8;
    if (!d || !d->SetClipboardText || !gdi::Cp932ToUtf8(sCp932, sUtf8)) return false;
    return d->SetClipboardText(sUtf8);
}

bool user::GetClipboardText(std::string& sCp932) {
    sCp932.clear();
    const host::Driver* d = host::GetDriver();
    std::string sUtf8;
    if (!d || !d->GetClipboardText || !d->GetClipboardText(sUtf8)) return false;
    return gdi::Utf8ToCp932(sUtf8, sCp932);
}

void user::SetTextInputRect(HWND hwnd, bool bOn) {
    const host::Driver* d = host::GetDriver();
    Window* pTop = TopLevelOf(LiveWindow(hwnd));
    if (!d || !d->TextInput || !pTop) return;
    RECT rc = SurfaceRect(hwnd);
    d->TextInput(pTop->idWindow, bOn, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}
