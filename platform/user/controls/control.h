// Helpers shared by the control classes: their state in the window, their
// font, painting and measuring DCs, and text helpers (the characters
// themselves follow KERNEL's code-page rule, kernel/codepage.h).
// Private to the control classes.
#pragma once
#include "user/user_internal.h"
#include "kernel/check.h"
#include "kernel/codepage.h"
#include "user/rect.h"

#include <string>

namespace user::controls {

// The control's state kept in its window, made on first use; null for a
// stale handle.
template <class T>
T* StateOf(HWND hwnd) {
    Window* pWnd = FromHandle(hwnd);
    if (!pWnd) return nullptr;
    if (!pWnd->state.has_value() || pWnd->state.type() != typeid(T)) pWnd->state = T{};
    return std::any_cast<T>(&pWnd->state);
}

// The state of the control whose procedure is running. A message reaches a
// procedure only for an existing window (a destroyed one stays until the
// dispatch ends), so a missing window here is a programmer's error, asserted.
// After a call that can dispatch messages (SetFocus, a notification), check
// IsWindow before acting on the control again.
template <class T>
T* OwnState(HWND hwnd) {
    T* p = StateOf<T>(hwnd);
    PLATFORM_ASSERT(p, "a control's procedure runs only for an existing window");
    return p;
}

// The style bits of a live window (0 for a stale handle).
DWORD StyleOf(HWND hwnd);

// The font set by WM_SETFONT, else the system font.
HFONT FontOf(HWND hwnd);
// WM_SETFONT: a 64-bit HFONT does not fit the 16-bit wParam, so the sender
// stores it in Window::hFont; when it did not, the font is taken from the
// nearest ancestor whose font the wParam's low bits name.
void AdoptFont(HWND hwnd, WPARAM wParam);

// A DC on the client area with the control's font selected, released on
// scope exit. Painting (BeginPaint) or immediate drawing (GetDC).
class PaintDC {
public:
    explicit PaintDC(HWND hwnd);
    ~PaintDC();
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    HDC hdc() const { return m_hdc; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps{};
    HDC m_hdc;
};
class ClientDC {
public:
    explicit ClientDC(HWND hwnd);
    ~ClientDC();
    ClientDC(const ClientDC&) = delete;
    ClientDC& operator=(const ClientDC&) = delete;
    HDC hdc() const { return m_hdc; }

private:
    HWND m_hwnd;
    HDC m_hdc;
};

// Width in pixels of the first cb bytes of the text, in the DC's font.
int TextWidth(HDC hdc, const std::string& s, size_t cb);
int TextWidth(HDC hdc, const std::string& s);
// The cell height of the DC's font.
int LineHeight(HDC hdc);
// The line height of the control's font (measured in a display DC).
int FontLineHeight(HWND hwnd);

// Lower-cases A-Z of the single-byte characters only (trail bytes stay).
std::string LowerAscii(const std::string& s);
// Compares the first bytes of s with the prefix, A-Z and a-z alike.
bool StartsWithNoCase(const std::string& s, const std::string& sPrefix);
// <0, 0, >0 as s1 sorts before, with or after s2, case ignored.
int CompareNoCase(const std::string& s1, const std::string& s2);

// WM_GETTEXT: copies at most cbMax - 1 bytes (never half a double-byte
// character) and a NUL; returns the bytes copied. Nothing for a null buffer.
LRESULT CopyTextOut(const std::string& s, WPARAM cbMax, LPARAM lParam);
// WM_GETTEXT and WM_GETTEXTLENGTH of a control whose text is its window
// text (static text, buttons); 0 for a stale handle.
LRESULT GetWindowTextOut(HWND hwnd, WPARAM cbMax, LPARAM lParam);
LRESULT GetWindowTextLengthOf(HWND hwnd);
// WM_SETTEXT of such a control: keeps the text and repaints; FALSE for a
// stale handle.
LRESULT SetWindowTextAndRedraw(HWND hwnd, LPARAM lParam);
// The string of an lParam (empty for null).
std::string TextOfLParam(LPARAM lParam);

// Mouse coordinates of a mouse message (signed: captured input may lie
// outside the window).
inline int MouseX(LPARAM lParam) { return (short)LOWORD(lParam); }
inline int MouseY(LPARAM lParam) { return (short)HIWORD(lParam); }

// Whether a modifier key (VK_SHIFT, VK_CONTROL) is down for the message
// being handled.
bool KeyDown(int vk);

// Repaints the whole control soon.
void Redraw(HWND hwnd);

// The client rectangle of a window.
RECT ClientRect(HWND hwnd);

}  // namespace user::controls
