// The one vertical scroll bar of the controls that scroll (the multi-line
// edit, the combo box's list): geometry, hit test, thumb drag and the
// repeat of a held part, as pure functions of a small model. The control
// keeps a ScrollPress in its state and draws the bar with
// style::DrawVScrollBar; units are whatever it scrolls by (lines, entries).
#pragma once
#include "win16.h"

namespace user::controls::scrollbar {

constexpr int kWidth = 16;  // the bar's width, and the height of its arrow buttons
// A held arrow or page part acts again: first after kRepeatDelay, then
// every kRepeatRate milliseconds, on the control's kRepeatTimer.
constexpr UINT kRepeatTimer = 0x7E01;
constexpr UINT kRepeatDelay = 400;
constexpr UINT kRepeatRate = 50;

struct Model {
    RECT rcBar{};      // the bar in client coordinates, arrows included
    int nTotal = 0;    // units in all
    int nVisible = 1;  // units shown at once
    int nTop = 0;      // the first unit shown
};

enum class Part { None, Up, Down, PageUp, PageDown, Thumb };

// A press on the bar: the part held, and for a thumb drag where it began.
struct ScrollPress {
    Part part = Part::None;
    int yGrab = 0;
    int nTopAtGrab = 0;
};

// The largest first unit: everything after it fits.
int MaxTop(const Model& m);
// The thumb; empty when everything is shown or the track is too short for
// one (the bar is then drawn disabled).
RECT ThumbRect(const Model& m);
// The part at a point (None outside the bar, and on the track without a thumb).
Part HitTest(const Model& m, int x, int y);
// The first unit after the part acts once (arrow: one unit, page: a view),
// clamped to [0, MaxTop].
int TopAfter(const Model& m, Part part);
// Pressing at (x, y): the press to keep (part None when it missed the bar).
ScrollPress Press(const Model& m, int x, int y);
// The first unit while the thumb is dragged to y, clamped.
int TopWhileDragging(const Model& m, const ScrollPress& press, int y);
// Whether a held part repeats (the arrows and the page parts).
inline bool Repeats(Part part) { return part != Part::None && part != Part::Thumb; }

}  // namespace user::controls::scrollbar
