// The headless host driver: surfaces stay in USER's memory, time is a
// virtual clock, input comes from tests and the batch front end.
#include "host/headless/headless.h"
#include "host/host.h"
#include "user/input.h"
#include "user/wm.h"
#include "kernel/codepage.h"

#include <algorithm>

namespace headless {

namespace {

uint64_t s_tNow = 0;
bool s_bFastForward = false;
bool s_bIdleEnded = false;
IdleHandler s_idle;
MessageBoxPolicy s_policy;
std::vector<MESSAGE_BOX_RECORD> s_boxes;
STATS s_stats;
std::string s_sClipboard;
bool s_bInIdle = false;
std::vector<int> s_aCursors;
bool s_bTextInput = false;
std::vector<host::ScreenRect> s_aScreens;

int DefaultAnswer(const MESSAGE_BOX_RECORD& r) {
    switch (r.fuStyle & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
    }
}

bool DriverInit() { return true; }
void DriverQuit() {}
bool DriverCreateWindow(uint32_t, int, int, int, int, const char*) { return true; }
void DriverDestroyWindow(uint32_t) {}
void DriverMoveWindow(uint32_t, int, int, int, int) {}
void DriverShowWindow(uint32_t, bool, bool) {}
void DriverSetTitle(uint32_t, const char*) {}
void DriverSetIcon(uint32_t, const uint32_t*, int, int) {}
void DriverPresent(uint32_t, const uint32_t*, int, int, const host::DirtyRect*, int) { ++s_stats.nPresents; }
void DriverWake() {}
uint64_t DriverNowMs() { return s_tNow; }
void DriverSetCursor(int nCursor) { s_aCursors.push_back(nCursor); }
bool DriverSetClipboard(const std::string& s) {
    s_sClipboard = s;
    return true;
}
bool DriverGetClipboard(std::string& s) {
    s = s_sClipboard;
    return true;
}
RECT s_rcTextInput{};
void DriverTextInput(uint32_t, bool bOn, int x, int y, int w, int h) {
    s_bTextInput = bOn;
    if (bOn) s_rcTextInput = user::MakeRect(x, y, x + w, y + h);
}

int DriverGetScreens(host::ScreenRect* pScreens, int nMax) {
    int n = std::min<int>(nMax, (int)s_aScreens.size());
    std::copy(s_aScreens.begin(), s_aScreens.begin() + n, pScreens);
    return n;
}

// A wait: the script acts, or the clock jumps to a timer, or the run ends.
void DriverPump(int nTimeoutMs) {
    if (nTimeoutMs == 0) return;
    if (s_idle && !s_bInIdle) {
        ++s_stats.nIdleCalls;
        s_bInIdle = true;
        bool bActed = s_idle();
        s_bInIdle = false;
        if (bActed) return;
    }
    if (nTimeoutMs > 0 && s_bFastForward) {
        s_tNow += (uint64_t)nTimeoutMs;
        return;
    }
    s_bIdleEnded = true;
    PostQuitMessage(kExitIdleNothingScripted);
}

const host::Driver s_driver = {
    "headless",         DriverInit,        DriverQuit,          DriverCreateWindow, DriverDestroyWindow,
    DriverMoveWindow,   DriverShowWindow,  DriverSetTitle,      DriverSetIcon,      DriverPresent,
    DriverPump,         DriverWake,        DriverNowMs,         DriverSetCursor,    DriverSetClipboard,
    DriverGetClipboard, DriverTextInput,   nullptr /* SetWindowRole */, DriverGetScreens,
};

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
    if (n < s_boxes.size()) s_boxes[n].nAnswer = nAnswer;
    return nAnswer;
}

void BoxClosed(HWND hwndBox, int nAnswer) {
    for (auto it = s_boxes.rbegin(); it != s_boxes.rend(); ++it)
        if (it->hwndBox == hwndBox) {
            it->nAnswer = nAnswer;
            it->hwndBox = nullptr;
            return;
        }
}

uint32_t IdOfWindow(HWND hwnd) { return user::IdOf(hwnd); }

user::Window* Top(HWND hwnd) {
    user::Window* p = user::LiveWindow(hwnd);
    return p ? user::TopLevelOf(p) : nullptr;
}

// The centre of a control's part that its top-level surface shows.
bool ControlCentre(HWND hDlg, int idCtrl, HWND& hTop, int& x, int& y) {
    HWND h = GetDlgItem(hDlg, idCtrl);
    if (!h || !IsWindowVisible(h)) return false;
    RECT rc = user::SurfaceRect(h);
    hTop = user::GetTopLevel(h);
    x = (rc.left + rc.right) / 2;
    y = (rc.top + rc.bottom) / 2;
    return hTop != nullptr;
}

}  // namespace

void Install() {
    host::SetDriver(&s_driver);
    user::SetMessageBoxHook(AskPolicy);
    user::SetMessageBoxClosedHook(BoxClosed);
}

void Reset() {
    Install();
    user::ResetAll();
    s_tNow = 0;
    s_bFastForward = false;
    s_bIdleEnded = false;
    s_idle = nullptr;
    s_policy = nullptr;
    s_boxes.clear();
    s_stats = STATS{};
    s_sClipboard.clear();
    s_aCursors.clear();
    s_bTextInput = false;
    s_rcTextInput = RECT{};
    s_aScreens.clear();
}

const std::vector<int>& CursorsSet() { return s_aCursors; }
bool TextInputOn() { return s_bTextInput; }
RECT TextInputRect() { return s_rcTextInput; }

