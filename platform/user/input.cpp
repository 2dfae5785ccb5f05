// Host input into the queue: mouse at surface coordinates, keys, text.
// Mouse input for a disabled top-level window (the owner of a modal box) is
// dropped, as the platform it stands in for does; its keys go to the modal
// box that holds the focus.
#include "user/input.h"
#include "user/wm.h"
#include "kernel/codepage.h"

using namespace user;

namespace {

unsigned s_fMods = 0;     // modifiers held, as the host last told
WPARAM s_wButtons = 0;    // MK_ flags of the mouse buttons held
int s_vkTextDropped = 0;  // a key held whose text goes nowhere (DropTextOfKey)

Window* InputTop(uint32_t idWindow) {
    Window* p = LiveWindow(FromId(idWindow));
    return p && IsTopLevel(p) && (p->dwStyle & WS_VISIBLE) ? p : nullptr;
}

WPARAM MouseFlags() {
    WPARAM w = s_wButtons;
    if (s_fMods & MOD_SHIFT) w |= MK_SHIFT;
    if (s_fMods & MOD_CTRL) w |= MK_CONTROL;
    return w;
}

// The window a mouse event at a surface point goes to.
HWND MouseTarget(Window* pTop, int x, int y) {
    if (HWND h = GetCapture()) return GetTopLevel(h) == pTop->hwnd ? h : nullptr;
    if (pTop->dwStyle & WS_DISABLED) return nullptr;
    if (HWND h = PopupFromSurfacePoint(pTop->hwnd, x, y)) return h;
    return ChildFromSurfacePoint(pTop->hwnd, x, y, true);
}

void PostMouse(HWND hwnd, UINT uMsg, int x, int y, WPARAM w) {
    RECT rc = SurfaceRect(hwnd);
    MSG m{};
    m.hwnd = hwnd;
    m.message = uMsg;
    m.wParam = w;
    m.lParam = MAKELPARAM((short)(x - rc.left), (short)(y - rc.top));
    m.pt.x = (short)x;
    m.pt.y = (short)y;
    PostInput(m, s_fMods);
}

// A click in a window that does not hold the focus gives it the focus.
void Activate(Window* pTop) {
    HWND hFocus = GetFocus();
    if (hFocus && GetTopLevel(hFocus) == pTop->hwnd) return;
    HWND h = pTop->hwndLastFocus && IsWindow(pTop->hwndLastFocus) ? pTop->hwndLastFocus : pTop->hwnd;
    SetFocus(h);
}

// Keys for a disabled window (the owner of a modal box) go to the window
// that holds the focus, as they would to an activated modal box.
Window* KeyTop(uint32_t idWindow) {
    Window* pTop = InputTop(idWindow);
    if (pTop && (pTop->dwStyle & WS_DISABLED)) {
        Window* pActive = LiveWindow(GetActiveWindow());
        pTop = pActive && !(pActive->dwStyle & WS_DISABLED) ? pActive : nullptr;
    }
    return pTop;
}

HWND KeyTarget(Window* pTop) {
    HWND h = GetFocus();
    return h && GetTopLevel(h) == pTop->hwnd ? h : pTop->hwnd;
}

}  // namespace

namespace {

struct COMPOSITION {
    HWND hwnd = nullptr;  // the edit it shows in
    std::string sText;    // code page 932
};

COMPOSITION s_composition;

// The longest prefix of the UTF-8 text that code page 932 holds, whole
// characters only.
std::string Cp932Prefix(const std::string& sUtf8) {
    std::string sCp932;
    if (kernel::Utf8ToCp932(sUtf8, sCp932)) return sCp932;
    std::string sOut;
    size_t i = 0;
    while (i < sUtf8.size()) {
        size_t n = 1;
        unsigned char c = (unsigned char)sUtf8[i];
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        std::string sChar;
        if (!kernel::Utf8ToCp932(sUtf8.substr(i, n), sChar)) break;
        sOut += sChar;
        i += n;
    }
    return sOut;
}

void RedrawComposition() {
    if (s_composition.hwnd && IsWindow(s_composition.hwnd)) InvalidateRect(s_composition.hwnd, nullptr, FALSE);
}

}  // namespace

void user::InputMouseMove(uint32_t idWindow, int x, int y) {
    Window* pTop = InputTop(idWindow);
    if (!pTop) return;
    if (HWND h = MouseTarget(pTop, x, y)) PostMouse(h, WM_MOUSEMOVE, x, y, MouseFlags());
}

