// code_points.cpp: code points through the platform's code page, and what
// the files of a run hold of them.
#include "export/code_points.h"

#include "export/box_drawing.h"
#include "export/char_width.h"
#include "export/export.h"
#include "kernel/codepage.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utf8proc.h>
#include <vector>

namespace fontexport {

long CodePointOfByte(int nCodePage, long nCode) {
    uint32_t u = 0;
    // The range is checked before the cast, which would otherwise fold 0x141 into 0x41.
    if (nCode < 0 || nCode > 0xFF || !kernel::CodePageByteToUnicode(nCodePage, (uint8_t)nCode, u)) return -1;
    return (long)u;
}

long CodePointOfJis(long nJis) {
    // Zero stands both for a code out of range and for one without a Shift-JIS pair, so one test
    // below covers both.
    const uint16_t uSjis = nJis < 0 || nJis > 0xFFFF ? 0 : kernel::JisToShiftJis((uint16_t)nJis);
    if (uSjis == 0) return -1;
    const char ach[2] = {(char)(uSjis >> 8), (char)(uSjis & 0xFF)};
    uint32_t u = 0;
    return kernel::Cp932CharToUnicode(ach, 2, u) ? (long)u : -1;
}

long JisFormOfJis(long nJis) {
    // A code that the code page lacks ends here, so the bytes built below come from a code within
    // 16 bits.
    const long uCp932 = CodePointOfJis(nJis);
    if (uCp932 < 0) return -1;
    static kernel::Converter eucJp("UTF-8", "EUC-JP");
    // EUC-JP is the JIS code with the high bit of each byte set: 0x2141 becomes 0xA1 0xC1.
    const char ach[2] = {(char)((nJis >> 8) | 0x80), (char)((nJis & 0xFF) | 0x80)};
    std::string sUtf8;
    if (!eucJp.Run(std::string_view(ach, 2), sUtf8) || sUtf8.empty()) return -1;
    utf8proc_int32_t u = -1;
    const auto n =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(sUtf8.data()), (utf8proc_ssize_t)sUtf8.size(), &u);
    // The converted text must be exactly one code point, used up to its last byte.
    return n == (utf8proc_ssize_t)sUtf8.size() && u >= 0 && u != uCp932 ? (long)u : -1;
}

namespace {

// The code points of the files in one set of code pages, sorted: those of
// the alphabet and hankaku files, and those of the zenkaku file.
struct HELD {
    // Zero already means a file not written, so -1 makes the first call build the lists even for
    // three zeros.
    int anCodePage[3] = {-1, -1, -1};
    std::vector<char32_t> aNormal, aAlphabet, aWide;
};

bool Holds(const std::vector<char32_t>& a, char32_t u) { return std::binary_search(a.begin(), a.end(), u); }

// Keeps the lists of the last set of code pages alone; a call with another set rebuilds them.
const HELD& HeldBy(const int anCodePage[3]) {
    static std::mutex mutex;
    static HELD held;
    std::lock_guard<std::mutex> lock(mutex);
    if (std::equal(anCodePage, anCodePage + 3, held.anCodePage)) return held;
    held = HELD();
    std::copy(anCodePage, anCodePage + 3, held.anCodePage);
    // A code point in both files enters aNormal twice, which the binary search tolerates.
    for (int i = 0; i < 2; ++i) {
        if (anCodePage[i] == 0) continue;
        for (long n = 0; n < 256; ++n) {
            const long u = CodePointOfByte(anCodePage[i], n);
            if (u < 0) continue;
            held.aNormal.push_back((char32_t)u);
            if (i == 0) held.aAlphabet.push_back((char32_t)u);
        }
    }
    if (anCodePage[2] != 0)
        for (long row = 0x21; row <= 0x7E; ++row)
            for (long col = 0x21; col <= 0x7E; ++col)
                if (const long u = CodePointOfJis(row << 8 | col); u >= 0) held.aWide.push_back((char32_t)u);
    // Holds searches by halves, so the lists must be sorted before they are returned.
    for (auto* p : {&held.aNormal, &held.aAlphabet, &held.aWide}) std::sort(p->begin(), p->end());
    return held;
}

}  // namespace

unsigned int CodePointNeeds(char32_t u, const int anCodePage[3]) {
    const CELL_WIDTH width = CellWidthOf(u);
    if (width == CELL_WIDTH::NONE || IsDrawnBoxChar(u)) return 0;
    const HELD& held = HeldBy(anCodePage);
    unsigned int fu = 0;
    if (width != CELL_WIDTH::WIDE) fu |= EXPORT_HELD_NARROW;
    if (width != CELL_WIDTH::NARROW || Holds(held.aWide, u)) fu |= EXPORT_HELD_WIDE;
    // An ambiguous character passes this test and the one for the wide file: in none of the files,
    // it gets both HELD flags, EXPORT_NEEDS_NARROW and EXPORT_NEEDS_WIDE.
    if (width != CELL_WIDTH::WIDE) {
        if (!Holds(held.aNormal, u)) fu |= EXPORT_NEEDS_NARROW;
        else if (Holds(held.aAlphabet, u)) fu |= EXPORT_NEEDS_UNCUT;
    }
    if (width != CELL_WIDTH::NARROW && !Holds(held.aWide, u)) fu |= EXPORT_NEEDS_WIDE;
    return fu;
}

}  // namespace fontexport

unsigned int ExportCodePointNeeds(unsigned long uCodePoint, const int anCodePage[3]) {
    // Checked before the narrowing cast, which could turn a larger value into a valid code point.
    if (!anCodePage || uCodePoint > 0x10FFFF) return 0;
    return fontexport::CodePointNeeds((char32_t)uCodePoint, anCodePage);
}
