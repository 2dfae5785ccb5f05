// The "BUTTON" class: push buttons (default or not) and check boxes. A
// click is a press and a release inside the button, by mouse (with
// capture: a release outside is no click) or by the Space key. Only
// BS_AUTOCHECKBOX changes its own check mark; BS_CHECKBOX just notifies.
#include "user/controls/control.h"
#include "user/controls/style.h"

namespace user {
namespace {

using namespace controls;

// Per-window state, shared by the handlers below. bPushed is only the look; the two tracking flags
// decide whether a release counts as a click.
struct ButtonState {
    bool bChecked = false;
    bool bPushed = false;     // drawn pressed
    bool bMouseDown = false;  // tracking a mouse press (capture held)
    bool bSpaceDown = false;  // tracking a Space press
    bool bFocus = false;
};

// Bits of the BM_GETSTATE result; the check mark takes bit 0.
constexpr UINT kStatePushed = 0x0004;
constexpr UINT kStateFocus = 0x0008;

// The low four style bits select the kind of button; OnSetStyle replaces just these.
DWORD Kind(HWND hwnd) { return StyleOf(hwnd) & 0x0F; }
bool IsCheckKind(DWORD dwKind) { return dwKind == BS_CHECKBOX || dwKind == BS_AUTOCHECKBOX; }

constexpr int kBoxSize = 13;

// The caption is centred in the face that DrawPushButton returns, not in the client area: a face
// 75 wide and a text 40 wide put x 17 right of the face's left edge.
void PaintPush(HWND hwnd, HDC hdc, const ButtonState& st, const Window& wnd) {
    RECT rc = ClientRect(hwnd);
    RECT rcFace = style::DrawPushButton(hdc, rc, st.bPushed, Kind(hwnd) == BS_DEFPUSHBUTTON);
    bool bEnabled = IsWindowEnabled(hwnd);
    std::string sShown = style::StripMnemonic(wnd.sText, true);
    int nText = TextWidth(hdc, sShown), nLine = LineHeight(hdc);
    int x = rcFace.left + ((rcFace.right - rcFace.left) - nText) / 2;
    int y = rcFace.top + ((rcFace.bottom - rcFace.top) - nLine) / 2;
    SetTextColor(hdc, bEnabled ? kColorText : kColorGrayText);
    style::DrawMnemonicText(hdc, x, y, wnd.sText, true);
    if (st.bFocus && bEnabled) {
        RECT rcFocus{(short)(x - 2), (short)(y - 1), (short)(x + nText + 2), (short)(y + nLine + 1)};
        // A caption wider than the face would otherwise put the focus rectangle over the border.
        IntersectRect(&rcFocus, &rcFocus, &rcFace);
        style::DrawFocusRect(hdc, rcFocus);
    }
}

void PaintCheck(HWND hwnd, HDC hdc, const ButtonState& st, const Window& wnd) {
    RECT rc = ClientRect(hwnd);
    style::FillSolid(hdc, rc, kColorFace);
    bool bEnabled = IsWindowEnabled(hwnd);
    int nHeight = rc.bottom - rc.top;
    // The box shrinks with a low control and is centred in a taller one: at height 20 it is 13
    // high and starts 3 below the top.
    int nBox = std::min(kBoxSize, nHeight);
    RECT rcBox{rc.left, (short)(rc.top + (nHeight - nBox) / 2), (short)(rc.left + nBox),
               (short)(rc.top + (nHeight - nBox) / 2 + nBox)};
    style::DrawCheckBox(hdc, rcBox, st.bChecked, st.bPushed, !bEnabled);
    std::string sShown = style::StripMnemonic(wnd.sText, true);
    int nText = TextWidth(hdc, sShown), nLine = LineHeight(hdc);
    int x = rcBox.right + 4;
    int y = rc.top + (nHeight - nLine) / 2;
    SetTextColor(hdc, bEnabled ? kColorText : kColorGrayText);
    style::DrawMnemonicText(hdc, x, y, wnd.sText, true);
    if (st.bFocus && bEnabled) {
        // Clamped to the client area on three sides; the left side already lies 3 to the right of
        // the box.
        RECT rcFocus{(short)(x - 1), (short)std::max<int>(rc.top, y - 1), (short)std::min<int>(rc.right, x + nText + 1),
                     (short)std::min<int>(rc.bottom, y + nLine + 1)};
        style::DrawFocusRect(hdc, rcFocus);
    }
}

LRESULT OnPaint(HWND hwnd) {
    PaintDC dc(hwnd);
    ButtonState* pst = OwnState<ButtonState>(hwnd);
    Window* pWnd = FromHandle(hwnd);
    if (!dc.hdc() || !pWnd) return 0;
    // Any style that is not a check box is painted as a push button.
    if (IsCheckKind(Kind(hwnd))) PaintCheck(hwnd, dc.hdc(), *pst, *pWnd);
    else PaintPush(hwnd, dc.hdc(), *pst, *pWnd);
    return 0;
}

void SetPushed(HWND hwnd, ButtonState& st, bool bPushed) {
    // While the button is held, mouse moves arrive in numbers; only a real change repaints.
    if (st.bPushed == bPushed) return;
    st.bPushed = bPushed;
    Redraw(hwnd);
}

// The click: an automatic check box toggles, then the parent hears of it.
// The parent may destroy the button: nothing follows the notification.
void Click(HWND hwnd) {
    ButtonState* pst = OwnState<ButtonState>(hwnd);
    // The toggle precedes the notification, so a parent that asks for the check state while
    // handling BN_CLICKED gets the new one.
    if (Kind(hwnd) == BS_AUTOCHECKBOX) {
        pst->bChecked = !pst->bChecked;
        Redraw(hwnd);
    }
    NotifyParent(hwnd, BN_CLICKED);
}

// With the capture held, the point may lie outside the client area. PtInRect leaves out the right
// and bottom edges.
bool Inside(HWND hwnd, LPARAM lParam) {
    RECT rc = ClientRect(hwnd);
    int x = MouseX(lParam), y = MouseY(lParam);
    return PtInRect(&rc, MakePoint(x, y));
}

LRESULT OnLButtonDown(HWND hwnd) {
    if (!IsWindowEnabled(hwnd)) return 0;
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (!IsWindow(hwnd)) return 0;  // the focus change may have destroyed it
    // Fetched only after SetFocus, because a pointer taken earlier could outlive the window's
    // state.
    ButtonState* pst = OwnState<ButtonState>(hwnd);
    pst->bMouseDown = true;
    SetCapture(hwnd);
    SetPushed(hwnd, *pst, true);
    return 0;
}

LRESULT OnMouseMove(HWND hwnd, LPARAM lParam) {
    ButtonState* pst = OwnState<ButtonState>(hwnd);
    // Dragging out releases the look and dragging back restores it, but a held Space keeps the
    // button pressed wherever the mouse is.
    if (pst->bMouseDown) SetPushed(hwnd, *pst, Inside(hwnd, lParam) || pst->bSpaceDown);
    return 0;
}

LRESULT OnLButtonUp(HWND hwnd, LPARAM lParam) {
    ButtonState* pst = OwnState<ButtonState>(hwnd);
    if (!pst->bMouseDown) return 0;
    pst->bMouseDown = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    // With Space held too, the mouse release does not click and the button stays pressed; the
    // Space release then makes the one click.
    bool bClick = Inside(hwnd, lParam) && !pst->bSpaceDown;
    SetPushed(hwnd, *pst, pst->bSpaceDown);
    if (bClick) Click(hwnd);
    return 0;
}

LRESULT OnKeyDown(HWND hwnd, WPARAM vk) {
    ButtonState* pst = OwnState<ButtonState>(hwnd);
    if (vk != VK_SPACE || !IsWindowEnabled(hwnd)) return 0;
    // During a mouse press Space is not tracked, so its release finds bSpaceDown false and adds no
    // second click. Auto-repeat is harmless, as SetPushed ignores an unchanged state.
    if (!pst->bMouseDown) {
        pst->bSpaceDown = true;
        SetPushed(hwnd, *pst, true);
    }
    return 0;
}

LRESULT OnKeyUp(HWND hwnd, WPARAM vk) {
    ButtonState* pst = OwnState<ButtonState>(hwnd);
    // A Space release counts only if the press was tracked here, not if the key went down in
    // another window or the focus was lost in between.
    if (vk != VK_SPACE || !pst->bSpaceDown) return 0;
    pst->bSpaceDown = false;
    SetPushed(hwnd, *pst, false);
    // Comes last, after the state is reset: the parent may destroy the button, so pst must not be
    // used afterwards.
    Click(hwnd);
    return 0;
}

LRESULT OnFocus(HWND hwnd, bool bFocus) {
    ButtonState* pst = OwnState<ButtonState>(hwnd);
    pst->bFocus = bFocus;
    if (!bFocus) {
        // Losing the focus cancels a press in progress.
        pst->bSpaceDown = false;
        if (pst->bMouseDown) {
            // With the flag cleared, the button-up that still follows returns early and makes no
            // click.
            pst->bMouseDown = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        // Set directly instead of through SetPushed, since the Redraw below covers both this and
        // the focus change.
        pst->bPushed = false;
    }
    Redraw(hwnd);
    return 0;
}

// Tells the dialog code whether this push button is the default one; the answer follows the
// current style, so it changes after BM_SETSTYLE.
LRESULT OnGetDlgCode(HWND hwnd) {
    switch (Kind(hwnd)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    default: return DLGC_BUTTON;
    }
}

LRESULT OnSetCheck(HWND hwnd, WPARAM wParam) {
    ButtonState* pst = OwnState<ButtonState>(hwnd);
    if (!IsCheckKind(Kind(hwnd))) return 0;
    // Any nonzero value checks the box. The parent is not notified, so it can set a BS_CHECKBOX
    // from its own BN_CLICKED handler without causing another click.
    bool bChecked = wParam != 0;
    if (pst->bChecked != bChecked) {
        pst->bChecked = bChecked;
        Redraw(hwnd);
    }
    return 0;
}

LRESULT OnGetState(HWND hwnd) {
    ButtonState* pst = OwnState<ButtonState>(hwnd);
    // A checked box with the focus that is not pressed gives 1 | 8 = 9.
    return (pst->bChecked ? 1 : 0) | (pst->bPushed ? kStatePushed : 0) | (pst->bFocus ? kStateFocus : 0);
}

LRESULT OnSetStyle(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Window* pWnd = FromHandle(hwnd);
    if (!pWnd) return 0;
    // Only the kind changes; the higher bits of the style survive. A style ending in 0x10 with
    // wParam 1 then ends in 0x11.
    DWORD dwNew = (pWnd->dwStyle & ~0x0FUL) | (wParam & 0x0F);
    if (dwNew != pWnd->dwStyle) {
        pWnd->dwStyle = dwNew;
        if (LOWORD(lParam)) Redraw(hwnd);
    }
    return 0;
}

LRESULT OnGetCheck(HWND hwnd) {
    ButtonState* pst = OwnState<ButtonState>(hwnd);
    return pst->bChecked ? BST_CHECKED : BST_UNCHECKED;
}

LRESULT OnSetState(HWND hwnd, WPARAM wParam) {
    // Changes the look alone: neither tracking flag is set, so no click follows from it.
    SetPushed(hwnd, *OwnState<ButtonState>(hwnd), wParam != 0);
    return 0;
}

}  // namespace

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Handles enter here: a subclass may pass on a message for a window it
    // has just destroyed. Inside, the control's own state is asserted.
    if (!FromHandle(hwnd)) return DefWindowProc(hwnd, uMsg, wParam, lParam);
    switch (uMsg) {
    // Must run before the other handlers, which use the state without a null check.
    case WM_CREATE: StateOf<ButtonState>(hwnd); return 0;
    case WM_PAINT: return OnPaint(hwnd);
    case WM_ERASEBKGND: return 1;  // the paint fills the whole control
    // The second press of a quick pair arrives as a double click; handled as a plain press, it
    // makes a click of its own.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnLButtonDown(hwnd);
    case WM_MOUSEMOVE: return OnMouseMove(hwnd, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(hwnd, lParam);
    case WM_KEYDOWN: return OnKeyDown(hwnd, wParam);
    case WM_KEYUP: return OnKeyUp(hwnd, wParam);
    case WM_SETFOCUS: return OnFocus(hwnd, true);
    case WM_KILLFOCUS: return OnFocus(hwnd, false);
    case WM_GETDLGCODE: return OnGetDlgCode(hwnd);
    case BM_GETCHECK: return OnGetCheck(hwnd);
    case BM_SETCHECK: return OnSetCheck(hwnd, wParam);
    case BM_GETSTATE: return OnGetState(hwnd);
    case BM_SETSTATE: return OnSetState(hwnd, wParam);
    case BM_SETSTYLE: return OnSetStyle(hwnd, wParam, lParam);
    case WM_SETTEXT: return SetWindowTextAndRedraw(hwnd, lParam);
    case WM_GETTEXT: return GetWindowTextOut(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH: return GetWindowTextLengthOf(hwnd);
    case WM_SETFONT:
        AdoptFont(hwnd, wParam);
        Redraw(hwnd);
        return 0;
    // Painting asks IsWindowEnabled each time, so a repaint is all that is needed to grey or
    // restore the text.
    case WM_ENABLE: Redraw(hwnd); return 0;
    default: return DefWindowProc(hwnd, uMsg, wParam, lParam);
    }
}

}  // namespace user
