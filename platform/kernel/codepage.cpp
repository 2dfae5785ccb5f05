// Code page 932 through iconv (codepage.h).
#include "kernel/codepage.h"

#include <iconv.h>

#include <array>
#include <atomic>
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

namespace {

// sIn converted into sOut up to its first byte that cannot be converted:
// the bytes taken (all of sIn when none).
size_t ConvertUpToInvalid(iconv_t cd, std::string_view sIn, std::string& sOut) {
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
        if (r == (size_t)-1 && errno != E2BIG) break;
    }
    return sIn.size() - cbLeft;
}

}  // namespace

bool Converter::Run(std::string_view sIn, std::string& sOut) {
    sOut.clear();
    if (m_p->cd == (iconv_t)-1) return false;
    std::lock_guard<std::mutex> lock(m_p->mutex);
    iconv_t cd = m_p->cd;
    if (ConvertUpToInvalid(cd, sIn, sOut) != sIn.size()) {
        sOut.clear();
        return false;
    }
    char aBuf[256];
    char* pDst = aBuf;
    size_t cbRoom = sizeof aBuf;
    if (iconv(cd, nullptr, nullptr, &pDst, &cbRoom) == (size_t)-1) {
        sOut.clear();
        return false;
    }
    sOut.append(aBuf, (size_t)(pDst - aBuf));
    return true;
}

size_t Converter::RunUpToInvalid(std::string_view sIn, std::string& sOut) {
    sOut.clear();
    if (m_p->cd == (iconv_t)-1) return 0;
    std::lock_guard<std::mutex> lock(m_p->mutex);
    return ConvertUpToInvalid(m_p->cd, sIn, sOut);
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

namespace {

Converter& Ucs4Converter() {
    static Converter cv("UCS-4LE", "CP932");
    return cv;
}

uint32_t Ucs4At(const std::string& s, size_t i) {
    return (uint8_t)s[i] | ((uint8_t)s[i + 1] << 8) | ((uint8_t)s[i + 2] << 16) | ((uint32_t)(uint8_t)s[i + 3] << 24);
}

// One character through iconv: false unless it gives exactly one.
bool OneToUnicode(const char* p, size_t cb, uint32_t& u) {
    std::string s;
    if (!Ucs4Converter().Run(std::string_view(p, cb), s) || s.size() != 4) return false;
    u = Ucs4At(s, 0);
    return true;
}

// The characters of one lead byte's pairs, by trail byte (0: unassigned).
struct LeadTable {
    uint32_t au[256] = {};
};

// A lead byte's pairs converted in one pass, restarted after each unassigned
// pair: a conversion a pair costs what converting a page of text does, and a
// run converts every pair of JIS X 0208.
std::unique_ptr<LeadTable> BuildLeadTable(unsigned char lead) {
    auto pTable = std::make_unique<LeadTable>();
    char aIn[2 * 256];
    unsigned char aTrail[256];
    size_t nPairs = 0;
    for (unsigned t = 0x40; t <= 0xFC; ++t) {
        if (!IsTrailByte((unsigned char)t)) continue;
        aIn[2 * nPairs] = (char)lead;
        aIn[2 * nPairs + 1] = (char)t;
        aTrail[nPairs++] = (unsigned char)t;
    }
    bool bOnePerPair = true;
    std::string s;
    for (size_t i = 0; i < nPairs;) {
        const size_t cbTaken = Ucs4Converter().RunUpToInvalid(std::string_view(aIn + 2 * i, 2 * (nPairs - i)), s);
        const size_t nDone = cbTaken / 2;
        // A pair that gave two characters would shift the others: each pair
        // alone, then.
        if (cbTaken % 2 != 0 || s.size() != 4 * nDone) {
            bOnePerPair = false;
            break;
        }
        for (size_t k = 0; k < nDone; ++k) pTable->au[aTrail[i + k]] = Ucs4At(s, 4 * k);
        i += nDone + 1;  // past the unassigned pair the conversion stopped at
    }
    if (!bOnePerPair) {
        *pTable = LeadTable{};
        for (size_t k = 0; k < nPairs; ++k) {
            uint32_t u = 0;
            if (OneToUnicode(aIn + 2 * k, 2, u)) pTable->au[aTrail[k]] = u;
        }
    }
    return pTable;
}

const LeadTable& LeadTableOf(unsigned char lead) {
    static std::atomic<const LeadTable*> s_apTable[256];
    static std::unique_ptr<LeadTable> s_apOwned[256];
    static std::mutex s_mutex;
    const LeadTable* p = s_apTable[lead].load(std::memory_order_acquire);
    if (p) return *p;
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_apOwned[lead]) {
        s_apOwned[lead] = BuildLeadTable(lead);
        s_apTable[lead].store(s_apOwned[lead].get(), std::memory_order_release);
    }
    return *s_apOwned[lead];
}

}  // namespace

bool Cp932CharToUnicode(const char* p, size_t cb, uint32_t& u) {
    if (cb == 0 || CharLength(p, cb) != cb) return false;
    if (cb == 1 && IsLeadByte((unsigned char)p[0])) return false;  // a lone lead byte
    if (cb == 2) {
        uint32_t v = LeadTableOf((unsigned char)p[0]).au[(unsigned char)p[1]];
        if (v == 0) return false;
        u = v;
        return true;
    }
    return OneToUnicode(p, cb, u);
}

namespace {

struct ByteTable {
    std::array<uint32_t, 256> aUnicode{};
    std::array<bool, 256> aAssigned{};
};

ByteTable MakeByteTable(const char* pszCodePage) {
    ByteTable t;
    Converter cv("UCS-4LE", pszCodePage);
    for (int b = 0; b < 256; ++b) {
        char c = (char)b;
        std::string s;
        if (!cv.Run(std::string_view(&c, 1), s) || s.size() != 4) continue;
        t.aUnicode[b] = Ucs4At(s, 0);
        t.aAssigned[b] = true;
    }
    return t;
}

ByteTable MakeCp932ByteTable() {
    ByteTable t;
    for (int b = 0; b < 256; ++b) {
        char c = (char)b;
        t.aAssigned[b] = Cp932CharToUnicode(&c, 1, t.aUnicode[b]);
    }
    return t;
}

// Each table on the first use of its own code page: a table costs the C
// library's loading of its converter module.
const ByteTable* TableOf(int nCodePage) {
    switch (nCodePage) {
    case 1252: {
        static const ByteTable t = MakeByteTable("CP1252");
        return &t;
    }
    case 932: {
        static const ByteTable t = MakeCp932ByteTable();
        return &t;
    }
    case 437: {
        static const ByteTable t = MakeByteTable("CP437");
        return &t;
    }
    default: return nullptr;
    }
}

}  // namespace

bool CodePageByteToUnicode(int nCodePage, uint8_t b, uint32_t& u) {
    const ByteTable* pt = TableOf(nCodePage);
    if (!pt || !pt->aAssigned[b]) return false;
    u = pt->aUnicode[b];
    return true;
}

}  // namespace kernel
