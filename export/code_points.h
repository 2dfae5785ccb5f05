// code_points.h: the Unicode code point of a code of the three files, and
// the number of terminal cells a code point takes.
#pragma once

namespace fontexport {

// Turns the codes of one file into code points through the C library's
// iconv: single bytes (below 256) through the code page, JIS X 0208 codes
// (row in the high byte, 0x21 to 0x7E each) as their Shift_JIS bytes
// through code page 932. One instance per code page; not copyable.
class CODE_PAGE_MAP {
public:
    // nCodePage: 1252, 932, 437 (or any that iconv knows as "CPnnn").
    explicit CODE_PAGE_MAP(int nCodePage);
    ~CODE_PAGE_MAP();
    CODE_PAGE_MAP(const CODE_PAGE_MAP&) = delete;
    CODE_PAGE_MAP& operator=(const CODE_PAGE_MAP&) = delete;

    // The code point of a single byte, or -1 when the code page has none
    // for it (a lead byte, an unassigned byte).
    long FromByte(unsigned int uByte) const;
    // The code point of a JIS X 0208 code, or -1 (outside the 94 x 94
    // square, or unassigned in code page 932).
    long FromJis(unsigned int uJis) const;

private:
    long Convert(const char* pch, int cb) const;
    void* m_cd = nullptr;
};

// The JIS X 0208 to Shift_JIS rule; 0 for a code outside 0x2121 to 0x7E7E.
unsigned int JisToShiftJis(unsigned int uJis);

// Cells a code point takes in xterm in UTF-8 mode (its wcwidth): 2 for East
// Asian Wide and Fullwidth characters, 0 for C0 and C1 controls (which no
// font file holds), 1 for everything else, ambiguous ones included.
int CellWidth(long uCode);

}  // namespace fontexport
