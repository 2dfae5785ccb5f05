// The "EDIT" class. Single-line: caret, selection by keys and mouse,
// clipboard, a byte limit in code page 932, lower-case style, horizontal
// scrolling (ES_AUTOHSCROLL) or a fixed width, read-only. Multi-line
// (read-only use): lines split at CR LF, a vertical scroll bar, keyboard
// and wheel scrolling, and a caret and a selection made by mouse and keys
// (Shift with the arrows, Home and End) that Ctrl+C or Ctrl+Insert copy.
// Every change of the text notifies EN_CHANGE.
#include "user/controls/control.h"
#include "user/controls/edit.h"
#include "user/controls/scrollbar.h"
#include "user/controls/style.h"
#include "user/controls/textengine.h"

#include <algorithm>

namespace user {
namespace {

using namespace controls;

// Scroll bar codes of WM_VSCROLL.
enum : WORD {
    kSbLineUp = 0,
    kSbLineDown = 1,
    kSbPageUp = 2,
    kSbPageDown = 3,
    kSbThumbPosition = 4,
    kSbThumbTrack = 5,
    kSbTop = 6,
    kSbBottom = 7
};

constexpr int kMargin = 2;  // between the border and the text
using scrollbar::kRepeatTimer;
using SbPart = scrollbar::Part;

// Lives in the window's std::any, made by StateOf on first use, so it must stay copyable and
// default-constructible. A pointer to it is good only while the window exists: fetch it again
// after a call that may destroy the edit.
struct EditState {
    TextEngine eng;
    // Used by single-line edits only. It is subtracted from the text's left edge in painting, hit
    // testing and placing the input method's window, so all three must use the same value.
    int xScroll = 0;   // pixels of text scrolled out at the left
    int nTopLine = 0;  // multi-line: first visible line
    bool bFocus = false;
    bool bMouseSelect = false;
    // -1 means none is waiting; otherwise the byte's value, 0 to 255. OnChar sets and consumes it,
    // and a focus change drops it.
    int chLead = -1;  // a lead byte waiting for its trail byte
    bool bModified = false;
    scrollbar::ScrollPress sb;  // the scroll bar part held down
};

// Asserts that the window exists, so call it only while handling a message for a live window.
EditState* State(HWND hwnd) { return OwnState<EditState>(hwnd); }
bool IsMultiLine(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }
bool IsReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }
bool HasVScroll(HWND hwnd) { return IsMultiLine(hwnd) && (StyleOf(hwnd) & WS_VSCROLL); }
int BorderWidth(HWND hwnd) { return (StyleOf(hwnd) & WS_BORDER) ? 1 : 0; }

// The edit inside a drop-down combo box: its parent is the combo.
HWND ComboParent(HWND hwnd) {
    // The combo is recognised by its window procedure, not by a class name or style. The result
    // decides whether keys and wheel turns go to the combo instead of being handled here.
    Window* pWnd = FromHandle(hwnd);
    if (!pWnd) return nullptr;
    Window* pParent = FromHandle(pWnd->hwndParent);
    return (pParent && pParent->pfnWndProc == ComboBoxWndProc) ? pWnd->hwndParent : nullptr;
}

// Where the text goes, in client coordinates.
RECT TextRect(HWND hwnd) {
    // With a client area 100 wide and a border, b is 1 and the text runs from 3 to 97. A vertical
    // scroll bar moves the right edge further in, leaving one free pixel beside the bar.
    RECT rc = ClientRect(hwnd);
    int b = BorderWidth(hwnd);
    RECT rcText{(short)(rc.left + b + kMargin), (short)(rc.top + b), (short)(rc.right - b - kMargin),
                (short)(rc.bottom - b)};
    if (IsMultiLine(hwnd)) {
        rcText.top += 1;
        if (HasVScroll(hwnd)) rcText.right = (short)(rc.right - b - scrollbar::kWidth - 1);
    }
    // A control smaller than its border and margins would give a negative width or height. It
    // becomes an empty rectangle instead, and callers that divide or clamp by the size rely on
    // that order of the edges.
    if (rcText.right < rcText.left) rcText.right = rcText.left;
    if (rcText.bottom < rcText.top) rcText.bottom = rcText.top;
    return rcText;
}

RECT ScrollBarRect(HWND hwnd) {
    RECT rc = ClientRect(hwnd);
    int b = BorderWidth(hwnd);
    return RECT{(short)(rc.right - b - scrollbar::kWidth), (short)(rc.top + b), (short)(rc.right - b),
                (short)(rc.bottom - b)};
}

// The text's top in a single-line edit: centred in the text rectangle.
int SingleLineTop(HWND hwnd, int nLine) {
    RECT rc = TextRect(hwnd);
    // A 16-pixel line in a 20-pixel rectangle starts 2 below its top. A line taller than the
    // rectangle starts at the top, so its lower part is what gets clipped.
    return rc.top + std::max(0, ((rc.bottom - rc.top) - nLine) / 2);
}

// The lines shown: a multi-line edit without ES_AUTOHSCROLL wraps words.
std::vector<TextEngine::Line> DisplayLines(HWND hwnd, const EditState& st) {
    // Each line is a start and a length within the engine's text, not a copy of it, so the result
    // goes out of date as soon as the text changes. Wrapped lines also depend on the font and the
    // width of the text rectangle, which is why they are worked out anew at each call.
    if (!IsMultiLine(hwnd) || (StyleOf(hwnd) & ES_AUTOHSCROLL)) return st.eng.Lines();
    ClientDC dc(hwnd);
    RECT rc = TextRect(hwnd);
    const std::string& s = st.eng.Text();
    HDC hdc = dc.hdc();
    return st.eng.WrappedLines([&](size_t nStart, size_t nLength) { return TextWidth(hdc, s.substr(nStart, nLength)); },
                               std::max(1, rc.right - rc.left));
}

int VisibleLines(HWND hwnd, int nLine) {
    RECT rc = TextRect(hwnd);
    // Counts whole lines only: 50 pixels of 16-pixel lines give 3. The result is at least 1, so
    // that paging still moves and ScrollToCaret has a line to put the caret on in a very low
    // control.
    return std::max(1, (rc.bottom - rc.top) / std::max(1, nLine));
}

// The vertical scroll bar's model: lines shown of the displayed lines.
scrollbar::Model ScrollModel(HWND hwnd, const EditState& st, int nLine) {
    scrollbar::Model m;
    m.rcBar = ScrollBarRect(hwnd);
    // Wraps the whole text again for an edit that wraps, so building a model is not cheap for a
    // long text. nTop is a copy: after SetTopLine the model is out of date.
    m.nTotal = (int)DisplayLines(hwnd, st).size();
    m.nVisible = VisibleLines(hwnd, nLine);
    m.nTop = st.nTopLine;
    return m;
}

// The display line that holds a position: the last one starting at or
// before it (a position at a line's end belongs to that line).
size_t LineOfPos(const std::vector<TextEngine::Line>& aLines, size_t nPos) {
    // Needs the lines in order of their start. When a wrapped line ends exactly where the next one
    // starts, the position counts as the next line's. With no lines the result is 0, so test for
    // an empty list before using it as an index.
    size_t n = 0;
    for (size_t i = 0; i < aLines.size(); ++i)
        if (aLines[i].nStart <= nPos) n = i;
    return n;
}

// The character boundary of a line nearest to x (pixels from the line's start).
size_t NearestInLine(HDC hdc, const EditState& st, const TextEngine::Line& line, int x) {
    const std::string& s = st.eng.Text();
    size_t nEnd = line.nStart + line.nLength, nBest = line.nStart;
    int nBestDist = std::abs(x);
    // Walks the boundaries by whole characters and measures from the line's start each time. Only
    // a smaller distance replaces the best one, so a tie goes to the left: with boundaries at 0, 8
    // and 16 and x at 12, the one at 8 wins.
    for (size_t nPos = st.eng.Next(line.nStart); nPos > line.nStart && nPos <= nEnd; nPos = st.eng.Next(nPos)) {
        int nDist = std::abs(x - TextWidth(hdc, s.substr(line.nStart, nPos - line.nStart)));
        if (nDist < nBestDist) {
            nBest = nPos;
            nBestDist = nDist;
        }
        if (nPos >= nEnd) break;
    }
    return nBest;
}

// --- Scrolling ---------------------------------------------------------------

void SetTopLine(HWND hwnd, EditState& st, int nTop);

// The input method's window goes next to the caret of a focused edit that
// takes text: at the caret's column, below the whole edit (not over it).
void TellCaret(HWND hwnd, const EditState& st) {
    if (!st.bFocus || IsReadOnly(hwnd) || IsMultiLine(hwnd)) return;
    ClientDC dc(hwnd);
    RECT rcText = TextRect(hwnd), rcClient = ClientRect(hwnd);
    int x = rcText.left - st.xScroll + TextWidth(dc.hdc(), st.eng.Text(), st.eng.Caret());
    // The caret may lie outside the text rectangle in a fixed-width edit, so its column is brought
    // back inside. The inner max matters for an empty rectangle, where right - 1 is less than left
    // and std::clamp must not get its limits reversed.
    x = std::clamp(x, (int)rcText.left, std::max((int)rcText.left, rcText.right - 1));
    RECT rcCaret{(short)x, rcClient.top, (short)(x + 1), rcClient.bottom};
    SetTextInputRect(hwnd, true, &rcCaret);
}

// Keeps the caret inside the text rectangle (ES_AUTOHSCROLL; a fixed-width
// edit never scrolls), or a multi-line edit's caret line in view.
void ScrollToCaret(HWND hwnd, EditState& st) {
    if (IsMultiLine(hwnd)) {
        int nLine = FontLineHeight(hwnd);
        int nAt = (int)LineOfPos(DisplayLines(hwnd, st), st.eng.Caret());
        int nVisible = VisibleLines(hwnd, nLine);
        if (nAt < st.nTopLine) SetTopLine(hwnd, st, nAt);
        else if (nAt >= st.nTopLine + nVisible) SetTopLine(hwnd, st, nAt - nVisible + 1);
        return;
    }
    if (!(StyleOf(hwnd) & ES_AUTOHSCROLL)) {
        st.xScroll = 0;
        TellCaret(hwnd, st);
        return;
    }
    ClientDC dc(hwnd);
    RECT rc = TextRect(hwnd);
    int nWidth = std::max(1, rc.right - rc.left);
    int xCaret = TextWidth(dc.hdc(), st.eng.Text(), st.eng.Caret());
    int nTotal = TextWidth(dc.hdc(), st.eng.Text());
    // Scrolls a quarter of the width beyond the caret, so that typing or moving on does not scroll
    // at every character. With a width of 100, no scroll yet and the caret at 150, xScroll becomes
    // 150 - 100 + 1 + 25 = 76 and the caret shows at 74.
    if (xCaret < st.xScroll) st.xScroll = std::max(0, xCaret - nWidth / 4);
    else if (xCaret > st.xScroll + nWidth - 1) st.xScroll = xCaret - nWidth + 1 + nWidth / 4;
    // Leaves no empty space at the right beyond the one pixel the caret needs after the last
    // character. For a text 150 wide in a width of 100 the limit is 51, which puts a caret at the
    // end in the last column, 99.
    st.xScroll = std::max(0, std::min(st.xScroll, std::max(0, nTotal - nWidth + 1)));
    if (xCaret < st.xScroll) st.xScroll = xCaret;
    TellCaret(hwnd, st);
}

void SetTopLine(HWND hwnd, EditState& st, int nTop) {
    int nLine = FontLineHeight(hwnd);
    // Every change of the top line in scrolling goes through this clamp, so callers may pass
    // values below 0 or past the end. The repaint happens only when the top really moves, so
    // scrolling at either end does not flicker.
    nTop = std::max(0, std::min(nTop, scrollbar::MaxTop(ScrollModel(hwnd, st, nLine))));
    if (nTop != st.nTopLine) {
        st.nTopLine = nTop;
        Redraw(hwnd);
    }
}

// --- Changes -----------------------------------------------------------------

// After a change of the text: mirror it in the window, repaint, tell the
// parent. The parent may destroy the edit: nothing follows.
void TextChanged(HWND hwnd) {
    Window* pWnd = FromHandle(hwnd);
    EditState* pst = State(hwnd);
    if (!pWnd) return;
    // The window's own text must match the engine's before the parent hears of the change, since
    // the parent may read it while handling EN_CHANGE.
    pWnd->sText = pst->eng.Text();
    pst->bModified = true;
    ScrollToCaret(hwnd, *pst);
    // The text may have become shorter: passing the present top line through SetTopLine pulls it
    // back if it now lies past the last allowed one.
    if (IsMultiLine(hwnd)) SetTopLine(hwnd, *pst, pst->nTopLine);
    Redraw(hwnd);
    NotifyParent(hwnd, EN_CHANGE);
}

// The fixed-width edit takes no more text than fits its width.
TextEngine::FitTest FitTestOf(HWND hwnd) {
    // Null stands for no width test, since these edits can scroll or wrap. Otherwise the returned
    // test keeps the width measured now, so ask for a new one for each insertion rather than
    // storing it across a resize.
    if (IsMultiLine(hwnd) || (StyleOf(hwnd) & ES_AUTOHSCROLL)) return nullptr;
    RECT rc = TextRect(hwnd);
    int nWidth = rc.right - rc.left;
    return [hwnd, nWidth](const std::string& s) {
        ClientDC dc(hwnd);
        return TextWidth(dc.hdc(), s) <= nWidth;
    };
}

// Inserts typed or pasted text in place of the selection.
void InsertText(HWND hwnd, const std::string& s) {
    EditState* pst = State(hwnd);
    if (IsReadOnly(hwnd)) return;
    bool bChanged = false;
    // Must be worked out before ReplaceSelection changes the text and the selection. It tells a
    // refusal by the byte limit from one by the width: with limit 10, 9 bytes of text, 2 of them
    // selected, and 4 to insert, 7 + 4 = 11 exceeds 10, so EN_MAXTEXT follows.
    size_t cbBefore = pst->eng.Text().size() - (pst->eng.SelEnd() - pst->eng.SelStart());
    bool bWhole = pst->eng.ReplaceSelection(s, FitTestOf(hwnd), &bChanged);
    bool bFull = !bWhole && cbBefore + s.size() > pst->eng.Limit();
    if (!bWhole) MessageBeep(0);
    if (bChanged) TextChanged(hwnd);
    // EN_CHANGE goes out first, and its handler may destroy the edit, so the window is tested
    // again. The values used here were taken before that, and pst is not touched any more.
    if (bFull && IsWindow(hwnd)) NotifyParent(hwnd, EN_MAXTEXT);
}

void MoveCaret(HWND hwnd, size_t nPos, bool bExtend) {
    EditState* pst = State(hwnd);
    // With bExtend the selection's other end stays and the caret's end moves; without it the
    // selection is dropped. The repaint is needed even when nothing scrolls, because the caret is
    // drawn by the paint code and is not a system caret.
    pst->eng.MoveTo(nPos, bExtend);
    ScrollToCaret(hwnd, *pst);
    Redraw(hwnd);
}

// --- Clipboard ---------------------------------------------------------------

void Copy(HWND hwnd) {
    EditState* pst = State(hwnd);
    // Without a selection the clipboard keeps what it has, instead of being emptied.
    if (pst->eng.HasSelection()) SetClipboardText(pst->eng.SelectedText());
}

void Cut(HWND hwnd) {
    EditState* pst = State(hwnd);
    // A read-only edit ignores the whole command: the text is not put on the clipboard either.
    // Copy is the one that works there.
    if (!pst->eng.HasSelection() || IsReadOnly(hwnd)) return;
    SetClipboardText(pst->eng.SelectedText());
    // The text must reach the clipboard first, as the selection is gone after the deletion.
    // TextChanged comes last because the parent may destroy the edit in it.
    if (pst->eng.Delete(true)) TextChanged(hwnd);
}

void Clear(HWND hwnd) {
    EditState* pst = State(hwnd);
    if (!pst->eng.HasSelection() || IsReadOnly(hwnd)) return;
    if (pst->eng.Delete(true)) TextChanged(hwnd);
}

void Paste(HWND hwnd) {
    if (IsReadOnly(hwnd)) return;
    std::string s;
    if (!GetClipboardText(s) || s.empty()) return;  // nothing, or not code page 932
    // Tabs and other control characters do not belong in a single line.
    std::string sClean;
    // Filtering byte by byte does not break double-byte characters, since trail bytes in code page
    // 932 start at 0x40. CR and LF are kept and handed to the engine with the rest.
    for (char ch : s)
        if ((unsigned char)ch >= 0x20 || ch == '\r' || ch == '\n') sClean += ch;
    InsertText(hwnd, sClean);
}

// --- Painting ----------------------------------------------------------------

// The input method's composition, drawn at the caret in place of the
// selection and underlined, the caret after it; the text after the caret
// moves right to make room, as the platform's input methods show it.
void PaintComposition(HWND hwnd, HDC hdc, const EditState& st, const std::string& sComp) {
    RECT rcText = TextRect(hwnd);
    int nLine = LineHeight(hdc);
    int y = SingleLineTop(hwnd, nLine);
    const std::string& s = st.eng.Text();
    // The selected text is left out of both halves: the composition stands in for it on the
    // screen, while the engine's text stays unchanged until characters arrive.
    std::string sBefore = s.substr(0, st.eng.SelStart()), sAfter = s.substr(st.eng.SelEnd());
    int x0 = rcText.left - st.xScroll;
    int xComp = x0 + TextWidth(hdc, sBefore);
    int xEnd = xComp + TextWidth(hdc, sComp);
    // Keep the composition's end in view.
    if (xEnd >= rcText.right) {
        // All three pieces move left by the same amount, so they stay joined. With the right edge
        // at 97 and the end at 120, dx is 25 and the end lands on 95, which leaves room for the
        // caret.
        int dx = xEnd - rcText.right + 2;
        x0 -= dx, xComp -= dx, xEnd -= dx;
    }
    IntersectClipRect(hdc, rcText.left, rcText.top, rcText.right, rcText.bottom);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, kColorText);
    TextOut(hdc, x0, y, sBefore.data(), (int)sBefore.size());
    TextOut(hdc, xComp, y, sComp.data(), (int)sComp.size());
    TextOut(hdc, xEnd, y, sAfter.data(), (int)sAfter.size());
    RECT rcUnder{(short)xComp, (short)(y + nLine - 1), (short)xEnd, (short)(y + nLine)};
    style::FillSolid(hdc, rcUnder, kColorText);
    // The caret stops one row above the line's bottom, where the underline runs, and is held
    // within the last column of the text rectangle.
    RECT rcCaret{(short)std::min<int>(xEnd, rcText.right - 1), (short)y,
                 (short)(std::min<int>(xEnd, rcText.right - 1) + 1), (short)(y + nLine - 1)};
    gdi::InvertRect(hdc, rcCaret);
}

