// The message queue: posted messages, host input, the quit flag,
// synthesised WM_PAINT and WM_TIMER, and waiting without spinning.
//
// Retrieval order: posted messages, then input, then WM_QUIT, then WM_PAINT
// (only when nothing else waits), then WM_TIMER. SendMessage calls the
// window procedure directly. A timer is due once per period: a late timer
// is delivered once, then re-armed from the time it was taken. On a host
// with a frame interval, an update made while the loop only turns (no
// message taken since the last paint) is painted at the next frame, so a
// loop that updates at every turn paints at the display's rate.
#include "user/wm.h"
#include "host/host.h"
#include "user/input.h"

#include <algorithm>
#include <deque>
#include <map>

using namespace user;

namespace {

struct QUEUED {
    MSG msg;
    bool bInput;
    unsigned fMods;
};

struct TIMER {
    HWND hwnd;
    UINT idTimer;
    UINT uTimeout;
    TIMERPROC pfn;
    uint64_t tDue;
};

std::deque<QUEUED> s_posted;
std::deque<QUEUED> s_input;
std::vector<TIMER> s_timers;
bool s_bQuit = false;
int s_nQuitCode = 0;
unsigned s_fModsNow = 0;
QueueCounters s_stats;
UINT s_nextFreeTimerId = 0x100;
// Messages other than WM_PAINT taken from the queue, and their count and
// the time when a synthesised WM_PAINT was last dispatched.
uint64_t s_nTaken = 0, s_nTakenAtPaint = UINT64_MAX, s_tLastPaint = 0;
std::vector<HWND> s_aPaintedInFrame;  // the windows the frame being painted has painted

const host::Driver* Host() { return host::GetDriver(); }

uint32_t FrameMs() {
    const host::Driver* d = Host();
    return d ? d->nFrameMs : 0;
}

// How long an update waits for the next frame: 0 when it is painted now.
int64_t MsToFrame() {
    uint32_t nFrame = FrameMs();
    if (nFrame == 0 || s_nTaken != s_nTakenAtPaint) return 0;
    uint64_t tNow = NowMs(), tDue = s_tLastPaint + nFrame;
    return tNow >= tDue ? 0 : (int64_t)(tDue - tNow);
}

bool InFilter(const MSG& m, HWND hwnd, UINT uFirst, UINT uLast) {
    if (hwnd && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd)) return false;
    if (uFirst == 0 && uLast == 0) return true;
    return m.message >= uFirst && m.message <= uLast;
}

MSG MakeMsg(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = uMsg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = (DWORD)NowMs();
    return m;
}

// Takes the first message of a queue that passes the filter.
bool TakeFrom(std::deque<QUEUED>& q, MSG* pMsg, HWND hwnd, UINT uFirst, UINT uLast, bool bRemove) {
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!InFilter(it->msg, hwnd, uFirst, uLast)) continue;
        *pMsg = it->msg;
        if (bRemove) {
            if (it->bInput) s_fModsNow = it->fMods;
            q.erase(it);
        }
        return true;
    }
    return false;
}

TIMER* DueTimer(HWND hwnd, uint64_t tNow) {
    TIMER* pBest = nullptr;
    for (TIMER& t : s_timers) {
        if (t.tDue > tNow) continue;
        if (hwnd && t.hwnd != hwnd && !IsChild(hwnd, t.hwnd)) continue;
        if (!pBest || t.tDue < pBest->tDue) pBest = &t;
    }
    return pBest;
}

}  // namespace

uint64_t user::NowMs() {
    const host::Driver* d = Host();
    return d && d->NowMs ? d->NowMs() : 0;
}

short GetKeyState(int nVirtKey) {
    unsigned f = 0;
    if (nVirtKey == VK_SHIFT) f = MOD_SHIFT;
    else if (nVirtKey == VK_CONTROL) f = MOD_CTRL;
    else if (nVirtKey == VK_MENU) f = MOD_ALT;
    return (s_fModsNow & f) ? (short)0x8000 : 0;
}

