// The single-byte tables of the character sets, built once through KERNEL's
// iconv converters (glibc's CP1252, CP932, CP437).
#include "gdi/codepage.h"
#include "kernel/codepage.h"
#include "win16.h"

#include <array>
#include <string>

namespace gdi {
namespace {

// The flag is kept apart from the value because 0 is itself a character: byte 0 is assigned and
// decodes to U+0000.
struct ByteTable {
    std::array<uint32_t, 256> aUnicode{};
    std::array<bool, 256> aAssigned{};
};

ByteTable MakeTable(const char* pszCodePage) {
    ByteTable t;
    kernel::Converter cv("UCS-4LE", pszCodePage);
    for (int b = 0; b < 256; ++b) {
        char c = (char)b;
        std::string s;
        if (!cv.Run(std::string_view(&c, 1), s) || s.size() != 4) continue;
        // Little-endian bytes joined: 0x80 in CP1252 gives AC 20 00 00, hence 0x20AC. Without the
        // uint8_t casts a signed char such as AC would spread its sign over the higher bytes.
        t.aUnicode[b] = (uint8_t)s[0] | ((uint8_t)s[1] << 8) | ((uint8_t)s[2] << 16) | ((uint32_t)(uint8_t)s[3] << 24);
        t.aAssigned[b] = true;
    }
    return t;
}

ByteTable MakeSjisTable() {
    ByteTable t;
    for (int b = 0; b < 256; ++b) {
        char c = (char)b;
        t.aAssigned[b] = kernel::Cp932CharToUnicode(&c, 1, t.aUnicode[b]);
    }
    return t;
}

}  // namespace

bool DecodeByte(uint8_t nCharSet, uint8_t b, uint32_t& u) {
    // All three tables are built on the first call, whatever set it asks for; the language makes
    // this initialisation happen once even with several threads.
    static const ByteTable tAnsi = MakeTable("CP1252");
    static const ByteTable tSjis = MakeSjisTable();
    static const ByteTable tOem = MakeTable("CP437");
    const ByteTable* pt = &tAnsi;
    switch (nCharSet) {
    case SYMBOL_CHARSET: u = 0xF000u + b; return true;
    case SHIFTJIS_CHARSET: pt = &tSjis; break;
    case OEM_CHARSET: pt = &tOem; break;
    // A character set without a case of its own is read as CP1252.
    default: break;
    }
    if (!pt->aAssigned[b]) return false;
    u = pt->aUnicode[b];
    return true;
}

}  // namespace gdi
