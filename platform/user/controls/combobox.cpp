// The "COMBOBOX" class: a drop-down list (CBS_DROPDOWNLIST: a selection
// field and a button) or a drop-down combo (CBS_DROPDOWN: an edit field,
// a child EDIT, and a button), optionally sorted (CBS_SORT, case ignored).
// The drop-down list is a "ComboLBox" popup as tall as the template's list
// height allows. Only the user's own changes notify the parent: messages
// such as CB_SETCURSEL and CB_SELECTSTRING change the selection silently.
#include "user/controls/combo.h"
#include "user/controls/control.h"
#include "user/controls/edit.h"
#include "user/controls/style.h"

#include <algorithm>

namespace user {
namespace controls {

// The window procedure is what marks a window as a combo box. A handle to anything else gives
// null, so its data is never read as a ComboState. The list and the two exported functions at the
// end of this file rely on this test.
ComboState* ComboStateOf(HWND hwndCombo) {
    Window* pWnd = FromHandle(hwndCombo);
    if (!pWnd || pWnd->pfnWndProc != ComboBoxWndProc) return nullptr;
    return StateOf<ComboState>(hwndCombo);
}

int ComboItemHeight(HWND hwndCombo) { return FontLineHeight(hwndCombo); }

// Rows are what remains of the template's height once the field and the list's two border pixels
// are taken off. With a template height of 100, a field of 22 and entries of 16, (100 - 22 - 2) /
// 16 gives 4 rows. Fewer entries make the list shorter, and an empty one still counts as 1 row.
int ComboListRows(HWND hwndCombo) {
    ComboState* pst = ComboStateOf(hwndCombo);
    if (!pst) return 1;
    int nRows = (pst->nDropHeight - pst->nFieldHeight - 2) / std::max(1, ComboItemHeight(hwndCombo));
    nRows = std::min<int>(nRows, (int)pst->aItems.size());
    return std::max(1, nRows);
}

}  // namespace controls

namespace {

using namespace controls;

constexpr int kButtonWidth = 16;
// Indices travel in a signed 16-bit WPARAM: the last entry's index is at most this.
constexpr size_t kMaxIndex = 0x7FFF;

// The kind is a number in the low four bits, not a set of flags, so it must be masked and compared
// whole: CBS_DROPDOWNLIST is 3 and shares a bit with CBS_DROPDOWN, which is 2.
DWORD Kind(HWND hwnd) { return StyleOf(hwnd) & 0x0F; }
bool IsDropDownList(HWND hwnd) { return Kind(hwnd) == CBS_DROPDOWNLIST; }
ComboState* State(HWND hwnd) { return OwnState<ComboState>(hwnd); }

RECT ButtonRect(HWND hwnd) {
    RECT rc = ClientRect(hwnd);
    // In a control narrower than the button, the button takes the full width instead of starting
    // left of the control: at width 10, 10 - 16 is raised to 0.
    return RECT{(short)std::max<int>(rc.left, rc.right - kButtonWidth), rc.top, rc.right, rc.bottom};
}

RECT FieldRect(HWND hwnd) {
    RECT rc = ClientRect(hwnd);
    RECT rcButton = ButtonRect(hwnd);
    // The drop-down combo leaves a gap between its edit field and button.
    rc.right = (short)(rcButton.left - (IsDropDownList(hwnd) ? 0 : 2));
    return rc;
}

// The combo keeps only its field's height; the list drops below it.
void Layout(HWND hwnd) {
    ComboState* pst = State(hwnd);
    Window* pWnd = FromHandle(hwnd);
    if (!pWnd) return;
    // Recomputed from the current font on each call, so a font change must come through here: a
    // line height of 16 gives a field of 22. ComboListRows depends on this value as well.
    pst->nFieldHeight = FontLineHeight(hwnd) + 6;
    int w = pWnd->rc.right - pWnd->rc.left;
    if (pWnd->rc.bottom - pWnd->rc.top != pst->nFieldHeight)
        MoveWindow(hwnd, pWnd->rc.left, pWnd->rc.top, w, pst->nFieldHeight, TRUE);
    // The edit field is a child window, so its size has to be set separately. It covers the field
    // area and leaves the button uncovered.
    if (pst->hwndEdit) {
        RECT rcField = FieldRect(hwnd);
        MoveWindow(pst->hwndEdit, 0, 0, rcField.right - rcField.left, pst->nFieldHeight, TRUE);
    }
}

// Returns a copy, empty when nothing is selected, so the text stays usable even if the entries
// change while a message is being handled.
std::string SelectionText(const ComboState& st) {
    if (st.nCurSel < 0 || st.nCurSel >= (int)st.aItems.size()) return std::string();
    return st.aItems[(size_t)st.nCurSel].sText;
}

// Shows the selection in the field: the edit's text, or the selection field.
void ShowSelection(HWND hwnd) {
    ComboState* pst = State(hwnd);
    Window* pWnd = FromHandle(hwnd);
    if (!pWnd) return;
    std::string s = SelectionText(*pst);
    if (pst->hwndEdit) {
        if (pst->nCurSel < 0) return;  // the typed text stays
        // While this flag is set, OnCommand still copies the edit's text on EN_CHANGE but does not
        // tell the parent, which keeps changes made by the program silent.
        pst->bSettingText = true;
        SendMessage(pst->hwndEdit, WM_SETTEXT, 0, (LPARAM)s.c_str());
        // The state goes with the window, so pst must not be touched once the combo is gone.
        if (!IsWindow(hwnd)) return;
        pst->bSettingText = false;
        // Selects the whole text, from 0 to the largest 16-bit position, so that the next typed
        // character replaces it.
        SendMessage(pst->hwndEdit, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        // The combo's own text is taken from the edit and not from s, so the two agree on what the
        // edit really holds.
        if (Window* pEdit = FromHandle(pst->hwndEdit)) pWnd->sText = pEdit->sText;
    } else {
        pWnd->sText = s;
        Redraw(hwnd);
    }
    if (pst->hwndList) Redraw(pst->hwndList);
}

// Keeps the entry visible in the list.
void ScrollListTo(HWND hwnd, ComboState& st, int nIndex) {
    // Moves the first row as little as needed. With 5 rows and the top at 0, entry 7 moves the top
    // to 7 - 5 + 1 = 3, which shows entries 3 to 7. The final clamp avoids blank rows below the
    // last entry. An index of -1 leaves the scroll position alone.
    int nRows = ComboListRows(hwnd);
    if (nIndex < 0) return;
    if (nIndex < st.nListTop) st.nListTop = nIndex;
    else if (nIndex >= st.nListTop + nRows) st.nListTop = nIndex - nRows + 1;
    st.nListTop = std::max(0, std::min(st.nListTop, (int)st.aItems.size() - nRows));
}

// Sets the selection; returns the index or CB_ERR when it was cleared.
LRESULT SetCurSel(HWND hwnd, int nIndex) {
    // Silent route for changing the selection, used by CB_SETCURSEL and, through SelectByUser, by
    // the user's input too. An index out of range, including -1, clears the selection. Message
    // handlers can run in here, so callers that go on using the combo must check that it still
    // exists.
    ComboState* pst = State(hwnd);
    bool bValid = nIndex >= 0 && nIndex < (int)pst->aItems.size();
    pst->nCurSel = bValid ? nIndex : -1;
    // The highlight in an open list follows the selection, which is how the arrow keys move it.
    pst->nListHot = pst->nCurSel;
    ScrollListTo(hwnd, *pst, pst->nCurSel);
    // ShowSelection leaves the edit's text alone when nothing is selected, so an explicit clearing
    // has to empty the edit here.
    if (!bValid && pst->hwndEdit) {
        pst->bSettingText = true;
        SendMessage(pst->hwndEdit, WM_SETTEXT, 0, (LPARAM) "");
        if (!IsWindow(hwnd)) return CB_ERR;
        pst->bSettingText = false;
        if (Window* pWnd = FromHandle(hwnd)) pWnd->sText.clear();
    }
    ShowSelection(hwnd);
    return bValid ? nIndex : CB_ERR;
}

// A selection made by the user: notifies when it changed.
void SelectByUser(HWND hwnd, int nIndex) {
    ComboState* pst = State(hwnd);
    if (pst->aItems.empty()) return;
    // Lets callers pass an index beyond either end. Down on the last of 5 entries asks for 5, gets
    // 4, finds it already selected and sends no notification.
    nIndex = std::max(0, std::min(nIndex, (int)pst->aItems.size() - 1));
    if (nIndex == pst->nCurSel) return;
    // The new selection is in place before the parent hears of it, so a CB_GETCURSEL sent from its
    // CBN_SELCHANGE handler returns the new index.
    SetCurSel(hwnd, nIndex);
    NotifyParent(hwnd, CBN_SELCHANGE);
}

// The first entry beginning with the text (case ignored), searching after
// nStart to the end and then from entry 0; nStart -1 searches all.
int FindPrefix(const ComboState& st, int nStart, const std::string& sPrefix) {
    // The starting entry is tested last, so a sole match is found again. With 4 entries and nStart
    // 2 the order is 3, 0, 1, 2; with nStart -1 it is 0, 1, 2, 3. Without entries the loop does
    // not run, so there is no division by zero.
    int nCount = (int)st.aItems.size();
    if (nStart < -1 || nStart >= nCount) nStart = -1;
    for (int k = 1; k <= nCount; ++k) {
        int i = (nStart + k) % nCount;
        if (StartsWithNoCase(st.aItems[(size_t)i].sText, sPrefix)) return i;
    }
    return CB_ERR;
}

// --- The list ----------------------------------------------------------------

void DropDown(HWND hwnd) {
    ComboState* pst = State(hwnd);
    if (pst->bDropped) return;
    // Sent before the list is measured, so a parent that fills the combo in its CBN_DROPDOWN
    // handler gets a list sized for the new entries.
    NotifyParent(hwnd, CBN_DROPDOWN);
    // The parent's handler may have destroyed the combo or already opened the list through
    // CB_SHOWDROPDOWN.
    if (!IsWindow(hwnd) || pst->bDropped) return;
    RECT rcSurface = SurfaceRect(hwnd);
    int nItem = ComboItemHeight(hwnd);
    int nHeight = ComboListRows(hwnd) * nItem + 2;
    int y = rcSurface.bottom;
    if (Window* pTop = FromHandle(GetTopLevel(hwnd)); pTop && pTop->pSurface) {
        // Room between the field and the bottom edge of the top-level window's surface. On a
        // surface 200 high with the field from 158 to 180, 20 pixels remain; a list of 66 does not
        // fit, there is more room above, and it opens at 158 - 66 = 92.
        int nRoom = pTop->pSurface->nHeight - y;
        if (nRoom < nHeight && rcSurface.top > nRoom) {
            // More room above: the list opens upwards.
            nHeight = std::min(nHeight, (int)rcSurface.top);
            y = rcSurface.top - nHeight;
        } else if (nRoom < nHeight) {
            // Below is at least as roomy as above, so the list stays there and is cut to the room
            // left, but never to less than one entry and its border.
            nHeight = std::max(nItem + 2, nRoom);
        }
    }
    // The list takes over the combo's WS_VSCROLL, but shows a scroll bar only when there are more
    // entries than rows.
    DWORD dwStyle = WS_POPUP | WS_BORDER | (StyleOf(hwnd) & WS_VSCROLL);
    HWND hwndList = CreateWindowEx(0, "ComboLBox", "", dwStyle, rcSurface.left, y, rcSurface.right - rcSurface.left,
                                   nHeight, hwnd, 0, nullptr);
    if (!IsWindow(hwnd) || !hwndList) return;
    // The list paints its rows with its own font's line height but finds the entry under the
    // pointer with the combo's, so both windows must use the same font.
    if (Window* pList = FromHandle(hwndList)) pList->hFont = FontOf(hwnd);
    // Recorded before the popup is shown and takes the capture, so that a CloseUp from then on
    // finds the window to destroy.
    pst->hwndList = hwndList;
    pst->bDropped = true;
    pst->nListHot = pst->nCurSel;
    ScrollListTo(hwnd, *pst, pst->nCurSel);
    ShowPopup(hwndList, true);
    SetCapture(hwndList);  // a click anywhere else closes the list
    Redraw(hwnd);
}

// Does nothing when the list is closed, so callers need not test first. It ends by notifying the
// parent, which may destroy the combo; callers that continue must check IsWindow.
void CloseUp(HWND hwnd) {
    ComboState* pst = State(hwnd);
    if (!pst->bDropped) return;
    HWND hwndList = pst->hwndList;
    // Cleared before the capture is released and the window destroyed. A nested call during those
    // steps then returns at once, and CBN_CLOSEUP is sent a single time.
    pst->bDropped = false;
    pst->hwndList = nullptr;
    if (hwndList) {
        if (GetCapture() == hwndList) ReleaseCapture();
        ShowPopup(hwndList, false);
        DestroyWindow(hwndList);
    }
    Redraw(hwnd);
    NotifyParent(hwnd, CBN_CLOSEUP);
}

// --- Painting ----------------------------------------------------------------

LRESULT OnPaint(HWND hwnd) {
    PaintDC dc(hwnd);
    ComboState* pst = State(hwnd);
    Window* pWnd = FromHandle(hwnd);
    HDC hdc = dc.hdc();
    if (!hdc || !pWnd) return 0;
    RECT rc = ClientRect(hwnd);
    // Covers the whole client area, including the gap beside the edit field. WM_ERASEBKGND can
    // therefore report the background as done.
    style::FillSolid(hdc, rc, kColorFace);
    style::DrawDropButton(hdc, ButtonRect(hwnd), pst->bDropped, !IsWindowEnabled(hwnd));
    if (!IsDropDownList(hwnd)) return 0;  // the edit field paints itself
    RECT rcField = FieldRect(hwnd);
    style::FillSolid(hdc, rcField, kColorWindow);
    style::FrameSolid(hdc, rcField, kColorText);
    std::string s = SelectionText(*pst);
    int nLine = LineHeight(hdc);
    RECT rcText = RectInflate(rcField, -2, -2);
    bool bEnabled = IsWindowEnabled(hwnd);
    // The selected text is highlighted only while the control has the focus. With the focus but no
    // selection, just the focus rectangle further down is drawn.
    if (pst->bFocus && bEnabled && pst->nCurSel >= 0) {
        style::FillSolid(hdc, rcText, kColorHighlight);
        SetTextColor(hdc, kColorHighlightText);
    } else {
        SetTextColor(hdc, bEnabled ? kColorText : kColorGrayText);
    }
    // Keeps a long entry from running over the frame and the button.
    IntersectClipRect(hdc, rcText.left, rcText.top, rcText.right, rcText.bottom);
    SetBkMode(hdc, TRANSPARENT);
    // Centres the line vertically: in a field of 22 the inner area is 18 high, so a line of 16
    // starts 1 pixel down.
    TextOut(hdc, rcText.left + 1, rcText.top + ((rcText.bottom - rcText.top) - nLine) / 2, s.data(), (int)s.size());
    if (pst->bFocus && bEnabled) style::DrawFocusRect(hdc, rcText);
    return 0;
}

// --- Input -------------------------------------------------------------------

LRESULT OnLButtonDown(HWND hwnd) {
    if (!IsWindowEnabled(hwnd)) return 0;
    if (GetFocus() != hwnd && GetFocus() != State(hwnd)->hwndEdit) SetFocus(hwnd);
    if (!IsWindow(hwnd)) return 0;  // the focus change may have destroyed it
    // Fetched after the focus change, since the state does not outlive the window.
    ComboState* pst = State(hwnd);
    if (pst->bDropped) CloseUp(hwnd);
    else DropDown(hwnd);
    return 0;
}

LRESULT OnKeyDown(HWND hwnd, WPARAM vk) {
    ComboState* pst = State(hwnd);
    // One row less than a full page, so an entry of the old page stays in view: 5 rows give a step
    // of 4.
    int nPage = std::max(1, ComboListRows(hwnd) - 1);
    int nCount = (int)pst->aItems.size();
    switch (vk) {
    case VK_F4:
        if (pst->bDropped) CloseUp(hwnd);
        else DropDown(hwnd);
        break;
    // Without a selection, Up picks the first entry. Down needs no such case, because -1 + 1 is
    // already 0. Steps past either end are clamped in SelectByUser.
    case VK_UP: SelectByUser(hwnd, pst->nCurSel < 0 ? 0 : pst->nCurSel - 1); break;
    case VK_DOWN: SelectByUser(hwnd, pst->nCurSel + 1); break;
    case VK_PRIOR: SelectByUser(hwnd, pst->nCurSel < 0 ? 0 : pst->nCurSel - nPage); break;
    case VK_NEXT: SelectByUser(hwnd, pst->nCurSel + nPage); break;
    case VK_HOME:
        // Home and End select only in a drop-down list; in a drop-down combo they leave the
        // selection as it is.
        if (IsDropDownList(hwnd)) SelectByUser(hwnd, 0);
        break;
    case VK_END:
        if (IsDropDownList(hwnd)) SelectByUser(hwnd, nCount - 1);
        break;
    // Both keys just close the list. The arrow keys have already changed the selection and
    // notified the parent, and Escape does not bring the old one back.
    case VK_RETURN:
    case VK_ESCAPE: CloseUp(hwnd); break;
    default: break;
    }
    return 0;
}

LRESULT OnSysKeyDown(HWND hwnd, UINT uMsg, WPARAM vk, LPARAM lParam) {
    ComboState* pst = State(hwnd);
    if (vk == VK_DOWN || vk == VK_UP) {  // Alt+Down and Alt+Up open and close
        if (pst->bDropped) CloseUp(hwnd);
        else DropDown(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, uMsg, vk, lParam);
}

// Typing a character in a drop-down list selects the next entry that
// begins with it.
LRESULT OnChar(HWND hwnd, WPARAM ch) {
    ComboState* pst = State(hwnd);
    if (!IsDropDownList(hwnd) || ch < 0x20 || ch > 0xFF || pst->aItems.empty()) return 0;
    // The search begins after the current entry, so repeating a letter walks through its matches.
    // With Apple, Avocado and Banana and Apple selected, "a" goes to Avocado and a second "a"
    // wraps round to Apple.
    int n = FindPrefix(*pst, pst->nCurSel, std::string(1, (char)ch));
    if (n != CB_ERR) SelectByUser(hwnd, n);
    return 0;
}

LRESULT OnMouseWheel(HWND hwnd, WPARAM wParam) {
    ComboState* pst = State(hwnd);
    int nDelta = (short)wParam;
    if (nDelta == 0) return 0;
    // An open list scrolls and keeps the selection. With the list closed, the wheel moves the
    // selection by one entry per message, whatever the size of the delta; a positive delta goes to
    // the previous entry.
    if (pst->bDropped && pst->hwndList) return SendMessage(pst->hwndList, WM_MOUSEWHEEL, wParam, 0);
    SelectByUser(hwnd, pst->nCurSel < 0 ? 0 : pst->nCurSel + (nDelta > 0 ? -1 : 1));
    return 0;
}

LRESULT OnSetFocus(HWND hwnd) {
    ComboState* pst = State(hwnd);
    // A drop-down combo hands the focus on to its edit field. The parent's CBN_SETFOCUS is then
    // sent when the edit reports EN_SETFOCUS, so it is not sent here, and bFocus stays false.
    if (pst->hwndEdit) {
        SetFocus(pst->hwndEdit);
        if (IsWindow(hwnd)) SendMessage(pst->hwndEdit, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        return 0;
    }
    pst->bFocus = true;
    Redraw(hwnd);
    NotifyParent(hwnd, CBN_SETFOCUS);
    return 0;
}

LRESULT OnKillFocus(HWND hwnd) {
    ComboState* pst = State(hwnd);
    // With an edit field, the combo loses the focus simply by passing it on. Closing the list and
    // sending CBN_KILLFOCUS wait for the edit's EN_KILLFOCUS.
    if (pst->hwndEdit) return 0;
    pst->bFocus = false;
    CloseUp(hwnd);
    // CloseUp has notified the parent, which may have destroyed the combo.
    if (IsWindow(hwnd)) {
        Redraw(hwnd);
        NotifyParent(hwnd, CBN_KILLFOCUS);
    }
    return 0;
}

// Notifications of the edit field.
LRESULT OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    ComboState* pst = State(hwnd);
    if (wParam != kComboEditId) return 0;
    // Uses the 16-bit WM_COMMAND layout: the control's id is in wParam and the notification code
    // in the high word of lParam.
    WORD wCode = HIWORD(lParam);
    switch (wCode) {
    case EN_CHANGE:
        // The window's own text follows the edit on every change, including those the combo makes
        // itself; only the notifications below depend on who made the change.
        if (Window* pWnd = FromHandle(hwnd))
            if (Window* pEdit = FromHandle(pst->hwndEdit)) pWnd->sText = pEdit->sText;
        if (!pst->bSettingText) {
            NotifyParent(hwnd, CBN_EDITUPDATE);
            if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_EDITCHANGE);
        }
        break;
    case EN_SETFOCUS: NotifyParent(hwnd, CBN_SETFOCUS); break;
    case EN_KILLFOCUS:
        CloseUp(hwnd);
        if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_KILLFOCUS);
        break;
    default: break;
    }
    return 0;
}

// --- Messages ----------------------------------------------------------------

LRESULT OnCreate(HWND hwnd) {
    ComboState* pst = State(hwnd);
    Window* pWnd = FromHandle(hwnd);
    if (!pWnd) return -1;
    // Must be read before Layout shrinks the window to its field, because this is the only record
    // of how tall the list may become.
    pst->nDropHeight = pWnd->rc.bottom - pWnd->rc.top;
    if (!IsDropDownList(hwnd)) {
        DWORD dwEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | ((pWnd->dwStyle & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
        std::string sText = pWnd->sText;
        // The size of 1 by 1 is provisional; Layout below gives the edit its real size.
        HWND hwndEdit = CreateWindowEx(0, "EDIT", sText.c_str(), dwEdit, 0, 0, 1, 1, hwnd, kComboEditId, nullptr);
        // Returning -1 from WM_CREATE makes the creation of the combo fail.
        if (!IsWindow(hwnd) || !hwndEdit) return -1;
        pst->hwndEdit = hwndEdit;
    }
    Layout(hwnd);
    return 0;
}

// The window procedure adopts the font first, so FontOf and Layout already see the new one. The
// template height stays, so a larger font means fewer rows: at 100 pixels, going from a line of 16
// to 20 makes the field 26 and the rows (100 - 26 - 2) / 20 = 3 instead of 4.
LRESULT OnSetFont(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    ComboState* pst = State(hwnd);
    if (pst->hwndEdit) {
        if (Window* pEdit = FromHandle(pst->hwndEdit)) pEdit->hFont = FontOf(hwnd);
        SendMessage(pst->hwndEdit, WM_SETFONT, wParam, lParam);
    }
    Layout(hwnd);
    Redraw(hwnd);
    return 0;
}

LRESULT OnAddString(HWND hwnd, LPARAM lParam) {
    ComboState* pst = State(hwnd);
    if (!lParam) return CB_ERR;
    if (pst->aItems.size() > kMaxIndex) return CB_ERRSPACE;
    ComboItem item{TextOfLParam(lParam), 0};
    size_t nAt = pst->aItems.size();
    if (StyleOf(hwnd) & CBS_SORT) {
        // After the entries that sort before it or equal it.
        auto it = std::upper_bound(
            pst->aItems.begin(), pst->aItems.end(), item,
            [](const ComboItem& a, const ComboItem& b) { return CompareNoCase(a.sText, b.sText) < 0; });
        nAt = (size_t)(it - pst->aItems.begin());
    }
    pst->aItems.insert(pst->aItems.begin() + (long)nAt, item);
    // Keeps the same entry selected when one is put at or before it: with entry 2 selected, an
    // insertion at 1 makes it 3. No selection, -1, is below any position and stays.
    if (pst->nCurSel >= (int)nAt) ++pst->nCurSel;
    if (pst->hwndList) Redraw(pst->hwndList);
    return (LRESULT)nAt;
}

LRESULT OnInsertString(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    ComboState* pst = State(hwnd);
    if (!lParam) return CB_ERR;
    int nAt = (short)wParam;
    // -1 appends. CBS_SORT is not consulted here, so the entry goes exactly where the caller asks.
    if (nAt == -1) nAt = (int)pst->aItems.size();
    if (nAt < 0 || nAt > (int)pst->aItems.size()) return CB_ERR;
    if (pst->aItems.size() > kMaxIndex) return CB_ERRSPACE;
    pst->aItems.insert(pst->aItems.begin() + nAt, ComboItem{TextOfLParam(lParam), 0});
    if (pst->nCurSel >= nAt) ++pst->nCurSel;
    if (pst->hwndList) Redraw(pst->hwndList);
    return nAt;
}

LRESULT OnDeleteString(HWND hwnd, WPARAM wParam) {
    ComboState* pst = State(hwnd);
    int nAt = (short)wParam;
    if (nAt < 0 || nAt >= (int)pst->aItems.size()) return CB_ERR;
    pst->aItems.erase(pst->aItems.begin() + nAt);
    // Deleting the selected entry leaves no selection, but a drop-down combo keeps the text in its
    // edit field. Deleting an earlier entry moves the index down by one, so the same entry stays
    // selected.
    if (pst->nCurSel == nAt) {
        pst->nCurSel = -1;
        if (!pst->hwndEdit)
            if (Window* pWnd = FromHandle(hwnd)) pWnd->sText.clear();
    } else if (pst->nCurSel > nAt) {
        --pst->nCurSel;
    }
    // Keeps the first row on an existing entry, or at 0 when none is left.
    pst->nListTop = std::max(0, std::min(pst->nListTop, (int)pst->aItems.size() - 1));
    Redraw(hwnd);
    if (pst->hwndList) Redraw(pst->hwndList);
    return (LRESULT)pst->aItems.size();
}

LRESULT OnResetContent(HWND hwnd) {
    ComboState* pst = State(hwnd);
    pst->aItems.clear();
    pst->nListTop = 0;
    // The entries are gone by now, so this drops the selection and the highlight and empties the
    // edit field, without notifying the parent.
    SetCurSel(hwnd, -1);
    if (IsWindow(hwnd) && !pst->hwndEdit)
        if (Window* pWnd = FromHandle(hwnd)) pWnd->sText.clear();
    Redraw(hwnd);
    return CB_OKAY;
}

LRESULT OnGetLbText(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    ComboState* pst = State(hwnd);
    int n = (short)wParam;
    char* pszOut = reinterpret_cast<char*>(lParam);
    if (n < 0 || n >= (int)pst->aItems.size() || !pszOut) return CB_ERR;
    const std::string& s = pst->aItems[(size_t)n].sText;
    // The message carries no buffer size. The caller must provide the length reported by
    // CB_GETLBTEXTLEN plus one byte for the terminating zero.
    std::memcpy(pszOut, s.c_str(), s.size() + 1);
    return (LRESULT)s.size();
}

LRESULT OnFindString(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    ComboState* pst = State(hwnd);
    if (!lParam || pst->aItems.empty()) return CB_ERR;
    return FindPrefix(*pst, (short)wParam, TextOfLParam(lParam));
}

LRESULT OnSelectString(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    LRESULT n = OnFindString(hwnd, wParam, lParam);
    if (n == CB_ERR) return CB_ERR;  // the selection stays
    return SetCurSel(hwnd, (int)n);
}

// With an edit field, any text is accepted and the selected index stays as it was. Without one,
// the text can only pick an existing entry; if none is equal, the result is CB_ERR and the
// selection stays.
LRESULT OnSetText(HWND hwnd, LPARAM lParam) {
    ComboState* pst = State(hwnd);
    if (pst->hwndEdit) {
        pst->bSettingText = true;
        SendMessage(pst->hwndEdit, WM_SETTEXT, 0, lParam);
        if (!IsWindow(hwnd)) return FALSE;
        pst->bSettingText = false;
        if (Window* pWnd = FromHandle(hwnd))
            if (Window* pEdit = FromHandle(pst->hwndEdit)) pWnd->sText = pEdit->sText;
        return TRUE;
    }
    // A drop-down list shows only its entries: the text selects the entry
    // equal to it (case ignored), if any.
    std::string s = TextOfLParam(lParam);
    for (size_t i = 0; i < pst->aItems.size(); ++i)
        if (CompareNoCase(pst->aItems[i].sText, s) == 0) {
            SetCurSel(hwnd, (int)i);
            return TRUE;
        }
    return CB_ERR;
}

LRESULT OnGetText(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    ComboState* pst = State(hwnd);
    if (pst->hwndEdit) return SendMessage(pst->hwndEdit, WM_GETTEXT, wParam, lParam);
    return CopyTextOut(SelectionText(*pst), wParam, lParam);
}

LRESULT OnGetTextLength(HWND hwnd) {
    ComboState* pst = State(hwnd);
    if (pst->hwndEdit) return SendMessage(pst->hwndEdit, WM_GETTEXTLENGTH, 0, 0);
    return (LRESULT)SelectionText(*pst).size();
}

// Serves both CB_GETITEMDATA and CB_SETITEMDATA, so the two share the same index check.
LRESULT OnItemData(HWND hwnd, WPARAM wParam, LPARAM lParam, bool bSet) {
    ComboState* pst = State(hwnd);
    int n = (short)wParam;
    if (n < 0 || n >= (int)pst->aItems.size()) return CB_ERR;
    if (bSet) {
        pst->aItems[(size_t)n].lData = (LONG)lParam;
        return CB_OKAY;
    }
    return pst->aItems[(size_t)n].lData;
}

LRESULT OnDestroy(HWND hwnd) {
    ComboState* pst = State(hwnd);
    // Like CloseUp, clears the state before destroying the list, but sends no CBN_CLOSEUP, as the
    // combo itself is going away.
    if (pst->hwndList) {
        HWND hwndList = pst->hwndList;
        pst->hwndList = nullptr;
        pst->bDropped = false;
        if (GetCapture() == hwndList) ReleaseCapture();
        DestroyWindow(hwndList);
    }
    return 0;
}

LRESULT OnEnable(HWND hwnd, WPARAM wParam) {
    // The edit is a window of its own and must be enabled or disabled along with the combo.
    if (ComboState* pst = State(hwnd); pst->hwndEdit) EnableWindow(pst->hwndEdit, wParam != 0);
    Redraw(hwnd);
    return 0;
}

// An open list keeps Enter and Escape; Tab still moves on (and closes it).
LRESULT OnGetDlgCode(HWND hwnd, WPARAM vk) {
    ComboState* pst = State(hwnd);
    return DLGC_WANTARROWS | DLGC_WANTCHARS | (pst->bDropped && vk != VK_TAB ? DLGC_WANTALLKEYS : 0);
}

LRESULT OnGetCount(HWND hwnd) {
    ComboState* pst = State(hwnd);
    return pst ? (LRESULT)pst->aItems.size() : CB_ERR;
}

LRESULT OnGetCurSel(HWND hwnd) {
    ComboState* pst = State(hwnd);
    return pst ? pst->nCurSel : CB_ERR;
}

LRESULT OnGetLbTextLen(HWND hwnd, WPARAM wParam) {
    ComboState* pst = State(hwnd);
    int n = (short)wParam;
    if (n < 0 || n >= (int)pst->aItems.size()) return CB_ERR;
    return (LRESULT)pst->aItems[(size_t)n].sText.size();
}

// The edit field's messages, for a drop-down combo only.
LRESULT ToEdit(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT lDone) {
    ComboState* pst = State(hwnd);
    if (!pst->hwndEdit) return CB_ERR;
    LRESULT l = SendMessage(pst->hwndEdit, uMsg, wParam, lParam);
    // A nonzero lDone replaces the edit's reply: CB_LIMITTEXT and CB_SETEDITSEL answer TRUE, while
    // CB_GETEDITSEL passes 0 to get the edit's own result back.
    return lDone ? lDone : l;
}

LRESULT OnShowDropDown(HWND hwnd, WPARAM wParam) {
    if (wParam) DropDown(hwnd);
    else CloseUp(hwnd);
    return TRUE;
}

LRESULT OnGetDroppedState(HWND hwnd) {
    ComboState* pst = State(hwnd);
    return pst->bDropped;
}

}  // namespace

namespace controls {

void ComboChooseFromList(HWND hwndCombo, int nIndex) {
    if (!ComboStateOf(hwndCombo)) return;
    // Selecting comes before closing, so the parent receives CBN_SELCHANGE first and CBN_CLOSEUP
    // after it. The state is looked up again in between because the first notification may destroy
    // the combo.
    SelectByUser(hwndCombo, nIndex);
    if (ComboStateOf(hwndCombo)) CloseUp(hwndCombo);
}

void ComboCloseList(HWND hwndCombo) {
    if (ComboStateOf(hwndCombo)) CloseUp(hwndCombo);
}

}  // namespace controls

LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Handles enter here: a subclass may pass on a message for a window it
    // has just destroyed. Inside, the control's own state is asserted.
    if (!FromHandle(hwnd)) return DefWindowProc(hwnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CREATE: return OnCreate(hwnd);
    case WM_DESTROY: return OnDestroy(hwnd);
    case WM_PAINT: return OnPaint(hwnd);
    case WM_ERASEBKGND: return 1;  // the paint fills the whole control
    // AdoptFont has to run first, since OnSetFont measures with the font the window then holds.
    case WM_SETFONT: AdoptFont(hwnd, wParam); return OnSetFont(hwnd, wParam, lParam);
    case WM_ENABLE: return OnEnable(hwnd, wParam);
    case WM_SETFOCUS: return OnSetFocus(hwnd);
    case WM_KILLFOCUS: return OnKillFocus(hwnd);
    case WM_LBUTTONDOWN:
    // The second press of a double click counts as an ordinary press, so it toggles the list
    // again.
    case WM_LBUTTONDBLCLK: return OnLButtonDown(hwnd);
    case WM_MOUSEWHEEL: return OnMouseWheel(hwnd, wParam);
    case WM_KEYDOWN: return OnKeyDown(hwnd, wParam);
    case WM_SYSKEYDOWN: return OnSysKeyDown(hwnd, uMsg, wParam, lParam);
    case WM_CHAR: return OnChar(hwnd, wParam);
    case WM_COMMAND: return OnCommand(hwnd, wParam, lParam);
    case WM_GETDLGCODE: return OnGetDlgCode(hwnd, wParam);
    case WM_SETTEXT: return OnSetText(hwnd, lParam);
    case WM_GETTEXT: return OnGetText(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH: return OnGetTextLength(hwnd);
    case CB_ADDSTRING: return OnAddString(hwnd, lParam);
    case CB_INSERTSTRING: return OnInsertString(hwnd, wParam, lParam);
    case CB_DELETESTRING: return OnDeleteString(hwnd, wParam);
    case CB_RESETCONTENT: return OnResetContent(hwnd);
    case CB_GETCOUNT: return OnGetCount(hwnd);
    case CB_GETCURSEL: return OnGetCurSel(hwnd);
    // The index is read as a signed 16-bit number, so 0xFFFF arrives as -1 and clears the
    // selection.
    case CB_SETCURSEL: return SetCurSel(hwnd, (short)wParam);
    case CB_GETLBTEXT: return OnGetLbText(hwnd, wParam, lParam);
    case CB_GETLBTEXTLEN: return OnGetLbTextLen(hwnd, wParam);
    case CB_FINDSTRING: return OnFindString(hwnd, wParam, lParam);
    case CB_SELECTSTRING: return OnSelectString(hwnd, wParam, lParam);
    case CB_LIMITTEXT: return ToEdit(hwnd, EM_LIMITTEXT, wParam, 0, TRUE);
    case CB_GETEDITSEL: return ToEdit(hwnd, EM_GETSEL, 0, 0, 0);
    case CB_SETEDITSEL: return ToEdit(hwnd, EM_SETSEL, 0, lParam, TRUE);
    case CB_SHOWDROPDOWN: return OnShowDropDown(hwnd, wParam);
    case CB_GETDROPPEDSTATE: return OnGetDroppedState(hwnd);
    case CB_GETITEMDATA: return OnItemData(hwnd, wParam, lParam, false);
    case CB_SETITEMDATA: return OnItemData(hwnd, wParam, lParam, true);
    default: return DefWindowProc(hwnd, uMsg, wParam, lParam);
    }
}

}  // namespace user
