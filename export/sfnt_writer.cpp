// sfnt_writer.cpp: an OTB from strikes of bitmaps: the checks of what the
// format can hold, the glyph order and font units, and the file around
// the tables (table directory, checksums, head's checkSumAdjustment).
#include "export/sfnt_writer.h"

#include "export/sfnt_bytes.h"
#include "export/sfnt_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace fontexport {

namespace {

// The same limit by which GroupCells decides which sizes share a file, so a group it forms is not
// refused here for its units per em.
constexpr long kMaxUnitsPerEm = kOtbMaxUnitsPerEm;
constexpr long kMinUnitsPerEm = 16;
constexpr size_t kMaxGlyphs = 65535;  // glyph indexes are 16 bits, .notdef one of them
// Metrics in font units are signed 16-bit numbers.
constexpr int kMaxUnits = 32767;

std::string CodeName(long uCode) {
    // An out-of-range value is named too, since CheckStrike makes the name before it tests the
    // code. The buffer bounds it: snprintf cuts what would pass 15 characters. 0x41 gives
    // "U+0041", 0x1F600 gives "U+1F600".
    char sz[16];
    std::snprintf(sz, sizeof(sz), "U+%04lX", uCode);
    return sz;
}

std::string At(const OTB_STRIKE& strike) { return " at " + std::to_string(strike.nPpem) + " pixels"; }

// What the bitmap tables can hold of a strike: its line in signed bytes,
// each glyph's box in bytes (EBDT's big glyph metrics).
bool CheckStrike(const OTB_STRIKE& strike, std::string& sError) {
    if (strike.nPpem < 1 || strike.nPpem > 255) {
        sError = "an OTB strike has 1 to 255 pixels per em, not " + std::to_string(strike.nPpem);
        return false;
    }
    // The descent counts downward, so its range is the mirror of the ascent's: negated, it lies in
    // -128 to 127 as well. Either may be negative, but together they must leave a line of at least
    // one row.
    if (strike.nAscent > 127 || strike.nAscent < -128 || strike.nDescent > 128 || strike.nDescent < -127 ||
        strike.nAscent + strike.nDescent <= 0) {
        sError = "the line of ascent " + std::to_string(strike.nAscent) + " and descent " +
                 std::to_string(strike.nDescent) + At(strike) +
                 " does not fit an OTB strike (at most 127 pixels above the baseline and 128 below)";
        return false;
    }
    if (strike.aGlyphs.empty()) {
        sError = "the strike" + At(strike) + " has no glyph";
        return false;
    }
    for (const OTB_GLYPH& g : strike.aGlyphs) {
        const std::string sGlyph = CodeName(g.uCode) + At(strike);
        // The surrogates D800 to DFFF lie inside the Unicode range but stand for no character of
        // their own.
        if (g.uCode < 0 || g.uCode > 0x10FFFF || (g.uCode >= 0xD800 && g.uCode <= 0xDFFF)) {
            sError = sGlyph + " is no Unicode code point";
            return false;
        }
        // The top edge nY + nH is limited, not nY alone: a box 20 high at nY = 110 would reach 130
        // and is refused.
        if (g.nW < 0 || g.nW > 255 || g.nH < 0 || g.nH > 255 || g.nAdvance < 0 || g.nAdvance > 255 || g.nX < -128 ||
            g.nX > 127 || g.nY < -128 || g.nY + g.nH > 127) {
            sError = sGlyph + ": a glyph of " + std::to_string(g.nW) + " x " + std::to_string(g.nH) +
                     " pixels at " + std::to_string(g.nX) + "," + std::to_string(g.nY) + ", advance " +
                     std::to_string(g.nAdvance) +
                     ", does not fit an OTB strike (at most 255 pixels wide, high and across, 127 above the "
                     "baseline and 128 below)";
            return false;
        }
        // Each row is padded to whole bytes: 9 pixels take (9 + 7) / 8 = 2 bytes, so 9 x 16 pixels
        // need 32. The box was tested first, so neither factor is negative here.
        if (g.aBits.size() != (size_t)g.nH * (size_t)((g.nW + 7) / 8)) {
            sError = sGlyph + ": " + std::to_string(g.aBits.size()) + " bytes of bitmap for " + std::to_string(g.nW) +
                     " x " + std::to_string(g.nH) + " pixels";
            return false;
        }
    }
    return true;
}

// The units per em that make a pixel of every strike a whole number of
// units; 0 when there is none up to the format's limit.
long UnitsPerEm(const std::vector<OTB_STRIKE>& aStrikes) {
    long nLcm = 1;
    for (const OTB_STRIKE& s : aStrikes) {
        nLcm = std::lcm(nLcm, (long)s.nPpem);
        // Stopping at the first excess also keeps the next lcm small, so it cannot overflow.
        if (nLcm > kMaxUnitsPerEm) return 0;
    }
    // Rounds the multiple up to at least 16: a lone strike of 12 gives 12 * ((16 + 11) / 12) = 24,
    // while strikes of 12 and 18 give 36 unchanged.
    return nLcm * ((kMinUnitsPerEm + nLcm - 1) / nLcm);
}

// Checks the strikes, then numbers the glyphs, then scales each strike to font units and compares
// it with those before it. The layout keeps pointers to the glyphs in font, so font must stay
// alive and unchanged while the layout is used.
bool MakeLayout(const OTB_FONT& font, SFNT_LAYOUT& layout, std::string& sError) {
    if (font.aStrikes.empty()) {
        sError = "an OTB needs at least one strike";
        return false;
    }
    // This has to come before UnitsPerEm: a strike of 0 pixels per em would make the common
    // multiple 0 and be divided by.
    for (const OTB_STRIKE& s : font.aStrikes)
        if (!CheckStrike(s, sError)) return false;
    const long nUnits = UnitsPerEm(font.aStrikes);
    if (nUnits == 0) {
        sError = "strikes of these sizes share no units per em up to 16384: write them to fonts of their own";
        return false;
    }
    layout = SFNT_LAYOUT();
    layout.nUnitsPerEm = (int)nUnits;
    // The glyph order is the union of all strikes. With 41 and 43 in one strike and 42 in another,
    // 42 becomes glyph 2, and the second strike keeps null for glyphs 1 and 3.
    for (const OTB_STRIKE& s : font.aStrikes)
        for (const OTB_GLYPH& g : s.aGlyphs) layout.aCodes.push_back(g.uCode);
    std::sort(layout.aCodes.begin(), layout.aCodes.end());
    layout.aCodes.erase(std::unique(layout.aCodes.begin(), layout.aCodes.end()), layout.aCodes.end());
    const size_t nGlyphs = layout.aCodes.size() + 1;
    if (nGlyphs > kMaxGlyphs) {
        sError = "the font's " + std::to_string(layout.aCodes.size()) + " code points are more glyphs than an OTB holds";
        return false;
    }
    // Right only for a code point that is in aCodes; for another, lower_bound would give the glyph
    // of the next higher one.
    auto GlyphOf = [&](long uCode) {
        return (size_t)(std::lower_bound(layout.aCodes.begin(), layout.aCodes.end(), uCode) - layout.aCodes.begin()) +
               1;
    };

    std::vector<bool> abKnown(nGlyphs, false);
    layout.aMetrics.resize(nGlyphs);
    bool bLineKnown = false;
    for (const OTB_STRIKE& s : font.aStrikes) {
        // Divides without remainder, as nUnits is a multiple of every nPpem. For strikes of 12 and
        // 18 in 36 units the scales are 3 and 2, so ascents of 10 and 15 rows both come to 30 and
        // agree.
        const int nScale = (int)(nUnits / s.nPpem);
        if (!bLineKnown) {
            layout.nAscent = s.nAscent * nScale;
            layout.nDescent = s.nDescent * nScale;
            bLineKnown = true;
        } else if (layout.nAscent != s.nAscent * nScale || layout.nDescent != s.nDescent * nScale) {
            sError = "the strike" + At(s) + " has its baseline elsewhere in the line than the strike" +
                     At(font.aStrikes.front()) + ": write them to fonts of their own";
            return false;
        }
        std::vector<const OTB_GLYPH*> aByGlyph(nGlyphs, nullptr);
        for (const OTB_GLYPH& g : s.aGlyphs) {
            const size_t iGlyph = GlyphOf(g.uCode);
            // A code point may recur in other strikes but not within one, where the second bitmap
            // would replace the first.
            if (aByGlyph[iGlyph]) {
                sError = CodeName(g.uCode) + At(s) + " is there twice";
                return false;
            }
            aByGlyph[iGlyph] = &g;
            // Adding the box's size to the distance of its corner bounds both edges at once. With
            // strikes of 8 and 255 the units are 2040 and the smaller strike's scale is 255: an
            // advance of 128 gives 32640 and passes, 129 gives 32895 and fails.
            if (std::max({std::abs(g.nAdvance), std::abs(g.nX) + g.nW, std::abs(g.nY) + g.nH}) * nScale > kMaxUnits) {
                sError = CodeName(g.uCode) + At(s) + " is too large in the font's " + std::to_string(nUnits) +
                         " units per em: write the strikes to fonts of their own";
                return false;
            }
            SFNT_METRICS m{g.nAdvance * nScale, g.nX * nScale, (g.nX + g.nW) * nScale, g.nY * nScale,
                           (g.nY + g.nH) * nScale};
            // The first strike that has the glyph sets its metrics. Later ones must match the
            // advance exactly, but their boxes may differ and are not recorded.
            if (!abKnown[iGlyph]) {
                layout.aMetrics[iGlyph] = m;
                abKnown[iGlyph] = true;
            } else if (layout.aMetrics[iGlyph].nAdvance != m.nAdvance) {
                sError = CodeName(g.uCode) + At(s) + " advances " + std::to_string(g.nAdvance) +
                         " pixels, out of proportion with the other strikes: write them to fonts of their own";
                return false;
            }
        }
        layout.aStrikeGlyphs.push_back(std::move(aByGlyph));
    }
    // .notdef takes the space's advance (else the first glyph's), no ink.
    const auto itSpace = std::lower_bound(layout.aCodes.begin(), layout.aCodes.end(), 0x20L);
    const bool bSpace = itSpace != layout.aCodes.end() && *itSpace == 0x20;
    layout.aMetrics[0] = SFNT_METRICS();
    // Glyph 1 exists, since there is a strike and CheckStrike refuses an empty one. The advance is
    // set before the fixed pitch test because that test counts .notdef too; a borrowed advance
    // cannot spoil a font of one width.
    layout.aMetrics[0].nAdvance = layout.aMetrics[bSpace ? GlyphOf(0x20) : 1].nAdvance;
    layout.bFixedPitch = std::all_of(layout.aMetrics.begin(), layout.aMetrics.end(), [&](const SFNT_METRICS& m) {
        return m.nAdvance == layout.aMetrics[0].nAdvance;
    });
    return true;
}

struct TABLE {
    char szTag[5];
    std::string sBytes;
};

// The file: the table directory (tables in tag order) and the tables,
// each padded to 4 bytes; then head's checkSumAdjustment, so that the
// whole file sums to 0xB1B0AFBA.
std::string Assemble(std::vector<TABLE> aTables) {
    // The order is by byte value, so capitals come first: "OS/2" stands before "cmap".
    std::sort(aTables.begin(), aTables.end(),
              [](const TABLE& a, const TABLE& b) { return std::string_view(a.szTag, 4) < std::string_view(b.szTag, 4); });
    const unsigned nTables = (unsigned)aTables.size();
    // The largest power of two not above the table count, and its logarithm, for the directory's
    // search fields: 12 tables give 8 and 3, written as 128, 3 and 192 - 128 = 64.
    unsigned nPower = 1, nLog = 0;
    while (nPower * 2 <= nTables) nPower *= 2, ++nLog;
    SFNT_BYTES file;
    file.U32(0x00010000);
    file.U16(nTables);
    file.U16(nPower * 16);
    file.U16(nLog);
    file.U16(nTables * 16 - nPower * 16);
    size_t nOffset = 12 + 16 * (size_t)nTables;
    size_t nHead = 0;
    for (const TABLE& t : aTables) {
        file.Bytes(std::string_view(t.szTag, 4));
        file.U32(SfntChecksum(t.sBytes));
        file.U32((uint32_t)nOffset);
        file.U32((uint32_t)t.sBytes.size());
        if (std::string_view(t.szTag, 4) == "head") nHead = nOffset;
        // The directory records the true length, but the next table starts at a multiple of 4: 54
        // bytes advance the offset by 56. The padding written below must agree, or later offsets
        // would miss their tables.
        nOffset += (t.sBytes.size() + 3) / 4 * 4;
    }
    for (const TABLE& t : aTables) {
        file.Bytes(t.sBytes);
        file.Zeros((4 - t.sBytes.size() % 4) % 4);
    }
    // Must come last, with every other byte in place and the field, 8 bytes into head, still 0.
    // The subtraction wraps modulo 2^32 as the checksum does. aTables must contain head, or nHead
    // would stay 0 and the file's own header be overwritten.
    file.U32At(nHead + 8, 0xB1B0AFBAu - SfntChecksum(file.Text()));
    return file.Take();
}

}  // namespace

