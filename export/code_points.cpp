// code_points.cpp: code pages through iconv, and cell widths.
#include "export/code_points.h"

#include <iconv.h>

#include <cstdio>
#include <string>

namespace fontexport {

// Each object holds one iconv descriptor, opened here and closed by the destructor. FromByte and
// FromJis lay a code out as the bytes of the code page and hand them to Convert, which answers one
// code point or -1. When iconv does not know the page, m_cd stays null and each lookup answers -1.
// Lookups change the descriptor's state although they are const, so two threads must not share an
// object. CellWidth needs no converter, just its table.
CODE_PAGE_MAP::CODE_PAGE_MAP(int nCodePage) {
    std::string sName = "CP" + std::to_string(nCodePage);
    iconv_t cd = iconv_open("UTF-32LE", sName.c_str());
    if (cd != (iconv_t)-1) m_cd = cd;
}

CODE_PAGE_MAP::~CODE_PAGE_MAP() {
    if (m_cd) iconv_close((iconv_t)m_cd);
}

long CODE_PAGE_MAP::Convert(const char* pch, int cb) const {
    if (!m_cd) return -1;
    iconv((iconv_t)m_cd, nullptr, nullptr, nullptr, nullptr);  // a fresh state for each code
    // With cb 1 the second byte is not read, because FromByte passes the address of a single char.
    char achIn[2] = {pch[0], cb > 1 ? pch[1] : '\0'};
    unsigned char abyOut[8];
    char* pIn = achIn;
    char* pOut = reinterpret_cast<char*>(abyOut);
    size_t nIn = (size_t)cb, nOut = sizeof(abyOut);
    // The buffer has room for two UTF-32 units, so that one can be told from two: one leaves 4 of
    // the 8 bytes, two leave 0. A lead byte alone makes iconv fail as an incomplete sequence.
    if (iconv((iconv_t)m_cd, &pIn, &nIn, &pOut, &nOut) == (size_t)-1 || nIn != 0 || nOut != 4)
        return -1;  // unassigned, or more than one code point
    return (long)abyOut[0] | (long)abyOut[1] << 8 | (long)abyOut[2] << 16 | (long)abyOut[3] << 24;
}

long CODE_PAGE_MAP::FromByte(unsigned int uByte) const {
    if (uByte > 0xFF) return -1;
    char ch = (char)uByte;
    return Convert(&ch, 1);
}

long CODE_PAGE_MAP::FromJis(unsigned int uJis) const {
    unsigned int uSjis = JisToShiftJis(uJis);
    if (uSjis == 0) return -1;
    char ach[2] = {(char)(uSjis >> 8), (char)(uSjis & 0xFF)};
    return Convert(ach, 2);
}

unsigned int JisToShiftJis(unsigned int uJis) {
    unsigned int j1 = uJis >> 8, j2 = uJis & 0xFF;
    if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return 0;
    // Two JIS rows share one lead byte, and lead bytes jump from 0x9F to 0xE0 after row 0x5E. Odd
    // rows take the lower trail bytes, skipping 0x7F, and even rows the upper ones. 0x2121 gives
    // 0x8140; 0x2422 gives 0x12 + 0x70 = 0x82 and 0x22 + 0x7E = 0xA0, so 0x82A0.
    unsigned int s1 = (j1 + 1) / 2 + (j1 <= 0x5E ? 0x70 : 0xB0);
    unsigned int s2 = (j1 & 1) ? j2 + (j2 <= 0x5F ? 0x1F : 0x20) : j2 + 0x7E;
    return s1 << 8 | s2;
}

namespace {

// East Asian Wide (W) and Fullwidth (F) ranges, as the wcwidth that xterm
// uses in UTF-8 mode applies them (Unicode's EastAsianWidth.txt).
const struct {
    long uFirst, uLast;
} kWide[] = {
    {0x1100, 0x115F}, {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},
    {0x25FD, 0x25FE}, {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB}, {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},
    {0x26F2, 0x26F3}, {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728}, {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0}, {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x3096}, {0x309B, 0x30FF},   {0x3105, 0x312F},   {0x3131, 0x318E},   {0x3190, 0x31E3},   {0x31F0, 0x321E},
    {0x3220, 0x3247}, {0x3250, 0x4DBF},   {0x4E00, 0xA48C},   {0xA490, 0xA4C6},   {0xA960, 0xA97C},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF}, {0xFE10, 0xFE19},   {0xFE30, 0xFE52},   {0xFE54, 0xFE66},   {0xFE68, 0xFE6B},   {0xFF01, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

}  // namespace

// The -1 of a failed lookup is below 0x20 too and gets 0.
int CellWidth(long uCode) {
    if (uCode < 0x20 || (uCode >= 0x7F && uCode < 0xA0)) return 0;
    for (const auto& r : kWide)
        if (uCode >= r.uFirst && uCode <= r.uLast) return 2;
    return 1;
}

}  // namespace fontexport