void PaintSingleLine(HWND hwnd, HDC hdc, const EditState& st) {
    const std::string& sComp = CompositionOf(hwnd);
    // Without the focus, or when read-only, the composition is ignored and the plain text is
    // painted.
    if (st.bFocus && !IsReadOnly(hwnd) && !sComp.empty()) {
        PaintComposition(hwnd, hdc, st, sComp);
        return;
    }
    RECT rcText = TextRect(hwnd);
    int nLine = LineHeight(hdc);
    int y = SingleLineTop(hwnd, nLine);
    int x0 = rcText.left - st.xScroll;
    const std::string& s = st.eng.Text();
    // x0 lies left of the rectangle when the text is scrolled, and the whole text is always drawn
    // from there. The clip keeps it off the margin and the border.
    IntersectClipRect(hdc, rcText.left, rcText.top, rcText.right, rcText.bottom);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, IsWindowEnabled(hwnd) ? kColorText : kColorGrayText);
    TextOut(hdc, x0, y, s.data(), (int)s.size());
    bool bShowSel = st.bFocus || (StyleOf(hwnd) & ES_NOHIDESEL);
    if (bShowSel && st.eng.HasSelection()) {
        size_t nStart = st.eng.SelStart(), nEnd = st.eng.SelEnd();
        // Both edges are measured from the start of the text, as the caret and HitTest do, so the
        // highlight ends exactly where a click finds the boundary. The selected part is then drawn
        // a second time over the text already there.
        int xStart = x0 + TextWidth(hdc, s, nStart), xEnd = x0 + TextWidth(hdc, s, nEnd);
        RECT rcSel{(short)xStart, (short)y, (short)xEnd, (short)(y + nLine)};
        style::FillSolid(hdc, rcSel, kColorHighlight);
        SetTextColor(hdc, kColorHighlightText);
        TextOut(hdc, xStart, y, s.data() + nStart, (int)(nEnd - nStart));
    }
    if (st.bFocus) {
        int xCaret = x0 + TextWidth(hdc, s, st.eng.Caret());
        // A caret after text that fills the whole width would fall just outside the clip and
        // vanish, so it is moved to the last visible column.
        if (xCaret >= rcText.right) xCaret = rcText.right - 1;
        RECT rcCaret{(short)xCaret, (short)y, (short)(xCaret + 1), (short)(y + nLine)};
        gdi::InvertRect(hdc, rcCaret);
    }
}

