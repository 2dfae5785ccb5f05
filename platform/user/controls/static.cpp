// The "STATIC" class: left, centred or right-aligned text with its "&"
// mnemonic underlined, broken into lines at blanks where it does not fit.
#include "user/controls/control.h"
#include "user/controls/style.h"

#include <vector>

namespace user {
namespace {

using namespace controls;

// Splits the shown text into lines that fit nWidth, breaking at blanks
// (a word longer than the line stays whole) and at CR LF.
std::vector<std::string> BreakLines(HDC hdc, const std::string& sText, bool bPrefix, int nWidth) {
    std::vector<std::string> aLines;
    std::string sLine;
    size_t i = 0;
    auto fits = [&](const std::string& s) { return TextWidth(hdc, style::StripMnemonic(s, bPrefix)) <= nWidth; };
    while (i <= sText.size()) {
        if (i == sText.size() || sText[i] == '\r' || sText[i] == '\n') {
            aLines.push_back(sLine);
            sLine.clear();
            if (i < sText.size() && sText[i] == '\r' && i + 1 < sText.size() && sText[i + 1] == '\n') ++i;
            ++i;
            continue;
        }
        // Next word with its leading blanks.
        size_t j = i;
        while (j < sText.size() && sText[j] == ' ') ++j;
        while (j < sText.size() && sText[j] != ' ' && sText[j] != '\r' && sText[j] != '\n')
            j += kernel::CharLength(sText, j);
        std::string sWord = sText.substr(i, j - i);
        if (!sLine.empty() && !fits(sLine + sWord)) {
            aLines.push_back(sLine);
            size_t k = 0;
            while (k < sWord.size() && sWord[k] == ' ') ++k;
            sLine = sWord.substr(k);
        } else {
            sLine += sWord;
        }
        i = j;
    }
    return aLines;
}

LRESULT OnPaint(HWND hwnd) {
    PaintDC dc(hwnd);
    HDC hdc = dc.hdc();
    if (!hdc) return 0;
    Window* pWnd = FromHandle(hwnd);
    if (!pWnd) return 0;
    RECT rc = ClientRect(hwnd);
    style::FillSolid(hdc, rc, kColorFace);
    bool bPrefix = !(pWnd->dwStyle & SS_NOPREFIX);
    DWORD dwAlign = pWnd->dwStyle & 0x0F;
    SetTextColor(hdc, IsWindowEnabled(hwnd) ? kColorText : kColorGrayText);
    int nLine = LineHeight(hdc);
    int nWidth = rc.right - rc.left;
    int y = rc.top;
    for (const std::string& sLine : BreakLines(hdc, pWnd->sText, bPrefix, nWidth)) {
        int nText = TextWidth(hdc, style::StripMnemonic(sLine, bPrefix));
        int x = rc.left;
        if (dwAlign == SS_CENTER) x = rc.left + (nWidth - nText) / 2;
        else if (dwAlign == SS_RIGHT) x = rc.right - nText;
        style::DrawMnemonicText(hdc, x, y, sLine, bPrefix);
        y += nLine;
        if (y >= rc.bottom) break;
    }
    return 0;
}

}  // namespace

LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_PAINT: return OnPaint(hwnd);
    case WM_ERASEBKGND: return 1;  // the paint fills the whole control
    case WM_SETTEXT: return SetWindowTextAndRedraw(hwnd, lParam);
    case WM_GETTEXT: return GetWindowTextOut(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH: return GetWindowTextLengthOf(hwnd);
    case WM_SETFONT:
        AdoptFont(hwnd, wParam);
        Redraw(hwnd);
        return 0;
    case WM_ENABLE: Redraw(hwnd); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProc(hwnd, uMsg, wParam, lParam);
    }
}

}  // namespace user