void user::InputMouseButton(uint32_t idWindow, int x, int y, int nButton, bool bDown, int nClicks) {
    Window* pTop = InputTop(idWindow);
    if (!pTop) return;
    WPARAM wFlag = nButton == 1 ? MK_LBUTTON : nButton == 3 ? MK_RBUTTON : MK_MBUTTON;
    if (bDown) s_wButtons |= wFlag;
    else s_wButtons &= ~wFlag;
    if (nButton != 1 && nButton != 3) return;
    HWND h = MouseTarget(pTop, x, y);
    if (!h) return;
    if (bDown && !(pTop->dwStyle & WS_DISABLED)) Activate(pTop);
    if (!IsWindow(h)) return;
    UINT uMsg;
    if (nButton == 1) uMsg = bDown ? (nClicks == 2 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
    else uMsg = bDown ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    PostMouse(h, uMsg, x, y, MouseFlags());
}

void user::InputWheel(uint32_t idWindow, int x, int y, int nDelta) {
    Window* pTop = InputTop(idWindow);
    if (!pTop || (pTop->dwStyle & WS_DISABLED)) return;
    HWND h = MouseTarget(pTop, x, y);
    // WPARAM is 16 bits: it holds the signed delta, 120 per notch.
    if (h) PostMouse(h, WM_MOUSEWHEEL, x, y, (WPARAM)(short)(nDelta * 120));
}

void user::DropTextOfKey(int vk) { s_vkTextDropped = vk; }

void user::InputKey(uint32_t idWindow, int vk, bool bDown, unsigned fMods) {
    s_fMods = fMods;
    if (vk == s_vkTextDropped && !bDown) s_vkTextDropped = 0;
    else if (bDown && vk != s_vkTextDropped) s_vkTextDropped = 0;
    Window* pTop = KeyTop(idWindow);
    if (!pTop) return;
    bool bAlt = (fMods & MOD_ALT) && !(fMods & MOD_CTRL);
    MSG m{};
    m.hwnd = KeyTarget(pTop);
    m.message = bAlt || vk == VK_MENU ? (bDown ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (bDown ? WM_KEYDOWN : WM_KEYUP);
    m.wParam = (WPARAM)vk;
    m.lParam = 1 | (bAlt ? (1L << 29) : 0) | (bDown ? 0 : (LPARAM)0xC0000000u);
    PostInput(m, fMods);
}

void user::InputText(uint32_t idWindow, const char* pszUtf8) {
    Window* pTop = KeyTop(idWindow);
    if (!pTop || !pszUtf8 || s_vkTextDropped) return;
    std::string sCp932;
    if (!kernel::Utf8ToCp932(pszUtf8, sCp932)) return;  // refused whole, never typed half
    HWND h = KeyTarget(pTop);
    if (s_composition.hwnd) {
        RedrawComposition();
        s_composition = COMPOSITION{};
    }
    for (unsigned char c : sCp932) {
        MSG m{};
        m.hwnd = h;
        m.message = WM_CHAR;
        m.wParam = c;
        m.lParam = 1;
        PostInput(m, s_fMods);
    }
}

void user::InputComposition(uint32_t idWindow, const char* pszUtf8, int) {
    Window* pTop = KeyTop(idWindow);
    std::string sText = pTop && pszUtf8 ? Cp932Prefix(pszUtf8) : std::string();
    HWND h = pTop ? KeyTarget(pTop) : nullptr;
    if (h == s_composition.hwnd && sText == s_composition.sText) return;
    RedrawComposition();
    s_composition.hwnd = sText.empty() ? nullptr : h;
    s_composition.sText = sText;
    RedrawComposition();
}

const std::string& user::CompositionOf(HWND hwnd) {
    static const std::string sNone;
    return hwnd && hwnd == s_composition.hwnd && IsWindow(hwnd) ? s_composition.sText : sNone;
}

void user::InputClose(uint32_t idWindow) {
    Window* pTop = InputTop(idWindow);
    if (!pTop || (pTop->dwStyle & WS_DISABLED)) return;
    MSG m{};
    m.hwnd = pTop->hwnd;
    m.message = WM_SYSCOMMAND;
    m.wParam = SC_CLOSE;
    PostInput(m, s_fMods);
}

void user::InputMinimized(uint32_t idWindow, bool bMinimized) {
    Window* p = LiveWindow(FromId(idWindow));
    if (!p || !IsTopLevel(p) || p->bMinimized == bMinimized) return;
    p->bMinimized = bMinimized;
    InvalidateRect(p->hwnd, nullptr, TRUE);
}

void user::InputMoved(uint32_t idWindow, int x, int y) {
    Window* p = LiveWindow(FromId(idWindow));
    if (!p || !IsTopLevel(p)) return;
    int w = p->rc.right - p->rc.left, h = p->rc.bottom - p->rc.top;
    p->rc = MakeRect(x, y, x + w, y + h);
}
