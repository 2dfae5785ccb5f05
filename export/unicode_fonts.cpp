// unicode_fonts.cpp: the normal and wide ISO 10646-1 fonts of a run.
#include "export/unicode_fonts.h"

#include "export/box_drawing.h"
#include "export/char_width.h"
#include "export/code_points.h"
#include "kernel/dospath.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <thread>

namespace fontexport {

namespace {

// The glyphs of a font by code point, in the order added until Sort.
using GLYPH_LIST = std::vector<std::pair<long, const BDF_GLYPH*>>;

// True when the font maps u, or when the run did not say what it maps.
bool Mapped(const std::vector<std::pair<char32_t, char32_t>>& aMapped, long u) {
    if (aMapped.empty()) return true;
    auto it = std::upper_bound(aMapped.begin(), aMapped.end(), (char32_t)u,
                               [](char32_t v, const auto& r) { return v < r.first; });
    return it != aMapped.begin() && (char32_t)u <= std::prev(it)->second;
}

// The code point a glyph of a file goes to, or -1 when it is left out
// (no code point, no width, drawn by the export, not mapped by the font,
// or a wide one in a normal font).
long CodePointOf(const BDF_GLYPH& g, int nCodePage, bool bJis, bool bWide,
                 const std::vector<std::pair<char32_t, char32_t>>& aMapped) {
    if (g.nCode < 0) return -1;
    long uCode = bJis ? (g.nCode >= 0x100 ? CodePointOfJis(g.nCode) : -1) : CodePointOfByte(nCodePage, g.nCode);
    if (uCode < 0 || IsDrawnBoxChar((char32_t)uCode) || !Mapped(aMapped, uCode)) return -1;
    const CELL_WIDTH width = CellWidthOf((char32_t)uCode);
    return width == CELL_WIDTH::NONE || (!bWide && width == CELL_WIDTH::WIDE) ? -1 : uCode;
}

// Adds the glyphs of one file at their code points.
void AddGlyphs(const BDF_FONT& source, int nCodePage, const std::vector<std::pair<char32_t, char32_t>>& aMapped,
               GLYPH_LIST& glyphs) {
    glyphs.reserve(glyphs.size() + source.aGlyphs.size());
    for (const BDF_GLYPH& g : source.aGlyphs) {
        long uCode = CodePointOf(g, nCodePage, false, false, aMapped);
        if (uCode >= 0) glyphs.emplace_back(uCode, &g);
    }
}

// The run's renderings at code points: its records read, or none.
bool ReadRunRecords(const std::shared_ptr<const std::string>& pRecords, BDF_FONT& font, std::string& sError) {
    font = BDF_FONT();
    if (!pRecords) return true;
    const std::string sText =
        "STARTFONT 2.1\nFONT run\nSIZE 1 1 1\nFONTBOUNDINGBOX 1 1 0 0\nCHARS 0\n" + *pRecords + "ENDFONT\n";
    return ParseBdf(sText, "the run's glyphs at code points", font, sError);
}

// The drawn box and block characters of the widths a font holds, for a
// cell like glyph reference (its advance, the source's rows).
std::vector<BDF_GLYPH> DrawnBoxGlyphs(const BDF_GLYPH& reference, int nBoxH, int nBoxY, bool bWide) {
    std::vector<BDF_GLYPH> aGlyphs;
    for (char32_t u = 0x2500; u <= 0x259F; ++u) {
        const CELL_WIDTH width = CellWidthOf(u);
        if (!IsDrawnBoxChar(u) || width == CELL_WIDTH::NONE ||
            (bWide ? width == CELL_WIDTH::NARROW : width == CELL_WIDTH::WIDE))
            continue;
        BDF_GLYPH g;
        g.nCode = (long)u;
        g.nSWidth = reference.nSWidth;
        g.nDWidth = g.nW = reference.nDWidth;
        g.nH = nBoxH;
        g.nX = 0;
        g.nY = nBoxY;
        if (DrawBoxGlyph(u, g.nW, g.nH, g.aBits)) aGlyphs.push_back(std::move(g));
    }
    return aGlyphs;
}

// In code point order; of the glyphs added at one code point the first stays.
void Sort(GLYPH_LIST& glyphs) {
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    glyphs.erase(
        std::unique(glyphs.begin(), glyphs.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        glyphs.end());
}

const BDF_GLYPH* At(const GLYPH_LIST& glyphs, long uCode) {
    auto it = std::lower_bound(glyphs.begin(), glyphs.end(), uCode, [](const auto& a, long u) { return a.first < u; });
    return it != glyphs.end() && it->first == uCode ? it->second : nullptr;
}

// Puts pGlyph at uCode of a sorted list, in place of what was there.
void Put(GLYPH_LIST& glyphs, long uCode, const BDF_GLYPH* pGlyph) {
    auto it = std::lower_bound(glyphs.begin(), glyphs.end(), uCode, [](const auto& a, long u) { return a.first < u; });
    if (it != glyphs.end() && it->first == uCode) it->second = pGlyph;
    else glyphs.insert(it, {uCode, pGlyph});
}

// The rows and columns that hold ink; false for a glyph without ink.
bool InkBox(const BDF_GLYPH& g, int nWidth, int& x1, int& x2, int& y1, int& y2) {
    x1 = nWidth, x2 = -1, y1 = g.nH, y2 = -1;
    for (int y = 0; y < g.nH; ++y)
        for (int x = 0; x < nWidth; ++x)
            if (g.Ink(x, y)) {
                x1 = std::min(x1, x), x2 = std::max(x2, x);
                y1 = std::min(y1, y), y2 = std::max(y2, y);
            }
    return x2 >= 0;
}

void Swap(BDF_GLYPH& g, int xa, int ya, int xb, int yb) {
    bool a = g.Ink(xa, ya), b = g.Ink(xb, yb);
    g.SetInk(xa, ya, b);
    g.SetInk(xb, yb, a);
}

// The back-slash as the run makes it: the slash mirrored left to right
// within its own ink box.
BDF_GLYPH MakeBackSlash(const BDF_GLYPH& slash) {
    BDF_GLYPH g = slash;
    int x1, x2, y1, y2;
    if (!InkBox(g, g.nW, x1, x2, y1, y2)) return g;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x < x1 + (x2 - x1 + 1) / 2; ++x) Swap(g, x, y, x1 + x2 - x, y);
    return g;
}

// The back-quote as the run makes it: the apostrophe mirrored over the
// whole cell (its advance), then its ink rows turned upside down.
BDF_GLYPH MakeBackQuote(const BDF_GLYPH& quote) {
    BDF_GLYPH g = quote;
    const int nCell = std::min(g.nW, g.nDWidth > 0 ? g.nDWidth : g.nW);
    int x1, x2, y1, y2;
    if (!InkBox(g, nCell, x1, x2, y1, y2)) return g;
    for (int y = y1; y <= y2; ++y)
        for (int x = 0; x < nCell / 2; ++x) Swap(g, x, y, nCell - 1 - x, y);
    for (int y = y1; y <= y1 + (y2 - y1) / 2; ++y)
        for (int x = 0; x < nCell; ++x) Swap(g, x, y, x, y1 + y2 - y);
    return g;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// A BDF string of any text: quotes doubled, and cut (at a character's
// start) so that its line stays within what BDF readers such as bdftopcf
// take (1024 bytes a line).
std::string BdfString(const std::string& s) {
    constexpr size_t kMax = 900;
    std::string sOut = "\"";
    for (size_t i = 0; i < s.size(); ++i) {
        const bool bStart = ((unsigned char)s[i] & 0xC0) != 0x80;
        if (bStart && sOut.size() + 4 > kMax) break;
        sOut += s[i];
        if (s[i] == '"') sOut += '"';
    }
    return sOut + "\"";
}

// The fields of an XLFD name, split at its hyphens.
std::vector<std::string> XlfdFields(const std::string& sName) {
    std::vector<std::string> aFields;
    size_t nStart = 0;
    for (size_t n; (n = sName.find('-', nStart)) != std::string::npos; nStart = n + 1)
        aFields.push_back(sName.substr(nStart, n - nStart));
    aFields.push_back(sName.substr(nStart));
    return aFields;
}

std::string Lower(std::string s) {
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

// How far the glyphs' boxes move for the font's own baseline: 0 without it.
int BaselineShift(const BDF_FONT& source, const FONT_FACTS& facts) {
    if (!facts.bKnown || facts.nAscent < 0 || facts.nAscent > source.nBoxH) return 0;
    return -(source.nBoxH - facts.nAscent) - source.nBoxY;
}

// What the header of a font says of its glyphs.
struct GLYPH_METRICS {
    long uCode;
    int nX, nW, nDWidth;
};

// The font around the glyphs (aMetrics, in code point order, not empty):
// the source's header with registry, spacing, average width, default
// character and bounding box of what it holds; no glyphs. bCellsOfTwo:
// glyphs one and two cells wide are character cells too (the one-file
// font), as in the dual-width fonts terminals read.
void MakeHeader(const BDF_FONT& source, const FONT_FACTS& facts, const std::string& sRunName, long uDefault,
                const std::vector<GLYPH_METRICS>& aMetrics, BDF_FONT& font, bool bCellsOfTwo = false) {
    font = BDF_FONT();
    font.aComments = source.aComments;
    font.nPointSize = source.nPointSize;
    font.nResX = source.nResX;
    font.nResY = source.nResY;
    font.aProperties = source.aProperties;
    int nMaxW = 0;
    long nSumAdvance = 0;
    bool bSameAdvance = true, bCells = true, bDefault = false;
    int nAdvance0 = aMetrics.front().nDWidth;
    if (bCellsOfTwo)
        for (const GLYPH_METRICS& g : aMetrics) nAdvance0 = std::min(nAdvance0, g.nDWidth);
    for (const GLYPH_METRICS& g : aMetrics) {
        nMaxW = std::max(nMaxW, g.nX + g.nW);
        nSumAdvance += g.nDWidth;
        bSameAdvance = bSameAdvance && (g.nDWidth == nAdvance0 || (bCellsOfTwo && g.nDWidth == 2 * nAdvance0));
        bCells = bCells && g.nX == 0 && g.nW == g.nDWidth;
        bDefault = bDefault || g.uCode == uDefault;
    }
    font.nBoxW = nMaxW;
    font.nBoxH = source.nBoxH;
    font.nBoxX = 0;
    font.nBoxY = source.nBoxY;
    const char chSpacing = !bSameAdvance ? 'P' : bCells ? 'C' : 'M';
    const long nAverage = std::lround(10.0 * (double)nSumAdvance / (double)aMetrics.size());
    font.SetProperty("SPACING", Quoted(std::string(1, chSpacing)));
    font.SetProperty("AVERAGE_WIDTH", std::to_string(nAverage));
    font.SetProperty("CHARSET_REGISTRY", Quoted("iso10646"));
    font.SetProperty("CHARSET_ENCODING", Quoted("1"));
    font.SetProperty("DEFAULT_CHAR", std::to_string(bDefault ? uDefault : aMetrics.front().uCode));
    // The names: a name the user typed stays (its foundry is not the
    // program's "ms"); else the foundry is the font's vendor and the family
    // the font's own, so that two fonts never share one.
    std::vector<std::string> aFields = XlfdFields(source.sFontName);
    const bool bDefaultName = aFields.size() == 15 && Lower(aFields[1]) == "ms";
    std::string sFoundry, sFamily;
    if (facts.bKnown && bDefaultName) {
        sFoundry = facts.sVendor.empty() ? "misc" : facts.sVendor;
        for (char c : facts.sFamily)
            if ((unsigned char)c > ' ' && !std::strchr("-*?,\"", c)) sFamily += c;
    }
    if (!sFoundry.empty()) font.SetProperty("FOUNDRY", Quoted(sFoundry));
    if (!sFamily.empty())
        font.SetProperty("FAMILY_NAME", BdfString(facts.sFamily + (sRunName.empty() ? "" : " " + sRunName)));
    if (facts.bKnown) {
        const int nShift = BaselineShift(source, facts);
        font.nBoxY = source.nBoxY + nShift;
        font.SetProperty("FONT_ASCENT", std::to_string(font.nBoxH + font.nBoxY));
        font.SetProperty("FONT_DESCENT", std::to_string(-font.nBoxY));
        if (!facts.sCopyright.empty()) font.SetProperty("COPYRIGHT", BdfString(facts.sCopyright));
        if (!facts.sLicense.empty()) font.SetProperty("NOTICE", BdfString(facts.sLicense));
        if (!facts.sLicenseUrl.empty()) font.SetProperty("LICENSE_URL", BdfString(facts.sLicenseUrl));
    }

    // The XLFD name: fields 11 to 14 (spacing, average width, registry,
    // encoding) follow the glyphs; a name that is no 14-field XLFD stays.
    const std::string& sName = source.sFontName;
    if (aFields.size() == 15 && aFields[0].empty()) {
        if (!sFoundry.empty()) aFields[1] = sFoundry;
        if (!sFamily.empty()) aFields[2] = sFamily;
        aFields[11] = std::string(1, (char)(chSpacing - 'A' + 'a'));
        aFields[12] = std::to_string(nAverage);
        aFields[13] = "iso10646";
        aFields[14] = "1";
        std::string s;
        for (size_t i = 1; i < aFields.size(); ++i) s += "-" + aFields[i];
        font.sFontName = s;
    } else {
        font.sFontName = sName;
    }
}

long DefaultOf(const BDF_FONT& source, int nCodePage, bool bJis) {
    long nCode = std::atol(source.Property("DEFAULT_CHAR").c_str());
    long uCode = bJis ? CodePointOfJis(nCode) : CodePointOfByte(nCodePage, nCode);
    return uCode >= 0 ? uCode : 0x20;
}

}  // namespace

namespace {

// The glyph of a font at nCode, else its first; null for no glyph.
const BDF_GLYPH* CellReference(const BDF_FONT& font, long nCode) {
    for (const BDF_GLYPH& g : font.aGlyphs)
        if (g.nCode == nCode) return &g;
    return font.aGlyphs.empty() ? nullptr : &font.aGlyphs.front();
}

// The normal font, from the alphabet and hankaku files (either may be
// null) and the run's narrow renderings.
void BuildNormal(const BDF_FONT* apSource[2], const int anCodePage[2], const FONT_FACTS* apFacts[2],
                 const UNICODE_REQUEST& request, const BDF_FONT& narrow, BDF_FONT& normal) {
    const bool bBackSlash = request.bBackSlash, bBackQuote = request.bBackQuote;
    const std::vector<std::pair<char32_t, char32_t>>& aMapped = request.run.aMapped;
    GLYPH_LIST single;
    const BDF_FONT* pHeader = nullptr;
    const FONT_FACTS* pFacts = nullptr;
    long uDefault = 0x20;
    for (int i = 0; i < 2; ++i) {
        if (!apSource[i] || anCodePage[i] == 0 || pHeader) continue;
        pHeader = apSource[i];
        pFacts = apFacts[i];
        uDefault = DefaultOf(*apSource[i], anCodePage[i], false);
    }
    std::vector<BDF_GLYPH> aBoxes;
    if (const BDF_GLYPH* pCell = pHeader ? CellReference(*pHeader, 0x20) : nullptr)
        aBoxes = DrawnBoxGlyphs(*pCell, pHeader->nBoxH, pHeader->nBoxY, false);
    for (const BDF_GLYPH& g : aBoxes) single.emplace_back(g.nCode, &g);
    for (const BDF_GLYPH& g : narrow.aGlyphs)
        if (CellWidthOf((char32_t)g.nCode) != CELL_WIDTH::WIDE && !IsDrawnBoxChar((char32_t)g.nCode))
            single.emplace_back(g.nCode, &g);
    for (int i = 0; i < 2; ++i)
        if (apSource[i] && anCodePage[i] != 0) AddGlyphs(*apSource[i], anCodePage[i], aMapped, single);
    Sort(single);
    BDF_GLYPH backSlash, backQuote;
    if (const BDF_GLYPH* pSlash = bBackSlash ? At(single, 0x2F) : nullptr) {
        backSlash = MakeBackSlash(*pSlash);
        Put(single, 0x5C, &backSlash);
    }
    if (const BDF_GLYPH* pQuote = bBackQuote ? At(single, 0x27) : nullptr) {
        backQuote = MakeBackQuote(*pQuote);
        Put(single, 0x60, &backQuote);
    }
    normal = BDF_FONT();
    if (single.empty()) return;
    std::vector<GLYPH_METRICS> aMetrics;
    aMetrics.reserve(single.size());
    for (const auto& [uCode, pGlyph] : single) aMetrics.push_back({uCode, pGlyph->nX, pGlyph->nW, pGlyph->nDWidth});
    static const BDF_FONT kNoHeader;
    static const FONT_FACTS kNoFacts;
    const BDF_FONT& header = pHeader ? *pHeader : kNoHeader;
    const FONT_FACTS& facts = pFacts ? *pFacts : kNoFacts;
    MakeHeader(header, facts, request.sRunName, uDefault, aMetrics, normal);
    const int nShift = BaselineShift(header, facts);
    normal.aGlyphs.reserve(single.size());
    for (const auto& [uCode, pGlyph] : single) {
        normal.aGlyphs.push_back(*pGlyph);
        normal.aGlyphs.back().nCode = uCode;
        normal.aGlyphs.back().nY += nShift;
    }
}

}  // namespace

namespace {

// The one-file font: the normal font's glyphs, then the wide font's at the
// code points the normal one lacks, each with its own advance.
BDF_FONT MergeFonts(const BDF_FONT& normal, const BDF_FONT& wide) {
    std::vector<const BDF_GLYPH*> aGlyphs;
    aGlyphs.reserve(normal.aGlyphs.size() + wide.aGlyphs.size());
    for (const BDF_GLYPH& g : normal.aGlyphs) aGlyphs.push_back(&g);
    for (const BDF_GLYPH& g : wide.aGlyphs) aGlyphs.push_back(&g);
    std::stable_sort(aGlyphs.begin(), aGlyphs.end(), [](const auto* a, const auto* b) { return a->nCode < b->nCode; });
    aGlyphs.erase(
        std::unique(aGlyphs.begin(), aGlyphs.end(), [](const auto* a, const auto* b) { return a->nCode == b->nCode; }),
        aGlyphs.end());
    std::vector<GLYPH_METRICS> aMetrics;
    aMetrics.reserve(aGlyphs.size());
    for (const BDF_GLYPH* p : aGlyphs) aMetrics.push_back({p->nCode, p->nX, p->nW, p->nDWidth});
    BDF_FONT merged;
    // The normal font's header already holds the font's names and baseline.
    MakeHeader(normal, FONT_FACTS(), std::string(), std::atol(normal.Property("DEFAULT_CHAR").c_str()), aMetrics,
               merged, true);
    merged.nBoxY = std::min(normal.nBoxY, wide.nBoxY);
    merged.nBoxH = std::max(normal.nBoxY + normal.nBoxH, wide.nBoxY + wide.nBoxH) - merged.nBoxY;
    merged.aGlyphs.reserve(aGlyphs.size());
    for (const BDF_GLYPH* p : aGlyphs) merged.aGlyphs.push_back(*p);
    return merged;
}

}  // namespace

std::vector<std::string_view> WithinBasicPlanePieces(const std::string& sText, std::string& sCharsLine) {
    const std::vector<std::string_view> aWhole = {sText};
    const size_t nChars = sText.find("\nCHARS ");
    const size_t nFirst = sText.find("\nSTARTCHAR ");
    if (nChars == std::string::npos || nFirst == std::string::npos) return aWhole;
    const std::string_view sAll(sText);
    std::vector<std::string_view> aGlyphs;  // runs of kept records
    size_t nKept = 0, nLeft = 0, nRunFrom = std::string::npos, n = nFirst + 1;
    while (n < sText.size() && sText.compare(n, 10, "STARTCHAR ") == 0) {
        const size_t nEnd = sText.find("ENDCHAR\n", n);
        if (nEnd == std::string::npos) return aWhole;
        const size_t nEncoding = sText.find("\nENCODING ", n);
        if (nEncoding != std::string::npos && nEncoding < nEnd && std::atol(sText.c_str() + nEncoding + 10) > 0xFFFF) {
            ++nLeft;
            if (nRunFrom != std::string::npos) aGlyphs.push_back(sAll.substr(nRunFrom, n - nRunFrom));
            nRunFrom = std::string::npos;
        } else {
            ++nKept;
            if (nRunFrom == std::string::npos) nRunFrom = n;
        }
        n = nEnd + 8;
    }
    if (nRunFrom != std::string::npos) aGlyphs.push_back(sAll.substr(nRunFrom, n - nRunFrom));
    if (nLeft == 0) return aWhole;
    const size_t nCharsEnd = sText.find('\n', nChars + 1);
    const size_t nGlyphsEnd = sText.rfind("ENDFONT");
    sCharsLine = "CHARS " + std::to_string(nKept);
    std::vector<std::string_view> aPieces = {sAll.substr(0, nChars + 1), sCharsLine,
                                             sAll.substr(nCharsEnd, nFirst + 1 - nCharsEnd)};
    aPieces.insert(aPieces.end(), aGlyphs.begin(), aGlyphs.end());
    aPieces.push_back(sAll.substr(nGlyphsEnd));
    return aPieces;
}

std::string WithinBasicPlane(const std::string& sText) {
    std::string sCharsLine, s;
    for (std::string_view sPiece : WithinBasicPlanePieces(sText, sCharsLine)) s += sPiece;
    return s;
}

char UnicodeFileKind(const std::string& sName) {
    const size_t nDot = sName.size() > 4 ? sName.rfind('.', sName.size() - 5) : std::string::npos;
    return nDot != std::string::npos && nDot + 1 < sName.size() ? sName[nDot + 1] : '\0';
}

bool IsOneFileFontName(const std::string& sName) { return UnicodeFileKind(sName) == 'm'; }

std::string BesideAs(const std::string& sPath, const std::string& sName) {
    const size_t nSlash = sPath.rfind('/');
    const std::string sDir = nSlash == std::string::npos ? std::string() : sPath.substr(0, nSlash + 1);
    return sDir + DosNativeEntry(sDir.empty() ? "." : sDir, sName);
}

std::string UnicodeFileName(const std::string& sSourcePath, char chKind) {
    size_t nSlash = sSourcePath.rfind('/');
    std::string sName = nSlash == std::string::npos ? sSourcePath : sSourcePath.substr(nSlash + 1);
    size_t nDot = sName.rfind('.');
    if (nDot == std::string::npos || nDot + 1 >= sName.size()) return sName + "." + chKind + ".bdf";
    sName[nDot + 1] = chKind;
    return sName + ".bdf";
}

namespace {

// Hands a Unicode file of kind chKind, named after sSource, to onMade.
bool HandOn(const UNICODE_FILE_MADE& onMade, const std::string& sSource, char chKind,
            const std::shared_ptr<const std::string>& pText) {
    const std::string sName = UnicodeFileName(sSource, chKind);
    return onMade(sName, BesideAs(sSource, sName), pText);
}

// The wide file's text from the zenkaku file's (at sZenkakuPath): ""
// when it holds no glyph. Its records are made side by side as the text
// is read.
bool MakeWideFile(std::string_view sZenkaku, const std::string& sZenkakuPath, const FONT_FACTS& facts,
                  const UNICODE_REQUEST& request, std::string& sText, std::string& sError) {
    const std::string& sRunName = request.sRunName;
    const std::vector<std::pair<char32_t, char32_t>>& aMapped = request.run.aMapped;
    BDF_FONT wideRun;
    if (!ReadRunRecords(request.run.apRecords[1], wideRun, sError)) return false;
    // Each stretch's glyphs are put at their code points and formatted as
    // they are read, on the stretch's thread; only the order is left.
    struct RECORD {
        GLYPH_METRICS metrics;
        size_t nOffset, nLength;  // in the stretch's text
    };
    struct STRETCH {
        std::string sText;
        std::vector<RECORD> aRecords;
        std::vector<RECORD> aOtherForms;  // the same glyphs at JIS X 0208's own code points
        const BDF_GLYPH* pCell = nullptr;
        BDF_GLYPH cell;  // the glyph of JIS 0x2121, the ideographic space, when the stretch has it
    };
    std::vector<STRETCH> aStretch;
    BDF_FONT source;
    int nShift = 0;
    BDF_GLYPH_SINK sink;
    sink.begin = [&](size_t n, size_t cbGlyphs) {
        nShift = BaselineShift(source, facts);
        aStretch.resize(n);
        // A record of the wide file is about as long as its source record
        // (LF against CR LF line ends): room made once, not grown.
        for (STRETCH& st : aStretch) st.sText.reserve(cbGlyphs / n + cbGlyphs / n / 8 + 4096);
    };
    sink.glyph = [&](size_t i, BDF_GLYPH& g) {
        STRETCH& st = aStretch[i];
        if (g.nCode == 0x2121) st.cell = g, st.pCell = &st.cell;
        const long uCode = CodePointOf(g, 932, true, true, aMapped);
        if (uCode < 0) return;
        g.nY += nShift;
        size_t nOffset = st.sText.size();
        AppendBdfRecord(st.sText, g, uCode);
        st.aRecords.push_back({{uCode, g.nX, g.nW, g.nDWidth}, nOffset, st.sText.size() - nOffset});
        const long uOther = JisFormOfJis(g.nCode);
        if (uOther < 0 || IsDrawnBoxChar((char32_t)uOther)) return;
        nOffset = st.sText.size();
        AppendBdfRecord(st.sText, g, uOther);
        st.aOtherForms.push_back({{uOther, g.nX, g.nW, g.nDWidth}, nOffset, st.sText.size() - nOffset});
    };
    size_t nCounted = 0;
    sText.clear();
    if (!ParseBdfGlyphs(sZenkaku, sZenkakuPath, source, sink, nCounted, sError)) return false;
    // The drawn boxes and the run's wide renderings, in a stretch of their own.
    STRETCH made;
    const BDF_GLYPH* pCell = nullptr;
    for (size_t i = 0; i < nCounted && !pCell; ++i) pCell = aStretch[i].pCell;
    auto Add = [&](BDF_GLYPH g) {
        g.nY += nShift;  // drawn on the files' rows, as the zenkaku file's glyphs were
        const size_t nOffset = made.sText.size();
        AppendBdfRecord(made.sText, g, g.nCode);
        made.aRecords.push_back({{g.nCode, g.nX, g.nW, g.nDWidth}, nOffset, made.sText.size() - nOffset});
    };
    std::vector<BDF_GLYPH> aBoxes;
    if (pCell) aBoxes = DrawnBoxGlyphs(*pCell, source.nBoxH, source.nBoxY, true);
    for (const BDF_GLYPH& g : aBoxes) Add(g);
    const size_t nBoxes = made.aRecords.size();
    for (const BDF_GLYPH& g : wideRun.aGlyphs)
        if (CellWidthOf((char32_t)g.nCode) != CELL_WIDTH::NONE && !IsDrawnBoxChar((char32_t)g.nCode)) Add(g);
    // The records by rank (drawn boxes, the file's, the run's, the other JIS
    // forms), then in code point order, the first of one code point kept.
    std::vector<std::pair<const RECORD*, const STRETCH*>> aOrder;
    for (size_t i = 0; i < nBoxes; ++i) aOrder.emplace_back(&made.aRecords[i], &made);
    for (size_t i = 0; i < nCounted; ++i)
        for (const RECORD& r : aStretch[i].aRecords) aOrder.emplace_back(&r, &aStretch[i]);
    for (size_t i = nBoxes; i < made.aRecords.size(); ++i) aOrder.emplace_back(&made.aRecords[i], &made);
    for (size_t i = 0; i < nCounted; ++i)
        for (const RECORD& r : aStretch[i].aOtherForms) aOrder.emplace_back(&r, &aStretch[i]);
    auto CodeOf = [](const auto& a) { return a.first->metrics.uCode; };
    std::stable_sort(aOrder.begin(), aOrder.end(), [&](const auto& a, const auto& b) { return CodeOf(a) < CodeOf(b); });
    aOrder.erase(
        std::unique(aOrder.begin(), aOrder.end(), [&](const auto& a, const auto& b) { return CodeOf(a) == CodeOf(b); }),
        aOrder.end());
    if (aOrder.empty()) return true;
    std::vector<GLYPH_METRICS> aMetrics;
    aMetrics.reserve(aOrder.size());
    size_t cbRecords = 0;
    for (const auto& [pRecord, pStretch] : aOrder) {
        aMetrics.push_back(pRecord->metrics);
        cbRecords += pRecord->nLength;
    }
    BDF_FONT header;
    MakeHeader(source, facts, sRunName, DefaultOf(source, 932, true), aMetrics, header);
    sText = FormatBdfHeader(header, aOrder.size());
    sText.reserve(sText.size() + cbRecords + 16);
    for (const auto& [pRecord, pStretch] : aOrder) sText.append(pStretch->sText, pRecord->nOffset, pRecord->nLength);
    sText += "ENDFONT\n";
    return true;
}

}  // namespace

bool MakeUnicodeFiles(const UNICODE_REQUEST& request, std::string& sError, const UNICODE_FILE_MADE& onMade) {
    bool abUse[3];
    for (int i = 0; i < 3; ++i)
        abUse[i] = request.aSource[i].nCodePage != 0 && !request.aSource[i].sPath.empty() && request.aSource[i].pText;
    if (!abUse[0] && !abUse[1] && !abUse[2]) {
        sError = "no BDF file of the run to make Unicode files from";
        return false;
    }
    // The sources are read first, so that one that cannot be read stops
    // the export before anything is written. The normal font is made on a
    // thread of its own while the wide one (the longest) is made here.
    BDF_FONT aFont[2];
    for (int i = 0; i < 2; ++i)
        if (abUse[i] && !ParseBdf(*request.aSource[i].pText, request.aSource[i].sPath, aFont[i], sError)) return false;
    BDF_FONT normal;
    auto pNormal = std::make_shared<std::string>();
    std::string sNormalError;
    bool bNormalRead = true;
    std::thread normalMaker;
    if (abUse[0] || abUse[1])
        normalMaker = std::thread([&] {
            const BDF_FONT* apSource[2] = {abUse[0] ? &aFont[0] : nullptr, abUse[1] ? &aFont[1] : nullptr};
            const int anCodePage[2] = {abUse[0] ? request.aSource[0].nCodePage : 0,
                                       abUse[1] ? request.aSource[1].nCodePage : 0};
            const FONT_FACTS* apFacts[2] = {&request.aSource[0].facts, &request.aSource[1].facts};
            BDF_FONT narrow;
            bNormalRead = ReadRunRecords(request.run.apRecords[0], narrow, sNormalError);
            if (!bNormalRead) return;
            BuildNormal(apSource, anCodePage, apFacts, request, narrow, normal);
            if (!normal.aGlyphs.empty()) *pNormal = FormatBdf(normal);
        });
    // Joined on every way out: the thread reads what lives here.
    struct JOIN {
        std::thread& t;
        ~JOIN() {
            if (t.joinable()) t.join();
        }
    } joinNormal{normalMaker};
    auto pWide = std::make_shared<std::string>();
    if (abUse[2]) {
        const UNICODE_SOURCE& source = request.aSource[2];
        if (!MakeWideFile(*source.pText, source.sPath, source.facts, request, *pWide, sError)) return false;
    }
    if (normalMaker.joinable()) normalMaker.join();
    if (!bNormalRead) {
        sError = sNormalError;
        return false;
    }
    // The one-file font reads the wide file back while the two are handed on.
    BDF_FONT wide;
    bool bWideRead = true;
    std::string sWideError;
    std::thread wideReader;
    if (!pNormal->empty() && !pWide->empty())
        wideReader = std::thread([&] {
            bWideRead = ParseBdf(*pWide, UnicodeFileName(request.aSource[2].sPath, 'w'), wide, sWideError);
        });
    JOIN joinWide{wideReader};
    if (!pWide->empty() && !HandOn(onMade, request.aSource[2].sPath, 'w', pWide)) return false;
    if (pNormal->empty()) return true;
    const std::string& sNormalSource = request.aSource[abUse[0] ? 0 : 1].sPath;
    if (!HandOn(onMade, sNormalSource, 'u', pNormal)) return false;
    if (!wideReader.joinable()) return true;
    wideReader.join();
    if (!bWideRead) {
        sError = sWideError;
        return false;
    }
    pNormal.reset();
    pWide.reset();
    return HandOn(onMade, sNormalSource, 'm', std::make_shared<const std::string>(FormatBdf(MergeFonts(normal, wide))));
}

}  // namespace fontexport