void PaintMultiLine(HWND hwnd, HDC hdc, const EditState& st) {
    int nLine = LineHeight(hdc);
    // The bar is drawn before the clip is narrowed to the text rectangle, which does not include
    // it.
    if (HasVScroll(hwnd)) {
        scrollbar::Model m = ScrollModel(hwnd, st, nLine);
        RECT rcThumb = scrollbar::ThumbRect(m);
        style::DrawVScrollBar(hdc, m.rcBar, rcThumb, st.sb.part == SbPart::Up, st.sb.part == SbPart::Down,
                              IsRectEmpty(&rcThumb));
    }
    RECT rcText = TextRect(hwnd);
    IntersectClipRect(hdc, rcText.left, rcText.top, rcText.right, rcText.bottom);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, IsWindowEnabled(hwnd) ? kColorText : kColorGrayText);
    const std::string& s = st.eng.Text();
    std::vector<TextEngine::Line> aLines = DisplayLines(hwnd, st);
    bool bShowSel = (st.bFocus || (StyleOf(hwnd) & ES_NOHIDESEL)) && st.eng.HasSelection();
    size_t nSelStart = st.eng.SelStart(), nSelEnd = st.eng.SelEnd();
    size_t nCaretLine = LineOfPos(aLines, st.eng.Caret());
    int y = rcText.top;
    // Starts at the first visible line and goes on while a line's top is inside the rectangle, so
    // a last line that fits only in part is still drawn and clipped.
    for (size_t i = (size_t)st.nTopLine; i < aLines.size() && y < rcText.bottom; ++i, y += nLine) {
        const TextEngine::Line& line = aLines[i];
        // Set again for each line because a selected part on the line before leaves the highlight
        // colour in the DC.
        SetTextColor(hdc, IsWindowEnabled(hwnd) ? kColorText : kColorGrayText);
        TextOut(hdc, rcText.left, y, s.data() + line.nStart, (int)line.nLength);
        size_t nLineEnd = line.nStart + line.nLength;
        // The part of the selection on this line. For a selection from 5 to 20, a line from 10 to
        // 18 is highlighted whole, one from 12 to 30 only up to 20, and one starting at 20 gets
        // nFrom equal to nTo and no highlight.
        size_t nFrom = std::max(nSelStart, line.nStart), nTo = std::min(nSelEnd, nLineEnd);
        if (bShowSel && nFrom < nTo) {
            std::string sLine = s.substr(line.nStart, line.nLength);
            int xFrom = rcText.left + TextWidth(hdc, sLine, nFrom - line.nStart);
            int xTo = rcText.left + TextWidth(hdc, sLine, nTo - line.nStart);
            RECT rcSel{(short)xFrom, (short)y, (short)xTo, (short)(y + nLine)};
            style::FillSolid(hdc, rcSel, kColorHighlight);
            SetTextColor(hdc, kColorHighlightText);
            TextOut(hdc, xFrom, y, s.data() + nFrom, (int)(nTo - nFrom));
        }
        if (st.bFocus && i == nCaretLine) {
            // LineOfPos picks a line that starts at or before the caret, so the unsigned
            // difference does not wrap around.
            int xCaret = rcText.left + TextWidth(hdc, s.substr(line.nStart, st.eng.Caret() - line.nStart));
            if (xCaret >= rcText.right) xCaret = rcText.right - 1;
            RECT rcCaret{(short)xCaret, (short)y, (short)(xCaret + 1), (short)(y + nLine)};
            gdi::InvertRect(hdc, rcCaret);
        }
    }
    // With no lines the loop above draws nothing, so the caret of a focused empty edit is drawn
    // here at the top left.
    if (st.bFocus && aLines.empty()) {
        RECT rcCaret{rcText.left, rcText.top, (short)(rcText.left + 1), (short)(rcText.top + nLine)};
        gdi::InvertRect(hdc, rcCaret);
    }
}

