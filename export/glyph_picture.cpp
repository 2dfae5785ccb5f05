// glyph_picture.cpp: the open file of the glyph table (glyph_picture.h).
#include "export/glyph_picture.h"

#include "export/bdf_font.h"
#include "export/run_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace {

// Keeps one BDF file parsed in memory and answers the glyph table's questions about its cell,
// pages, glyphs and ranges of codes. An open parses a text, sorts the glyphs by code with one for
// each code, and puts the result in s_open, from which the queries read. They depend on that
// order: lookups are binary searches, and the last glyph is taken as the highest code. A failed
// open leaves s_open empty, so that there are then no pages or glyphs. The letters stand in the
// order of the kind numbers.
const char kLetters[SPECIMEN_KINDS + 1] = "arkuw";

struct OPEN_FILE {
    fontexport::BDF_FONT font;  // its glyphs sorted by code, one of each
    std::string sName;
    std::vector<long> aPages;  // the pages with glyphs, ascending
    bool bUnicode = false;     // CHARSET_REGISTRY ISO10646
};

// Replaced whole at an open, which ends the pointers that SpecimenGlyph and SpecimenName gave out.
OPEN_FILE s_open;

// Cuts s to cb - 1 characters and ends it with a null; a null buffer or a cb of 0 gets nothing.
void Say(const std::string& s, char* psz, int cb) {
    if (psz && cb > 0) std::snprintf(psz, (size_t)cb, "%s", s.c_str());
}

// The text of a kind's file of the last run, with its path.
std::shared_ptr<const std::string> RunText(int iKind, std::string& sPath) {
    if (iKind < 3) {
        sPath = fontexport::RunFilePath(iKind);
        return sPath.empty() ? nullptr : fontexport::RunFileText(iKind, sPath);
    }
    // The caller must have checked the range of iKind, since it indexes kLetters here.
    return fontexport::RunUnicodeFile(kLetters[iKind], sPath);
}

int Number(const std::string& sValue, int nDefault) {
    if (sValue.empty()) return nDefault;
    char* pEnd = nullptr;
    const long n = std::strtol(sValue.c_str(), &pEnd, 10);
    // Text after the digits, a negative number or one above 65535 gives nDefault; so does text
    // without digits, as pEnd then stays at its start.
    return *pEnd == '\0' && n >= 0 && n <= 0xFFFF ? (int)n : nDefault;
}

// The first glyph of the open file at nCode or after it.
std::vector<fontexport::BDF_GLYPH>::const_iterator FirstFrom(long nCode) {
    const std::vector<fontexport::BDF_GLYPH>& a = s_open.font.aGlyphs;
    return std::lower_bound(a.begin(), a.end(), nCode,
                            [](const fontexport::BDF_GLYPH& g, long n) { return g.nCode < n; });
}

const fontexport::BDF_GLYPH* Find(long nCode) {
    auto it = FirstFrom(nCode);
    return it != s_open.font.aGlyphs.end() && it->nCode == nCode ? &*it : nullptr;
}

}  // namespace

int SpecimenCodeDigits(void) {
    const std::vector<fontexport::BDF_GLYPH>& a = s_open.font.aGlyphs;
    // The glyphs are sorted, so the last code sets the digits for the whole file: where it is
    // 2321, code 41 shows as 0041.
    const long nLast = a.empty() ? 0 : a.back().nCode;
    return nLast > 0xFFFF ? 6 : nLast > 0xFF || SpecimenUnicode() ? 4 : 2;
}

namespace {

// A code as the file's texts show it: with the file's digits, or for a
// Unicode file as U+ and at least four digits.
std::string CodeText(long nCode) {
    char sz[24];
    if (SpecimenUnicode()) std::snprintf(sz, sizeof sz, "U+%04lX", nCode);
    else std::snprintf(sz, sizeof sz, "%0*lX", SpecimenCodeDigits(), nCode);
    return sz;
}

// The ranges of codes held in [nFirst, nLast].
int Ranges(long nFirst, long nLast, char* pszText, int cbText) {
    const std::vector<fontexport::BDF_GLYPH>& a = s_open.font.aGlyphs;
    auto it = FirstFrom(nFirst);
    std::string s;
    while (it != a.end() && it->nCode <= nLast) {
        const long nStart = it->nCode;
        // A range grows while the next glyph's code follows directly and stays within nLast: 2221,
        // 2222, 2223 and 2321 give "2221-2223 2321".
        long nEnd = nStart;
        while (it + 1 != a.end() && (it + 1)->nCode == nEnd + 1 && nEnd + 1 <= nLast) ++it, ++nEnd;
        ++it;
        if (!s.empty()) s += ' ';
        s += CodeText(nStart);
        if (nEnd != nStart) s += "-" + CodeText(nEnd).substr(SpecimenUnicode() ? 2 : 0);
    }
    Say(s, pszText, cbText);
    return (int)s.size();
}

}  // namespace

int SpecimenKindOf(char chLetter) {
    // For a letter of 0, strchr would find the terminating null and the result would be 5, which
    // is no kind.
    const char* p = chLetter ? std::strchr(kLetters, chLetter) : nullptr;
    return p ? (int)(p - kLetters) : -1;
}

char SpecimenKindLetter(int iKind) { return iKind >= 0 && iKind < SPECIMEN_KINDS ? kLetters[iKind] : '\0'; }

