// The headless host's control API (headless.h): message boxes answered by a
// policy, the queue processed as a dialog's loop does, and real input
// (mouse, keys, text) addressed by control.
#include "host/headless/headless.h"

#include "gdi/gdi_surface.h"
#include "host/headless/headless_driver.h"
#include "kernel/codepage.h"
#include "user/input.h"
#include "user/wm.h"

#include <algorithm>

namespace headless {

namespace {

// Empty means that DefaultAnswer decides.
MessageBoxPolicy s_policy;
std::vector<MESSAGE_BOX_RECORD> s_boxes;

int DefaultAnswer(const MESSAGE_BOX_RECORD& r) {
    switch (r.fuStyle & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
    }
}

// The record is stored before the policy runs, so a policy that reads MessageBoxes() finds the
// current box last in the list. The policy gets the local copy r, which stays valid if it changes
// the list.
int AskPolicy(const user::MessageBoxInfo& info) {
    MESSAGE_BOX_RECORD r;
    r.sText = info.sText;
    r.sCaption = info.sCaption;
    r.fuStyle = info.fuStyle;
    r.hwndBox = info.hwndBox;
    r.hwndOwner = info.hwndOwner;
    s_boxes.push_back(r);
    size_t n = s_boxes.size() - 1;
    int nAnswer = s_policy ? s_policy(r) : DefaultAnswer(r);
    // Found again by index, since the policy may have cleared the list or made it reallocate
    // through a nested box.
    if (n < s_boxes.size()) s_boxes[n].nAnswer = nAnswer;
    return nAnswer;
}

// Overwrites the policy's answer with the one the box really closed with. The search runs from the
// newest record, and the handle is cleared so that a later box reusing its value cannot match this
// record.
void BoxClosed(HWND hwndBox, int nAnswer) {
    for (auto it = s_boxes.rbegin(); it != s_boxes.rend(); ++it)
        if (it->hwndBox == hwndBox) {
            it->nAnswer = nAnswer;
            it->hwndBox = nullptr;
            return;
        }
}

user::Window* Top(HWND hwnd) {
    user::Window* p = user::LiveWindow(hwnd);
    return p ? user::TopLevelOf(p) : nullptr;
}

// A visible control of the dialog and its top-level window.
bool FindControl(HWND hDlg, int idCtrl, HWND& hCtrl, HWND& hTop) {
    hCtrl = GetDlgItem(hDlg, idCtrl);
    if (!hCtrl || !IsWindowVisible(hCtrl)) return false;
    hTop = user::GetTopLevel(hCtrl);
    return hTop != nullptr;
}

// A visible control that takes a user's input: it and the windows it lies
// in, up to its top-level, are enabled.
bool FindInputControl(HWND hDlg, int idCtrl, HWND& hCtrl, HWND& hTop) {
    if (!FindControl(hDlg, idCtrl, hCtrl, hTop)) return false;
    for (HWND h = hCtrl; h; h = h == hTop ? nullptr : GetParent(h))
        if (!IsWindowEnabled(h)) return false;
    return true;
}

// The open drop-down list of a combo box, or null.
HWND DroppedList(HWND hwndTop, HWND hCombo) {
    if (!SendMessage(hCombo, CB_GETDROPPEDSTATE, 0, 0)) return nullptr;
    for (HWND h : user::ShownPopups(hwndTop))
        if (GetParent(h) == hCombo) return h;
    return nullptr;
}

// A point of a row that the open list shows whole (half-way down, near its
// left end) in the top-level's surface coordinates; false when the list
// does not show it.
bool ShownRowPoint(HWND hwndTop, HWND hList, int nRow, POINT& pt) {
    RECT rcRow, rcList;
    GetClientRect(hList, &rcList);
    if (SendMessage(hList, LB_GETITEMRECT, (WPARAM)nRow, reinterpret_cast<LPARAM>(&rcRow)) == LB_ERR ||
        rcRow.top < rcList.top || rcRow.bottom > rcList.bottom)
        return false;
    pt = user::MakePoint(rcRow.left + 3, (rcRow.top + rcRow.bottom) / 2);
    ClientToScreen(hList, &pt);
    ScreenToClient(hwndTop, &pt);
    return true;
}

// Press and release carry the same modifiers. The input is addressed to the top-level window; the
// focus decides which control gets it.
void KeyTo(HWND hwndTop, int vk, unsigned fMods = 0) {
    user::InputKey(user::IdOf(hwndTop), vk, true, fMods);
    user::InputKey(user::IdOf(hwndTop), vk, false, fMods);
}

}  // namespace

void Install() {
    host::SetDriver(driver::Record());
    user::SetMessageBoxHook(AskPolicy);
    user::SetMessageBoxClosedHook(BoxClosed);
}

// The box records are cleared last, so that any made while user::ResetAll runs go too.
void Reset() {
    Install();
    user::ResetAll();
    driver::Reset();
    s_policy = nullptr;
    s_boxes.clear();
}

void SetMessageBoxPolicy(MessageBoxPolicy policy) { s_policy = std::move(policy); }
const std::vector<MESSAGE_BOX_RECORD>& MessageBoxes() { return s_boxes; }
void ClearMessageBoxes() { s_boxes.clear(); }

// Returns the number of messages removed, including those IsDialogMessage consumed.
int DispatchPending() {
    int n = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        // The peek above left the message in the queue, so WM_QUIT stays there for the program's
        // own loop to find.
        if (msg.message == WM_QUIT) break;
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        ++n;
        user::Window* pTop = Top(msg.hwnd);
        if (pTop && pTop->bDialog && IsDialogMessage(pTop->hwnd, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return n;
}

// Steps the virtual clock from timer to timer, handling messages at each stop. With nMs 100 and
// one timer every 30 ms it stops at 30, 60 and 90; the next would be 120, so it goes straight to
// 100. tNow is a reference: assigning it moves the driver's clock.
void RunFor(uint32_t nMs) {
    uint64_t& tNow = driver::Clock();
    uint64_t tEnd = tNow + nMs;
    DispatchPending();
    for (;;) {
        int64_t nNext = user::MsToNextTimer();
        if (nNext < 0 || tNow + static_cast<uint64_t>(nNext) > tEnd) break;
        tNow += static_cast<uint64_t>(nNext);
        // With a timer due now and no message handled, neither clock nor queue would change and
        // the loop would never end.
        if (DispatchPending() == 0 && nNext == 0) break;  // a timer that nobody takes
    }
    tNow = tEnd;
    DispatchPending();
}

STATS Stats() {
    STATS s;
    user::QueueCounters q = user::QueueStats();
    s.nWaits = q.nWaits;
    s.nEmptyPolls = q.nEmptyPolls;
    s.nIdleCalls = driver::IdleCalls();
    s.nPresents = driver::Presents();
    return s;
}

void ResetStats() {
    driver::IdleCalls() = 0;
    driver::Presents() = 0;
    user::ResetQueueStats();
}

bool QuitPosted(int* pnExitCode) { return user::QuitPending(pnExitCode); }

// Only queues the click at the control's centre; the program reacts once messages are dispatched.
bool Click(HWND hDlg, int idCtrl) {
    HWND hCtrl, hTop;
    if (!FindControl(hDlg, idCtrl, hCtrl, hTop)) return false;
    RECT rc = user::SurfaceRect(hCtrl);
    return ClickAt(hTop, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, 1);
}

bool Type(HWND hDlg, int idCtrl, const char* pszUtf8) {
    HWND hCtrl, hTop;
    std::string sCp932;
    if (!FindInputControl(hDlg, idCtrl, hCtrl, hTop) || !pszUtf8 || !kernel::Utf8ToCp932(pszUtf8, sCp932))
        return false;
    SetFocus(hCtrl);
    user::InputText(user::IdOf(hTop), pszUtf8);
    return true;
}

namespace {

// Replaces an edit's text as a user does: a click in it, Home, Shift+End,
// then the text typed or pasted from the clipboard (Delete for none).
bool ReplaceText(HWND hDlg, int idCtrl, const char* pszUtf8, bool bPaste) {
    HWND hCtrl, hTop;
    std::string sCp932;
    if (!FindInputControl(hDlg, idCtrl, hCtrl, hTop) || !pszUtf8 || !kernel::Utf8ToCp932(pszUtf8, sCp932))
        return false;
    if (bPaste && *pszUtf8 && !driver::Record()->SetClipboardText(pszUtf8)) return false;
    // Keys go to the window that has the focus when they arrive: the click
    // is handled first.
    if (!Click(hDlg, idCtrl)) return false;
    DispatchPending();
    KeyTo(hTop, VK_HOME);
    KeyTo(hTop, VK_END, user::MOD_SHIFT);
    if (!*pszUtf8) KeyTo(hTop, VK_DELETE);
    else if (bPaste) KeyTo(hTop, 'V', user::MOD_CTRL);
    else user::InputText(user::IdOf(hTop), pszUtf8);
    DispatchPending();
    return true;
}

}  // namespace

bool Retype(HWND hDlg, int idCtrl, const char* pszUtf8) { return ReplaceText(hDlg, idCtrl, pszUtf8, false); }

bool Paste(HWND hDlg, int idCtrl, const char* pszUtf8) { return ReplaceText(hDlg, idCtrl, pszUtf8, true); }

// Without an active window the newest top-level window receives the composition.
bool Compose(const char* pszUtf8) {
    HWND hTop = GetActiveWindow();
    if (!hTop) hTop = user::NewestTopLevel();
    if (!hTop || !pszUtf8) return false;
    user::InputComposition(user::IdOf(hTop), pszUtf8, 0);
    return true;
}

bool SelectComboRow(HWND hDlg, int idCtrl, int nRow) {
    HWND hCtrl, hTop;
    if (!FindInputControl(hDlg, idCtrl, hCtrl, hTop)) return false;
    const int nCount = static_cast<int>(SendMessage(hCtrl, CB_GETCOUNT, 0, 0));
    if (nRow < 0 || nRow >= nCount) return false;
    const int nCur = static_cast<int>(SendMessage(hCtrl, CB_GETCURSEL, 0, 0));
    const bool bList = (GetWindowLong(hCtrl, GWL_STYLE) & 0x0F) == CBS_DROPDOWNLIST;
    // The drop-down button at the right end of the box's field opens the list.
    RECT rc = user::SurfaceRect(hCtrl);
    if (!ClickAt(hTop, rc.right - 3, (rc.top + rc.bottom) / 2, 1)) return false;
    DispatchPending();  // keys go to the focus they find when they arrive
    // A row the open list shows is clicked; the list chooses it and closes.
    HWND hList = DroppedList(hTop, hCtrl);
    if (POINT pt; hList && ShownRowPoint(hTop, hList, nRow, pt)) {
        ClickAt(hTop, pt.x, pt.y, 1);
        DispatchPending();
        return IsWindow(hCtrl) && SendMessage(hCtrl, CB_GETCURSEL, 0, 0) == nRow;
    }
    // The fewest keys: arrows from the selection, or (in a drop-down list)
    // Home or End and arrows from there.
    int vkStart = 0, nFrom = nCur < 0 ? -1 : nCur;
    if (bList && nRow + 1 < std::abs(nRow - nFrom)) {
        vkStart = VK_HOME;
        nFrom = 0;
    }
    if (bList && nCount - nRow < std::abs(nRow - nFrom)) {
        vkStart = VK_END;
        nFrom = nCount - 1;
    }
    if (vkStart) KeyTo(hTop, vkStart);
    for (int i = nFrom; i < nRow; ++i) KeyTo(hTop, VK_DOWN);
    for (int i = nFrom; i > nRow; --i) KeyTo(hTop, VK_UP);
    KeyTo(hTop, VK_RETURN);
    DispatchPending();
    return IsWindow(hCtrl) && SendMessage(hCtrl, CB_GETCURSEL, 0, 0) == nRow;
}

bool Key(int vk, unsigned fMods) {
    HWND hTop = GetActiveWindow();
    if (!hTop) hTop = user::NewestTopLevel();
    if (!hTop) return false;
    KeyTo(hTop, vk, fMods);
    return true;
}

// The handle must itself be a visible top-level window; a child is refused, not mapped to its
// parent.
bool MouseMove(HWND hwndTop, int x, int y) {
    if (!IsWindowVisible(hwndTop) || user::GetTopLevel(hwndTop) != hwndTop) return false;
    user::InputMouseMove(user::IdOf(hwndTop), x, y);
    return true;
}

bool MouseButton(HWND hwndTop, int x, int y, int nButton, bool bDown, int nClicks) {
    if (!IsWindowVisible(hwndTop) || user::GetTopLevel(hwndTop) != hwndTop) return false;
    user::InputMouseButton(user::IdOf(hwndTop), x, y, nButton, bDown, nClicks);
    return true;
}

// A refused press sends no release.
bool ClickAt(HWND hwndTop, int x, int y, int nButton) {
    if (!MouseButton(hwndTop, x, y, nButton, true, 1)) return false;
    return MouseButton(hwndTop, x, y, nButton, false, 1);
}

bool CloseWindow(HWND hwndTop) {
    if (!IsWindowVisible(hwndTop) || user::GetTopLevel(hwndTop) != hwndTop) return false;
    user::InputClose(user::IdOf(hwndTop));
    return true;
}

// Accepts a child window too and gives its top-level window's surface. The window keeps ownership,
// so the pointer must not be held beyond its life.
const gdi::Surface* Surface(HWND hwndTop) {
    user::Window* p = Top(hwndTop);
    return p ? p->pSurface.get() : nullptr;
}

gdi::Surface Shown(HWND hwndTop) {
    gdi::Surface s;
    user::Window* p = Top(hwndTop);
    if (const driver::Shown* pShown = p ? driver::ShownOf(p->idWindow) : nullptr) {
        s.nWidth = pShown->nWidth;
        s.nHeight = pShown->nHeight;
        s.aPixels = pShown->aPixels;
    }
    return s;
}

bool SavePng(HWND hwnd, const std::string& sPath) {
    const gdi::Surface* s = Surface(hwnd);
    return s && gdi::SavePng(*s, sPath);
}

// Cuts the rectangle to the surface first: (-10, 20, 100, 500) on a 640 x 480 surface saves 100 x
// 460 pixels. A rectangle with nothing left fails.
bool SavePngRect(HWND hwndTop, const RECT& rc, const std::string& sPath) {
    const gdi::Surface* s = Surface(hwndTop);
    if (!s) return false;
    const int x0 = std::max<int>(rc.left, 0), y0 = std::max<int>(rc.top, 0);
    const int x1 = std::min<int>(rc.right, s->nWidth), y1 = std::min<int>(rc.bottom, s->nHeight);
    if (x1 <= x0 || y1 <= y0) return false;
    gdi::Surface part;
    part.Resize(x1 - x0, y1 - y0);
    // Copied row by row, because the rows of the two surfaces differ in length.
    for (int y = y0; y < y1; ++y)
        std::copy_n(s->aPixels.begin() + static_cast<ptrdiff_t>(y) * s->nWidth + x0, x1 - x0,
                    part.aPixels.begin() + static_cast<ptrdiff_t>(y - y0) * part.nWidth);
    return gdi::SavePng(part, sPath);
}

bool SaveBitmapPng(HBITMAP hbm, const std::string& sPath) { return gdi::SaveBitmapPng(hbm, sPath); }

std::vector<HWND> TopLevelWindows() { return user::TopLevelWindows(); }

}  // namespace headless
