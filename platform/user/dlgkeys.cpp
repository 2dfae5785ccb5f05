// The dialog keyboard: Tab and Shift+Tab through WS_TABSTOP controls, arrow
// keys inside WS_GROUP groups, Alt+mnemonic, Enter for the default or
// focused push button, Escape as IDCANCEL. Controls say what they want to
// handle themselves through WM_GETDLGCODE.
#include "user/wm.h"
#include "kernel/codepage.h"

#include <cctype>

using namespace user;

namespace {

bool CanFocus(HWND h) {
    Window* p = LiveWindow(h);
    return p && (p->dwStyle & WS_VISIBLE) && !(p->dwStyle & WS_DISABLED);
}

std::vector<HWND> Controls(HWND hDlg) {
    Window* p = LiveWindow(hDlg);
    return p ? p->aChildren : std::vector<HWND>{};
}

// The dialog's direct child that holds hwnd (a combo box for its edit).
HWND DialogChildOf(HWND hDlg, HWND hwnd) {
    Window* p = LiveWindow(hwnd);
    while (p && p->hwndParent != hDlg) {
        if (!(p->dwStyle & WS_CHILD)) return nullptr;
        p = LiveWindow(p->hwndParent);
    }
    return p ? p->hwnd : nullptr;
}

UINT DlgCode(HWND h, const MSG* pMsg) { return (UINT)SendMessage(h, WM_GETDLGCODE, pMsg ? pMsg->wParam : 0, 0); }

bool IsPushButtonCode(UINT u) { return (u & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

void FocusControl(HWND h) {
    SetFocus(h);
    if (IsWindow(h) && (DlgCode(h, nullptr) & DLGC_HASSETSEL)) SendMessage(h, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void Click(HWND hDlg, HWND hCtrl) {
    // An automatic check box changes its own mark: it is pressed as Space does.
    Window* p = LiveWindow(hCtrl);
    if (p && p->sClass == "BUTTON" && (p->dwStyle & 0x0F) == BS_AUTOCHECKBOX) {
        SendMessage(hCtrl, WM_KEYDOWN, VK_SPACE, 0);
        if (IsWindow(hCtrl)) SendMessage(hCtrl, WM_KEYUP, VK_SPACE, 0);
        return;
    }
    SendMessage(hDlg, WM_COMMAND, (WPARAM)GetDlgCtrlID(hCtrl), MAKELPARAM(IdOf(hCtrl), BN_CLICKED));
}

// Alt+X or X: the control whose mnemonic is X. A label hands the focus to
// the next control that takes it; a button is focused and clicked.
bool DoMnemonic(HWND hDlg, int ch) {
    ch = toupper(ch);
    std::vector<HWND> a = Controls(hDlg);
    HWND hFocus = DialogChildOf(hDlg, GetFocus());
    size_t nStart = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] == hFocus) nStart = i + 1;
    for (size_t k = 0; k < a.size(); ++k) {
        size_t i = (nStart + k) % a.size();
        Window* p = LiveWindow(a[i]);
        if (!p || !(p->dwStyle & WS_VISIBLE) || (p->dwStyle & WS_DISABLED)) continue;
        UINT u = DlgCode(a[i], nullptr);
        if (!(p = LiveWindow(a[i]))) continue;
        // Only labels and buttons have mnemonics: an edit's or a combo
        // box's "&" is plain text, and so is a label's with SS_NOPREFIX.
        bool bLabel = (u & DLGC_STATIC) || p->sClass == "STATIC";
        bool bButton =
            (u & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)) || p->sClass == "BUTTON";
        if (!bLabel && !bButton) continue;
        if (p->sClass == "STATIC" && (p->dwStyle & SS_NOPREFIX)) continue;
        if (MnemonicOf(p->sText) != ch) continue;
        if (bLabel) {
            for (size_t j = i + 1; j < a.size(); ++j) {
                Window* q = LiveWindow(a[j]);
                if (!q || !CanFocus(a[j]) || q->sClass == "STATIC") continue;
                if (q->sClass == "BUTTON" && ((q->dwStyle & 0x0F) == BS_GROUPBOX)) continue;
                FocusControl(a[j]);
                return true;
            }
            return true;
        }
        SetFocus(a[i]);
        if (IsWindow(a[i])) Click(hDlg, a[i]);
        return true;
    }
    return false;
}

// Shift+F10 and the Menu key, the common keys of a context menu.
bool IsSystemMenuKey(WPARAM vk) {
    constexpr WPARAM kVkApps = 0x5D, kVkF10 = 0x79;
    return vk == kVkApps || (vk == kVkF10 && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0);
}

HWND DefaultButton(HWND hDlg) {
    for (HWND h : Controls(hDlg))
        if (CanFocus(h) && (DlgCode(h, nullptr) & DLGC_DEFPUSHBUTTON)) return h;
    return nullptr;
}

}  // namespace

// The mnemonic of a control's text: the character after a single '&'.
int user::MnemonicOf(const std::string& s) {
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (kernel::CharLength(s, i) == 2) {
            ++i;
            continue;
        }  // double-byte
        if (s[i] == '&') {
            if (s[i + 1] == '&') {
                ++i;
                continue;
            }
            return toupper((unsigned char)s[i + 1]);
        }
    }
    return 0;
}

