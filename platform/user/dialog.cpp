// The dialog manager: dialogs from templates, modeless and modal, and the
// default handling of dialog messages.
//
// Templates are laid out in dialog units of the template's font as Windows
// does: a horizontal unit is a quarter of the font's average character
// width, a vertical unit an eighth of its height. A face that is not
// installed is replaced by the platform's Japanese dialog face; a template
// without FONT uses SYSTEM_FONT. The template's position is relative to the
// owner's client area (screen coordinates without an owner) and its size is
// the client area's.
#include "user/rcscript.h"
#include "user/wm.h"

#include <map>
#include <strings.h>

using namespace user;

namespace {

std::map<uint32_t, int> s_endResults;  // EndDialog results of modal dialogs

int DuToPixels(int nDu, int nBase, int nDivisor) {
    long l = (long)nDu * nBase;
    return (int)(l >= 0 ? (l + nDivisor / 2) / nDivisor : -((-l + nDivisor / 2) / nDivisor));
}

// The template's font, realised; bOwned tells whether the dialog deletes it.
HFONT RealiseDialogFont(const DLG_TEMPLATE& t, bool& bOwned) {
    bOwned = false;
    if (!t.nPointSize || t.sFace.empty()) return (HFONT)GetStockObject(SYSTEM_FONT);
    HDC hdc = GetDC(nullptr);
    LOGFONT lf{};
    int nDpi = hdc ? GetDeviceCaps(hdc, LOGPIXELSY) : 96;
    if (nDpi <= 0) nDpi = 96;
    lf.lfHeight = (short)-((t.nPointSize * nDpi + 36) / 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", t.sFace.c_str());
    HFONT hFont = CreateFontIndirect(&lf);
    char szFace[LF_FACESIZE] = "";
    if (hFont && hdc) {
        HGDIOBJ hOld = SelectObject(hdc, hFont);
        GetTextFace(hdc, sizeof szFace, szFace);
        SelectObject(hdc, hOld);
    }
    if (!hFont || strcasecmp(szFace, lf.lfFaceName) != 0) {
        if (hFont) DeleteObject(hFont);
        snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", gdi::DialogFallbackFace());
        hFont = CreateFontIndirect(&lf);
    }
    if (hdc) ReleaseDC(nullptr, hdc);
    if (!hFont) return (HFONT)GetStockObject(SYSTEM_FONT);
    bOwned = true;
    return hFont;
}

void BaseUnits(HFONT hFont, int& cx, int& cy) {
    cx = 8;
    cy = 16;
    HDC hdc = GetDC(nullptr);
    if (!hdc) return;
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    TEXTMETRIC tm{};
    if (GetTextMetrics(hdc, &tm) && tm.tmAveCharWidth > 0 && tm.tmHeight > 0) {
        cx = tm.tmAveCharWidth;
        cy = tm.tmHeight;
    }
    if (hOld) SelectObject(hdc, hOld);
    ReleaseDC(nullptr, hdc);
}

HWND FirstTabStop(HWND hDlg) { return GetNextDlgTabItem(hDlg, nullptr, FALSE); }

HWND CreateFromTemplate(const DLG_TEMPLATE& t, HWND hwndOwner, DLGPROC pfnDlgProc) {
    if (hwndOwner && !IsWindow(hwndOwner)) return nullptr;
    bool bOwnFont = false;
    HFONT hFont = RealiseDialogFont(t, bOwnFont);
    int cx, cy;
    BaseUnits(hFont, cx, cy);
    int x = DuToPixels(t.x, cx, 4), y = DuToPixels(t.y, cy, 8);
    if (hwndOwner && !(t.dwStyle & DS_ABSALIGN)) {
        POINT pt{0, 0};
        ClientToScreen(hwndOwner, &pt);
        x += pt.x;
        y += pt.y;
    }
    HWND hDlg = CreateDialogWindow(t.dwStyle, t.sCaption, x, y, DuToPixels(t.w, cx, 4), DuToPixels(t.h, cy, 8),
                                   hwndOwner, pfnDlgProc, hFont, bOwnFont);
    if (!hDlg) return nullptr;
    for (const DLG_CONTROL& c : t.aControls) {
        HWND hCtrl =
            CreateWindowEx(0, c.sClass.c_str(), c.sText.c_str(), c.dwStyle | WS_CHILD, DuToPixels(c.x, cx, 4),
                           DuToPixels(c.y, cy, 8), DuToPixels(c.w, cx, 4), DuToPixels(c.h, cy, 8), hDlg, c.id, nullptr);
        if (!IsWindow(hDlg)) return nullptr;
        if (hCtrl) SendMessage(hCtrl, WM_SETFONT, (WPARAM)(reinterpret_cast<uintptr_t>(hFont) & 0xFFFF), FALSE);
    }
    InitDialog(hDlg, 0);
    if (!IsWindow(hDlg)) return nullptr;
    if (t.dwStyle & WS_VISIBLE) ShowWindow(hDlg, SW_SHOW);
    return IsWindow(hDlg) ? hDlg : nullptr;
}

}  // namespace

namespace user {

LRESULT CALLBACK DialogWndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    Window* p = FromHandle(hwnd);
    if (!p) return 0;
    DLGPROC pfn = p->pfnDlgProc;
    BOOL bHandled = pfn ? pfn(hwnd, uMsg, wParam, lParam) : FALSE;
    if (uMsg == WM_DESTROY) {
        if ((p = FromHandle(hwnd)) && p->hOwnedFont) {
            DeleteObject(p->hOwnedFont);
            p->hOwnedFont = nullptr;
        }
        return bHandled;
    }
    // The procedure may have destroyed its own dialog.
    if (!IsAlive(hwnd) || uMsg == WM_INITDIALOG || bHandled) return bHandled;
    return DefDlgHandling(hwnd, uMsg, wParam, lParam);
}

}  // namespace user