void SetScreens(const std::vector<RECT>& aScreens) {
    s_aScreens.clear();
    for (const RECT& rc : aScreens) s_aScreens.push_back({rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top});
}
std::string ClipboardText() { return s_sClipboard; }

void SetMessageBoxPolicy(MessageBoxPolicy policy) { s_policy = std::move(policy); }
const std::vector<MESSAGE_BOX_RECORD>& MessageBoxes() { return s_boxes; }
void ClearMessageBoxes() { s_boxes.clear(); }

uint64_t Now() { return s_tNow; }
void AdvanceClock(uint32_t nMs) { s_tNow += nMs; }
void SetFastForward(bool bOn) { s_bFastForward = bOn; }

int DispatchPending() {
    int n = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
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

void RunFor(uint32_t nMs) {
    uint64_t tEnd = s_tNow + nMs;
    DispatchPending();
    for (;;) {
        int64_t nNext = user::MsToNextTimer();
        if (nNext < 0 || s_tNow + (uint64_t)nNext > tEnd) break;
        s_tNow += (uint64_t)nNext;
        if (DispatchPending() == 0 && nNext == 0) break;  // a timer that nobody takes
    }
    s_tNow = tEnd;
    DispatchPending();
}

bool QuitPosted(int* pnExitCode) { return user::QuitPending(pnExitCode); }

void SetIdleHandler(IdleHandler handler) { s_idle = std::move(handler); }
bool IdleEnded() { return s_bIdleEnded; }

STATS Stats() {
    STATS s = s_stats;
    user::QueueCounters q = user::QueueStats();
    s.nWaits = q.nWaits;
    s.nEmptyPolls = q.nEmptyPolls;
    return s;
}

void ResetStats() {
    s_stats = STATS{};
    user::ResetQueueStats();
}

bool Click(HWND hDlg, int idCtrl) {
    HWND hTop;
    int x, y;
    if (!ControlCentre(hDlg, idCtrl, hTop, x, y)) return false;
    return ClickAt(hTop, x, y, 1);
}

bool Type(HWND hDlg, int idCtrl, const char* pszUtf8) {
    HWND h = GetDlgItem(hDlg, idCtrl);
    std::string sCp932;
    if (!h || !IsWindowVisible(h) || !pszUtf8 || !kernel::Utf8ToCp932(pszUtf8, sCp932)) return false;
    SetFocus(h);
    HWND hTop = user::GetTopLevel(h);
    if (!hTop) return false;
    user::InputText(IdOfWindow(hTop), pszUtf8);
    return true;
}

bool Compose(const char* pszUtf8) {
    HWND hTop = GetActiveWindow();
    if (!hTop) hTop = user::NewestTopLevel();
    if (!hTop || !pszUtf8) return false;
    user::InputComposition(IdOfWindow(hTop), pszUtf8, 0);
    return true;
}

bool SelectComboRow(HWND hDlg, int idCtrl, int nRow) {
    HWND h = GetDlgItem(hDlg, idCtrl);
    if (!h || !IsWindowVisible(h)) return false;
    LRESULT nCount = SendMessage(h, CB_GETCOUNT, 0, 0);
    if (nRow < 0 || nRow >= nCount) return false;
    SetFocus(h);
    if (!IsWindow(h)) return false;
    SendMessage(h, CB_SETCURSEL, (WPARAM)nRow, 0);
    if (IsWindow(h)) user::NotifyParent(h, CBN_SELCHANGE);
    return true;
}

bool Key(int vk, unsigned fMods) {
    HWND hTop = GetActiveWindow();
    if (!hTop) hTop = user::NewestTopLevel();
    if (!hTop) return false;
    user::InputKey(IdOfWindow(hTop), vk, true, fMods);
    user::InputKey(IdOfWindow(hTop), vk, false, fMods);
    return true;
}

bool MouseMove(HWND hwndTop, int x, int y) {
    if (!IsWindowVisible(hwndTop) || user::GetTopLevel(hwndTop) != hwndTop) return false;
    user::InputMouseMove(IdOfWindow(hwndTop), x, y);
    return true;
}

bool MouseButton(HWND hwndTop, int x, int y, int nButton, bool bDown, int nClicks) {
    if (!IsWindowVisible(hwndTop) || user::GetTopLevel(hwndTop) != hwndTop) return false;
    user::InputMouseButton(IdOfWindow(hwndTop), x, y, nButton, bDown, nClicks);
    return true;
}

bool ClickAt(HWND hwndTop, int x, int y, int nButton) {
    if (!MouseButton(hwndTop, x, y, nButton, true, 1)) return false;
    return MouseButton(hwndTop, x, y, nButton, false, 1);
}

bool CloseWindow(HWND hwndTop) {
    if (!IsWindowVisible(hwndTop) || user::GetTopLevel(hwndTop) != hwndTop) return false;
    user::InputClose(IdOfWindow(hwndTop));
    return true;
}

const gdi::Surface* Surface(HWND hwndTop) {
    user::Window* p = Top(hwndTop);
    return p ? p->pSurface.get() : nullptr;
}

bool SavePng(HWND hwnd, const std::string& sPath) {
    const gdi::Surface* s = Surface(hwnd);
    return s && gdi::SavePng(*s, sPath);
}

std::vector<HWND> TopLevelWindows() { return user::TopLevelWindows(); }

}  // namespace headless
