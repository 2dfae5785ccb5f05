// Dialog item helpers: messages, numbers and text addressed by control id.
#include "user/wm.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace user;

HWND GetDlgItem(HWND hwndDlg, int idControl) {
    Window* p = LiveWindow(hwndDlg);
    if (!p) return nullptr;
    for (HWND h : p->aChildren) {
        Window* c = LiveWindow(h);
        // Ids are compared as 16-bit words, so -1 finds a control created with 65535. Direct
        // children alone are searched, and the first match wins.
        if (c && (WORD)c->idCtrl == (WORD)idControl) return h;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* p = LiveWindow(hwnd);
    // Windows without WS_CHILD report 0 whatever their idCtrl holds.
    return p && (p->dwStyle & WS_CHILD) ? p->idCtrl : 0;
}

LRESULT SendDlgItemMessage(HWND hwndDlg, int idDlgItem, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    HWND h = GetDlgItem(hwndDlg, idDlgItem);
    // A result of 0 may mean a missing control as well as the control's own answer.
    return h ? SendMessage(h, uMsg, wParam, lParam) : 0;
}

UINT GetDlgItemInt(HWND hwndDlg, int idControl, BOOL* lpfTranslated, BOOL fSigned) {
    // Cleared first, so that every early return below reports failure; a 0 from the text "0"
    // differs from a failure just by this flag.
    if (lpfTranslated) *lpfTranslated = FALSE;
    HWND h = GetDlgItem(hwndDlg, idControl);
    if (!h) return 0;
    // The whole text: leading blanks or zeros past any fixed buffer still count.
    std::string sText((size_t)std::max(0, GetWindowTextLength(h)) + 1, '\0');
    GetWindowText(h, sText.data(), (int)std::min<size_t>(sText.size(), 0xFFFF));
    const char* p = sText.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    bool bNegative = false;
    // A minus sign is accepted for signed reads alone; otherwise "-5" fails at the digit test.
    if (fSigned && *p == '-') {
        bNegative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    long l = 0;
    while (*p >= '0' && *p <= '9') {
        l = l * 10 + (*p - '0');
        // Stopping here keeps a long row of digits from overflowing l. 65536 itself passes and is
        // refused by the range check below.
        if (l > 65536) return 0;  // past every 16-bit range
        ++p;
    }
    if (*p != '\0') return 0;  // anything after the digits fails
    if (bNegative) l = -l;
    if (fSigned ? (l < -32768 || l > 32767) : (l > 65535)) return 0;
    if (lpfTranslated) *lpfTranslated = TRUE;
    // Negative numbers come back as their 16-bit pattern: "-1" gives 0xFFFF, which the caller
    // casts to short.
    return (UINT)(l & 0xFFFF);
}

void SetDlgItemInt(HWND hwndDlg, int idControl, UINT uValue, BOOL fSigned) {
    char sz[16];
    // The cast to short undoes that pattern: 0xFFFF is shown as "-1" when signed.
    if (fSigned) snprintf(sz, sizeof sz, "%d", (int)(short)uValue);
    else snprintf(sz, sizeof sz, "%u", (unsigned)uValue);
    SetDlgItemText(hwndDlg, idControl, sz);
}

int GetDlgItemText(HWND hwndDlg, int idControl, LPSTR lpsz, int cbMax) {
    if (!lpsz || cbMax <= 0) return 0;
    // Emptied before the lookup, so a missing control leaves an empty string in the buffer.
    lpsz[0] = '\0';
    HWND h = GetDlgItem(hwndDlg, idControl);
    if (!h) return 0;
    return GetWindowText(h, lpsz, cbMax);
}

void SetDlgItemText(HWND hwndDlg, int idControl, LPCSTR lpsz) {
    HWND h = GetDlgItem(hwndDlg, idControl);
    // A missing control is passed over silently.
    if (h) SetWindowText(h, lpsz);
}

void CheckDlgButton(HWND hwndDlg, int idButton, UINT uCheck) {
    SendDlgItemMessage(hwndDlg, idButton, BM_SETCHECK, (WPARAM)uCheck, 0);
}

UINT IsDlgButtonChecked(HWND hwndDlg, int idButton) {
    return (UINT)SendDlgItemMessage(hwndDlg, idButton, BM_GETCHECK, 0, 0);
}
