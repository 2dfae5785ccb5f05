// The text engine of the edit controls.
#include "user/controls/textengine.h"
#include "user/controls/control.h"

#include <algorithm>

namespace user {

using kernel::CharLength;

// Drops every lead byte that has lost its trail byte: alone it is no
// character of code page 932, and the edit holds whole characters only.
static std::string WholeCharacters(const std::string& s) {
    std::string sOut;
    sOut.reserve(s.size());
    for (size_t i = 0, n; i < s.size(); i += n) {
        n = CharLength(s, i);
        if (n == 1 && kernel::IsLeadByte((unsigned char)s[i])) continue;
        sOut.append(s, i, n);
    }
    return sOut;
}

void TextEngine::SetText(const std::string& s) {
    // Line breaks in s are stored even in the single-line mode; ReplaceSelection is where that
    // mode cuts at them.
    m_sText = WholeCharacters(m_bLower ? controls::LowerAscii(s) : s);
    // Offsets into the old text may lie past the new end or inside a character, so both are reset
    // together.
    m_nCaret = m_nAnchor = 0;
}

bool TextEngine::IsBoundary(size_t nPos) const {
    // Both ends of the text count as boundaries without a walk, and a position past the end does
    // not.
    if (nPos == 0 || nPos >= m_sText.size()) return nPos <= m_sText.size();
    // A trail byte can have the value of a letter or of a lead byte, so one byte does not tell
    // where a character starts. The walk has to begin at offset 0.
    size_t i = 0;
    while (i < nPos) i += CharLength(m_sText, i);
    return i == nPos;
}

// The boundary at or before nPos.
static size_t SnapBack(const std::string& s, size_t nPos) {
    nPos = std::min(nPos, s.size());
    // nLast is the start of the character stepped over last. With a one-byte character at 0 and a
    // pair at 1, nPos 2 makes i go 0, 1, 3: it overshoots, and the result is 1.
    size_t i = 0, nLast = 0;
    while (i < nPos) {
        nLast = i;
        i += CharLength(s, i);
    }
    return i == nPos ? nPos : nLast;
}

size_t TextEngine::Prev(size_t nPos) const {
    nPos = std::min(nPos, m_sText.size());
    if (nPos == 0) return 0;
    // nPos - 1 is either a one-byte character or the trail byte of a pair, and snapping back gives
    // the start of both. With the pair at 1 and 2, Prev(3) snaps 2 back to 1.
    return SnapBack(m_sText, nPos - 1);  // the last boundary before nPos
}

size_t TextEngine::Next(size_t nPos) const {
    // From inside a character this leads to that character's end. At the end of the text the
    // position stays put, so loops calling Next need their own end test.
    nPos = SnapBack(m_sText, nPos);
    if (nPos >= m_sText.size()) return m_sText.size();
    size_t n = CharLength(m_sText, nPos);
    return std::min(nPos + n, m_sText.size());
}

void TextEngine::MoveTo(size_t nPos, bool bExtend) {
    m_nCaret = SnapBack(m_sText, nPos);
    if (!bExtend) m_nAnchor = m_nCaret;
}

void TextEngine::Select(size_t nAnchor, size_t nCaret) {
    // The caret may lie before the anchor; SelStart and SelEnd put the two in order.
    m_nAnchor = SnapBack(m_sText, nAnchor);
    m_nCaret = SnapBack(m_sText, nCaret);
}

bool TextEngine::ReplaceSelection(const std::string& sIn, const FitTest& fits, bool* pbChanged) {
    if (pbChanged) *pbChanged = false;
    std::string s = WholeCharacters(m_bLower ? controls::LowerAscii(sIn) : sIn);
    // A dropped lead byte already counts as text not wholly taken.
    bool bWhole = s.size() == sIn.size();
    if (m_mode == Mode::SingleLine) {
        // Neither CR nor LF can be a trail byte, so a plain byte search does not cut a pair.
        // "ab\r\ncd" is cut to "ab" and the result is false.
        size_t nBreak = s.find_first_of("\r\n");
        if (nBreak != std::string::npos) {
            s.resize(nBreak);
            bWhole = false;
        }
    }
    size_t nStart = SelStart(), nEnd = SelEnd();
    std::string sHead = m_sText.substr(0, nStart), sTail = m_sText.substr(nEnd);
    // The selected bytes do not count against the limit. With a limit of 10 and 3 of 10 bytes
    // selected, 7 are kept: one double-byte character fits (9), a second would make 11 and is
    // refused.
    size_t cbKept = sHead.size() + sTail.size();
    // Whole characters of s, as many as the limit and the fit test allow.
    size_t nTake = 0;
    while (nTake < s.size()) {
        size_t n = CharLength(s, nTake);
        if (cbKept + nTake + n > m_cbLimit) break;
        // The test sees the whole text as it would become, tail included. The first refusal ends
        // the insertion, even if a later character were narrower.
        if (fits && !fits(sHead + s.substr(0, nTake + n) + sTail)) break;
        nTake += n;
    }
    if (nTake < s.size()) bWhole = false;
    // With a selection the code goes on even when nothing was taken: the selection is then simply
    // deleted and the change reported.
    if (nTake == 0 && nStart == nEnd) return bWhole;
    m_sText = sHead + s.substr(0, nTake) + sTail;
    m_nCaret = m_nAnchor = nStart + nTake;
    if (pbChanged) *pbChanged = true;
    return bWhole;
}

bool TextEngine::Delete(bool bBack) {
    // Without a selection the anchor is moved over one character, so that both cases share the
    // erase below.
    if (!HasSelection()) {
        if (bBack) {
            if (m_nCaret == 0) return false;
            m_nAnchor = Prev(m_nCaret);
        } else {
            if (m_nCaret >= m_sText.size()) return false;
            m_nAnchor = Next(m_nCaret);
        }
    }
    size_t nStart = SelStart(), nEnd = SelEnd();
    m_sText.erase(nStart, nEnd - nStart);
    m_nCaret = m_nAnchor = nStart;
    return true;
}

// Word characters: letters, digits, '_' and every double-byte character.
static bool IsWordByte(const std::string& s, size_t i) {
    if (CharLength(s, i) == 2) return true;
    unsigned char ch = (unsigned char)s[i];
    // Bytes from 0x80 up that stand alone, such as half-width katakana, count as word characters
    // too.
    return ch == '_' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch >= 0x80;
}

void TextEngine::WordAt(size_t nPos, size_t* pnStart, size_t* pnEnd) const {
    nPos = SnapBack(m_sText, nPos);
    size_t nAt = nPos;
    // At the end of the text there is no character to look at, so the last one decides.
    if (nAt >= m_sText.size() && nAt > 0) nAt = Prev(nAt);
    if (m_sText.empty()) {
        *pnStart = *pnEnd = 0;
        return;
    }
    // The run has the kind of the character it starts from, so a click between words selects the
    // gap: position 2 in "ab  cd" gives [2, 4).
    bool bWord = IsWordByte(m_sText, nAt);
    size_t nStart = nAt, nEnd = Next(nAt);
    while (nStart > 0) {
        size_t p = Prev(nStart);
        if (IsWordByte(m_sText, p) != bWord) break;
        nStart = p;
    }
    while (nEnd < m_sText.size() && IsWordByte(m_sText, nEnd) == bWord) nEnd = Next(nEnd);
    *pnStart = nStart;
    *pnEnd = nEnd;
}

size_t TextEngine::PrevWord(size_t nPos) const {
    // First the gap before nPos is skipped, then the word before it. In "ab  cd", 4 leads to 0,
    // while 5 leads to 4, the start of its own word.
    nPos = SnapBack(m_sText, nPos);
    while (nPos > 0 && !IsWordByte(m_sText, Prev(nPos))) nPos = Prev(nPos);
    while (nPos > 0 && IsWordByte(m_sText, Prev(nPos))) nPos = Prev(nPos);
    return nPos;
}

size_t TextEngine::NextWord(size_t nPos) const {
    // The order is the reverse of PrevWord: the rest of the word first, then the gap. In "ab  cd",
    // 1 leads to 4.
    nPos = SnapBack(m_sText, nPos);
    while (nPos < m_sText.size() && IsWordByte(m_sText, nPos)) nPos = Next(nPos);
    while (nPos < m_sText.size() && !IsWordByte(m_sText, nPos)) nPos = Next(nPos);
    return nPos;
}

std::vector<TextEngine::Line> TextEngine::Lines() const {
    std::vector<Line> aLines;
    size_t nStart = 0, i = 0;
    while (i < m_sText.size()) {
        char ch = m_sText[i];
        if (ch == '\r' || ch == '\n') {
            aLines.push_back({nStart, i - nStart});
            // CR LF is one break; without this step the LF would add an empty line.
            if (ch == '\r' && i + 1 < m_sText.size() && m_sText[i + 1] == '\n') ++i;
            ++i;
            nStart = i;
            continue;
        }
        i += CharLength(m_sText, i);
    }
    // The last line is added even when empty, so an empty text has one line and "ab\r\n" gives {0,
    // 2} and {4, 0}.
    aLines.push_back({nStart, std::min(i, m_sText.size()) - nStart});
    return aLines;
}

std::vector<TextEngine::Line> TextEngine::WrappedLines(const WidthOf& widthOf, int nMaxWidth) const {
    std::vector<Line> aOut;
    for (const Line& line : Lines()) {
        size_t nPos = line.nStart, nEnd = line.nStart + line.nLength;
        // A line that fits is taken over unchanged, trailing blanks included.
        if (widthOf(nPos, line.nLength) <= nMaxWidth) {
            aOut.push_back(line);
            continue;
        }
        while (nPos < nEnd) {
            // The longest run of whole characters from nPos that fits.
            size_t nFit = nPos;
            while (nFit < nEnd) {
                size_t nNext = Next(nFit);
                if (widthOf(nPos, nNext - nPos) > nMaxWidth) break;
                nFit = nNext;
            }
            if (nFit >= nEnd) {
                aOut.push_back({nPos, nEnd - nPos});
                break;
            }
            // The search starts at the first character that did not fit, since a blank there lets
            // the whole run stay. With room for six equal characters, "abc de fgh" breaks at 6,
            // giving {0, 6} and {7, 3}.
            size_t nBreak = nFit;
            while (nBreak > nPos && m_sText[nBreak] != ' ') nBreak = Prev(nBreak);
            size_t nResume;
            if (nBreak > nPos) {
                // The resume point is saved before nBreak moves back over the blanks. It lies past
                // nPos, which keeps the outer loop advancing.
                nResume = nBreak;
                while (nBreak > nPos && m_sText[nBreak - 1] == ' ') --nBreak;
            } else {
                // At least one character is taken even if it is wider than nMaxWidth; otherwise
                // nPos would stand still and the loop would not end.
                nBreak = nFit > nPos ? nFit : Next(nPos);  // a word wider than the line
                nResume = nBreak;
            }
            aOut.push_back({nPos, nBreak - nPos});
            nPos = nResume;
            while (nPos < nEnd && m_sText[nPos] == ' ') ++nPos;
        }
    }
    if (aOut.empty()) aOut.push_back({0, 0});
    return aOut;
}

}  // namespace user
