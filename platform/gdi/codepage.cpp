// Code pages through iconv (glibc's CP1252, CP932, CP437), with the
// single-byte tables built once.
#include "gdi/codepage.h"
#include "gdi/gdi_surface.h"

#include <array>
#include <cerrno>
#include <iconv.h>

namespace gdi {
namespace {

// An iconv descriptor that closes itself.
class Converter {
public:
    Converter(const char* pszTo, const char* pszFrom) : m_cd(iconv_open(pszTo, pszFrom)) {}
    ~Converter() { if (Valid()) iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Valid() const { return m_cd != (iconv_t)-1; }
    // Converts all of the input or nothing.
    bool Run(const char* pIn, size_t cbIn, std::string& sOut) {
        sOut.clear();
        if (!Valid()) return false;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* pSrc = const_cast<char*>(pIn);
        size_t cbLeft = cbIn;
        char aBuf[256];
        while (cbLeft > 0) {
            char* pDst = aBuf;
            size_t cbRoom = sizeof aBuf;
            size_t r = iconv(m_cd, &pSrc, &cbLeft, &pDst, &cbRoom);
            sOut.append(aBuf, pDst - aBuf);
            if (r == (size_t)-1 && errno != E2BIG) { sOut.clear(); return false; }
        }
        char* pDst = aBuf;
        size_t cbRoom = sizeof aBuf;
        if (iconv(m_cd, nullptr, nullptr, &pDst, &cbRoom) == (size_t)-1) { sOut.clear(); return false; }
        sOut.append(aBuf, pDst - aBuf);
        return true;
    }
private:
    iconv_t m_cd;
};

bool ToUcs4(Converter& cv, const char* p, size_t n, uint32_t& u) {
    std::string s;
    if (!cv.Run(p, n, s) || s.size() != 4) return false;
    u = (uint8_t)s[0] | ((uint8_t)s[1] << 8) | ((uint8_t)s[2] << 16) | ((uint32_t)(uint8_t)s[3] << 24);
    return true;
}

Converter& Cp932ToUcs4() { static Converter cv("UCS-4LE", "CP932"); return cv; }

struct ByteTable {
    std::array<uint32_t, 256> aUnicode{};
    std::array<bool, 256> aAssigned{};
};

ByteTable MakeTable(const char* pszCodePage, bool bSjis) {
    ByteTable t;
    Converter cv("UCS-4LE", pszCodePage);
    for (int b = 0; b < 256; ++b) {
        if (bSjis && IsSjisLead((uint8_t)b)) continue;
        char c = (char)b;
        uint32_t u = 0;
        if (ToUcs4(cv, &c, 1, u)) { t.aUnicode[b] = u; t.aAssigned[b] = true; }
    }
    return t;
}

}  // namespace

bool DecodeByte(uint8_t nCharSet, uint8_t b, uint32_t& u) {
    static const ByteTable tAnsi = MakeTable("CP1252", false);
    static const ByteTable tSjis = MakeTable("CP932", true);
    static const ByteTable tOem = MakeTable("CP437", false);
    const ByteTable* pt = &tAnsi;
    switch (nCharSet) {
    case SYMBOL_CHARSET: u = 0xF000u + b; return true;
    case SHIFTJIS_CHARSET: pt = &tSjis; break;
    case OEM_CHARSET: pt = &tOem; break;
    default: break;
    }
    if (!pt->aAssigned[b]) return false;
    u = pt->aUnicode[b];
    return true;
}

bool DecodeSjisPair(uint8_t lead, uint8_t trail, uint32_t& u) {
    if (!IsSjisLead(lead) || trail < 0x40 || trail == 0x7F || trail > 0xFC) return false;
    char a[2] = {(char)lead, (char)trail};
    return ToUcs4(Cp932ToUcs4(), a, 2, u);
}

bool EncodableInCp932(const char* pszUtf8) {
    std::string s;
    return Utf8ToCp932(pszUtf8, s);
}

bool Cp932ToUtf8(const std::string& sCp932, std::string& sUtf8) {
    static Converter cv("UTF-8", "CP932");
    return cv.Run(sCp932.data(), sCp932.size(), sUtf8);
}

bool Utf8ToCp932(const std::string& sUtf8, std::string& sCp932) {
    static Converter cv("CP932", "UTF-8");
    return cv.Run(sUtf8.data(), sUtf8.size(), sCp932);
}

}  // namespace gdi
