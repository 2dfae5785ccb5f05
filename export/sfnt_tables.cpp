// sfnt_tables.cpp: the font-wide tables of an OTB (head, hhea, maxp,
// OS/2, hmtx, post, cmap), built from its layout in font units.
#include "export/sfnt_tables.h"

#include "export/sfnt_bytes.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace fontexport {

namespace {

// The box of every glyph with a bitmap.
struct BOX {
    int nXMin = INT_MAX, nYMin = INT_MAX, nXMax = INT_MIN, nYMax = INT_MIN;
};
BOX FontBox(const SFNT_LAYOUT& layout) {
    BOX box;
    for (size_t i = 1; i < layout.GlyphCount(); ++i) {
        const SFNT_METRICS& m = layout.aMetrics[i];
        box.nXMin = std::min(box.nXMin, m.nXMin), box.nYMin = std::min(box.nYMin, m.nYMin);
        box.nXMax = std::max(box.nXMax, m.nXMax), box.nYMax = std::max(box.nYMax, m.nYMax);
    }
    return box;
}

// Underline and strikeout: a sixteenth of the em, about a pixel at the
// sizes bitmap fonts have.
int LineThickness(const SFNT_LAYOUT& layout) { return std::max(1, layout.nUnitsPerEm / 16); }

constexpr int64_t kUnixEpoch = 2082844800;

int Percent(const SFNT_LAYOUT& layout, int n) { return layout.nUnitsPerEm * n / 100; }

// The OS/2 Unicode range bits of the blocks the Japanese fonts fill.
struct UNICODE_RANGE {
    long uFirst, uLast;
    int iBit;
};
constexpr UNICODE_RANGE kRanges[] = {
    {0x0000, 0x007F, 0},   {0x0080, 0x00FF, 1},   {0x0370, 0x03FF, 7},   {0x0400, 0x04FF, 9},
    {0x2000, 0x206F, 31},  {0x2190, 0x21FF, 37},  {0x2200, 0x22FF, 38},  {0x2500, 0x257F, 43},
    {0x25A0, 0x25FF, 45},  {0x2600, 0x26FF, 46},  {0x3000, 0x303F, 48},  {0x3040, 0x309F, 49},
    {0x30A0, 0x30FF, 50},  {0x4E00, 0x9FFF, 59},  {0xFF00, 0xFFEF, 68},
};

}  // namespace

std::string HeadTable(const OTB_FONT& font, const SFNT_LAYOUT& layout) {
    const BOX box = FontBox(layout);
    int nLowest = 255;
    for (const OTB_STRIKE& s : font.aStrikes) nLowest = std::min(nLowest, s.nPpem);
    SFNT_BYTES t;
    t.U32(0x00010000);  // version
    t.U32(0x00010000);  // fontRevision 1.0
    t.U32(0);           // checkSumAdjustment, set once the file is whole
    t.U32(0x5F0F3CF5);
    t.U16(0x0009);  // baseline at y 0, whole pixels per em
    t.U16((unsigned)layout.nUnitsPerEm);
    // Created and modified: 1970-01-01 (seconds from 1904), the same at
    // every run, so that the file depends on the glyphs alone.
    t.I64(kUnixEpoch);
    t.I64(kUnixEpoch);
    t.I16(box.nXMin), t.I16(box.nYMin), t.I16(box.nXMax), t.I16(box.nYMax);
    t.U16((font.nWeight >= 700 ? 1u : 0u) | (font.bItalic ? 2u : 0u));  // macStyle
    t.U16((unsigned)nLowest);
    t.I16(2);  // fontDirectionHint
    t.I16(0);  // indexToLocFormat
    t.I16(0);  // glyphDataFormat
    return t.Take();
}