LRESULT OnPaint(HWND hwnd) {
    // Comes first because BeginPaint validates the area to be painted; without it WM_PAINT would
    // keep coming. The destructor ends the painting on each way out.
    PaintDC dc(hwnd);
    EditState* pst = State(hwnd);
    if (!dc.hdc()) return 0;
    RECT rc = ClientRect(hwnd);
    // WM_ERASEBKGND paints nothing, so this fill is what removes the old text, caret and
    // highlight. Border and text have to follow it.
    style::FillSolid(dc.hdc(), rc, kColorWindow);
    if (BorderWidth(hwnd)) style::FrameSolid(dc.hdc(), rc, kColorText);
    if (IsMultiLine(hwnd)) PaintMultiLine(hwnd, dc.hdc(), *pst);
    else PaintSingleLine(hwnd, dc.hdc(), *pst);
    return 0;
}

// --- Mouse -------------------------------------------------------------------

// The character boundary nearest to (x, y) of a multi-line edit (client
// coordinates); above or below the text, the first or the last line's.
size_t HitTestMultiLine(HWND hwnd, const EditState& st, int x, int y) {
    std::vector<TextEngine::Line> aLines = DisplayLines(hwnd, st);
    if (aLines.empty()) return 0;
    ClientDC dc(hwnd);
    RECT rcText = TextRect(hwnd);
    int nLine = std::max(1, LineHeight(dc.hdc()));
    // A point above the text needs its own case, since dividing a small negative number gives 0.
    // Row -1 is the line before the top one, so a drag above the edit scrolls up a line at a time
    // through MoveCaret; below the edit the larger row scrolls down the same way.
    int nRow = y < rcText.top ? -1 : (y - rcText.top) / nLine;
    int nAt = std::clamp(st.nTopLine + nRow, 0, (int)aLines.size() - 1);
    return NearestInLine(dc.hdc(), st, aLines[nAt], x - rcText.left);
}

// The character boundary nearest to x (client coordinates).
size_t HitTest(HWND hwnd, const EditState& st, int x) {
    ClientDC dc(hwnd);
    RECT rcText = TextRect(hwnd);
    int x0 = rcText.left - st.xScroll;
    const std::string& s = st.eng.Text();
    size_t nBest = 0;
    int nBestDist = std::abs(x - x0);
    // Compares x with each character boundary, measured from the start of the text with the
    // horizontal scroll taken off. A point halfway between two boundaries goes to the left one,
    // and a point beyond the end to the last one.
    for (size_t nPos = st.eng.Next(0); nPos > 0; nPos = st.eng.Next(nPos)) {
        int nDist = std::abs(x - (x0 + TextWidth(dc.hdc(), s, nPos)));
        if (nDist < nBestDist) {
            nBest = nPos;
            nBestDist = nDist;
        }
        if (nPos >= s.size()) break;
    }
    return nBest;
}