HWND GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious) {
    std::vector<HWND> a = Controls(hwndDlg);
    if (a.empty()) return nullptr;
    HWND hFrom = hwndCtrl ? DialogChildOf(hwndDlg, hwndCtrl) : nullptr;
    int n = (int)a.size(), nFrom = -1;
    for (int i = 0; i < n; ++i)
        if (a[i] == hFrom) nFrom = i;
    if (nFrom < 0) nFrom = fPrevious ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        int i = ((fPrevious ? nFrom - k : nFrom + k) % n + n) % n;
        Window* p = LiveWindow(a[i]);
        if (p && (p->dwStyle & WS_TABSTOP) && CanFocus(a[i])) return a[i];
    }
    return nullptr;
}

HWND GetNextDlgGroupItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious) {
    std::vector<HWND> a = Controls(hwndDlg);
    HWND hFrom = DialogChildOf(hwndDlg, hwndCtrl);
    int n = (int)a.size(), nAt = -1;
    for (int i = 0; i < n; ++i)
        if (a[i] == hFrom) nAt = i;
    if (nAt < 0) return nullptr;
    // The group runs from a WS_GROUP control up to the next one.
    auto isGroupStart = [&](int i) {
        Window* p = LiveWindow(a[i]);
        return p && (p->dwStyle & WS_GROUP);
    };
    int nFirst = nAt;
    while (nFirst > 0 && !isGroupStart(nFirst)) --nFirst;
    int nEnd = nAt + 1;
    while (nEnd < n && !isGroupStart(nEnd)) ++nEnd;
    int nSize = nEnd - nFirst;
    for (int k = 1; k < nSize; ++k) {
        int i = nFirst + (((nAt - nFirst) + (fPrevious ? -k : k)) % nSize + nSize) % nSize;
        if (CanFocus(a[i]) && LiveWindow(a[i])->sClass != "STATIC") return a[i];
    }
    return hFrom;
}

BOOL IsDialogMessage(HWND hwndDlg, MSG* lpmsg) {
    if (!lpmsg || !IsWindow(hwndDlg)) return FALSE;
    if (lpmsg->hwnd != hwndDlg && !IsChild(hwndDlg, lpmsg->hwnd)) return FALSE;
    MSG& m = *lpmsg;
    HWND hFocus = GetFocus();
    HWND hTarget = hFocus && (hFocus == hwndDlg || IsChild(hwndDlg, hFocus)) ? hFocus : m.hwnd;
    if (m.message == WM_KEYDOWN && IsSystemMenuKey(m.wParam)) {
        // The window manager may keep Alt+Space for its own menu: the
        // context-menu keys open the dialog's system menu whatever the focus.
        TrackSystemMenu(GetTopLevel(hwndDlg), 0, 0);
        return TRUE;
    }
    if (m.message == WM_KEYDOWN && (m.wParam == 'C' || m.wParam == VK_INSERT) && GetKeyState(VK_CONTROL) < 0 &&
        GetKeyState(VK_SHIFT) >= 0 && CopyMessageBox(hwndDlg))
        return TRUE;
    if (m.message == WM_KEYDOWN) {
        UINT u = DlgCode(hTarget, &m);
        bool bAll = (u & DLGC_WANTALLKEYS) != 0;
        switch (m.wParam) {
        case VK_TAB:
            if (bAll || (u & DLGC_WANTTAB)) break;
            if (HWND h = GetNextDlgTabItem(hwndDlg, hFocus, GetKeyState(VK_SHIFT) < 0)) FocusControl(h);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (bAll || (u & DLGC_WANTARROWS)) break;
            if (hFocus && hFocus != hwndDlg) {
                bool bPrev = m.wParam == VK_LEFT || m.wParam == VK_UP;
                HWND h = GetNextDlgGroupItem(hwndDlg, hFocus, bPrev ? TRUE : FALSE);
                if (h && h != DialogChildOf(hwndDlg, hFocus)) {
                    FocusControl(h);
                    if (IsWindow(h) && (DlgCode(h, nullptr) & DLGC_RADIOBUTTON)) Click(hwndDlg, h);
                }
            }
            return TRUE;
        case VK_RETURN: {
            if (bAll) break;
            if (IsPushButtonCode(u) && hTarget != hwndDlg) {
                if (IsWindowEnabled(hTarget)) Click(hwndDlg, hTarget);
                return TRUE;
            }
            HWND hDef = DefaultButton(hwndDlg);
            if (hDef) Click(hwndDlg, hDef);
            else SendMessage(hwndDlg, WM_COMMAND, IDOK, MAKELPARAM(IdOf(GetDlgItem(hwndDlg, IDOK)), BN_CLICKED));
            return TRUE;
        }
        case VK_ESCAPE: {
            if (bAll) break;
            HWND hCancel = GetDlgItem(hwndDlg, IDCANCEL);
            if (hCancel && !IsWindowEnabled(hCancel)) return TRUE;
            SendMessage(hwndDlg, WM_COMMAND, IDCANCEL, MAKELPARAM(IdOf(hCancel), BN_CLICKED));
            return TRUE;
        }
        default: break;
        }
    } else if (m.message == WM_SYSKEYDOWN) {
        int vk = m.wParam;
        if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
            if (!DoMnemonic(hwndDlg, vk)) MessageBeep(0);
            return TRUE;
        }
    } else if (m.message == WM_CHAR) {
        // A plain key works as a mnemonic where the focus takes no characters.
        UINT u = DlgCode(hTarget, &m);
        if (!(u & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_HASSETSEL)) && m.wParam < 0x80 && isalnum((int)m.wParam) &&
            DoMnemonic(hwndDlg, (int)m.wParam))
            return TRUE;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
    return TRUE;
}
