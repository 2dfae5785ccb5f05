// bdf_record.h: the lines of one glyph record of a BDF file, written by
// hand into a buffer (a formatted write per record or per byte costs more
// than the rest of a run). The one record writer of the run's three files
// and of the Unicode files; plain types, for the program as for the export.
#pragma once
#include <string.h>

// Bytes that BdfPutRecordHead writes at most (a two-byte prefix, any longs).
#define BDF_RECORD_HEAD_MAX 256

// The two lower-case hexadecimal digits of every byte.
struct BDF_HEX_PAIRS {
    char ach[512];
    constexpr BDF_HEX_PAIRS() : ach() {
        for (int i = 0; i < 256; ++i) {
            ach[i * 2] = "0123456789abcdef"[i >> 4];
            ach[i * 2 + 1] = "0123456789abcdef"[i & 15];
        }
    }
};
inline constexpr BDF_HEX_PAIRS bdfHexPairs;

// A bitmap byte as two lower-case hexadecimal digits; the end written.
inline char* BdfPutHexByte(char* pch, unsigned char by) {
    memcpy(pch, bdfHexPairs.ach + by * 2, 2);
    return pch + 2;
}

// STARTCHAR (pszPrefix and the code in at least four hexadecimal digits,
// upper case with bUpper), ENCODING, SWIDTH, DWIDTH, BBX and BITMAP, each
// with its newline, into pch (room for BDF_RECORD_HEAD_MAX bytes); the end
// written. The rows and ENDCHAR follow.
char* BdfPutRecordHead(char* pch, const char* pszPrefix, int bUpper, long lCode, long lSWidth, long lDWidth, long lW,
                       long lH, long lX, long lY);
