// A font realised at one size and character set: its FreeType face, its
// Windows text metrics and a cache of the glyph images drawn so far.
#pragma once
#include "win16.h"
#include "gdi/font_mapper.h"
#include "gdi/freetype_glue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gdi {

// One glyph as drawn: a 1-bit image (rows of (nWidth + 7) / 8 bytes, MSB
// leftmost) placed at pen.x + nLeft, baseline - nTop, and the pen advance.
struct Glyph {
    int nAdvance = 0;
    int nLeft = 0;
    int nTop = 0;
    int nWidth = 0;
    int nRows = 0;
    uint32_t nOffset = 0;  // into the font's image pool
};

class RealisedFont {
public:
    // The realised font for a LOGFONT; equal LOGFONTs share one. Null only
    // when no font at all can be opened.
    static std::shared_ptr<RealisedFont> Realise(const LOGFONT& lf);

    const TEXTMETRIC& Metrics() const { return m_tm; }
    const NEWTEXTMETRIC& NewMetrics() const { return m_ntm; }
    int EmPixels() const { return m_nEmY; }
    const std::string& FaceName() const { return m_sFaceName; }
    bool IsScalable() const { return m_bScalable; }
    // The bytes of the character at p (of cbLeft bytes): 2 for a lead and a
    // valid trail byte under the Shift-JIS set, else 1 (kernel/codepage.h).
    int CharLength(const uint8_t* p, int cbLeft) const;
    // The code of that character: the byte, or lead << 8 | trail.
    static uint16_t CodeOf(const uint8_t* p, int nLength) {
        return nLength == 2 ? (uint16_t)(p[0] << 8 | p[1]) : p[0];
    }
    // The glyph of a code: a single byte, or lead << 8 | trail. Unassigned
    // codes and characters the font lacks give a blank glyph.
    const Glyph& GlyphOf(uint16_t nCode);
    const uint8_t* Bits(const Glyph& g) const { return m_aPool.data() + g.nOffset; }
    // The width of bytes as drawn: advances plus the overhang. A lone lead
    // byte (also the last one) advances as a missing glyph, as TextOut does.
    int Extent(const uint8_t* p, int cb);

    RealisedFont() = default;
    RealisedFont(const RealisedFont&) = delete;
    RealisedFont& operator=(const RealisedFont&) = delete;

private:
    GdiError Open(const LOGFONT& lf);
    GdiError SizeScalable(const LOGFONT& lf);
    GdiError SizeBitmap(const LOGFONT& lf);
    void FillCharRange();
    uint32_t GlyphIndex(uint16_t nCode) const;
    // Renders a glyph with face f (this font's, or a worker's at the same
    // size) into aPool; reads the font's members only.
    GdiError Render(FT_Face f, uint32_t nGlyphIndex, Glyph& g, std::vector<uint8_t>& aPool) const;
    // Keeps a 1-bit copy of a rendered bitmap, widened by nBold pixels and
    // slanted by up to nItalicShift (synthesis of bitmap glyphs).
    void StoreBitmap(const FT_Bitmap& bm, int nBold, int nItalicShift, Glyph& g,
                     std::vector<uint8_t>& aPool) const;
    // Renders every double-byte glyph not yet cached, on several threads.
    void PrefetchDoubleBytes();

    FacePtr m_face;
    FontChoice m_choice;
    TEXTMETRIC m_tm{};
    NEWTEXTMETRIC m_ntm{};
    std::string m_sFaceName;
    bool m_bScalable = false;
    bool m_bUnicode = true;       // the cmap takes Unicode (else the font's own codes)
    bool m_bSymbolCmap = false;
    int m_nEmY = 0;
    long m_nEmX64 = 0;            // horizontal em, 26.6 pixels (scalable fonts)
    bool m_bPrefetched = false;
    int m_nDoubleMisses = 0;
    int m_nBold = 0;              // synthesised emboldening, pixels
    int m_nItalicShift = 0;       // synthesised slant at the cell top, pixels
    int m_nBlankAdvance = 0;
    std::vector<int32_t> m_aIndex;  // code -> m_aGlyphs index, -1 not yet made
    std::vector<Glyph> m_aGlyphs;
    std::vector<uint8_t> m_aPool;
};

}  // namespace gdi