// MakeLayout settles the shared numbers, the table functions turn them into bytes, and Assemble
// joins these. sBytes is filled only at the end, so each failure leaves it empty.
bool MakeOtb(const OTB_FONT& font, std::string& sBytes, std::string& sError) {
    sBytes.clear();
    SFNT_LAYOUT layout;
    if (!MakeLayout(font, layout, sError)) return false;
    std::vector<TABLE> aTables = {{"head", HeadTable(font, layout)}, {"hhea", HheaTable(layout)},
                                  {"maxp", MaxpTable(layout)},       {"OS/2", Os2Table(font, layout)},
                                  {"hmtx", HmtxTable(layout)},       {"cmap", ""},
                                  {"EBLC", ""},                      {"EBDT", ""},
                                  {"name", NameTable(font.names)},   {"post", PostTable(layout)},
                                  {"glyf", GlyfTable()},             {"loca", LocaTable(layout)}};
    // Slots 5, 6 and 7 are the cmap, EBLC and EBDT entries left blank in the list above. The
    // numbers follow that list's order and hold only until Assemble sorts it.
    if (!CmapTable(layout, aTables[5].sBytes, sError)) return false;
    BitmapTables(font, layout, aTables[6].sBytes, aTables[7].sBytes);
    sBytes = Assemble(std::move(aTables));
    return true;
}

}  // namespace fontexport