void user::PostInput(const MSG& msg, unsigned fMods) {
    QUEUED q{msg, true, fMods};
    q.msg.time = (DWORD)NowMs();
    s_input.push_back(q);
}

void user::RemoveMessagesFor(HWND hwnd) {
    for (auto* q : {&s_posted, &s_input})
        for (auto it = q->begin(); it != q->end();) it = it->msg.hwnd == hwnd ? q->erase(it) : it + 1;
}

void user::KillTimersFor(HWND hwnd) {
    for (auto it = s_timers.begin(); it != s_timers.end();) it = it->hwnd == hwnd ? s_timers.erase(it) : it + 1;
}

void user::ResetQueue() {
    s_posted.clear();
    s_input.clear();
    s_timers.clear();
    s_bQuit = false;
    s_nQuitCode = 0;
    s_fModsNow = 0;
    s_stats = QueueCounters{};
    s_nTaken = 0;
    s_nTakenAtPaint = UINT64_MAX;
    s_tLastPaint = 0;
    s_aPaintedInFrame.clear();
}

bool user::QuitPending(int* pnExitCode) {
    if (pnExitCode) *pnExitCode = s_nQuitCode;
    return s_bQuit;
}

int64_t user::MsToNextTimer() {
    if (s_timers.empty()) return -1;
    uint64_t tNow = NowMs(), tFirst = UINT64_MAX;
    for (const TIMER& t : s_timers) tFirst = std::min(tFirst, t.tDue);
    return tFirst <= tNow ? 0 : (int64_t)(tFirst - tNow);
}

bool user::MessageWaiting() {
    return !s_posted.empty() || !s_input.empty() || s_bQuit || (MsToFrame() == 0 && FindWindowToPaint()) ||
           MsToNextTimer() == 0;
}

QueueCounters user::QueueStats() { return s_stats; }
void user::ResetQueueStats() { s_stats = QueueCounters{}; }

// --- Win16 entry points -----------------------------------------------------------

BOOL PostMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !IsAlive(hwnd)) return FALSE;
    s_posted.push_back(QUEUED{MakeMsg(hwnd, uMsg, wParam, lParam), false, 0});
    if (const host::Driver* d = Host())
        if (d->Wake) d->Wake();
    return TRUE;
}

void PostQuitMessage(int nExitCode) {
    s_bQuit = true;
    s_nQuitCode = nExitCode;
    if (const host::Driver* d = Host())
        if (d->Wake) d->Wake();
}

LRESULT SendMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    Window* p = FromHandle(hwnd);
    if (!p || !p->pfnWndProc) return 0;
    // WM_DESTROY reaches a window that is being destroyed; nothing else does.
    if (p->bDestroying && uMsg != WM_DESTROY) return 0;
    EnterDispatch();
    LRESULT l = p->pfnWndProc(hwnd, uMsg, wParam, lParam);
    LeaveDispatch();
    return l;
}

