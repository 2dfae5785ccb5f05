// Message boxes: a modal dialog built here (caption, icon, text, buttons of
// the BUTTON class), owned by the caller's window. Its modal loop dispatches
// messages to other windows meanwhile. A host may answer it (the headless
// host's policy): it is asked once the box is open.
#include "user/wm.h"
#include "kernel/codepage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

using namespace user;

namespace {

constexpr UINT UM_ASKHOST = WM_USER + 0x300;
constexpr int kIconSize = 32;
constexpr int kMargin = 12;
constexpr int kMaxTextWidth = 480;  // longer lines wrap
// The window manager's title bar, as far as a box can guess it: a bold
// sans-serif of about 10 points, and beside the caption squares of a title
// bar's height for the icon, minimise, maximise and close buttons and the
// space between (openbox, xfwm4 and fluxbox draw four buttons or fewer).
constexpr int kTitleFontPx = 14;
constexpr int kTitleBarPx = 22;
constexpr int kTitleButtons = 5;

MessageBoxHook s_hook;
MessageBoxClosedHook s_closedHook;

struct BOX {
    std::string sText;
    UINT fuStyle;
    std::vector<std::string> aLines;
    int nLineHeight;
    std::string sCaption;
    std::vector<std::string> aButtons;  // their labels, without the mnemonic's &
};

// Open boxes by window id. Boxes can nest, and a map keeps the reference held by MessageBoxDlgProc
// valid when another entry is added.
std::map<uint32_t, BOX>& Boxes() {
    static std::map<uint32_t, BOX> s;
    return s;
}

// The answer Escape and the close box give.
int CancelAnswer(UINT fuStyle) {
    switch (fuStyle & MB_TYPEMASK) {
    // A Yes/No box has no Cancel button, so cancelling counts as No; a box with only OK answers
    // OK.
    case MB_YESNO: return IDNO;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL: return IDCANCEL;
    default: return IDOK;
    }
}

// Pixels of the box's icons, drawn as shapes: 0xFF000000 is transparent.
std::vector<uint32_t> IconPixels(UINT fuIcon) {
    std::vector<uint32_t> a(kIconSize * kIconSize, 0xFF000000u);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            // The centre of a 32-pixel square lies between pixels 15 and 16.
            double dx = x - 15.5, dy = y - 15.5;
            double r = std::sqrt(dx * dx + dy * dy);
            uint32_t& px = a[y * kIconSize + x];
            if (fuIcon == MB_ICONEXCLAMATION) {
                // A yellow triangle with a black edge and an exclamation mark.
                int nHalf = (y - 1) / 2;
                // The triangle widens by one pixel on each side every two rows: x 15 to 16 at y =
                // 1, x 1 to 30 at y = 30.
                bool bIn = y >= 1 && y <= 30 && x >= 15 - nHalf && x <= 16 + nHalf;
                bool bEdge = bIn && (y == 30 || x <= 16 - nHalf || x >= 15 + nHalf);
                if (bIn) px = bEdge ? 0x000000 : 0xFFFF00;
                if (bIn && x >= 15 && x <= 16 && ((y >= 10 && y <= 22) || (y >= 25 && y <= 27))) px = 0x000000;
            } else if (r <= 15.0) {
                uint32_t fill = fuIcon == MB_ICONSTOP ? 0xFF0000 : 0xFFFFFF;
                px = r >= 14.0 ? 0x000000 : fill;
                if (fuIcon == MB_ICONSTOP && r < 14.0) {
                    // A white cross.
                    if ((std::abs(dx - dy) < 2.0 || std::abs(dx + dy) < 2.0) && r < 10.0) px = 0xFFFFFF;
                } else if (fuIcon == MB_ICONINFORMATION) {
                    if (x >= 14 && x <= 17 && ((y >= 13 && y <= 24) || (y >= 7 && y <= 10))) px = 0x0000FF;
                } else if (fuIcon == MB_ICONQUESTION) {
                    // A ring of radius 5 around (15.5, 11.5) without its lower left quarter forms
                    // the hook; the two bars below add the stem and the dot.
                    bool bArc =
                        std::abs(std::sqrt(dx * dx + (y - 11.5) * (y - 11.5)) - 5.0) < 1.6 && !(y > 11 && x < 16);
                    if (bArc || (x >= 15 && x <= 16 && y >= 16 && y <= 20) ||
                        (x >= 15 && x <= 16 && y >= 23 && y <= 25))
                        px = 0x0000FF;
                }
            }
        }
    return a;
}

