// font_facts.cpp: the realised font's baseline, family, vendor and notice.
#include "export/font_facts.h"

#include <cctype>

namespace fontexport {

namespace {

// Picks from sfnt tables in memory the names, vendor and strike sizes that the export needs.
// SfntIdentity starts from a whole file and cuts its tables out with TableOf, while
// FontFactsFromTables is handed the tables themselves; both leave the choice of name records to
// NameOf, which returns trimmed UTF-8. Numbers of two and four bytes are big-endian and go through
// Word and Long, where a Word past the end reads as 0. No state is kept between calls.
unsigned Word(std::string_view s, size_t n) {
    return n + 2 <= s.size() ? ((unsigned)(unsigned char)s[n] << 8) | (unsigned char)s[n + 1] : 0;
}

void AppendUtf8(std::string& s, unsigned long u) {
    // Controls become spaces here, before Trimmed runs, so a line break at the end of a name goes
    // away with the spaces.
    if (u < 0x20 || u == 0x7F) u = ' ';
    if (u < 0x80) {
        s += (char)u;
    } else if (u < 0x800) {
        s += (char)(0xC0 | (u >> 6));
        s += (char)(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
        s += (char)(0xE0 | (u >> 12));
        s += (char)(0x80 | ((u >> 6) & 0x3F));
        s += (char)(0x80 | (u & 0x3F));
    } else {
        s += (char)(0xF0 | (u >> 18));
        s += (char)(0x80 | ((u >> 12) & 0x3F));
        s += (char)(0x80 | ((u >> 6) & 0x3F));
        s += (char)(0x80 | (u & 0x3F));
    }
}

// UTF-16BE as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string FromUtf16(std::string_view s) {
    std::string sOut;
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        unsigned long u = Word(s, i);
        // A high surrogate is joined only with a whole low one after it: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600. The extra step of i passes over the low half.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < s.size() && Word(s, i + 2) >= 0xDC00 && Word(s, i + 2) < 0xE000) {
            u = 0x10000 + ((u - 0xD800) << 10) + (Word(s, i + 2) - 0xDC00);
            i += 2;
        } else if (u >= 0xD800 && u < 0xE000) {
            u = 0xFFFD;
        }
        AppendUtf8(sOut, u);
    }
    return sOut;
}

// Mac Roman text: its ASCII only (other bytes become '?').
std::string FromMacRoman(std::string_view s) {
    std::string sOut;
    for (char c : s) AppendUtf8(sOut, (unsigned char)c < 0x80 ? (unsigned char)c : '?');
    return sOut;
}

// Trailing and leading spaces off.
std::string Trimmed(const std::string& s) {
    const size_t n1 = s.find_first_not_of(' ');
    if (n1 == std::string::npos) return "";
    return s.substr(n1, s.find_last_not_of(' ') - n1 + 1);
}

// Name nId of the table: Windows Unicode in US English first, then any
// Windows Unicode language, then Macintosh Roman English; "" without one.
std::string NameOf(std::string_view sName, unsigned nId) {
    const unsigned nCount = Word(sName, 2), nStorage = Word(sName, 4);
    int nBest = 0;
    std::string sBest;
    for (unsigned i = 0; i < nCount; ++i) {
        // The header takes 6 bytes and a record 12; a count larger than the table holds ends at
        // the last whole record.
        const size_t n = 6 + (size_t)i * 12;
        if (n + 12 > sName.size()) break;
        const unsigned nPlatform = Word(sName, n), nEncoding = Word(sName, n + 2), nLanguage = Word(sName, n + 4);
        if (Word(sName, n + 6) != nId) continue;
        const size_t nStart = (size_t)nStorage + Word(sName, n + 10), cb = Word(sName, n + 8);
        if (nStart + cb > sName.size()) continue;
        int nRank = 0;
        if (nPlatform == 3 && (nEncoding == 1 || nEncoding == 10)) nRank = nLanguage == 0x409 ? 3 : 2;
        else if (nPlatform == 1 && nEncoding == 0 && nLanguage == 0) nRank = 1;
        // Rank 0 never passes, and among equals the first stays. A blank text is skipped below
        // without raising nBest, so a lower-ranked name with text can still win.
        if (nRank <= nBest) continue;
        const std::string_view sText = sName.substr(nStart, cb);
        std::string s = Trimmed(nPlatform == 3 ? FromUtf16(sText) : FromMacRoman(sText));
        if (s.empty()) continue;
        nBest = nRank;
        sBest = std::move(s);
    }
    return sBest;
}

unsigned long Long(std::string_view s, size_t n) { return ((unsigned long)Word(s, n) << 16) | Word(s, n + 2); }

// The table of the sfnt with that tag: "" when it has none.
std::string_view TableOf(std::string_view sFile, const char* pszTag) {
    const unsigned nTables = Word(sFile, 4);
    for (unsigned i = 0; i < nTables; ++i) {
        const size_t n = 12 + (size_t)i * 16;
        if (n + 16 > sFile.size()) break;
        if (sFile.substr(n, 4) != std::string_view(pszTag, 4)) continue;
        const unsigned long nOffset = Long(sFile, n + 8), cb = Long(sFile, n + 12);
        // A table that reaches past the end of the file counts as absent.
        return nOffset + cb <= sFile.size() ? sFile.substr(nOffset, cb) : std::string_view();
    }
    return {};
}

}  // namespace

bool SfntIdentity(std::string_view sFile, SFNT_IDENTITY& id) {
    id = SFNT_IDENTITY();
    const std::string_view sName = TableOf(sFile, "name");
    if (sName.size() < 6) return false;
    id.sFamily = NameOf(sName, 16);
    if (id.sFamily.empty()) id.sFamily = NameOf(sName, 1);
    id.sStyle = NameOf(sName, 17);
    if (id.sStyle.empty()) id.sStyle = NameOf(sName, 2);
    const std::string_view sEblc = TableOf(sFile, "EBLC");
    const unsigned long nSizes = sEblc.size() >= 8 ? Long(sEblc, 4) : 0;
    // A strike record is 48 bytes, after an 8-byte header, with its vertical pixels per em at byte
    // 45. The second bound stops at the last whole record whatever nSizes says.
    for (unsigned long i = 0; i < nSizes && 8 + (i + 1) * 48 <= sEblc.size(); ++i)
        id.anPpem.push_back((unsigned char)sEblc[8 + i * 48 + 45]);
    return true;
}

FONT_FACTS FontFactsFromTables(int nAscent, std::string_view sName, std::string_view sOs2) {
    FONT_FACTS facts;
    // Set even when both tables are empty, since nAscent is known either way.
    facts.bKnown = true;
    facts.nAscent = nAscent;
    if (sName.size() >= 6) {
        facts.sFamily = NameOf(sName, 16);
        if (facts.sFamily.empty()) facts.sFamily = NameOf(sName, 1);
        facts.sCopyright = NameOf(sName, 0);
        facts.sLicense = NameOf(sName, 13);
        facts.sLicenseUrl = NameOf(sName, 14);
    }
    // achVendID: four printable bytes at 58; an XLFD field keeps letters,
    // digits and a few marks only.
    if (sOs2.size() >= 62) {
        std::string s;
        // Padding drops out with the other rejected bytes: "AbC " becomes "abc". The casts keep
        // bytes above 7F from reaching the ctype functions as negative values.
        for (char c : sOs2.substr(58, 4))
            if (std::isalnum((unsigned char)c) || c == '_' || c == '.' || c == '&')
                s += (char)std::tolower((unsigned char)c);
        facts.sVendor = s;
    }
    return facts;
}

}  // namespace fontexport