static BOOL PeekQueues(MSG* lpmsg, HWND hwnd, UINT uFilterFirst, UINT uFilterLast, UINT fuRemove, bool bCountEmpty) {
    bool bRemove = (fuRemove & PM_REMOVE) != 0;
    if (const host::Driver* d = Host())
        if (d->Pump) d->Pump(0);
    if (TakeFrom(s_posted, lpmsg, hwnd, uFilterFirst, uFilterLast, bRemove)) return TRUE;
    if (TakeFrom(s_input, lpmsg, hwnd, uFilterFirst, uFilterLast, bRemove)) return TRUE;
    bool bAll = uFilterFirst == 0 && uFilterLast == 0;
    if (s_bQuit && (bAll || (WM_QUIT >= uFilterFirst && WM_QUIT <= uFilterLast))) {
        *lpmsg = MakeMsg(nullptr, WM_QUIT, (WPARAM)s_nQuitCode, 0);
        if (bRemove) s_bQuit = false;
        return TRUE;
    }
    if (HWND hPaint = MsToFrame() == 0 ? FindWindowToPaint() : nullptr) {
        MSG m = MakeMsg(hPaint, WM_PAINT, 0, 0);
        if (InFilter(m, hwnd, uFilterFirst, uFilterLast)) {
            *lpmsg = m;  // the update area stays until the window paints
            return TRUE;
        }
    }
    uint64_t tNow = NowMs();
    if (TIMER* t = DueTimer(hwnd, tNow)) {
        MSG m = MakeMsg(t->hwnd, WM_TIMER, (WPARAM)t->idTimer, reinterpret_cast<LPARAM>(t->pfn));
        if (InFilter(m, hwnd, uFilterFirst, uFilterLast)) {
            *lpmsg = m;
            if (bRemove) t->tDue = tNow + (t->uTimeout ? t->uTimeout : 1);
            return TRUE;
        }
    }
    if (bCountEmpty) ++s_stats.nEmptyPolls;
    return FALSE;
}

static BOOL Peek(MSG* lpmsg, HWND hwnd, UINT uFilterFirst, UINT uFilterLast, UINT fuRemove, bool bCountEmpty) {
    if (!lpmsg) return FALSE;
    if (!PeekQueues(lpmsg, hwnd, uFilterFirst, uFilterLast, fuRemove, bCountEmpty)) return FALSE;
    if ((fuRemove & PM_REMOVE) && lpmsg->message != WM_PAINT) ++s_nTaken;
    return TRUE;
}

BOOL PeekMessage(MSG* lpmsg, HWND hwnd, UINT uFilterFirst, UINT uFilterLast, UINT fuRemove) {
    return Peek(lpmsg, hwnd, uFilterFirst, uFilterLast, fuRemove, true);
}

void WaitMessage(void) {
    ++s_stats.nWaits;
    const host::Driver* d = Host();
    if (!d || !d->Pump) return;
    if (MessageWaiting()) return;
    // An update held for the next frame ends the wait when the frame is due.
    int64_t nTimeout = MsToNextTimer();
    if (FindWindowToPaint()) {
        int64_t nFrame = MsToFrame();
        nTimeout = nTimeout < 0 ? nFrame : std::min(nTimeout, nFrame);
    }
    d->Pump((int)std::min<int64_t>(nTimeout, 0x7FFFFFFF));
}

BOOL GetMessage(MSG* lpmsg, HWND hwnd, UINT uFilterFirst, UINT uFilterLast) {
    if (!lpmsg) return FALSE;
    for (;;) {
        const host::Driver* d = Host();
        if (!d || !d->Pump) {
            // No host can ever bring a message: end instead of spinning.
            if (!Peek(lpmsg, hwnd, uFilterFirst, uFilterLast, PM_REMOVE, false))
                *lpmsg = MakeMsg(nullptr, WM_QUIT, 0, 0);
            return lpmsg->message == WM_QUIT ? FALSE : TRUE;
        }
        // GetMessage waits: its failed looks are not empty polls.
        if (Peek(lpmsg, hwnd, uFilterFirst, uFilterLast, PM_REMOVE, false))
            return lpmsg->message == WM_QUIT ? FALSE : TRUE;
        WaitMessage();
    }
}