BOOL CALLBACK MessageBoxDlgProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM) {
    // Messages that arrive while the window is being created, before MessageBox stores the entry,
    // find nothing here and are left unhandled.
    auto it = Boxes().find(IdOf(hwnd));
    if (it == Boxes().end()) return FALSE;
    BOX& box = it->second;
    switch (uMsg) {
    case WM_INITDIALOG: return TRUE;
    case UM_ASKHOST: {
        if (!s_hook) return TRUE;
        Window* p = LiveWindow(hwnd);
        MessageBoxInfo info{hwnd, p ? p->hwndParent : nullptr, box.sText, p ? p->sText : "", box.fuStyle};
        int nAnswer = s_hook(info);
        // An answer of 0 leaves the box open for the user. The hook may have closed the window
        // itself, hence the IsWindow test.
        if (nAnswer && IsWindow(hwnd)) EndDialog(hwnd, nAnswer);
        return TRUE;
    }
    case WM_COMMAND: {
        int id = wParam;
        // IsDialogMessage sends IDCANCEL for Escape even when there is no such button, so it is
        // translated first: IDNO in a Yes/No box, IDOK in a plain one.
        if (id == IDCANCEL) id = CancelAnswer(box.fuStyle);
        if (id == IDOK || id == IDYES || id == IDNO || id == IDCANCEL) EndDialog(hwnd, id);
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc) {
            int x = kMargin;
            UINT fuIcon = box.fuStyle & MB_ICONMASK;
            if (fuIcon) {
                std::vector<uint32_t> a = IconPixels(fuIcon);
                gdi::DrawImage(hdc, kMargin, kMargin, a.data(), kIconSize, kIconSize);
                x += kIconSize + kMargin;
            }
            Window* p = LiveWindow(hwnd);
            // This has to be the font that MessageBox measured with, or the wrapped lines would
            // not fit the box.
            HGDIOBJ hOld = SelectObject(hdc, p && p->hFont ? (HGDIOBJ)p->hFont : GetStockObject(SYSTEM_FONT));
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, kColorText);
            int y = kMargin;
            for (const std::string& s : box.aLines) {
                TextOut(hdc, x, y, s.c_str(), (int)s.size());
                y += box.nLineHeight;
            }
            if (hOld) SelectObject(hdc, hOld);
        }
        EndPaint(hwnd, &ps);
        return TRUE;
    }
    default: return FALSE;
    }
}

// Gives at least one line, even for empty text. "a\r\nb" becomes "a" and "b", and a newline at the
// end adds an empty line. Going byte by byte is fine for code page 932, whose trail bytes start at
// 0x40.
std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> a(1);
    for (char c : s) {
        if (c == '\n') a.emplace_back();
        else if (c != '\r') a.back() += c;
    }
    return a;
}

