// sfnt_bitmaps.cpp: the bitmaps of an OTB: EBDT holds each glyph's image
// (big glyph metrics, then its rows bit-aligned: image format 7), EBLC a
// size record for each strike and an index of its images (index format 1:
// an offset a glyph, for each range of consecutive glyphs).
#include "export/sfnt_bytes.h"
#include "export/sfnt_tables.h"

#include <algorithm>
#include <climits>

namespace fontexport {

namespace {

int SignedByte(int n) { return std::clamp(n, -128, 127); }

// The strike's line metrics (EBLC's sbitLineMetrics), for both directions.
void LineMetrics(const OTB_STRIKE& strike, SFNT_BYTES& t) {
    int nWidthMax = 0, nMinOrigin = INT_MAX, nMinAdvance = INT_MAX, nMaxBefore = INT_MIN, nMinAfter = INT_MAX;
    for (const OTB_GLYPH& g : strike.aGlyphs) {
        nWidthMax = std::max(nWidthMax, g.nW);
        nMinOrigin = std::min(nMinOrigin, g.nX);
        nMinAdvance = std::min(nMinAdvance, g.nAdvance - (g.nX + g.nW));
        nMaxBefore = std::max(nMaxBefore, g.nY + g.nH);
        nMinAfter = std::min(nMinAfter, g.nY);
    }
    t.I8(strike.nAscent), t.I8(-strike.nDescent), t.U8((unsigned)nWidthMax);
    t.I8(1), t.I8(0), t.I8(0);  // caret upright
    t.I8(SignedByte(nMinOrigin)), t.I8(SignedByte(nMinAdvance)), t.I8(SignedByte(nMaxBefore));
    t.I8(SignedByte(nMinAfter));
    t.Zeros(2);
}

// One glyph's image: big metrics, then its pixels row after row without
// padding between rows.
void AppendImage(const OTB_GLYPH& g, int nLine, SFNT_BYTES& t) {
    t.U8((unsigned)g.nH), t.U8((unsigned)g.nW);
    t.I8(g.nX), t.I8(g.nY + g.nH), t.U8((unsigned)g.nAdvance);
    t.I8(SignedByte(-g.nW / 2)), t.I8(0), t.U8((unsigned)std::min(nLine, 255));  // vertical: centred, a line a glyph
    const int nRowBytes = (g.nW + 7) / 8;
    unsigned uAcc = 0, nBits = 0;
    for (int y = 0; y < g.nH; ++y)
        for (int x = 0; x < g.nW; ++x) {
            uAcc = uAcc << 1 | ((g.aBits[(size_t)y * nRowBytes + x / 8] >> (7 - x % 8)) & 1u);
            if (++nBits == 8) t.U8(uAcc), uAcc = 0, nBits = 0;
        }
    if (nBits) t.U8(uAcc << (8 - nBits));
}

}  // namespace

void BitmapTables(const OTB_FONT& font, const SFNT_LAYOUT& layout, std::string& sEblc, std::string& sEbdt) {
    SFNT_BYTES ebdt, sizes, indexes;
    ebdt.U32(0x00020000);
    const size_t nStrikes = font.aStrikes.size();
    const size_t cbHeader = 8 + 48 * nStrikes;
    for (size_t iStrike = 0; iStrike < nStrikes; ++iStrike) {
        const OTB_STRIKE& strike = font.aStrikes[iStrike];
        const std::vector<const OTB_GLYPH*>& aGlyphs = layout.aStrikeGlyphs[iStrike];
        // The ranges of consecutive glyphs that the strike has.
        std::vector<std::pair<size_t, size_t>> aRanges;
        for (size_t i = 1; i < aGlyphs.size(); ++i) {
            if (!aGlyphs[i]) continue;
            if (!aRanges.empty() && aRanges.back().second + 1 == i) aRanges.back().second = i;
            else aRanges.emplace_back(i, i);
        }
        // The strike's index: its array of ranges, then a subtable each.
        const size_t nArray = cbHeader + indexes.Size();
        SFNT_BYTES array, subtables;
        for (const auto& [iFirst, iLast] : aRanges) {
            array.U16((unsigned)iFirst), array.U16((unsigned)iLast);
            array.U32((uint32_t)(8 * aRanges.size() + subtables.Size()));
            const size_t nImages = ebdt.Size();
            subtables.U16(1), subtables.U16(7), subtables.U32((uint32_t)nImages);
            for (size_t i = iFirst; i <= iLast; ++i) {
                subtables.U32((uint32_t)(ebdt.Size() - nImages));
                AppendImage(*aGlyphs[i], strike.nAscent + strike.nDescent, ebdt);
            }
            subtables.U32((uint32_t)(ebdt.Size() - nImages));
        }
        indexes.Bytes(array.Text());
        indexes.Bytes(subtables.Text());
        sizes.U32((uint32_t)nArray);
        sizes.U32((uint32_t)(array.Size() + subtables.Size()));
        sizes.U32((uint32_t)aRanges.size());
        sizes.U32(0);  // colorRef
        LineMetrics(strike, sizes);
        LineMetrics(strike, sizes);
        sizes.U16((unsigned)aRanges.front().first), sizes.U16((unsigned)aRanges.back().second);
        sizes.U8((unsigned)strike.nPpem), sizes.U8((unsigned)strike.nPpem);
        sizes.U8(1);  // bitDepth
        sizes.I8(1);  // flags: horizontal metrics
    }
    SFNT_BYTES eblc;
    eblc.U32(0x00020000);
    eblc.U32((uint32_t)nStrikes);
    eblc.Bytes(sizes.Text());
    eblc.Bytes(indexes.Text());
    sEblc = eblc.Take();
    sEbdt = ebdt.Take();
}

}  // namespace fontexport
