// Windows shown where their caption can be reached: a remembered position
// may lie off every screen (another monitor, a smaller screen, a number
// that wrapped), and a window whose caption is out of sight cannot be moved
// back by the user.
#include "user/wm.h"

#include <algorithm>
#include <climits>

#include "host/host.h"

namespace user {

namespace {

constexpr int kMaxScreens = 16;
// How much of the caption must be on a screen for it to be grabbed.
constexpr int kMinCaptionPart = 40;

bool CaptionOn(const RECT& rcCaption, const host::ScreenRect& s) {
    int nLeft = std::max<int>(rcCaption.left, s.x), nRight = std::min<int>(rcCaption.right, s.x + s.w);
    int nNeed = std::min<int>(kMinCaptionPart, rcCaption.right - rcCaption.left);
    return nRight - nLeft >= nNeed && rcCaption.top >= s.y && rcCaption.bottom <= s.y + s.h;
}

long long DistanceSquared(const RECT& rc, const host::ScreenRect& s) {
    long long cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    long long dx = cx < s.x ? s.x - cx : (cx > s.x + s.w ? cx - (s.x + s.w) : 0);
    long long dy = cy < s.y ? s.y - cy : (cy > s.y + s.h ? cy - (s.y + s.h) : 0);
    return dx * dx + dy * dy;
}

}  // namespace

void KeepCaptionOnScreen(HWND hwnd) {
    const host::Driver* d = host::GetDriver();
    if (!d || !d->GetScreens) return;
    host::ScreenRect aScreens[kMaxScreens];
    int nScreens = std::min(d->GetScreens(aScreens, kMaxScreens), kMaxScreens);
    if (nScreens <= 0) return;
    Window* p = LiveWindow(hwnd);
    if (!p) return;
    int nFrame, nCaption;
    FrameMetrics(p->dwStyle, nFrame, nCaption);
    RECT rc;
    GetWindowRect(hwnd, &rc);
    RECT rcCaption = rc;
    rcCaption.bottom = (int)std::min<long>(rc.bottom, (long)rc.top + nFrame + nCaption);
    for (int i = 0; i < nScreens; ++i)
        if (CaptionOn(rcCaption, aScreens[i])) return;
    int iNearest = 0;
    long long nBest = LLONG_MAX;
    for (int i = 0; i < nScreens; ++i) {
        long long n = DistanceSquared(rc, aScreens[i]);
        if (n < nBest) {
            nBest = n;
            iNearest = i;
        }
    }
    const host::ScreenRect& s = aScreens[iNearest];
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // The whole window onto the screen where it fits; else its top left corner.
    int x = std::max(s.x, std::min<int>(rc.left, s.x + s.w - w));
    int y = std::max(s.y, std::min<int>(rc.top, s.y + s.h - h));
    MoveWindow(hwnd, x, y, w, h, FALSE);
}

}  // namespace user
