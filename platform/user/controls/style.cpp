// The platform's look, drawn with GDI rectangles and text.
#include "user/controls/style.h"
#include "user/controls/control.h"

#include <algorithm>

namespace user::style {

// Draws buttons, check marks, arrows, scroll bars and mnemonic text straight onto the caller's
// device context. Nearly every shape comes down to FillSolid, which paints one solid rectangle and
// skips an empty one; frames and bevels are thin strips of it, while focus rectangles and check
// box crosses are set pixel by pixel. Rectangles are half-open, so right and bottom lie just
// outside the painted area. No state is kept between calls: pressed, disabled and default looks
// arrive as arguments.
void FillSolid(HDC hdc, const RECT& rc, COLORREF clr) {
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    HBRUSH hbr = CreateSolidBrush(clr);
    HGDIOBJ hOld = SelectObject(hdc, hbr);
    PatBlt(hdc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, PATCOPY);
    // The old brush goes back first, because a brush must not be deleted while it is selected into
    // a device context.
    SelectObject(hdc, hOld);
    DeleteObject(hbr);
}

static void Fill(HDC hdc, int l, int t, int r, int b, COLORREF clr) {
    RECT rc = MakeRect(l, t, r, b);
    FillSolid(hdc, rc, clr);
}

void FrameSolid(HDC hdc, const RECT& rc, COLORREF clr) {
    Fill(hdc, rc.left, rc.top, rc.right, rc.top + 1, clr);
    Fill(hdc, rc.left, rc.bottom - 1, rc.right, rc.bottom, clr);
    Fill(hdc, rc.left, rc.top, rc.left + 1, rc.bottom, clr);
    Fill(hdc, rc.right - 1, rc.top, rc.right, rc.bottom, clr);
}

// Raised bevel of n pixels inside rc: light top-left, shadow bottom-right.
static void Bevel(HDC hdc, const RECT& rc, int n, bool bRaised) {
    COLORREF clrLight = bRaised ? kColorWindow : kColorShadow;
    COLORREF clrDark = bRaised ? kColorShadow : kColorFace;
    for (int i = 0; i < n; ++i) {
        int l = rc.left + i, t = rc.top + i, r = rc.right - i, b = rc.bottom - i;
        // The light strips stop one pixel short, so the top-right and bottom-left corners belong
        // to the dark strips. Each pass moves one pixel inwards.
        Fill(hdc, l, t, r - 1, t + 1, clrLight);
        Fill(hdc, l, t, l + 1, b - 1, clrLight);
        Fill(hdc, l, b - 1, r, b, clrDark);
        Fill(hdc, r - 1, t, r, b, clrDark);
    }
}

// Returns the area left for the button's content. For a plain button of 40 by 20 at the origin
// that is (3, 3, 37, 17) when raised and (4, 4, 38, 18) when pressed, so a label placed in it
// moves with the press.
RECT DrawPushButton(HDC hdc, const RECT& rc, bool bPressed, bool bDefault) {
    FillSolid(hdc, rc, kColorFace);
    int nFrame = bDefault ? 2 : 1;
    for (int i = 0; i < nFrame; ++i) {
        // Corners stay in the background colour: the 3.1 rounded look.
        Fill(hdc, rc.left + 1, rc.top + i, rc.right - 1, rc.top + i + 1, kColorText);
        Fill(hdc, rc.left + 1, rc.bottom - 1 - i, rc.right - 1, rc.bottom - i, kColorText);
        Fill(hdc, rc.left + i, rc.top + 1, rc.left + i + 1, rc.bottom - 1, kColorText);
        Fill(hdc, rc.right - 1 - i, rc.top + 1, rc.right - i, rc.bottom - 1, kColorText);
    }
    RECT rcIn = RectInflate(rc, -nFrame, -nFrame);
    if (bPressed) {
        Fill(hdc, rcIn.left, rcIn.top, rcIn.right, rcIn.top + 1, kColorShadow);
        Fill(hdc, rcIn.left, rcIn.top, rcIn.left + 1, rcIn.bottom, kColorShadow);
        // The face of the raised button, one pixel right and down.
        return RectOffset(RectInflate(rcIn, -2, -2), 1, 1);
    }
    Bevel(hdc, rcIn, 2, true);
    return RectInflate(rcIn, -2, -2);
}

// Sets every second pixel along each edge, starting at the left or top end. The pixels are
// painted, not inverted, so a second call does not erase the first; the area has to be repainted
// to remove the rectangle.
void DrawFocusRect(HDC hdc, const RECT& rc) {
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    int n = 0;
    for (int x = rc.left; x < rc.right; ++x, ++n)
        if (n % 2 == 0) {
            SetPixel(hdc, x, rc.top, kColorText);
            SetPixel(hdc, x, rc.bottom - 1, kColorText);
        }
    n = 0;
    for (int y = rc.top; y < rc.bottom; ++y, ++n)
        if (n % 2 == 0) {
            SetPixel(hdc, rc.left, y, kColorText);
            SetPixel(hdc, rc.right - 1, y, kColorText);
        }
}

void DrawCheckBox(HDC hdc, const RECT& rcBox, bool bChecked, bool bPressed, bool bDisabled) {
    COLORREF clrInk = bDisabled ? kColorShadow : kColorText;
    FillSolid(hdc, rcBox, bPressed ? kColorFace : kColorWindow);
    FrameSolid(hdc, rcBox, clrInk);
    if (!bChecked) return;
    // Two pixels come off each dimension for the frame. In a 13 pixel box n is 11, and the two
    // diagonals run in opposite directions across columns 1 to 11.
    int w = rcBox.right - rcBox.left - 2, h = rcBox.bottom - rcBox.top - 2;
    int n = std::min(w, h);
    for (int i = 0; i < n; ++i) {
        SetPixel(hdc, rcBox.left + 1 + i, rcBox.top + 1 + i, clrInk);
        SetPixel(hdc, rcBox.left + n - i, rcBox.top + 1 + i, clrInk);
    }
}

void DrawMenuCheck(HDC hdc, const RECT& rc, COLORREF clr) {
    // A tick seven pixels wide, two thick: down three, then up four.
    int x0 = rc.left + (rc.right - rc.left - 7) / 2, y0 = rc.top + (rc.bottom - rc.top - 6) / 2;
    for (int i = 0; i < 7; ++i) {
        // The offsets from y0 run 2, 3, 4, 3, 2, 1, 0; with each column two pixels high, the tick
        // fills six rows.
        int y = i < 3 ? y0 + 2 + i : y0 + 4 - (i - 2);
        Fill(hdc, x0 + i, y, x0 + i + 1, y + 2, clr);
    }
}

void DrawArrow(HDC hdc, const RECT& rc, Arrow arrow, bool bDisabled) {
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // A 14 by 14 area gives 14 / 4 = 3 rows, with widths 1, 3, 5 for an up arrow and 5, 3, 1 for a
    // down arrow. The minimum of 1 still leaves a dot in a tiny area.
    int nHalf = std::max(1, std::min(w, h * 2) / 4);  // half width of the base
    int nRows = nHalf;
    int xMid = rc.left + w / 2;
    int yTop = rc.top + (h - nRows) / 2;
    COLORREF clr = bDisabled ? kColorShadow : kColorText;
    for (int i = 0; i < nRows; ++i) {
        int nSpan = (arrow == Arrow::Down) ? nRows - 1 - i : i;
        Fill(hdc, xMid - nSpan, yTop + i, xMid + nSpan + 1, yTop + i + 1, clr);
    }
}

// The face, frame and bevel (or pressed shadow) of a small button; the
// rectangle inside them, moved by a pixel when pressed.
static RECT DrawSmallButtonFrame(HDC hdc, const RECT& rc, bool bPressed, int nBevel) {
    FillSolid(hdc, rc, kColorFace);
    FrameSolid(hdc, rc, kColorText);
    RECT rcIn = RectInflate(rc, -1, -1);
    if (bPressed) {
        FrameSolid(hdc, rcIn, kColorShadow);
        OffsetRect(&rcIn, 1, 1);
    } else {
        Bevel(hdc, rcIn, nBevel, true);
    }
    return rcIn;
}

void DrawArrowButton(HDC hdc, const RECT& rc, Arrow arrow, bool bPressed, bool bDisabled) {
    RECT rcIn = DrawSmallButtonFrame(hdc, rc, bPressed, 1);
    DrawArrow(hdc, rcIn, arrow, bDisabled);
}

void DrawDropButton(HDC hdc, const RECT& rc, bool bPressed, bool bDisabled) {
    RECT rcIn = DrawSmallButtonFrame(hdc, rc, bPressed, 2);
    int h = rcIn.bottom - rcIn.top;
    RECT rcArrow = rcIn;
    // The arrow is centred in the upper two thirds, which leaves room for the bar below it. With
    // an inner height of 14 the arrow area is 9 rows and the bar lies on row 10.
    rcArrow.bottom = (short)(rcIn.top + h * 2 / 3);
    DrawArrow(hdc, rcArrow, Arrow::Down, bDisabled);
    int w = rcIn.right - rcIn.left;
    int nBar = std::max(2, w / 3);
    int xMid = rcIn.left + w / 2;
    int yBar = rcArrow.bottom + 1;
    Fill(hdc, xMid - nBar, yBar, xMid + nBar + 1, yBar + 1, bDisabled ? kColorShadow : kColorText);
}

void DrawVScrollBar(HDC hdc, const RECT& rc, const RECT& rcThumb, bool bUpPressed, bool bDownPressed, bool bDisabled) {
    int w = rc.right - rc.left;
    // The arrow buttons are squares as high as the bar is wide, the same measure scrollbar.cpp
    // uses for hit testing; the two must change together or clicks would miss the drawn parts.
    RECT rcUp{rc.left, rc.top, rc.right, (short)(rc.top + w)};
    RECT rcDown{rc.left, (short)(rc.bottom - w), rc.right, rc.bottom};
    RECT rcTrack{rc.left, rcUp.bottom, rc.right, rcDown.top};
    FillSolid(hdc, rcTrack, kColorFace);
    FrameSolid(hdc, rcTrack, kColorText);
    DrawArrowButton(hdc, rcUp, Arrow::Up, bUpPressed, bDisabled);
    DrawArrowButton(hdc, rcDown, Arrow::Down, bDownPressed, bDisabled);
    // An empty thumb rectangle, as ThumbRect returns when there is nothing to scroll, leaves the
    // track bare.
    if (rcThumb.bottom > rcThumb.top && !bDisabled) {
        FillSolid(hdc, rcThumb, kColorFace);
        FrameSolid(hdc, rcThumb, kColorText);
        RECT rcIn = RectInflate(rcThumb, -1, -1);
        Bevel(hdc, rcIn, 1, true);
    }
}

// Gives the text as DrawMnemonicText shows it, so widths measured on the result match the drawing.
// "&Save && E&xit" becomes "Save & Exit", and a single "&" at the end is dropped.
std::string StripMnemonic(const std::string& sText, bool bPrefix) {
    if (!bPrefix) return sText;
    std::string sOut;
    for (size_t i = 0; i < sText.size(); ++i) {
        unsigned char ch = (unsigned char)sText[i];
        // A two-byte character is copied whole, so its second byte is never examined as a
        // character of its own.
        if (kernel::CharLength(sText, i) == 2) {
            sOut += sText.substr(i, 2);
            ++i;
            continue;
        }
        if (ch == '&') {
            if (i + 1 < sText.size() && sText[i + 1] == '&') {
                sOut += '&';
                ++i;
            }
            continue;
        }
        sOut += (char)ch;
    }
    return sOut;
}

void DrawMnemonicText(HDC hdc, int x, int y, const std::string& sText, bool bPrefix) {
    SetBkMode(hdc, TRANSPARENT);
    if (!bPrefix) {
        TextOut(hdc, x, y, sText.data(), (int)sText.size());
        return;
    }
    // Build the shown text and remember the underlined character.
    std::string sShown;
    size_t iUnder = std::string::npos, cbUnder = 0;
    for (size_t i = 0; i < sText.size(); ++i) {
        unsigned char ch = (unsigned char)sText[i];
        size_t n = kernel::CharLength(sText, i);
        if (ch == '&' && i + 1 < sText.size()) {
            if (sText[i + 1] == '&') {
                sShown += '&';
                ++i;
                continue;
            }
            size_t nNext = kernel::CharLength(sText, i + 1);
            // Only the first marked character is underlined; later single "&" signs just vanish.
            // For "A&b&c" the shown text is "Abc" and iUnder is 1. The offset counts bytes in
            // sShown, not in sText, and the marked character itself is appended on the next pass.
            if (iUnder == std::string::npos) {
                iUnder = sShown.size();
                cbUnder = nNext;
            }
            continue;
        }
        if (ch == '&') continue;  // a lone "&" at the end shows nothing
        sShown += sText.substr(i, n);
        i += n - 1;
    }
    TextOut(hdc, x, y, sShown.data(), (int)sShown.size());
    if (iUnder != std::string::npos) {
        TEXTMETRIC tm{};
        GetTextMetrics(hdc, &tm);
        int xStart = x + controls::TextWidth(hdc, sShown, iUnder);
        int xEnd = x + controls::TextWidth(hdc, sShown, iUnder + cbUnder);
        // Setting a colour returns the previous one, so this pair of calls reads the current text
        // colour and puts it back. The underline thus matches the text, greyed or not.
        COLORREF clr = SetTextColor(hdc, 0);
        SetTextColor(hdc, clr);
        Fill(hdc, xStart, y + tm.tmAscent + 1, xEnd, y + tm.tmAscent + 2, clr);
    }
}

}  // namespace user::style
