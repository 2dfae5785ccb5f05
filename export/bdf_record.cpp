// bdf_record.cpp: a glyph record's head lines (bdf_record.h).
#include "export/bdf_record.h"

namespace {

// Leaves out the terminating NUL and returns the end, so that calls nest and the next piece
// overwrites nothing.
char* PutText(char* p, const char* psz) {
    while (*psz) *p++ = *psz++;
    return p;
}

// Decimal, as %ld writes it.
char* PutDecimal(char* p, long n) {
    char ach[24];
    int i = 0;
    // Negated as unsigned, since -n would overflow for the lowest long.
    unsigned long u = n < 0 ? 0UL - (unsigned long)n : (unsigned long)n;
    // Digits come out lowest first, 120 as 0, 2, 1, and are copied backwards below; the do loop
    // gives zero its one digit.
    do ach[i++] = (char)('0' + u % 10);
    while ((u /= 10) != 0);
    if (n < 0) *p++ = '-';
    while (i > 0) *p++ = ach[--i];
    return p;
}

// Hexadecimal of at least four digits, as %04lx or %04lX writes it.
char* PutHex4(char* p, unsigned long u, bool bUpper) {
    const char* pszDigits = bUpper ? "0123456789ABCDEF" : "0123456789abcdef";
    char ach[24];
    int i = 0;
    // 0x41 is stored as 1, 4, then padded with two zeros, and reads 0041 once reversed.
    do ach[i++] = pszDigits[u & 15];
    while ((u >>= 4) != 0);
    while (i < 4) ach[i++] = '0';
    while (i > 0) *p++ = ach[--i];
    return p;
}

}  // namespace

char* BdfPutRecordHead(char* p, const char* pszPrefix, int bUpper, long lCode, long lSWidth, long lDWidth, long lW,
                       long lH, long lX, long lY) {
    // A code of -1 becomes the highest unsigned long here, all f digits, but stays -1 in ENCODING.
    p = PutHex4(PutText(PutText(p, "STARTCHAR "), pszPrefix), (unsigned long)lCode, bUpper != 0);
    p = PutDecimal(PutText(p, "\nENCODING "), lCode);
    p = PutDecimal(PutText(p, "\nSWIDTH "), lSWidth);
    // The leading 0 is the y value that completes the SWIDTH line; DWIDTH gets its own the same
    // way.
    p = PutDecimal(PutText(p, " 0\nDWIDTH "), lDWidth);
    p = PutDecimal(PutText(p, " 0\nBBX "), lW);
    p = PutDecimal(PutText(p, " "), lH);
    p = PutDecimal(PutText(p, " "), lX);
    p = PutDecimal(PutText(p, " "), lY);
    return PutText(p, "\nBITMAP\n");
}
