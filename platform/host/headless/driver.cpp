// The headless host driver: no screen, a virtual clock, the clipboard and
// the input method's place in memory, and waits that hand over to an idle
// handler (headless.h). The
// surfaces stay in USER's memory, where the control API reads them; what
// was presented of them is kept as a screen would keep it.
#include "host/headless/headless_driver.h"

#include "host/headless/headless.h"
#include "kernel/check.h"

#include <algorithm>
#include <cstddef>
#include <map>

namespace headless {

namespace {

uint64_t s_tNow = 0;
bool s_bFastForward = false;
bool s_bIdleEnded = false;
bool s_bInIdle = false;
IdleHandler s_idle;
NothingPendingHandler s_nothingPending;
PollHandler s_poll;
uint64_t s_nIdleCalls = 0;
uint64_t s_nPresents = 0;
std::string s_sClipboard;
std::vector<int> s_aCursors;
bool s_bTextInput = false;
RECT s_rcTextInput{};
std::vector<host::ScreenRect> s_aScreens;
std::map<uint32_t, driver::Shown> s_shown;

bool Init() { return true; }
// Only the dirty rectangles reach the screen, as on a real host: what
// USER painted and did not present stays unseen.
void Present(uint32_t idWindow, const uint32_t* pPixels, int w, int h, const host::DirtyRect* pDirty, int nDirty) {
    ++s_nPresents;
    driver::Shown& shown = s_shown[idWindow];
    if (shown.nWidth != w || shown.nHeight != h) {
        shown.nWidth = w;
        shown.nHeight = h;
        shown.aPixels.assign((size_t)w * h, 0);
    }
    for (int i = 0; i < nDirty; ++i) {
        const int x0 = std::max(0, pDirty[i].x), x1 = std::min(w, pDirty[i].x + pDirty[i].w);
        const int y0 = std::max(0, pDirty[i].y), y1 = std::min(h, pDirty[i].y + pDirty[i].h);
        for (int y = y0; y < y1 && x0 < x1; ++y)
            std::copy(pPixels + (size_t)y * w + x0, pPixels + (size_t)y * w + x1,
                      shown.aPixels.begin() + (std::ptrdiff_t)((size_t)y * w + x0));
    }
}
uint64_t NowMs() { return s_tNow; }
void SetCursor(int nCursor) { s_aCursors.push_back(nCursor); }

bool SetClipboardText(const std::string& s) {
    s_sClipboard = s;
    return true;
}

bool GetClipboardText(std::string& s) {
    s = s_sClipboard;
    return true;
}

void TextInput(uint32_t, bool bOn, int x, int y, int w, int h) {
    s_bTextInput = bOn;
    if (bOn)
        s_rcTextInput =
            RECT{static_cast<short>(x), static_cast<short>(y), static_cast<short>(x + w), static_cast<short>(y + h)};
}

int GetScreens(host::ScreenRect* pScreens, int nMax) {
    int n = std::min<int>(nMax, static_cast<int>(s_aScreens.size()));
    std::copy(s_aScreens.begin(), s_aScreens.begin() + n, pScreens);
    return n;
}

// A poll or a wait. A wait lets the idle handler act; without an action the
// clock jumps to the timer the wait is for (fast forward), or the wait finds
// no input pending: the driver reports it, and its caller decides.
void Pump(int nTimeoutMs) {
    if (s_poll) s_poll();
    if (nTimeoutMs == 0) return;
    if (s_idle && !s_bInIdle) {
        ++s_nIdleCalls;
        s_bInIdle = true;
        bool bActed = s_idle();
        s_bInIdle = false;
        if (bActed) return;
    }
    if (nTimeoutMs > 0 && s_bFastForward) {
        s_tNow += static_cast<uint64_t>(nTimeoutMs);
        return;
    }
    s_bIdleEnded = true;
    PLATFORM_ASSERT(s_nothingPending, "a wait with no input pending and no handler for it would never end");
    s_nothingPending();
}

host::Driver s_driver = {
    .pszName = "headless",
    .Init = Init,
    .Present = Present,
    .Pump = Pump,
    .NowMs = NowMs,
    .SetCursor = SetCursor,
    .SetClipboardText = SetClipboardText,
    .GetClipboardText = GetClipboardText,
    .TextInput = TextInput,
    .GetScreens = GetScreens,
};

}  // namespace

namespace driver {

const host::Driver* Record() { return &s_driver; }

void Reset() {
    s_tNow = 0;
    s_bFastForward = false;
    s_driver.nFrameMs = 0;
    s_bIdleEnded = false;
    s_idle = nullptr;
    s_nothingPending = nullptr;
    s_poll = nullptr;
    s_nIdleCalls = 0;
    s_nPresents = 0;
    s_sClipboard.clear();
    s_aCursors.clear();
    s_bTextInput = false;
    s_rcTextInput = RECT{};
    s_aScreens.clear();
    s_shown.clear();
}

uint64_t& Clock() { return s_tNow; }
uint64_t& IdleCalls() { return s_nIdleCalls; }
uint64_t& Presents() { return s_nPresents; }
const Shown* ShownOf(uint32_t idWindow) {
    auto it = s_shown.find(idWindow);
    return it == s_shown.end() ? nullptr : &it->second;
}

}  // namespace driver

uint64_t Now() { return s_tNow; }
void AdvanceClock(uint32_t nMs) { s_tNow += nMs; }
void SetFastForward(bool bOn) { s_bFastForward = bOn; }
void SetFrameInterval(uint32_t nMs) { s_driver.nFrameMs = nMs; }

void SetIdleHandler(IdleHandler handler) { s_idle = std::move(handler); }
void SetNothingPendingHandler(NothingPendingHandler handler) { s_nothingPending = std::move(handler); }
void SetPollHandler(PollHandler handler) { s_poll = std::move(handler); }
bool IdleEnded() { return s_bIdleEnded; }

const std::vector<int>& CursorsSet() { return s_aCursors; }
bool TextInputOn() { return s_bTextInput; }
RECT TextInputRect() { return s_rcTextInput; }
std::string ClipboardText() { return s_sClipboard; }

void SetScreens(const std::vector<RECT>& aScreens) {
    s_aScreens.clear();
    for (const RECT& rc : aScreens) s_aScreens.push_back({rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top});
}

}  // namespace headless
