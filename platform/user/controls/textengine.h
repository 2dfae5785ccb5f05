// The text engine of the edit controls: code page 932 text with a caret and
// a selection, editing under a byte limit and a fit test, and, in the
// multi-line mode, its lines. Positions are byte offsets that always lie on
// character boundaries: a lead and trail byte pair is one character for
// caret moves, selection and deletion, and is never split.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace user {

class TextEngine {
public:
    enum class Mode { SingleLine, MultiLine };
    // Whether a candidate text may be shown (the fixed-width edit's test).
    using FitTest = std::function<bool(const std::string&)>;

    TextEngine() = default;
    explicit TextEngine(Mode mode) : m_mode(mode) {}

    Mode mode() const { return m_mode; }
    void SetMode(Mode mode) { m_mode = mode; }
    const std::string& Text() const { return m_sText; }
    size_t Caret() const { return m_nCaret; }
    size_t Anchor() const { return m_nAnchor; }
    size_t SelStart() const { return m_nCaret < m_nAnchor ? m_nCaret : m_nAnchor; }
    size_t SelEnd() const { return m_nCaret < m_nAnchor ? m_nAnchor : m_nCaret; }
    bool HasSelection() const { return m_nCaret != m_nAnchor; }
    std::string SelectedText() const { return m_sText.substr(SelStart(), SelEnd() - SelStart()); }

    // The byte limit of typed and pasted text (0 means the default, 30000).
    void SetLimit(size_t cbLimit) { m_cbLimit = cbLimit ? cbLimit : kDefaultLimit; }
    size_t Limit() const { return m_cbLimit; }
    // A-Z entered (and set) become a-z.
    void SetLowerCase(bool bOn) { m_bLower = bOn; }

    // Replaces the whole text (no limit applies, as for WM_SETTEXT); the
    // caret goes to the start, nothing selected. A broken trailing lead
    // byte is dropped.
    void SetText(const std::string& s);
    // Caret to nPos (snapped back to a character boundary); bExtend keeps
    // the anchor, else the selection collapses.
    void MoveTo(size_t nPos, bool bExtend);
    // Selection from nAnchor to nCaret, both clamped and snapped.
    void Select(size_t nAnchor, size_t nCaret);
    void SelectAll() { Select(0, m_sText.size()); }

    // Replaces the selection by as many whole characters of s as the limit
    // and the fit test allow (s is lower-cased first when asked; in the
    // single-line mode it ends at its first line break). Returns false
    // when s was not wholly taken; bChanged tells whether the text changed.
    bool ReplaceSelection(const std::string& s, const FitTest& fits, bool* pbChanged);
    // Deletes the selection, else the character before (bBack) or after
    // the caret. True when the text changed.
    bool Delete(bool bBack);

    // Character boundaries around a position.
    size_t Prev(size_t nPos) const;
    size_t Next(size_t nPos) const;
    bool IsBoundary(size_t nPos) const;
    // The word around a position (double click): [start, end).
    void WordAt(size_t nPos, size_t* pnStart, size_t* pnEnd) const;
    // Start of the previous word and of the next word (Ctrl+arrows).
    size_t PrevWord(size_t nPos) const;
    size_t NextWord(size_t nPos) const;

    // Lines of the text split at CR LF (also a lone LF or CR): byte ranges.
    struct Line {
        size_t nStart;
        size_t nLength;
    };
    std::vector<Line> Lines() const;
    // The lines as a multi-line edit without horizontal scrolling shows
    // them: each line of Lines() broken after the last blank that fits
    // nMaxWidth (the blanks at the break dropped), or between characters
    // when a word alone is wider. widthOf measures a byte range.
    using WidthOf = std::function<int(size_t nStart, size_t nLength)>;
    std::vector<Line> WrappedLines(const WidthOf& widthOf, int nMaxWidth) const;

    static constexpr size_t kDefaultLimit = 30000;

private:
    Mode m_mode = Mode::SingleLine;
    std::string m_sText;
    size_t m_nCaret = 0;
    size_t m_nAnchor = 0;
    size_t m_cbLimit = kDefaultLimit;
    bool m_bLower = false;
};

}  // namespace user
