// Helpers shared by the control classes.
#include "user/controls/control.h"

#include <algorithm>
#include <cstring>

namespace user::controls {

// Answers the control classes' questions about a window (its style, font, text and client area)
// and measures, folds and copies text for them. The helpers that need the window's record look it
// up with FromHandle at each call and, for a stale handle, return 0, FALSE or the system font.
// Both DC classes and FontLineHeight select the font FontOf picks, so measuring and drawing agree.
// LowerAscii and CopyTextOut step through a string by kernel::CharLength, which keeps double-byte
// characters whole.
DWORD StyleOf(HWND hwnd) {
    Window* pWnd = FromHandle(hwnd);
    return pWnd ? pWnd->dwStyle : 0;
}

HFONT FontOf(HWND hwnd) {
    Window* pWnd = FromHandle(hwnd);
    if (pWnd && pWnd->hFont) return pWnd->hFont;
    return (HFONT)GetStockObject(SYSTEM_FONT);
}

void AdoptFont(HWND hwnd, WPARAM wParam) {
    Window* pWnd = FromHandle(hwnd);
    if (!pWnd || wParam == 0) return;
    auto lowBits = [](HFONT h) { return (WPARAM)(reinterpret_cast<uintptr_t>(h) & 0xFFFF); };
    // Only the low 16 bits of the font arrive here, so a match with the stored font means the
    // sender has already set it. Without this test an ancestor's font with the same low bits could
    // replace it.
    if (pWnd->hFont && lowBits(pWnd->hFont) == wParam) return;
    for (Window* p = FromHandle(pWnd->hwndParent); p; p = FromHandle(p->hwndParent))
        if (p->hFont && lowBits(p->hFont) == wParam) {
            pWnd->hFont = p->hFont;
            return;
        }
}

PaintDC::PaintDC(HWND hwnd) : m_hwnd(hwnd) {
    m_hdc = BeginPaint(hwnd, &m_ps);
    if (m_hdc) SelectObject(m_hdc, FontOf(hwnd));
}

PaintDC::~PaintDC() {
    if (m_hdc) EndPaint(m_hwnd, &m_ps);
}

ClientDC::ClientDC(HWND hwnd) : m_hwnd(hwnd) {
    m_hdc = GetDC(hwnd);
    if (m_hdc) SelectObject(m_hdc, FontOf(hwnd));
}

ClientDC::~ClientDC() {
    if (m_hdc) ReleaseDC(m_hwnd, m_hdc);
}

int TextWidth(HDC hdc, const std::string& s, size_t cb) {
    cb = std::min(cb, s.size());
    if (!hdc || cb == 0) return 0;
    // GetTextExtent packs the width into the low word and the height into the high word.
    return LOWORD(GetTextExtent(hdc, s.data(), (int)cb));
}

int TextWidth(HDC hdc, const std::string& s) { return TextWidth(hdc, s, s.size()); }

int LineHeight(HDC hdc) {
    TEXTMETRIC tm{};
    if (!hdc || !GetTextMetrics(hdc, &tm) || tm.tmHeight <= 0) return 16;
    return tm.tmHeight;
}

int FontLineHeight(HWND hwnd) {
    HDC hdc = GetDC(nullptr);
    if (!hdc) return 16;
    HGDIOBJ hOld = SelectObject(hdc, FontOf(hwnd));
    int n = LineHeight(hdc);
    // The old font goes back before the release, so the control's font does not stay selected in a
    // DC that is no longer held.
    SelectObject(hdc, hOld);
    ReleaseDC(nullptr, hdc);
    return n;
}

std::string LowerAscii(const std::string& s) {
    std::string sOut = s;
    for (size_t i = 0, n; i < sOut.size(); i += n) {
        n = kernel::CharLength(sOut, i);  // a trail byte may look like a letter: keep it
        unsigned char ch = (unsigned char)sOut[i];
        if (n == 1 && ch >= 'A' && ch <= 'Z') sOut[i] = (char)(ch - 'A' + 'a');
    }
    return sOut;
}

// The bytes of s with single-byte letters folded to lower case.
static std::string Folded(const std::string& s) { return LowerAscii(s); }

bool StartsWithNoCase(const std::string& s, const std::string& sPrefix) {
    if (sPrefix.size() > s.size()) return false;
    std::string sHead = Folded(s.substr(0, sPrefix.size()));
    return sHead == Folded(sPrefix);
}

int CompareNoCase(const std::string& s1, const std::string& s2) {
    std::string a = Folded(s1), b = Folded(s2);
    // memcmp compares bytes as unsigned, so bytes from 0x80 up sort after ASCII. When the shared
    // part is equal the shorter string comes first: "ab" against "abc" compares two equal bytes,
    // then gives -1.
    int n = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (n != 0) return n;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

LRESULT CopyTextOut(const std::string& s, WPARAM cbMax, LPARAM lParam) {
    char* pszOut = reinterpret_cast<char*>(lParam);
    if (!pszOut || cbMax == 0) return 0;
    size_t cb = std::min<size_t>(s.size(), (size_t)cbMax - 1);
    // Never end on a lead byte whose trail byte was cut off.
    size_t i = 0;
    while (i < cb) {
        size_t n = kernel::CharLength(s, i);
        // For "A" followed by a double-byte character and cbMax 3, cb is 2: the first step makes i
        // 1, the next would reach 3, so one byte and the NUL are written.
        if (i + n > cb) break;
        i += n;
    }
    std::memcpy(pszOut, s.data(), i);
    pszOut[i] = '\0';
    return (LRESULT)i;
}

LRESULT GetWindowTextOut(HWND hwnd, WPARAM cbMax, LPARAM lParam) {
    Window* pWnd = FromHandle(hwnd);
    return pWnd ? CopyTextOut(pWnd->sText, cbMax, lParam) : 0;
}

LRESULT GetWindowTextLengthOf(HWND hwnd) {
    Window* pWnd = FromHandle(hwnd);
    return pWnd ? (LRESULT)pWnd->sText.size() : 0;
}

LRESULT SetWindowTextAndRedraw(HWND hwnd, LPARAM lParam) {
    Window* pWnd = FromHandle(hwnd);
    if (!pWnd) return FALSE;
    pWnd->sText = TextOfLParam(lParam);
    Redraw(hwnd);
    return TRUE;
}

std::string TextOfLParam(LPARAM lParam) {
    const char* psz = reinterpret_cast<const char*>(lParam);
    return psz ? std::string(psz) : std::string();
}

bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

RECT ClientRect(HWND hwnd) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return rc;
}

}  // namespace user::controls