// Breaks lines wider than nMaxW at blanks (or anywhere when a word alone
// is too wide), keeping double-byte characters whole.
std::vector<std::string> WrapLines(HDC hdc, const std::vector<std::string>& aLines, int nMaxW) {
    std::vector<std::string> aOut;
    auto width = [&](const std::string& s) { return (int)LOWORD(GetTextExtent(hdc, s.c_str(), (int)s.size())); };
    for (const std::string& sLine : aLines) {
        std::string sRest = sLine;
        while (width(sRest) > nMaxW) {
            // nFit is the end of the last whole character that fits, nBlank the last blank that
            // fits. With 10-pixel characters and a limit of 50, "abc defg" gives nFit 5 and nBlank
            // 3, so it becomes "abc" and "defg".
            size_t nFit = 0, nBlank = std::string::npos;
            for (size_t i = 0; i < sRest.size();) {
                unsigned char c = (unsigned char)sRest[i];
                size_t n = kernel::CharLength(sRest, i);
                if (width(sRest.substr(0, i + n)) > nMaxW) break;
                if (c == ' ') nBlank = i;
                i += n;
                nFit = i;
            }
            // When not even the first character fits, something must still be cut off or the loop
            // would not end.
            if (nFit == 0) nFit = 1;
            // A blank at position 0 is no place to cut: it would give an empty line.
            size_t nCut = nBlank != std::string::npos && nBlank > 0 ? nBlank : nFit;
            aOut.push_back(sRest.substr(0, nCut));
            // The blank at the cut is dropped, also when a word fills the width exactly and the
            // blank follows it.
            sRest = sRest.substr(nCut < sRest.size() && sRest[nCut] == ' ' ? nCut + 1 : nCut);
        }
        aOut.push_back(sRest);
    }
    return aOut;
}

// The caption's width in the window manager's title font (estimated), or
// in the box's own font where that is wider.
int CaptionWidth(HDC hdc, const std::string& sTitle) {
    int nWidth = (int)LOWORD(GetTextExtent(hdc, sTitle.c_str(), (int)sTitle.size()));
    LOGFONT lf{};
    lf.lfHeight = -kTitleFontPx;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Sans");
    if (HFONT hTitle = CreateFontIndirect(&lf)) {
        HGDIOBJ hOld = SelectObject(hdc, hTitle);
        nWidth = std::max(nWidth, (int)LOWORD(GetTextExtent(hdc, sTitle.c_str(), (int)sTitle.size())));
        SelectObject(hdc, hOld);
        DeleteObject(hTitle);
    }
    return nWidth;
}

}  // namespace

bool user::CopyMessageBox(HWND hwndDlg) {
    auto it = Boxes().find(IdOf(hwndDlg));
    if (it == Boxes().end()) return false;
    const BOX& box = it->second;
    const std::string sRule = "---------------------------\r\n";
    std::string sText = box.sText;
    // The text's own line ends, whatever they were, become CR LF.
    std::string sLines;
    for (size_t i = 0; i < sText.size(); ++i) {
        if (sText[i] == '\r') continue;
        if (sText[i] == '\n') sLines += "\r\n";
        else sLines += sText[i];
    }
    std::string sButtons;
    for (const std::string& s : box.aButtons) sButtons += s + "   ";
    SetClipboardText(sRule + box.sCaption + "\r\n" + sRule + sLines + "\r\n" + sRule + sButtons + "\r\n" + sRule);
    return true;
}

void user::SetMessageBoxHook(MessageBoxHook hook) { s_hook = std::move(hook); }
void user::SetMessageBoxClosedHook(MessageBoxClosedHook hook) { s_closedHook = std::move(hook); }

int MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle) {
    std::string sText = lpszText ? lpszText : "";
    std::string sTitle = lpszTitle ? lpszTitle : "Error";
    HWND hwndOwner = IsWindow(hwndParent) ? GetTopLevel(hwndParent) : nullptr;
    HFONT hFont = (HFONT)GetStockObject(SYSTEM_FONT);

    // Measure the text and the buttons.
    BOX box{sText, fuStyle, SplitLines(sText), 16};
    int nTextW = 0, nBtnTextW = 0, nTitleW = 0;
    int nCharH = 16;
    if (HDC hdc = GetDC(nullptr)) {
        HGDIOBJ hOld = SelectObject(hdc, hFont);
        TEXTMETRIC tm{};
        if (GetTextMetrics(hdc, &tm) && tm.tmHeight > 0) nCharH = tm.tmHeight;
        box.aLines = WrapLines(hdc, box.aLines, kMaxTextWidth);
        for (const std::string& s : box.aLines)
            nTextW = std::max(nTextW, (int)LOWORD(GetTextExtent(hdc, s.c_str(), (int)s.size())));
        nTitleW = CaptionWidth(hdc, sTitle);
        for (const char* psz : {"OK", "Cancel", "&Yes", "&No"})
            nBtnTextW = std::max(nBtnTextW, (int)LOWORD(GetTextExtent(hdc, psz, (int)strlen(psz))));
        if (hOld) SelectObject(hdc, hOld);
        ReleaseDC(nullptr, hdc);
    }
    box.nLineHeight = nCharH;
    struct BTN {
        int id;
        const char* psz;
    };
    std::vector<BTN> aButtons;
    switch (fuStyle & MB_TYPEMASK) {
    case MB_OKCANCEL: aButtons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}; break;
    case MB_YESNO: aButtons = {{IDYES, "&Yes"}, {IDNO, "&No"}}; break;
    case MB_YESNOCANCEL: aButtons = {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}}; break;
    default: aButtons = {{IDOK, "OK"}}; break;
    }
    int nBtnW = std::max(64, nBtnTextW + 16), nBtnH = nCharH + 10, nGap = 8;
    int nButtonsW = (int)aButtons.size() * nBtnW + ((int)aButtons.size() - 1) * nGap;
    bool bIcon = (fuStyle & MB_ICONMASK) != 0;
    int nTextH = (int)box.aLines.size() * nCharH;
    int nTop = std::max(nTextH, bIcon ? kIconSize : 0);
    int w = std::max(nButtonsW, nTextW + (bIcon ? kIconSize + kMargin : 0)) + 2 * kMargin;
    w = std::max(w, 160);
    // The whole caption shows in the window manager's title bar, beside its
    // buttons (the platform's own title bar is narrower).
    int nFrame, nCaption;
    FrameMetrics(WS_POPUP | WS_CAPTION | DS_MODALFRAME, nFrame, nCaption);
    w = std::max(w, nTitleW + kTitleButtons * std::max(nCaption, kTitleBarPx) + 2 * kMargin);
    int h = kMargin + nTop + kMargin + nBtnH + kMargin;

    // Centred over the owner, or on the display.
    int xCentre = 320, yCentre = 240;
    if (hwndOwner) {
        RECT rc;
        GetWindowRect(hwndOwner, &rc);
        xCentre = (rc.left + rc.right) / 2;
        yCentre = (rc.top + rc.bottom) / 2;
    } else if (HDC hdc = GetDC(nullptr)) {
        xCentre = std::max(0, GetDeviceCaps(hdc, HORZRES) / 2);
        yCentre = std::max(0, GetDeviceCaps(hdc, VERTRES) / 2);
        ReleaseDC(nullptr, hdc);
    }
    DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    HWND hBox = CreateDialogWindow(dwStyle, sTitle, xCentre - w / 2, yCentre - h / 2, w, h, hwndOwner,
                                   MessageBoxDlgProc, hFont, false);
    if (!hBox) return 0;
    box.sCaption = sTitle;
    for (const BTN& b : aButtons) {
        std::string sLabel = b.psz;
        sLabel.erase(std::remove(sLabel.begin(), sLabel.end(), '&'), sLabel.end());
        box.aButtons.push_back(sLabel);
    }
    Boxes()[IdOf(hBox)] = box;
    int x = (w - nButtonsW) / 2, y = h - kMargin - nBtnH;
    for (size_t i = 0; i < aButtons.size(); ++i) {
        DWORD dwBtn = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON);
        CreateWindowEx(0, "BUTTON", aButtons[i].psz, dwBtn, x, y, nBtnW, nBtnH, hBox, aButtons[i].id, nullptr);
        x += nBtnW + nGap;
    }
    InitDialog(hBox, 0);
    PostMessage(hBox, UM_ASKHOST, 0, 0);
    int nAnswer = RunModal(hBox, hwndOwner, CancelAnswer(fuStyle));
    Boxes().erase(IdOf(hBox));
    if (s_closedHook) s_closedHook(hBox, nAnswer);
    return nAnswer;
}