// Positive counts move towards the end of the text. SetTopLine limits the result, and the caret
// stays where it is, possibly out of view.
void ScrollBy(HWND hwnd, EditState& st, int nLines) { SetTopLine(hwnd, st, st.nTopLine + nLines); }

// A click on a multi-line edit's text: the caret there (Shift extends), a
// double click selects the word; dragging selects.
LRESULT OnTextButtonDown(HWND hwnd, EditState& st, WPARAM wKeys, int x, int y, bool bDouble) {
    size_t nPos = HitTestMultiLine(hwnd, st, x, y);
    if (bDouble) {
        size_t nStart = 0, nEnd = 0;
        st.eng.WordAt(nPos, &nStart, &nEnd);
        // bMouseSelect is not set here, so moving the mouse after a double click does not change
        // the selected word.
        st.eng.Select(nStart, nEnd);
        Redraw(hwnd);
        return 0;
    }
    MoveCaret(hwnd, nPos, (wKeys & MK_SHIFT) != 0);
    // This flag makes OnMouseMove extend the selection from the clicked position. The capture that
    // follows keeps moves and the button's release coming here when the mouse leaves the window.
    if (EditState* pst = State(hwnd)) pst->bMouseSelect = true;
    SetCapture(hwnd);
    return 0;
}

LRESULT OnLButtonDown(HWND hwnd, WPARAM wKeys, LPARAM lParam, bool bDouble) {
    // The focus goes first, so that the click is handled with the edit already active and the
    // selection visible.
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (!IsWindow(hwnd)) return 0;  // the focus change may have destroyed it
    EditState* pst = State(hwnd);
    int x = MouseX(lParam), y = MouseY(lParam);
    if (IsMultiLine(hwnd)) {
        if (!HasVScroll(hwnd)) return OnTextButtonDown(hwnd, *pst, wKeys, x, y, bDouble);
        scrollbar::Model m = ScrollModel(hwnd, *pst, FontLineHeight(hwnd));
        scrollbar::ScrollPress press = scrollbar::Press(m, x, y);
        // None means that the click missed the bar, so it belongs to the text. Any other part
        // starts a press that lasts until the button goes up or the focus is lost.
        if (press.part == SbPart::None) return OnTextButtonDown(hwnd, *pst, wKeys, x, y, bDouble);
        pst->sb = press;
        // The part acts once at the press. If it is one that repeats, the timer first waits
        // kRepeatDelay; OnTimer then goes on at kRepeatRate.
        SetTopLine(hwnd, *pst, scrollbar::TopAfter(m, press.part));
        if (scrollbar::Repeats(press.part)) SetTimer(hwnd, kRepeatTimer, scrollbar::kRepeatDelay, nullptr);
        SetCapture(hwnd);
        Redraw(hwnd);
        return 0;
    }
    if (bDouble) {
        size_t nStart = 0, nEnd = 0;
        pst->eng.WordAt(HitTest(hwnd, *pst, x), &nStart, &nEnd);
        // As in a multi-line edit, the double click starts no drag, so the word stays selected
        // while the mouse moves.
        pst->eng.Select(nStart, nEnd);
        ScrollToCaret(hwnd, *pst);
        Redraw(hwnd);
        return 0;
    }
    MoveCaret(hwnd, HitTest(hwnd, *pst, x), (wKeys & MK_SHIFT) != 0);  // Shift+click extends
    pst->bMouseSelect = true;
    SetCapture(hwnd);
    return 0;
}

LRESULT OnMouseMove(HWND hwnd, LPARAM lParam) {
    EditState* pst = State(hwnd);
    if (pst->sb.part == SbPart::Thumb) {
        scrollbar::Model m = ScrollModel(hwnd, *pst, FontLineHeight(hwnd));
        // Uses the press stored at button down together with a fresh model, so the thumb follows
        // the mouse from where it was grabbed. Only y counts; the mouse may leave the bar
        // sideways.
        SetTopLine(hwnd, *pst, scrollbar::TopWhileDragging(m, pst->sb, MouseY(lParam)));
        return 0;
    }
    if (pst->bMouseSelect) {
        size_t nPos = IsMultiLine(hwnd) ? HitTestMultiLine(hwnd, *pst, MouseX(lParam), MouseY(lParam))
                                        : HitTest(hwnd, *pst, MouseX(lParam));
        // Extending is what turns the move into a selection. MoveCaret also scrolls, so dragging
        // past an edge brings more text into view.
        MoveCaret(hwnd, nPos, true);
    }
    return 0;
}

LRESULT OnLButtonUp(HWND hwnd) {
    EditState* pst = State(hwnd);
    // Must be read before sb is cleared below, because the timer and the pressed look of the bar
    // need tidying up only after a press on the bar.
    bool bWasPressed = pst->sb.part != SbPart::None;
    if (pst->bMouseSelect || bWasPressed) {
        pst->bMouseSelect = false;
        pst->sb = {};
        // Released only if this edit still holds it, so that another window's capture is left
        // alone.
        if (GetCapture() == hwnd) ReleaseCapture();
        if (bWasPressed) {
            KillTimer(hwnd, kRepeatTimer);
            Redraw(hwnd);
        }
    }
    return 0;
}

// The held scroll bar part acts again.
LRESULT OnTimer(HWND hwnd, WPARAM idTimer) {
    EditState* pst = State(hwnd);
    if (idTimer != kRepeatTimer) return 0;
    // A tick may still arrive after the press has ended. It must not scroll; it only stops the
    // timer.
    if (!scrollbar::Repeats(pst->sb.part)) {
        KillTimer(hwnd, kRepeatTimer);
        return 0;
    }
    SetTopLine(hwnd, *pst, scrollbar::TopAfter(ScrollModel(hwnd, *pst, FontLineHeight(hwnd)), pst->sb.part));
    // Setting a timer with the same id replaces the old one, which changes the long first delay to
    // the repeat rate.
    SetTimer(hwnd, kRepeatTimer, scrollbar::kRepeatRate, nullptr);
    return 0;
}

LRESULT OnMouseWheel(HWND hwnd, WPARAM wParam) {
    EditState* pst = State(hwnd);
    int nDelta = (short)wParam;
    if (HWND hwndCombo = ComboParent(hwnd)) return SendMessage(hwndCombo, WM_MOUSEWHEEL, wParam, 0);
    if (IsMultiLine(hwnd) && nDelta != 0) ScrollBy(hwnd, *pst, nDelta > 0 ? -3 : 3);
    return 0;
}