int SpecimenRunFile(int iKind, char* pszPath, int cbPath) {
    if (iKind < 0 || iKind >= SPECIMEN_KINDS) return 0;
    std::string sPath;
    if (!RunText(iKind, sPath)) return 0;
    Say(sPath, pszPath, cbPath);
    return 1;
}

int SpecimenOpenText(const char* pchText, size_t cbText, const char* pszName, char* pszError, int cbError) {
    s_open = OPEN_FILE();
    std::string sError;
    const std::string sName = pszName ? pszName : "";
    OPEN_FILE file;
    if (!fontexport::ParseBdf(std::string_view(pchText ? pchText : "", pchText ? cbText : 0), sName, file.font,
                              sError)) {
        Say(sError, pszError, cbError);
        return 0;
    }
    std::vector<fontexport::BDF_GLYPH>& a = file.font.aGlyphs;
    // Readers take the first glyph of a code.
    std::stable_sort(a.begin(), a.end(),
                     [](const fontexport::BDF_GLYPH& x, const fontexport::BDF_GLYPH& y) { return x.nCode < y.nCode; });
    // unique keeps the first of equal neighbours, which is the first in the file only because the
    // sort above is stable.
    a.erase(
        std::unique(a.begin(), a.end(),
                    [](const fontexport::BDF_GLYPH& x, const fontexport::BDF_GLYPH& y) { return x.nCode == y.nCode; }),
        a.end());
    // Negative codes must go before the pages are made: -1 / 256 is 0 and could add a page 0 that
    // holds no code from 0 to 255.
    a.erase(std::remove_if(a.begin(), a.end(), [](const fontexport::BDF_GLYPH& g) { return g.nCode < 0; }), a.end());
    for (const fontexport::BDF_GLYPH& g : a)
        if (file.aPages.empty() || file.aPages.back() != g.nCode / 256) file.aPages.push_back(g.nCode / 256);
    const size_t nSlash = sName.rfind('/');
    file.sName = nSlash == std::string::npos ? sName : sName.substr(nSlash + 1);
    // The quotes are part of the compared value; case is ignored.
    file.bUnicode = strcasecmp(file.font.Property("CHARSET_REGISTRY").c_str(), "\"iso10646\"") == 0;
    s_open = std::move(file);
    return 1;
}

int SpecimenOpen(int iKind, char* pszError, int cbError) {
    s_open = OPEN_FILE();
    std::string sPath;
    // Holding the shared pointer keeps the text alive while it is parsed.
    std::shared_ptr<const std::string> pText = iKind >= 0 && iKind < SPECIMEN_KINDS ? RunText(iKind, sPath) : nullptr;
    if (!pText) {
        Say(std::string("the last run wrote no file of kind '") + SpecimenKindLetter(iKind) + "'", pszError, cbError);
        return 0;
    }
    return SpecimenOpenText(pText->data(), pText->size(), sPath.c_str(), pszError, cbError);
}

void SpecimenCell(SPECIMEN_CELL* pCell) {
    if (!pCell) return;
    const fontexport::BDF_FONT& f = s_open.font;
    pCell->nWidth = std::max(f.nBoxW, 0);
    // An x offset of -2 puts the origin at column 2. nWidth is kept from going below 0 so that
    // clamp gets its bounds in order.
    pCell->xOrigin = std::clamp(-f.nBoxX, 0, pCell->nWidth);
    // Without a usable property the box decides: 16 rows with a y offset of -2 give 14 above and 2
    // below.
    pCell->nAscent = Number(f.Property("FONT_ASCENT"), std::max(f.nBoxH + f.nBoxY, 0));
    pCell->nDescent = Number(f.Property("FONT_DESCENT"), std::max(-f.nBoxY, 0));
}

int SpecimenPages(void) { return (int)s_open.aPages.size(); }

long SpecimenPageFirst(int iPage) {
    return iPage >= 0 && iPage < SpecimenPages() ? s_open.aPages[(size_t)iPage] * 256 : 0;
}

int SpecimenGlyph(long nCode, SPECIMEN_GLYPH* pGlyph) {
    const fontexport::BDF_GLYPH* g = Find(nCode);
    if (!g || !pGlyph) return 0;
    pGlyph->nW = g->nW;
    pGlyph->nH = g->nH;
    pGlyph->nX = g->nX;
    pGlyph->nY = g->nY;
    pGlyph->pBits = g->aBits.data();
    return 1;
}

const char* SpecimenName(void) { return s_open.sName.c_str(); }

int SpecimenUnicode(void) { return s_open.bUnicode ? 1 : 0; }

int SpecimenCodeText(long nCode, char* pszText, int cbText) {
    const std::string s = CodeText(nCode);
    Say(s, pszText, cbText);
    return (int)s.size();
}

int SpecimenPageRanges(int iPage, char* pszText, int cbText) {
    if (iPage < 0 || iPage >= SpecimenPages()) {
        // The empty text keeps the ranges of an earlier page from staying in the caller's buffer.
        Say("", pszText, cbText);
        return 0;
    }
    const long nFirst = SpecimenPageFirst(iPage);
    return Ranges(nFirst, nFirst + 255, pszText, cbText);
}

int SpecimenRanges(char* pszText, int cbText) { return Ranges(0, 0x7FFFFFFF, pszText, cbText); }
