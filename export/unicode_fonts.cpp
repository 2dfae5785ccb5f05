// unicode_fonts.cpp: the normal and wide ISO 10646-1 fonts of a run.
#include "export/unicode_fonts.h"

#include "export/code_points.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

namespace fontexport {

namespace {

using GLYPH_MAP = std::map<long, BDF_GLYPH>;

// Adds the glyphs of one file at their code points; a code point already
// there keeps its glyph.
void AddGlyphs(const BDF_FONT& source, const CODE_PAGE_MAP& map, bool bJis, bool bWide, GLYPH_MAP& glyphs) {
    for (const BDF_GLYPH& g : source.aGlyphs) {
        if (g.nCode < 0) continue;
        long uCode = bJis ? (g.nCode >= 0x100 ? map.FromJis((unsigned)g.nCode) : -1)
                          : (g.nCode < 0x100 ? map.FromByte((unsigned)g.nCode) : -1);
        if (uCode < 0) continue;
        int nCells = CellWidth(uCode);
        if (nCells == 0 || (!bWide && nCells != 1)) continue;
        BDF_GLYPH glyph = g;
        glyph.nCode = uCode;
        glyphs.emplace(uCode, std::move(glyph));
    }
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

// The font around the glyphs: the source's header with registry, spacing,
// average width, default character and bounding box of what it holds.
void MakeFont(const BDF_FONT& source, long uDefault, GLYPH_MAP& glyphs, BDF_FONT& font) {
    font = BDF_FONT();
    if (glyphs.empty()) return;
    font.aComments = source.aComments;
    font.nPointSize = source.nPointSize;
    font.nResX = source.nResX;
    font.nResY = source.nResY;
    font.aProperties = source.aProperties;
    int nMaxW = 0;
    long nSumAdvance = 0;
    bool bSameAdvance = true, bCells = true;
    const int nAdvance0 = glyphs.begin()->second.nDWidth;
    for (auto& [uCode, g] : glyphs) {
        nMaxW = std::max(nMaxW, g.nX + g.nW);
        nSumAdvance += g.nDWidth;
        bSameAdvance = bSameAdvance && g.nDWidth == nAdvance0;
        bCells = bCells && g.nX == 0 && g.nW == g.nDWidth;
        font.aGlyphs.push_back(std::move(g));
    }
    glyphs.clear();
    font.nBoxW = nMaxW;
    font.nBoxH = source.nBoxH;
    font.nBoxX = 0;
    font.nBoxY = source.nBoxY;
    const char chSpacing = !bSameAdvance ? 'P' : bCells ? 'C' : 'M';
    const long nAverage = std::lround(10.0 * (double)nSumAdvance / (double)font.aGlyphs.size());
    font.SetProperty("SPACING", Quoted(std::string(1, chSpacing)));
    font.SetProperty("AVERAGE_WIDTH", std::to_string(nAverage));
    font.SetProperty("CHARSET_REGISTRY", Quoted("iso10646"));
    font.SetProperty("CHARSET_ENCODING", Quoted("1"));
    bool bDefault = false;
    for (const BDF_GLYPH& g : font.aGlyphs) bDefault = bDefault || g.nCode == uDefault;
    font.SetProperty("DEFAULT_CHAR", std::to_string(bDefault ? uDefault : font.aGlyphs.front().nCode));

    // The XLFD name: fields 11 to 14 (spacing, average width, registry,
    // encoding) follow the glyphs; a name that is no 14-field XLFD stays.
    std::vector<std::string> aFields;
    size_t nStart = 0;
    const std::string& sName = source.sFontName;
    for (size_t n; (n = sName.find('-', nStart)) != std::string::npos; nStart = n + 1)
        aFields.push_back(sName.substr(nStart, n - nStart));
    aFields.push_back(sName.substr(nStart));
    if (aFields.size() == 15 && aFields[0].empty()) {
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

long DefaultOf(const BDF_FONT& source, const CODE_PAGE_MAP& map, bool bJis) {
    long nCode = std::atol(source.Property("DEFAULT_CHAR").c_str());
    long uCode = bJis ? map.FromJis((unsigned)nCode) : map.FromByte((unsigned)nCode);
    return uCode >= 0 ? uCode : 0x20;
}

}  // namespace

void BuildUnicodeFonts(const BDF_FONT* apSource[3], const int anCodePage[3], bool bBackSlash, bool bBackQuote,
                       BDF_FONT& normal, BDF_FONT& wide) {
    GLYPH_MAP single, doubled;
    const BDF_FONT* pHeader = nullptr;
    long uDefault = 0x20;
    for (int i = 0; i < 2; ++i) {
        if (!apSource[i] || anCodePage[i] == 0) continue;
        CODE_PAGE_MAP map(anCodePage[i]);
        AddGlyphs(*apSource[i], map, false, false, single);
        if (!pHeader) {
            pHeader = apSource[i];
            uDefault = DefaultOf(*apSource[i], map, false);
        }
    }
    if (bBackSlash && single.count(0x2F)) {
        BDF_GLYPH g = MakeBackSlash(single[0x2F]);
        g.nCode = 0x5C;
        single[0x5C] = g;
    }
    if (bBackQuote && single.count(0x27)) {
        BDF_GLYPH g = MakeBackQuote(single[0x27]);
        g.nCode = 0x60;
        single[0x60] = g;
    }
    MakeFont(pHeader ? *pHeader : BDF_FONT(), uDefault, single, normal);

    if (apSource[2] && anCodePage[2] != 0) {
        CODE_PAGE_MAP map(932);
        AddGlyphs(*apSource[2], map, true, true, doubled);
        MakeFont(*apSource[2], DefaultOf(*apSource[2], map, true), doubled, wide);
    } else {
        wide = BDF_FONT();
    }
}

std::string UnicodeFileName(const std::string& sSourcePath, char chKind) {
    size_t nSlash = sSourcePath.rfind('/');
    std::string sName = nSlash == std::string::npos ? sSourcePath : sSourcePath.substr(nSlash + 1);
    size_t nDot = sName.rfind('.');
    if (nDot == std::string::npos || nDot + 1 >= sName.size()) return sName + "." + chKind + ".bdf";
    sName[nDot + 1] = chKind;
    return sName + ".bdf";
}

bool WriteUnicodeFonts(const UNICODE_REQUEST& request, std::vector<std::string>& aWritten, std::string& sError,
                       const std::function<void(const std::string&)>& onWritten) {
    BDF_FONT aFont[3];
    const BDF_FONT* apSource[3] = {nullptr, nullptr, nullptr};
    int anCodePage[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const UNICODE_SOURCE& src = request.aSource[i];
        if (src.nCodePage == 0 || src.sPath.empty()) continue;
        if (!ReadBdf(src.sPath, aFont[i], sError)) return false;
        apSource[i] = &aFont[i];
        anCodePage[i] = i == 2 ? 932 : src.nCodePage;
    }
    if (!apSource[0] && !apSource[1] && !apSource[2]) {
        sError = "no BDF file of the run to make Unicode files from";
        return false;
    }
    BDF_FONT normal, wide;
    BuildUnicodeFonts(apSource, anCodePage, request.bBackSlash, request.bBackQuote, normal, wide);
    struct {
        const BDF_FONT* pFont;
        int iSource;
        char chKind;
    } aOut[2] = {{&wide, 2, 'w'}, {&normal, apSource[0] ? 0 : 1, 'u'}};
    for (const auto& out : aOut) {
        if (out.pFont->aGlyphs.empty()) continue;
        const std::string& sSource = request.aSource[out.iSource].sPath;
        size_t nSlash = sSource.rfind('/');
        std::string sPath = (nSlash == std::string::npos ? std::string() : sSource.substr(0, nSlash + 1)) +
                            UnicodeFileName(sSource, out.chKind);
        if (!WriteFileAtomically(sPath, FormatBdf(*out.pFont), sError)) return false;
        aWritten.push_back(sPath);
        if (onWritten) onWritten(sPath);
    }
    return true;
}

}  // namespace fontexport