HWND user::CreateDialogWindow(DWORD dwStyle, const std::string& sCaption, int xWnd, int yWnd, int wClient, int hClient,
                              HWND hwndOwner, DLGPROC pfnDlgProc, HFONT hFont, bool bOwnFont) {
    int nFrame, nCaption;
    FrameMetrics(dwStyle, nFrame, nCaption);
    DWORD dwCreate = (dwStyle & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    HWND hDlg = CreateWindowEx(0, "#32770", sCaption.c_str(), dwCreate, xWnd + nFrame, yWnd + nFrame + nCaption,
                               wClient, hClient, hwndOwner, 0, nullptr);
    Window* p = LiveWindow(hDlg);
    if (!p) {
        if (bOwnFont && hFont) DeleteObject(hFont);
        return nullptr;
    }
    p->bDialog = true;
    s_endResults.erase(p->idWindow);  // an id used before
    p->pfnDlgProc = pfnDlgProc;
    p->hFont = hFont;
    p->hOwnedFont = bOwnFont ? hFont : nullptr;
    return hDlg;
}

void user::InitDialog(HWND hDlg, LPARAM lParam) {
    HWND hFirst = FirstTabStop(hDlg);
    LRESULT l = SendMessage(hDlg, WM_INITDIALOG, (WPARAM)IdOf(hFirst), lParam);
    if (!IsWindow(hDlg) || !l) return;
    hFirst = FirstTabStop(hDlg);
    if (!hFirst) return;
    SetFocus(hFirst);
    if (IsWindow(hFirst) && (SendMessage(hFirst, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        SendMessage(hFirst, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void user::RunModalLoop(HWND hwnd) {
    for (;;) {
        Window* p = LiveWindow(hwnd);
        if (!p || p->bEnded) return;
        MSG msg;
        ModalMsg got = PeekModalMessage(msg);
        if (got == ModalMsg::None) continue;
        if (got == ModalMsg::Quit) return;  // the outer loop ends too
        if (!IsDialogMessage(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

int user::RunModal(HWND hDlg, HWND hwndOwner, int nIfQuit) {
    Window* p = LiveWindow(hDlg);
    if (!p) return nIfQuit;
    p->bModal = true;
    HWND hwndTopOwner = hwndOwner ? GetTopLevel(hwndOwner) : nullptr;
    bool bReenable = hwndTopOwner && IsWindowEnabled(hwndTopOwner);
    if (bReenable) EnableWindow(hwndTopOwner, FALSE);
    // A dialog that ended inside WM_INITDIALOG is never shown; the owner's
    // WM_ENABLE may even have destroyed it.
    p = LiveWindow(hDlg);
    if (p && !p->bEnded) {
        ShowWindow(hDlg, SW_SHOW);
        if (!GetFocus() || GetTopLevel(GetFocus()) != hDlg) {
            HWND hFirst = GetNextDlgTabItem(hDlg, nullptr, FALSE);
            SetFocus(hFirst ? hFirst : hDlg);
        }
        UpdateWindow(hDlg);
        RunModalLoop(hDlg);
    }
    int nResult = nIfQuit;
    auto it = s_endResults.find(IdOf(hDlg));
    if (it != s_endResults.end()) {
        nResult = it->second;
        s_endResults.erase(it);
    }
    // The owner is enabled before the dialog goes, so that it takes the focus back.
    if (bReenable && IsWindow(hwndTopOwner)) EnableWindow(hwndTopOwner, TRUE);
    if (IsWindow(hDlg)) DestroyWindow(hDlg);
    return nResult;
}

LRESULT user::DefDlgHandling(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    Window* p = LiveWindow(hwnd);
    if (!p) return 0;
    switch (uMsg) {
    case WM_CLOSE: {
        HWND hCancel = GetDlgItem(hwnd, IDCANCEL);
        if (hCancel && !IsWindowEnabled(hCancel)) return 0;
        SendMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(IdOf(hCancel), BN_CLICKED));
        return 0;
    }
    case WM_ERASEBKGND: {
        HDC hdc = DcFromWParam(wParam);
        if (!hdc) return 0;
        RECT rc;
        GetClientRect(hwnd, &rc);
        HBRUSH hbr = CreateSolidBrush(kColorFace);
        FillRect(hdc, &rc, hbr);
        DeleteObject(hbr);
        return 1;
    }
    case WM_RBUTTONUP:
        // A right click on the dialog's background opens its system menu.
        if (p->dwStyle & WS_SYSMENU) TrackSystemMenu(hwnd, (short)LOWORD(lParam), (short)HIWORD(lParam));
        return 0;
    case WM_SETFOCUS: {
        HWND h = p->hwndLastFocus && IsWindow(p->hwndLastFocus) ? p->hwndLastFocus : FirstTabStop(hwnd);
        if (h && IsWindowEnabled(h) && IsWindowVisible(h)) SetFocus(h);
        return 0;
    }
    case WM_NEXTDLGCTL: {
        HWND h = LOWORD(lParam) ? HandleOf(wParam) : GetNextDlgTabItem(hwnd, GetFocus(), wParam ? TRUE : FALSE);
        if (h && IsWindow(h)) {
            SetFocus(h);
            if (IsWindow(h) && (SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
                SendMessage(h, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        }
        return 0;
    }
    case WM_GETDLGCODE: return 0;
    default: return DefWindowProc(hwnd, uMsg, wParam, lParam);
    }
}

// --- Win16 entry points -----------------------------------------------------------

HWND CreateDialog(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc) {
    const DLG_TEMPLATE* t = FindDialogTemplate(lpszDlgTemp);
    if (!t) return nullptr;
    DLG_TEMPLATE copy = *t;  // the table may be parsed again meanwhile
    return CreateFromTemplate(copy, hwndOwner, dlgprc);
}

int DialogBox(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc) {
    const DLG_TEMPLATE* t = FindDialogTemplate(lpszDlgTemp);
    if (!t) return -1;
    DLG_TEMPLATE copy = *t;
    copy.dwStyle &= ~WS_VISIBLE;  // shown by the modal loop, after WM_INITDIALOG
    HWND hDlg = CreateFromTemplate(copy, hwndOwner, dlgprc);
    if (!hDlg) return -1;
    return RunModal(hDlg, hwndOwner, -1);
}

void EndDialog(HWND hwndDlg, int nResult) {
    Window* p = LiveWindow(hwndDlg);
    if (!p || !p->bDialog) return;
    p->bEnded = true;
    p->nResult = nResult;
    s_endResults[p->idWindow] = nResult;
    if (!p->bModal) ShowWindow(hwndDlg, SW_HIDE);  // a modeless dialog is only hidden
}
