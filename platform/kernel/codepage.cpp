// Code page 932 through iconv (codepage.h).
#include "kernel/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace kernel {

struct Converter::Descriptor {
    iconv_t cd;
    std::mutex mutex;
};

Converter::Converter(const char* pszTo, const char* pszFrom) : m_p(new Descriptor{iconv_open(pszTo, pszFrom), {}}) {}

Converter::~Converter() {
    if (m_p->cd != (iconv_t)-1) iconv_close(m_p->cd);
}

bool Converter::Run(std::string_view sIn, std::string& sOut) {
    sOut.clear();
    if (m_p->cd == (iconv_t)-1) return false;
    std::lock_guard<std::mutex> lock(m_p->mutex);
    iconv_t cd = m_p->cd;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string sCopy(sIn);  // iconv takes a non-const input pointer
    char* pSrc = sCopy.data();
    size_t cbLeft = sCopy.size();
    char aBuf[256];
    while (cbLeft > 0) {
        char* pDst = aBuf;
        size_t cbRoom = sizeof aBuf;
        size_t r = iconv(cd, &pSrc, &cbLeft, &pDst, &cbRoom);
        sOut.append(aBuf, (size_t)(pDst - aBuf));
        if (r == (size_t)-1 && errno != E2BIG) {
            sOut.clear();
            return false;
        }
    }
    char* pDst = aBuf;
    size_t cbRoom = sizeof aBuf;
    if (iconv(cd, nullptr, nullptr, &pDst, &cbRoom) == (size_t)-1) {
        sOut.clear();
        return false;
    }
    sOut.append(aBuf, (size_t)(pDst - aBuf));
    return true;
}

namespace {

bool IsAscii(std::string_view s) {
    for (unsigned char ch : s)
        if (ch >= 0x80) return false;
    return true;
}

bool Convert(Converter& cv, std::string_view sIn, std::string& sOut) {
    if (IsAscii(sIn)) {
        sOut.assign(sIn);
        return true;
    }
    return cv.Run(sIn, sOut);
}

}  // namespace

bool Cp932ToUtf8(std::string_view sCp932, std::string& sUtf8) {
    static Converter cv("UTF-8", "CP932");
    return Convert(cv, sCp932, sUtf8);
}

bool Utf8ToCp932(std::string_view sUtf8, std::string& sCp932) {
    static Converter cv("CP932", "UTF-8");
    return Convert(cv, sUtf8, sCp932);
}

bool Cp932CharToUnicode(const char* p, size_t cb, uint32_t& u) {
    if (cb == 0 || CharLength(p, cb) != cb) return false;
    if (cb == 1 && IsLeadByte((unsigned char)p[0])) return false;  // a lone lead byte
    static Converter cv("UCS-4LE", "CP932");
    std::string s;
    if (!cv.Run(std::string_view(p, cb), s) || s.size() != 4) return false;
    u = (uint8_t)s[0] | ((uint8_t)s[1] << 8) | ((uint8_t)s[2] << 16) | ((uint32_t)(uint8_t)s[3] << 24);
    return true;
}

}  // namespace kernel