LRESULT OnVScroll(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    EditState* pst = State(hwnd);
    if (!IsMultiLine(hwnd)) return 0;
    // A page is the count of whole visible lines, so no line overlaps between one page and the
    // next.
    int nVisible = VisibleLines(hwnd, FontLineHeight(hwnd));
    switch (wParam) {
    case kSbLineUp: ScrollBy(hwnd, *pst, -1); break;
    case kSbLineDown: ScrollBy(hwnd, *pst, 1); break;
    case kSbPageUp: ScrollBy(hwnd, *pst, -nVisible); break;
    case kSbPageDown: ScrollBy(hwnd, *pst, nVisible); break;
    case kSbThumbPosition:
    // The thumb position is the low word of lParam, a line number from 0, and wParam holds nothing
    // but the code.
    case kSbThumbTrack: SetTopLine(hwnd, *pst, LOWORD(lParam)); break;
    case kSbTop: SetTopLine(hwnd, *pst, 0); break;
    // A deliberately large number, which SetTopLine cuts back to the highest top line the text
    // allows.
    case kSbBottom: SetTopLine(hwnd, *pst, 1 << 14); break;
    default: break;
    }
    return 0;
}

// --- Keyboard ----------------------------------------------------------------

// The position a line up or down from the caret, at the same x.
size_t PosOnNextLine(HWND hwnd, const EditState& st, int nDir) {
    std::vector<TextEngine::Line> aLines = DisplayLines(hwnd, st);
    if (aLines.empty()) return 0;
    size_t nAt = LineOfPos(aLines, st.eng.Caret());
    // There is no line to go to, so the caret goes to the start or the end of the text. Shift+Up
    // on the first line thus selects up to its start.
    if ((nDir < 0 && nAt == 0) || (nDir > 0 && nAt + 1 >= aLines.size())) return nDir < 0 ? 0 : st.eng.Text().size();
    ClientDC dc(hwnd);
    const std::string& s = st.eng.Text();
    int x = TextWidth(dc.hdc(), s.substr(aLines[nAt].nStart, st.eng.Caret() - aLines[nAt].nStart));
    // nDir is -1 or 1, and the test above keeps the index in range. x comes from the present
    // caret, not from a remembered column, so after a shorter line the caret goes on from that
    // line's end.
    return NearestInLine(dc.hdc(), st, aLines[nAt + nDir], x);
}

// A reader's keys: Up, Down, Page Up and Page Down scroll the view; Left,
// Right, Home and End move the caret (Ctrl: by word, to the text's ends),
// and with Shift every one of them extends the selection.
LRESULT OnKeyDownMultiLine(HWND hwnd, EditState& st, WPARAM vk) {
    int nVisible = VisibleLines(hwnd, FontLineHeight(hwnd));
    bool bCtrl = KeyDown(VK_CONTROL), bShift = KeyDown(VK_SHIFT);
    TextEngine& eng = st.eng;
    // Gives the ends of the displayed line, so in a wrapped text Home and End stop at the row on
    // the screen and not at the CR LF. Both ends are 0 for an empty text.
    auto lineEnds = [&](size_t* pnStart, size_t* pnEnd) {
        std::vector<TextEngine::Line> aLines = DisplayLines(hwnd, st);
        *pnStart = *pnEnd = 0;
        if (aLines.empty()) return;
        const TextEngine::Line& line = aLines[LineOfPos(aLines, eng.Caret())];
        *pnStart = line.nStart;
        *pnEnd = line.nStart + line.nLength;
    };
    size_t nStart = 0, nEnd = 0;
    switch (vk) {
    case VK_UP:
        if (bShift) MoveCaret(hwnd, PosOnNextLine(hwnd, st, -1), true);
        else ScrollBy(hwnd, st, -1);
        break;
    case VK_DOWN:
        if (bShift) MoveCaret(hwnd, PosOnNextLine(hwnd, st, 1), true);
        else ScrollBy(hwnd, st, 1);
        break;
    // The page keys move only the view, with or without Shift. The next caret movement scrolls
    // back to the caret.
    case VK_PRIOR: ScrollBy(hwnd, st, -nVisible); break;
    case VK_NEXT: ScrollBy(hwnd, st, nVisible); break;
    case VK_LEFT: MoveCaret(hwnd, bCtrl ? eng.PrevWord(eng.Caret()) : eng.Prev(eng.Caret()), bShift); break;
    case VK_RIGHT: MoveCaret(hwnd, bCtrl ? eng.NextWord(eng.Caret()) : eng.Next(eng.Caret()), bShift); break;
    case VK_HOME:
        if (bCtrl) {
            MoveCaret(hwnd, 0, bShift);
            SetTopLine(hwnd, st, 0);
        } else {
            lineEnds(&nStart, &nEnd);
            MoveCaret(hwnd, nStart, bShift);
        }
        break;
    case VK_END:
        if (bCtrl) {
            MoveCaret(hwnd, eng.Text().size(), bShift);
            SetTopLine(hwnd, st, 1 << 14);
        } else {
            lineEnds(&nStart, &nEnd);
            MoveCaret(hwnd, nEnd, bShift);
        }
        break;
    case VK_INSERT:
        if (bCtrl) Copy(hwnd);
        break;
    default: break;
    }
    return 0;
}

LRESULT OnKeyDown(HWND hwnd, WPARAM vk, LPARAM lParam) {
    EditState* pst = State(hwnd);
    if (HWND hwndCombo = ComboParent(hwnd)) {
        // The combo box's own keys: the list and its selection.
        if (vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_F4 ||
            ((vk == VK_RETURN || vk == VK_ESCAPE) && SendMessage(hwndCombo, CB_GETDROPPEDSTATE, 0, 0)))
            return SendMessage(hwndCombo, WM_KEYDOWN, vk, lParam);
    }
    if (IsMultiLine(hwnd)) return OnKeyDownMultiLine(hwnd, *pst, vk);
    bool bShift = KeyDown(VK_SHIFT), bCtrl = KeyDown(VK_CONTROL);
    TextEngine& eng = pst->eng;
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        // Without Shift, an arrow first drops the selection and puts the caret at its near end:
        // from a selection of 3 to 7, Left goes to 3 and Right to 7. With Ctrl the caret moves by
        // a word from where it is instead.
        if (!bShift && eng.HasSelection() && !bCtrl) MoveCaret(hwnd, eng.SelStart(), false);
        else MoveCaret(hwnd, bCtrl ? eng.PrevWord(eng.Caret()) : eng.Prev(eng.Caret()), bShift);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (!bShift && eng.HasSelection() && !bCtrl) MoveCaret(hwnd, eng.SelEnd(), false);
        else MoveCaret(hwnd, bCtrl ? eng.NextWord(eng.Caret()) : eng.Next(eng.Caret()), bShift);
        break;
    case VK_HOME: MoveCaret(hwnd, 0, bShift); break;
    case VK_END: MoveCaret(hwnd, eng.Text().size(), bShift); break;
    case VK_DELETE:
        // Shift+Delete cuts. Plain Delete takes the selection or the character after the caret,
        // and only a real change is reported, so the key does nothing at the end of the text.
        if (bShift) Cut(hwnd);
        else if (!IsReadOnly(hwnd) && eng.Delete(false)) TextChanged(hwnd);
        break;
    case VK_INSERT:
        // Ctrl is tested first, so Ctrl+Shift+Insert copies and does not paste.
        if (bCtrl) Copy(hwnd);
        else if (bShift) Paste(hwnd);
        break;
    default: break;
    }
    return 0;
}

