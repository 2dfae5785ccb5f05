// sfnt_names.cpp: the name table of an OTB, its strings in UTF-16BE for
// the Windows platform, as every reader takes them.
#include "export/sfnt_bytes.h"
#include "export/sfnt_tables.h"

#include <iconv.h>

#include <cerrno>

namespace fontexport {

namespace {

// s in UTF-16BE: as UTF-8, or as ISO 8859-1 where it is no valid UTF-8.
std::string Utf16(const std::string& s) {
    for (const char* pszFrom : {"UTF-8", "ISO-8859-1"}) {
        iconv_t cd = iconv_open("UTF-16BE", pszFrom);
        if (cd == (iconv_t)-1) continue;
        std::string sOut(s.size() * 4 + 4, '\0');
        char* pIn = const_cast<char*>(s.data());
        char* pOut = sOut.data();
        size_t cbIn = s.size(), cbOut = sOut.size();
        const bool bOk = iconv(cd, &pIn, &cbIn, &pOut, &cbOut) != (size_t)-1 && cbIn == 0;
        iconv_close(cd);
        if (bOk) {
            sOut.resize(sOut.size() - cbOut);
            return sOut;
        }
    }
    return "";
}

// A PostScript name: printable ASCII without spaces and the characters
// PostScript reserves, at most 63 of them.
std::string PostScriptName(const std::string& s) {
    std::string sName;
    for (char c : s) {
        const unsigned char u = (unsigned char)c;
        if (u > 32 && u < 127 && std::string_view("[](){}<>/%").find(c) == std::string_view::npos &&
            sName.size() < 63)
            sName += c;
    }
    return sName;
}

// A notice as long as a licence's text is cut to a length that keeps the
// table's 16-bit offsets in range, never inside a surrogate pair.
constexpr size_t kMaxNameBytes = 16384;
void Limit(std::string& sUtf16) {
    if (sUtf16.size() <= kMaxNameBytes) return;
    size_t n = kMaxNameBytes;
    const unsigned char uHigh = (unsigned char)sUtf16[n - 2];
    if (uHigh >= 0xD8 && uHigh <= 0xDB) n -= 2;  // a pair's first half
    sUtf16.resize(n);
}

}  // namespace

std::string NameTable(const OTB_NAMES& names) {
    const std::string sFull = names.sFamily + " " + names.sStyle;
    std::string sPostScript = PostScriptName(names.sFamily) + "-" + PostScriptName(names.sStyle);
    if (sPostScript.size() > 63) sPostScript.resize(63);
    const std::pair<unsigned, std::string> aNames[] = {
        {0, names.sCopyright}, {1, names.sFamily}, {2, names.sStyle},       {3, "tobaxil: " + sFull},
        {4, sFull},            {5, "Version 1.000"}, {6, sPostScript},      {13, names.sLicense},
        {14, names.sLicenseUrl},
    };
    std::vector<std::pair<unsigned, std::string>> aRecords;
    for (const auto& [nId, s] : aNames) {
        std::string sUtf16 = Utf16(s);
        Limit(sUtf16);
        if (!sUtf16.empty()) aRecords.emplace_back(nId, std::move(sUtf16));
    }
    SFNT_BYTES t;
    t.U16(0);  // format
    t.U16((unsigned)aRecords.size());
    t.U16((unsigned)(6 + 12 * aRecords.size()));
    size_t nOffset = 0;
    std::string sStrings;
    for (const auto& [nId, s] : aRecords) {
        t.U16(3), t.U16(1), t.U16(0x0409), t.U16(nId);  // Windows, Unicode BMP, English
        t.U16((unsigned)s.size()), t.U16((unsigned)nOffset);
        nOffset += s.size();
        sStrings += s;
    }
    t.Bytes(sStrings);
    return t.Take();
}

}  // namespace fontexport
