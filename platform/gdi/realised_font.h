// A font realised at one size and character set: its FreeType face, its
// Windows text metrics and a cache of the glyph images drawn so far.
#pragma once
#include "win16.h"
#include "gdi/font_file_memory.h"
#include "gdi/font_mapper.h"
#include "gdi/freetype_glue.h"
#include "gdi/glyph_lookahead.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gdi {

class RealisedFont {
public:
    // The realised font for a LOGFONT; equal LOGFONTs share one. Null only
    // when no font at all can be opened.
    static std::shared_ptr<RealisedFont> Realise(const LOGFONT& lf);

    const TEXTMETRIC& Metrics() const { return m_tm; }
    const NEWTEXTMETRIC& NewMetrics() const { return m_ntm; }
    int EmPixels() const { return m_nEmY; }
    const std::string& FaceName() const { return m_sFaceName; }
    // Bytes of one of the face's sfnt tables (tag as FreeType makes it; 0:
    // the whole font file) from nOffset: into pBuffer (cb at most) and their
    // count, or with no buffer the bytes from nOffset to the end; -1 for a
    // face without the table or an offset past its end.
    long TableData(uint32_t uTag, uint32_t nOffset, void* pBuffer, uint32_t cb) const;
    // The bytes of the character at p (of cbLeft bytes): 2 for a lead and a
    // valid trail byte under the Shift-JIS set, else 1 (kernel/codepage.h).
    int CharLength(const uint8_t* p, int cbLeft) const;
    // The code of that character: the byte, or lead << 8 | trail.
    static uint16_t CodeOf(const uint8_t* p, int nLength) { return nLength == 2 ? (uint16_t)(p[0] << 8 | p[1]) : p[0]; }
    // The glyph of a code: a single byte, or lead << 8 | trail. Unassigned
    // codes and characters the font lacks give a blank glyph.
    const Glyph& GlyphOf(uint16_t nCode);
    const uint8_t* Bits(const Glyph& g) const { return m_aPool.data() + g.nOffset; }
    // The glyph of a Unicode code point and its image (valid until the next
    // code point is asked for: only the last one is kept, as a run asks for
    // each in turn); false, g blank, for a code point the font does not map
    // or a font whose cmap is not Unicode.
    bool CodePointGlyph(char32_t u, Glyph& g, const std::vector<uint8_t>*& pBits);
    // The code points the font maps (Unicode cmaps only), as ascending
    // ranges of first and last.
    std::vector<std::pair<char32_t, char32_t>> MappedRanges() const;
    // The width of bytes as drawn: advances plus the overhang. A lone lead
    // byte (also the last one) advances as a missing glyph, as TextOut does.
    int Extent(const uint8_t* p, int cb);
    // No handle uses the font any more: its run's look-ahead ends and a
    // large image cache is given back.
    void Release();

    RealisedFont() = default;
    RealisedFont(const RealisedFont&) = delete;
    RealisedFont& operator=(const RealisedFont&) = delete;

private:
    GdiError Open(const LOGFONT& lf);
    GdiError SizeScalable(const LOGFONT& lf);
    GdiError SizeBitmap(const LOGFONT& lf);
    void FillCharRange();
    uint32_t GlyphIndex(uint16_t nCode) const;
    // Makes the glyph of a code that is not cached: from the look-ahead, or
    // rendered here.
    Glyph MakeGlyph(uint16_t nCode, int nOrdinal);
    // A miss in run order: workers render the next codes of the run.
    void LookAheadFrom(int nOrdinal);
    void ClearCache();

    std::shared_ptr<const FontFileMemory> m_pFile;  // what m_face reads, while it lives
    FacePtr m_face;
    FontChoice m_choice;
    TEXTMETRIC m_tm{};
    NEWTEXTMETRIC m_ntm{};
    std::string m_sFaceName;
    bool m_bScalable = false;
    bool m_bUnicode = true;  // the cmap takes Unicode (else the font's own codes)
    bool m_bSymbolCmap = false;
    int m_nEmY = 0;
    long m_nEmX64 = 0;  // horizontal em, 26.6 pixels (scalable fonts)
    GlyphRecipe m_recipe;
    // The run seen through the misses: the last missed ordinal, how many in
    // a row followed in run order, and the first ordinal not yet requested.
    int m_nLastMiss = -1;
    int m_nStreak = 0;
    int m_nStreakFrom = -1;  // the ordinal the streak began at
    int m_nRequested = 0;
    int m_nWorkers = 0;  // the look-ahead's, counted when a streak begins
    std::unique_ptr<LookAhead> m_pLookAhead;
    int m_nBold = 0;         // synthesised emboldening, pixels
    int m_nItalicShift = 0;  // synthesised slant at the cell top, pixels
    int m_nBlankAdvance = 0;
    bool m_bBlankAdvanceLoaded = false;
    void LoadBlankAdvance();
    // code -> m_aGlyphs index, -1 not yet made; in blocks of 256 codes made
    // on first use, since a font realised for a text touches only a few.
    std::array<std::unique_ptr<int32_t[]>, 256> m_aIndex;
    int32_t CachedIndex(uint16_t nCode) const {
        const int32_t* p = m_aIndex[nCode >> 8].get();
        return p ? p[nCode & 0xFF] : -1;
    }
    void SetCachedIndex(uint16_t nCode, int32_t i);
    std::vector<Glyph> m_aGlyphs;
    std::vector<uint8_t> m_aPool;
    // Code points asked for in order: workers render the next ones the font
    // maps ahead of the run. The ordinal of u among those (-1: none, or no
    // look-ahead).
    int CodePointAheadFrom(char32_t u);
    char32_t m_uLastCodePointMiss = 0xFFFFFFFF;
    int m_nCodePointStreak = 0;
    int m_nCodePointWorkers = 0;
    int m_nCodePointsRequested = 0;
    std::vector<std::pair<char32_t, uint32_t>> m_aMappedCodePoints;  // with their glyph indices
    std::unique_ptr<LookAhead> m_pCodePointAhead;
    // The last code point rendered: measured, boxed and drawn in turn.
    char32_t m_uLastCodePoint = 0xFFFFFFFF;
    bool m_bLastMapped = false;
    Glyph m_lastCodePointGlyph;
    std::vector<uint8_t> m_aLastCodePointBits;
};

}  // namespace gdi