LONG DispatchMessage(const MSG* lpmsg) {
    if (!lpmsg) return 0;
    // A timer callback may belong to no window.
    if (lpmsg->message == WM_TIMER && lpmsg->lParam && (!lpmsg->hwnd || IsAlive(lpmsg->hwnd))) {
        TIMERPROC pfn = reinterpret_cast<TIMERPROC>(lpmsg->lParam);
        EnterDispatch();
        pfn(lpmsg->hwnd, WM_TIMER, lpmsg->wParam, lpmsg->time);
        LeaveDispatch();
        return 0;
    }
    if (!IsAlive(lpmsg->hwnd)) return 0;
    if (lpmsg->message == WM_PAINT) {
        PaintWindowNow(lpmsg->hwnd);
        // A frame paints every window that waits, each once (one that asks
        // again while it paints waits for the next frame): else a window
        // updated at every turn of a loop, first in the tree, would be the
        // only one ever painted while the loop runs.
        s_aPaintedInFrame.push_back(lpmsg->hwnd);
        HWND hNext = FindWindowToPaint();
        if (!hNext || std::find(s_aPaintedInFrame.begin(), s_aPaintedInFrame.end(), hNext) != s_aPaintedInFrame.end()) {
            s_aPaintedInFrame.clear();
            s_tLastPaint = NowMs();
            s_nTakenAtPaint = s_nTaken;
        }
        return 0;
    }
    return SendMessage(lpmsg->hwnd, lpmsg->message, lpmsg->wParam, lpmsg->lParam);
}

BOOL TranslateMessage(const MSG* lpmsg) {
    if (!lpmsg || (lpmsg->message != WM_KEYDOWN && lpmsg->message != WM_SYSKEYDOWN)) return FALSE;
    // Printable characters come from the host's text input as WM_CHAR;
    // only the keys that bring no text of their own are translated here.
    int vk = lpmsg->wParam, ch = 0;
    bool bCtrl = GetKeyState(VK_CONTROL) < 0;
    bool bAlt = lpmsg->message == WM_SYSKEYDOWN;
    if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE) ch = vk;
    else if (bCtrl && vk >= 'A' && vk <= 'Z') ch = vk - 'A' + 1;
    else if (bAlt && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VK_SPACE))
        ch = (vk >= 'A' && vk <= 'Z') ? vk - 'A' + 'a' : vk;
    if (!ch) return FALSE;
    QUEUED q{MakeMsg(lpmsg->hwnd, bAlt ? WM_SYSCHAR : WM_CHAR, (WPARAM)ch, lpmsg->lParam), true, s_fModsNow};
    s_input.push_front(q);  // the character comes next, before later input
    return TRUE;
}

UINT SetTimer(HWND hwnd, UINT idTimer, UINT uTimeout, TIMERPROC tmprc) {
    if (hwnd && !IsAlive(hwnd)) return 0;
    if (!hwnd) {
        // A timer of no window gets an id of its own.
        idTimer = s_nextFreeTimerId++;
        if (s_nextFreeTimerId == 0) s_nextFreeTimerId = 0x100;
    }
    uint64_t tDue = NowMs() + (uTimeout ? uTimeout : 1);
    for (TIMER& t : s_timers)
        if (t.hwnd == hwnd && t.idTimer == idTimer) {
            t.uTimeout = uTimeout;
            t.pfn = tmprc;
            t.tDue = tDue;
            return idTimer ? idTimer : 1;
        }
    s_timers.push_back(TIMER{hwnd, idTimer, uTimeout, tmprc, tDue});
    if (const host::Driver* d = Host())
        if (d->Wake) d->Wake();
    // Windows answers a window's timer with its id; 0 would read as failure.
    return idTimer ? idTimer : 1;
}

BOOL KillTimer(HWND hwnd, UINT idTimer) {
    for (auto it = s_timers.begin(); it != s_timers.end(); ++it)
        if (it->hwnd == hwnd && it->idTimer == idTimer) {
            s_timers.erase(it);
            return TRUE;
        }
    return FALSE;
}

user::ModalMsg user::PeekModalMessage(MSG& msg) {
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        WaitMessage();
        return ModalMsg::None;
    }
    if (msg.message == WM_QUIT) {
        PostQuitMessage((int)(short)msg.wParam);
        return ModalMsg::Quit;
    }
    return ModalMsg::Got;
}