std::string HheaTable(const SFNT_LAYOUT& layout) {
    int nAdvanceMax = 0, nMinLsb = INT_MAX, nMinRsb = INT_MAX, nMaxExtent = INT_MIN;
    for (const SFNT_METRICS& m : layout.aMetrics) {
        nAdvanceMax = std::max(nAdvanceMax, m.nAdvance);
        nMinLsb = std::min(nMinLsb, m.nXMin);
        nMinRsb = std::min(nMinRsb, m.nAdvance - m.nXMax);
        nMaxExtent = std::max(nMaxExtent, m.nXMax);
    }
    SFNT_BYTES t;
    t.U32(0x00010000);
    t.I16(layout.nAscent);
    t.I16(-layout.nDescent);
    t.I16(0);  // lineGap: the lines step the cell height
    t.U16((unsigned)nAdvanceMax);
    t.I16(nMinLsb), t.I16(nMinRsb), t.I16(nMaxExtent);
    t.I16(1), t.I16(0), t.I16(0);  // caret upright
    t.Zeros(8);
    t.I16(0);                               // metricDataFormat
    t.U16((unsigned)layout.GlyphCount());  // numberOfHMetrics: every glyph its own
    return t.Take();
}

std::string MaxpTable(const SFNT_LAYOUT& layout) {
    SFNT_BYTES t;
    t.U32(0x00005000);  // version 0.5: no outlines
    t.U16((unsigned)layout.GlyphCount());
    return t.Take();
}

std::string Os2Table(const OTB_FONT& font, const SFNT_LAYOUT& layout) {
    long nSum = 0, nCount = 0;
    for (size_t i = 1; i < layout.GlyphCount(); ++i)
        if (layout.aMetrics[i].nAdvance > 0) nSum += layout.aMetrics[i].nAdvance, ++nCount;
    uint32_t auRange[4] = {};
    for (const UNICODE_RANGE& r : kRanges) {
        auto it = std::lower_bound(layout.aCodes.begin(), layout.aCodes.end(), r.uFirst);
        if (it != layout.aCodes.end() && *it <= r.uLast) auRange[r.iBit / 32] |= 1u << (r.iBit % 32);
    }
    const int nLine = LineThickness(layout);
    const bool bBold = font.nWeight >= 700;
    SFNT_BYTES t;
    t.U16(4);  // version
    t.I16(nCount ? (int)std::lround((double)nSum / (double)nCount) : 0);
    t.U16((unsigned)std::clamp(font.nWeight, 1, 1000));
    t.U16(5);  // usWidthClass: normal
    t.U16(0);  // fsType: installable
    t.I16(Percent(layout, 65)), t.I16(Percent(layout, 60)), t.I16(0), t.I16(Percent(layout, 7));   // subscript
    t.I16(Percent(layout, 65)), t.I16(Percent(layout, 60)), t.I16(0), t.I16(Percent(layout, 35));  // superscript
    t.I16(nLine), t.I16(Percent(layout, 25));  // strikeout
    t.I16(0);                                  // sFamilyClass
    t.Zeros(10);                               // PANOSE: any
    for (uint32_t u : auRange) t.U32(u);
    t.Tag("NONE");  // achVendID
    t.U16((font.bItalic ? 0x01u : 0u) | (bBold ? 0x20u : 0u) | (!font.bItalic && !bBold ? 0x40u : 0u) |
          0x80u);  // fsSelection, USE_TYPO_METRICS: the line is ascent + descent
    t.U16((unsigned)std::min(layout.aCodes.front(), 0xFFFFL));
    t.U16((unsigned)std::min(layout.aCodes.back(), 0xFFFFL));
    t.I16(layout.nAscent), t.I16(-layout.nDescent), t.I16(0);  // typo line, no gap
    t.U16((unsigned)std::max(0, layout.nAscent)), t.U16((unsigned)std::max(0, layout.nDescent));
    t.U32(0), t.U32(0);  // code page ranges: none claimed, readers go by the cmap
    t.I16(0), t.I16(0);  // x height, cap height: not known of bitmaps
    t.U16(0), t.U16(0x20), t.U16(1);  // default char, break char, max context
    return t.Take();
}

std::string HmtxTable(const SFNT_LAYOUT& layout) {
    SFNT_BYTES t;
    for (const SFNT_METRICS& m : layout.aMetrics) {
        t.U16((unsigned)m.nAdvance);
        t.I16(m.nXMin);
    }
    return t.Take();
}