LRESULT OnChar(HWND hwnd, WPARAM wParam) {
    EditState* pst = State(hwnd);
    if (wParam > 0xFF) {  // a double-byte character in one message
        pst->chLead = -1;
        // The lead byte is the high byte: 0x82A0 becomes 0x82 followed by 0xA0, the order in which
        // the text stores them. A lead byte still waiting has been dropped above, as it can no
        // longer be completed.
        std::string s{(char)HIBYTE(wParam), (char)LOBYTE(wParam)};
        if (!IsMultiLine(hwnd)) InsertText(hwnd, s);
        return 0;
    }
    unsigned char ch = (unsigned char)wParam;
    // Must come before the tests for control codes and plain characters, because a trail byte may
    // have the value of an ASCII letter. Without a valid trail byte the lead byte is dropped and
    // ch goes on below as a new character.
    if (pst->chLead >= 0) {
        std::string s{(char)pst->chLead, (char)ch};
        pst->chLead = -1;
        if (kernel::IsTrailByte(ch)) {
            if (!IsMultiLine(hwnd)) InsertText(hwnd, s);
            return 0;
        }
        // No trail byte: the lead byte alone is no character; ch is one of its own.
    }
    switch (ch) {
    case 0x01:
        pst->eng.SelectAll();
        ScrollToCaret(hwnd, *pst);
        Redraw(hwnd);
        return 0;                      // Ctrl+A
    case 0x03: Copy(hwnd); return 0;   // Ctrl+C
    case 0x16: Paste(hwnd); return 0;  // Ctrl+V
    case 0x18: Cut(hwnd); return 0;    // Ctrl+X
    case VK_BACK:
        if (!IsReadOnly(hwnd) && !IsMultiLine(hwnd) && pst->eng.Delete(true)) TextChanged(hwnd);
        return 0;
    default: break;
    }
    // Keeps the remaining control codes, such as Enter and Tab, out of the text. A multi-line edit
    // takes no typing even without ES_READONLY; copying and Select All were handled above.
    if (ch < 0x20 || ch == 0x7F || IsMultiLine(hwnd)) return 0;
    if (kernel::IsLeadByte(ch)) {
        // Nothing is inserted yet: half a character in the text would upset the engine's stepping
        // and the measuring. The next WM_CHAR completes it.
        pst->chLead = ch;
        return 0;
    }
    InsertText(hwnd, std::string(1, (char)ch));
    return 0;
}

// --- Focus and messages ------------------------------------------------------

