// The controls' scroll bar model (scrollbar.h).
#include "user/controls/scrollbar.h"

#include <algorithm>

namespace user::controls::scrollbar {

namespace {

// Turns the scroll model into bar geometry and back, without drawing or keeping state. ThumbRect
// places the thumb, and HitTest and TopWhileDragging build on it. Press records where the drag
// began, and the caller passes that record back on each move.
int ArrowHeight(const Model& m) { return m.rcBar.right - m.rcBar.left; }

}  // namespace

int MaxTop(const Model& m) { return std::max(0, m.nTotal - m.nVisible); }

RECT ThumbRect(const Model& m) {
    int w = ArrowHeight(m);
    int nTrackTop = m.rcBar.top + w, nTrack = (m.rcBar.bottom - w) - nTrackTop;
    // Returning here when everything fits also keeps nMax above zero for the division below.
    if (m.nTotal <= m.nVisible || nTrack <= 4) return RECT{};
    int nThumb = std::max(8, std::min(nTrack, nTrack * m.nVisible / m.nTotal));
    int nMax = MaxTop(m);
    // With a 100 pixel track, 50 units, 10 visible and nTop 20, the thumb is 20 high and starts 80
    // * 20 / 40 = 40 below the track's top.
    int y = nTrackTop + (nTrack - nThumb) * std::clamp(m.nTop, 0, nMax) / nMax;
    return RECT{m.rcBar.left, (short)y, m.rcBar.right, (short)(y + nThumb)};
}

Part HitTest(const Model& m, int x, int y) {
    POINT pt{(short)x, (short)y};
    if (!PtInRect(&m.rcBar, pt)) return Part::None;
    int w = ArrowHeight(m);
    if (y < m.rcBar.top + w) return Part::Up;
    if (y >= m.rcBar.bottom - w) return Part::Down;
    RECT rcThumb = ThumbRect(m);
    if (IsRectEmpty(&rcThumb)) return Part::None;
    if (y < rcThumb.top) return Part::PageUp;
    if (y >= rcThumb.bottom) return Part::PageDown;
    return Part::Thumb;
}

int TopAfter(const Model& m, Part part) {
    int nStep = 0;
    switch (part) {
    case Part::Up: nStep = -1; break;
    case Part::Down: nStep = 1; break;
    case Part::PageUp: nStep = -m.nVisible; break;
    case Part::PageDown: nStep = m.nVisible; break;
    default: break;
    }
    return std::clamp(m.nTop + nStep, 0, MaxTop(m));
}

ScrollPress Press(const Model& m, int x, int y) {
    ScrollPress press;
    press.part = HitTest(m, x, y);
    press.yGrab = y;
    press.nTopAtGrab = m.nTop;
    return press;
}

int TopWhileDragging(const Model& m, const ScrollPress& press, int y) {
    RECT rcThumb = ThumbRect(m);
    int nTrack = (m.rcBar.bottom - m.rcBar.top) - 2 * ArrowHeight(m) - (rcThumb.bottom - rcThumb.top);
    if (nTrack <= 0) return m.nTop;
    // Measuring from the grab, not the last move, keeps rounding from accumulating.
    return std::clamp(press.nTopAtGrab + (y - press.yGrab) * MaxTop(m) / nTrack, 0, MaxTop(m));
}

}  // namespace user::controls::scrollbar