// The outlines: none, but the sanitizer refuses a font without an
// outline table, and FreeType takes a font whose one outline is .notdef's
// for bitmap-only (one that has none at all, or an empty table, it takes
// for scalable or refuses). So .notdef has an outline of no contours and
// every other glyph an empty one; loca in its short form.
std::string GlyfTable() {
    SFNT_BYTES t;
    t.I16(0);      // numberOfContours
    t.Zeros(8);    // its box
    t.Zeros(2);    // to the even length that short offsets need
    return t.Take();
}

std::string LocaTable(const SFNT_LAYOUT& layout) {
    const unsigned nEnd = (unsigned)(GlyfTable().size() / 2);
    SFNT_BYTES t;
    t.U16(0);
    for (size_t i = 0; i < layout.GlyphCount(); ++i) t.U16(nEnd);
    return t.Take();
}

std::string PostTable(const SFNT_LAYOUT& layout) {
    const int nLine = LineThickness(layout);
    SFNT_BYTES t;
    t.U32(0x00030000);  // format 3: no glyph names
    t.U32(0);           // italicAngle
    t.I16(-nLine), t.I16(nLine);
    t.U32(layout.bFixedPitch ? 1 : 0);
    t.Zeros(16);
    return t.Take();
}

bool CmapTable(const SFNT_LAYOUT& layout, std::string& sTable, std::string& sError) {
    // Runs of consecutive code points: glyphs are in code point order, so
    // each run maps to consecutive glyphs.
    struct RUN {
        long uFirst, uLast;
        unsigned iGlyph;
    };
    std::vector<RUN> aRuns;
    for (size_t i = 0; i < layout.aCodes.size(); ++i) {
        const long u = layout.aCodes[i];
        if (!aRuns.empty() && aRuns.back().uLast + 1 == u) aRuns.back().uLast = u;
        else aRuns.push_back({u, u, (unsigned)i + 1});
    }
    // Format 4: the runs below U+FFFF, then the closing segment.
    std::vector<RUN> aBmp;
    for (const RUN& r : aRuns)
        if (r.uFirst < 0xFFFF) aBmp.push_back({r.uFirst, std::min(r.uLast, 0xFFFEL), r.iGlyph});
    aBmp.push_back({0xFFFF, 0xFFFF, 0});
    const size_t nSegments = aBmp.size();
    const size_t cbFormat4 = 16 + 8 * nSegments;
    if (cbFormat4 > 0xFFFF) {
        sError = "the font's " + std::to_string(nSegments) + " ranges of code points do not fit cmap format 4";
        return false;
    }
    unsigned nPower = 1, nLog = 0;
    while (nPower * 2 <= nSegments) nPower *= 2, ++nLog;
    SFNT_BYTES t;
    t.U16(0);  // version
    t.U16(2);
    t.U16(3), t.U16(1), t.U32(4 + 2 * 8);  // Windows, BMP
    t.U16(3), t.U16(10), t.U32((uint32_t)(4 + 2 * 8 + cbFormat4));  // Windows, full repertoire
    t.U16(4);
    t.U16((unsigned)cbFormat4);
    t.U16(0);  // language
    t.U16((unsigned)nSegments * 2), t.U16(nPower * 2), t.U16(nLog), t.U16((unsigned)nSegments * 2 - nPower * 2);
    for (const RUN& r : aBmp) t.U16((unsigned)r.uLast);
    t.U16(0);
    for (const RUN& r : aBmp) t.U16((unsigned)r.uFirst);
    for (const RUN& r : aBmp) t.U16(r.iGlyph == 0 ? 1u : (unsigned)((r.iGlyph - (unsigned long)r.uFirst) & 0xFFFF));
    for (size_t i = 0; i < nSegments; ++i) t.U16(0);  // idRangeOffset: by delta alone
    t.U16(12);
    t.U16(0);
    t.U32((uint32_t)(16 + 12 * aRuns.size()));
    t.U32(0);  // language
    t.U32((uint32_t)aRuns.size());
    for (const RUN& r : aRuns) t.U32((uint32_t)r.uFirst), t.U32((uint32_t)r.uLast), t.U32(r.iGlyph);
    sTable = t.Take();
    return true;
}

}  // namespace fontexport