LRESULT OnFocus(HWND hwnd, bool bFocus) {
    EditState* pst = State(hwnd);
    pst->bFocus = bFocus;
    // A lead byte from before the change must not join with a byte typed after it.
    pst->chLead = -1;
    // A drag or a held scroll button ends with the focus, as the button's release may go to
    // another window. Otherwise the timer would go on scrolling.
    if (!bFocus && (pst->bMouseSelect || pst->sb.part != SbPart::None)) {
        pst->bMouseSelect = false;
        pst->sb = {};
        KillTimer(hwnd, kRepeatTimer);
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    // Switches text input on or off for this window. TellCaret then gives the exact caret place;
    // it depends on bFocus, so the flag has to be set before both calls.
    if (!IsReadOnly(hwnd)) SetTextInputRect(hwnd, bFocus);
    TellCaret(hwnd, *pst);
    Redraw(hwnd);
    // Last, because the parent may destroy the edit while handling it.
    NotifyParent(hwnd, bFocus ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

LRESULT OnCreate(HWND hwnd) {
    Window* pWnd = FromHandle(hwnd);
    EditState* pst = State(hwnd);
    if (!pWnd) return -1;
    // Mode and lower case are set before the text, so that the initial text goes through the same
    // rules as later ones. The result is copied back because it may differ from what the window
    // was created with.
    pst->eng.SetMode(IsMultiLine(hwnd) ? TextEngine::Mode::MultiLine : TextEngine::Mode::SingleLine);
    pst->eng.SetLowerCase((pWnd->dwStyle & ES_LOWERCASE) != 0);
    pst->eng.SetText(pWnd->sText);
    pWnd->sText = pst->eng.Text();
    return 0;
}

LRESULT OnSetText(HWND hwnd, LPARAM lParam) {
    EditState* pst = State(hwnd);
    std::string sNew = TextOfLParam(lParam);
    // The information field is rewritten with the same text at every
    // repaint of the dialog: the reader's scroll position, caret and
    // selection stay then.
    bool bKeepScroll = IsMultiLine(hwnd) && sNew == pst->eng.Text();
    // Saved before SetText replaces the text they belong to. They still fit afterwards, as they
    // are put back only when the new text equals the old.
    size_t nAnchor = pst->eng.Anchor(), nCaret = pst->eng.Caret();
    pst->eng.SetText(sNew);
    pst->xScroll = 0;
    if (bKeepScroll) pst->eng.Select(nAnchor, nCaret);
    else pst->nTopLine = 0;
    // TextChanged scrolls the caret into view and so may move the top line. The value is kept here
    // and put back after the notification.
    int nTop = pst->nTopLine;
    TextChanged(hwnd);
    if (!IsWindow(hwnd)) return TRUE;  // EN_CHANGE may have destroyed it
    if (bKeepScroll) SetTopLine(hwnd, *State(hwnd), nTop);
    // TextChanged has set the flag, but a text set by the program does not count as the user's
    // change. The state is fetched anew because the parent has run in between.
    State(hwnd)->bModified = false;
    return TRUE;
}

LRESULT OnSetSel(HWND hwnd, LPARAM lParam) {
    EditState* pst = State(hwnd);
    WORD wStart = LOWORD(lParam), wEnd = HIWORD(lParam);
    size_t cb = pst->eng.Text().size();
    // The selection comes as two 16-bit positions, and 0xFFFF is -1. As the start it means no
    // selection; as the end it means the end of the text, so 0 and 0xFFFF select all 12 bytes of a
    // 12-byte text. Other values are cut to the text's size.
    if (wStart == 0xFFFF) {  // no selection: keep the caret
        pst->eng.MoveTo(pst->eng.Caret(), false);
    } else {
        size_t nEnd = (wEnd == 0xFFFF) ? cb : std::min<size_t>(wEnd, cb);
        pst->eng.Select(std::min<size_t>(wStart, cb), nEnd);
    }
    // A reader's view stays where it is when the dialog selects the text.
    if (!IsMultiLine(hwnd)) ScrollToCaret(hwnd, *pst);
    Redraw(hwnd);
    return 1;
}

LRESULT OnReplaceSel(HWND hwnd, LPARAM lParam) {
    EditState* pst = State(hwnd);
    bool bChanged = false;
    // Unlike InsertText this does not look at ES_READONLY and neither beeps nor sends EN_MAXTEXT.
    // The width test still applies, and EN_CHANGE is sent if anything changed.
    pst->eng.ReplaceSelection(TextOfLParam(lParam), FitTestOf(hwnd), &bChanged);
    if (bChanged) TextChanged(hwnd);
    return 0;
}

// The field of an open drop-down combo keeps Enter and Escape for its list;
// Tab still moves on.
LRESULT OnGetDlgCode(HWND hwnd, WPARAM vk) {
    // Claims characters and arrows, which the dialog would otherwise use to move between controls.
    // DLGC_HASSETSEL tells it that the field understands EM_SETSEL.
    LRESULT n = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    HWND hwndCombo = ComboParent(hwnd);
    if (hwndCombo && vk != VK_TAB && SendMessage(hwndCombo, CB_GETDROPPEDSTATE, 0, 0)) n |= DLGC_WANTALLKEYS;
    return n;
}

void SetStyleBit(HWND hwnd, DWORD dwBit, bool bOn) {
    // The style is the only record of these options and is read anew at each use, so a change
    // works at once. Repainting is left to the caller.
    if (Window* pWnd = FromHandle(hwnd)) pWnd->dwStyle = bOn ? (pWnd->dwStyle | dwBit) : (pWnd->dwStyle & ~dwBit);
}

LRESULT OnSysKeyDown(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    HWND hwndCombo = ComboParent(hwnd);
    // Alt with Up or Down belongs to the combo's list. Other keys with Alt must reach
    // DefWindowProc, or the menu keys would stop working.
    if ((wParam == VK_DOWN || wParam == VK_UP) && hwndCombo) return SendMessage(hwndCombo, uMsg, wParam, lParam);
    return DefWindowProc(hwnd, uMsg, wParam, lParam);
}

LRESULT OnGetText(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    EditState* pst = State(hwnd);
    return pst ? CopyTextOut(pst->eng.Text(), wParam, lParam) : 0;
}

LRESULT OnGetTextLength(HWND hwnd) {
    EditState* pst = State(hwnd);
    return pst ? (LRESULT)pst->eng.Text().size() : 0;
}

LRESULT OnGetSel(HWND hwnd) {
    EditState* pst = State(hwnd);
    // Start in the low word and end in the high word, as byte positions, the same layout that
    // EM_SETSEL takes.
    return pst ? MAKELONG(pst->eng.SelStart(), pst->eng.SelEnd()) : 0;
}

LRESULT OnLimitText(HWND hwnd, WPARAM wParam) {
    State(hwnd)->eng.SetLimit(wParam);
    return 0;
}

LRESULT OnSetReadOnly(HWND hwnd, WPARAM wParam) {
    SetStyleBit(hwnd, ES_READONLY, wParam != 0);
    Redraw(hwnd);
    return TRUE;
}

LRESULT OnGetModify(HWND hwnd) {
    EditState* pst = State(hwnd);
    return pst->bModified;
}

LRESULT OnSetModify(HWND hwnd, WPARAM wParam) {
    State(hwnd)->bModified = wParam != 0;
    return 0;
}

LRESULT OnGetLineCount(HWND hwnd) {
    EditState* pst = State(hwnd);
    // Counts the lines as displayed, so for a wrapping edit the number changes with its width and
    // font.
    return pst ? (LRESULT)DisplayLines(hwnd, *pst).size() : 0;
}

LRESULT OnGetFirstVisibleLine(HWND hwnd) {
    EditState* pst = State(hwnd);
    return pst ? pst->nTopLine : 0;
}

LRESULT OnLineScroll(HWND hwnd, LPARAM lParam) {
    EditState* pst = State(hwnd);
    // The count is signed: -2 shows two earlier lines. A single-line edit ignores it but still
    // answers TRUE.
    if (IsMultiLine(hwnd)) ScrollBy(hwnd, *pst, (short)LOWORD(lParam));
    return TRUE;
}

LRESULT OnSetFont(HWND hwnd, WPARAM wParam) {
    AdoptFont(hwnd, wParam);
    // A new font changes the widths, the wrapping and the number of visible lines, so the old
    // scroll position may no longer show the caret.
    ScrollToCaret(hwnd, *State(hwnd));
    Redraw(hwnd);
    return 0;
}

}  // namespace

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Handles enter here: a subclass may pass on a message for a window it
    // has just destroyed. Inside, the control's own state is asserted.
    if (!FromHandle(hwnd)) return DefWindowProc(hwnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CREATE: return OnCreate(hwnd);
    case WM_PAINT: return OnPaint(hwnd);
    case WM_ERASEBKGND: return 1;  // the paint fills the whole control
    case WM_SETFOCUS: return OnFocus(hwnd, true);
    case WM_KILLFOCUS: return OnFocus(hwnd, false);
    case WM_LBUTTONDOWN: return OnLButtonDown(hwnd, wParam, lParam, false);
    case WM_LBUTTONDBLCLK: return OnLButtonDown(hwnd, wParam, lParam, true);
    case WM_MOUSEMOVE: return OnMouseMove(hwnd, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(hwnd);
    case WM_MOUSEWHEEL: return OnMouseWheel(hwnd, wParam);
    case WM_VSCROLL: return OnVScroll(hwnd, wParam, lParam);
    case WM_TIMER: return OnTimer(hwnd, wParam);
    case WM_KEYDOWN: return OnKeyDown(hwnd, wParam, lParam);
    case WM_SYSKEYDOWN: return OnSysKeyDown(hwnd, uMsg, wParam, lParam);
    case WM_CHAR: return OnChar(hwnd, wParam);
    case WM_GETDLGCODE: return OnGetDlgCode(hwnd, wParam);
    case WM_SETTEXT: return OnSetText(hwnd, lParam);
    case WM_GETTEXT: return OnGetText(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH: return OnGetTextLength(hwnd);
    case WM_CUT: Cut(hwnd); return 0;
    case WM_COPY: Copy(hwnd); return 0;
    case WM_PASTE: Paste(hwnd); return 0;
    case WM_CLEAR: Clear(hwnd); return 0;
    case WM_SETFONT: return OnSetFont(hwnd, wParam);
    // The text colour depends on whether the window is enabled, so the change shows only after a
    // repaint.
    case WM_ENABLE: Redraw(hwnd); return 0;
    case EM_GETSEL: return OnGetSel(hwnd);
    case EM_SETSEL: return OnSetSel(hwnd, lParam);
    case EM_REPLACESEL: return OnReplaceSel(hwnd, lParam);
    case EM_LIMITTEXT: return OnLimitText(hwnd, wParam);
    case EM_SETREADONLY: return OnSetReadOnly(hwnd, wParam);
    case EM_GETMODIFY: return OnGetModify(hwnd);
    case EM_SETMODIFY: return OnSetModify(hwnd, wParam);
    case EM_GETLINECOUNT: return OnGetLineCount(hwnd);
    case EM_GETFIRSTVISIBLELINE: return OnGetFirstVisibleLine(hwnd);
    case EM_LINESCROLL: return OnLineScroll(hwnd, lParam);
    default: return DefWindowProc(hwnd, uMsg, wParam, lParam);
    }
}

}  // namespace user
