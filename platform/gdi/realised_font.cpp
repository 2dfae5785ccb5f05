// Realised fonts. Sizes follow Windows: a positive height is the cell
// (usWinAscent + usWinDescent), a negative one the em; a width scales the
// face horizontally so that a half-width character is that wide (the OS/2
// average width where it is one; see HalfWidthUnits). Glyphs are
// kept in a per-font cache of bounded size, so a character is rasterised
// once per realised font; once misses show a run going through the codes in
// order, worker threads render the next codes ahead of it (glyph_lookahead.h).
//
// Hinting: normal hinting rendered to 1 bit (FT_LOAD_TARGET_NORMAL with
// FT_RENDER_MODE_MONO), embedded bitmaps used where the size has them.
// Compared on IPA Gothic, IPA Mincho and DejaVu Sans at 12 to 18 pixels
// against FT_LOAD_TARGET_MONO, FT_LOAD_TARGET_LIGHT and forced auto-hinting:
// the mono target left DejaVu's stems thin and broken (IPA's were thin but
// even); light and normal gave solid one-pixel stems on DejaVu, normal gave
// IPA its heavier but even strokes, and normal agrees glyph for glyph with
// otf2bdf at the same em (81 and 82 of 95 ASCII glyphs, against 32 and 7
// for the mono target).
//
// Synthesis: a missing bold is made by widening the glyph m_nBold pixels to
// the right (1 pixel per 32 pixels of em, at least 1); a missing italic by
// shearing with tan 12 degrees about the cell bottom. The pen advances are
// those of the face; tmOverhang = m_nBold + the slant at the cell top.
#include "gdi/realised_font.h"
#include "gdi/codepage.h"
#include "kernel/codepage.h"

#include FT_TRUETYPE_TABLES_H
#include FT_OUTLINE_H
#include FT_BITMAP_H
#include FT_BDF_H
#include FT_ADVANCES_H
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <malloc.h>

namespace gdi {
namespace {

constexpr int kDefaultCellHeight = 16;
constexpr int kMaxPixels = 2048;
constexpr FT_Fixed kSlant = 0x0366A;  // tan 12 degrees, 16.16
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_NORMAL;
// Glyph images kept per font (a 9 x 18 run's 9348 glyphs take 0.4 MB), and
// what a font no handle uses keeps of them.
constexpr size_t kCacheBytes = 4u << 20;
constexpr size_t kKeptCacheBytes = 1u << 20;
// The pool's bound: the cache and the glyph that overflows it (the largest
// glyph, 2048 pixels square, takes half a megabyte).
constexpr size_t kPoolBytes = kCacheBytes + (1u << 20);

int RoundDiv(long long a, long long b) { return b ? (int)((2 * a + (a >= 0 ? b : -b)) / (2 * b)) : 0; }

// The advance of the glyph of a code point in font units; 0 when unmapped.
long AdvanceOf(FT_Face f, FT_ULong uCode) {
    FT_UInt iGlyph = FT_Get_Char_Index(f, uCode);
    FT_Fixed nAdvance = 0;
    if (iGlyph == 0 || FT_Get_Advance(f, iGlyph, FT_LOAD_NO_SCALE, &nAdvance) != 0) return 0;
    return (long)nAdvance;
}

// The width of a half-width character in font units, which the width asked
// for sets. The OS/2 average, where it is one: a face without the table
// (Type 1) takes its glyphs' own advances, the common one of a monospace
// face, else their average over the glyphs that advance (as OS/2 defines
// it); a face for a double-byte set whose average is taken over its
// full-width ideographs (above three quarters of one) takes its half-width
// katakana, else half an ideograph.
long HalfWidthUnits(FT_Face f, const TT_OS2* os2) {
    if (os2 && os2->xAvgCharWidth > 0) {
        long nFull = AdvanceOf(f, 0x3000);
        if (nFull <= 0) nFull = AdvanceOf(f, 0x4E00);
        if (nFull <= 0 || os2->xAvgCharWidth * 4 <= nFull * 3) return os2->xAvgCharWidth;
        long nHalf = AdvanceOf(f, 0xFF71);
        return nHalf > 0 ? nHalf : nFull / 2;
    }
    long long nSum = 0;
    long nCount = 0, nCommon = -1;
    for (FT_Long i = 0; i < f->num_glyphs; ++i) {
        FT_Fixed nAdvance = 0;
        if (FT_Get_Advance(f, (FT_UInt)i, FT_LOAD_NO_SCALE, &nAdvance) != 0 || nAdvance <= 0) continue;
        nCommon = nCount == 0 || nCommon == nAdvance ? (long)nAdvance : 0;
        nSum += nAdvance;
        ++nCount;
    }
    if (nCount == 0) return f->max_advance_width / 2;
    return nCommon > 0 ? nCommon : (long)((nSum + nCount / 2) / nCount);
}

// The LOGFONT as a cache key: the face name cut at its NUL.
LOGFONT Canonical(const LOGFONT& lf) {
    LOGFONT k = lf;
    size_t n = strnlen(lf.lfFaceName, LF_FACESIZE - 1);
    memset(k.lfFaceName, 0, LF_FACESIZE);
    memcpy(k.lfFaceName, lf.lfFaceName, n);
    return k;
}

struct CacheEntry {
    LOGFONT lf;
    std::shared_ptr<RealisedFont> pFont;
};

// Recently realised fonts stay alive, so that a font created again for the
// same LOGFONT (probes, refreshes) keeps its glyph cache.
std::deque<CacheEntry>& RealisedFonts() {
    static std::deque<CacheEntry>& aCache = *new std::deque<CacheEntry>;
    return aCache;
}

}  // namespace

void DropRealisedFonts() { RealisedFonts().clear(); }

std::shared_ptr<RealisedFont> RealisedFont::Realise(const LOGFONT& lfIn) {
    // Large blocks (image caches of large sizes) are mapped and unmapped by
    // themselves: with glibc's moving threshold they would stay in the heap
    // once one was freed, and every later run would hold more.
    static const bool bFixedMmapThreshold = mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 0;
    (void)bFixedMmapThreshold;
    std::deque<CacheEntry>& aCache = RealisedFonts();
    LOGFONT lf = Canonical(lfIn);
    for (auto it = aCache.begin(); it != aCache.end(); ++it) {
        if (memcmp(&it->lf, &lf, sizeof lf) == 0) {
            CacheEntry e = *it;
            aCache.erase(it);
            aCache.push_front(e);
            return e.pFont;
        }
    }
    auto p = std::make_shared<RealisedFont>();
    if (p->Open(lf) != GdiError::Ok) return nullptr;
    aCache.push_front({lf, p});
    if (aCache.size() > 24) aCache.pop_back();
    return p;
}

GdiError RealisedFont::Open(const LOGFONT& lf) {
    m_choice = MapFont(lf);
    if (!m_choice.pFace) return GdiError::NoFamily;
    if (GdiError e = OpenMappedFace(Library(), m_choice.pFace->sFile, m_choice.pFace->nIndex, m_pFile, m_face);
        e != GdiError::Ok)
        return e;
    FT_Face f = m_face.get();
    m_bScalable = m_choice.pFace->bScalable;
    m_sFaceName = m_choice.pFamily->sDisplayName;

    // The cmap: the symbol one for SYMBOL, else Unicode, else the font's own.
    m_bUnicode = FT_Select_Charmap(f, FT_ENCODING_UNICODE) == 0;
    if (m_choice.nCharSet == SYMBOL_CHARSET && FT_Select_Charmap(f, FT_ENCODING_MS_SYMBOL) == 0) {
        m_bSymbolCmap = true;
        m_bUnicode = false;
    }
    if (!m_bUnicode && !m_bSymbolCmap && f->num_charmaps > 0) FT_Set_Charmap(f, f->charmaps[0]);

    if (GdiError e = m_bScalable ? SizeScalable(lf) : SizeBitmap(lf); e != GdiError::Ok) return e;

    TEXTMETRIC& tm = m_tm;
    tm.tmWeight = (short)(m_choice.bSynthBold ? FW_BOLD : m_choice.pFace->nWeight);
    tm.tmItalic = (lf.lfItalic || m_choice.pFace->bItalic) ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm.tmPitchAndFamily = (BYTE)((m_choice.pFace->bFixed ? 0 : TMPF_FIXED_PITCH) |
                                 (m_bScalable ? TMPF_VECTOR | TMPF_TRUETYPE : 0) | m_choice.pFace->nFamily);
    tm.tmCharSet = m_choice.nCharSet;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmOverhang = (short)(m_nBold + m_nItalicShift);
    // Blank characters advance like the font's default glyph, loaded before
    // the first glyph drawn (a font realised only for its metrics, such as
    // a probe of a character set, never sets its hinting up).
    m_nBlankAdvance = 0;
    m_bBlankAdvanceLoaded = false;
    m_recipe =
        GlyphRecipe{m_choice.pFace->sFile, m_choice.pFace->nIndex, m_bScalable, m_nEmY,       m_nEmX64,   m_nBold,
                    m_nItalicShift,        m_nBlankAdvance,        tm.tmAscent, tm.tmDescent, tm.tmHeight};
    FillCharRange();

    m_ntm.tm = m_tm;
    m_ntm.ntmFlags = (tm.tmItalic ? 0x01 : 0) | (tm.tmWeight >= FW_BOLD ? 0x20 : 0) |
                     (!tm.tmItalic && tm.tmWeight < FW_BOLD ? 0x40 : 0);
    m_ntm.ntmSizeEM = (UINT)f->units_per_EM;
    auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(f, FT_SFNT_OS2);
    m_ntm.ntmCellHeight = os2 ? (UINT)(os2->usWinAscent + os2->usWinDescent) : (UINT)f->height;
    m_ntm.ntmAvgWidth = os2 ? (UINT)os2->xAvgCharWidth : 0;
    return GdiError::Ok;
}

long RealisedFont::TableData(uint32_t uTag, uint32_t nOffset, void* pBuffer, uint32_t cb) const {
    FT_Face f = m_face.get();
    FT_ULong nLength = 0;
    if (!f || !FT_IS_SFNT(f) || FT_Load_Sfnt_Table(f, uTag, 0, nullptr, &nLength) != 0 || nOffset > nLength) return -1;
    FT_ULong n = nLength - nOffset;
    if (!pBuffer) return (long)n;
    n = std::min<FT_ULong>(n, cb);
    if (n > 0 && FT_Load_Sfnt_Table(f, uTag, (FT_Long)nOffset, (FT_Byte*)pBuffer, &n) != 0) return -1;
    return (long)n;
}

GdiError RealisedFont::SizeScalable(const LOGFONT& lf) {
    FT_Face f = m_face.get();
    long nUpem = f->units_per_EM > 0 ? f->units_per_EM : 1000;
    auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(f, FT_SFNT_OS2);
    auto* hhea = (TT_HoriHeader*)FT_Get_Sfnt_Table(f, FT_SFNT_HHEA);
    long nWinAsc = os2 && os2->version != 0xFFFF ? os2->usWinAscent : f->ascender;
    long nWinDesc = os2 && os2->version != 0xFFFF ? os2->usWinDescent : -f->descender;
    if (nWinAsc + nWinDesc <= 0) {
        nWinAsc = f->bbox.yMax;
        nWinDesc = -f->bbox.yMin;
    }
    if (nWinAsc + nWinDesc <= 0) {
        nWinAsc = nUpem * 4 / 5;
        nWinDesc = nUpem / 5;
    }
    long nCellUnits = nWinAsc + nWinDesc;

    int nHeight = lf.lfHeight == 0 ? kDefaultCellHeight : std::min<int>(std::abs(lf.lfHeight), kMaxPixels);
    TEXTMETRIC& tm = m_tm;
    if (lf.lfHeight >= 0) {
        m_nEmY = std::max(1, RoundDiv((long long)nHeight * nUpem, nCellUnits));
        tm.tmHeight = (short)nHeight;
        tm.tmAscent = (short)RoundDiv((long long)nWinAsc * nHeight, nCellUnits);
        tm.tmDescent = (short)(nHeight - tm.tmAscent);
    } else {
        m_nEmY = nHeight;
        tm.tmAscent = (short)RoundDiv((long long)nWinAsc * m_nEmY, nUpem);
        tm.tmDescent = (short)RoundDiv((long long)nWinDesc * m_nEmY, nUpem);
        tm.tmHeight = (short)(tm.tmAscent + tm.tmDescent);
    }
    tm.tmInternalLeading = (short)(tm.tmHeight - m_nEmY);
    long nLineGap = hhea ? hhea->Line_Gap : 0;
    long nHheaSpan = hhea ? hhea->Ascender - hhea->Descender : nCellUnits;
    long nExt = std::max(0L, nLineGap - (nCellUnits - nHheaSpan));
    tm.tmExternalLeading = (short)RoundDiv((long long)nExt * m_nEmY, nUpem);

    long nAvgUnits = HalfWidthUnits(f, os2);
    if (nAvgUnits <= 0) nAvgUnits = nUpem / 2;
    // Horizontal em in 26.6 pixels: the width asked for sets the average width.
    long nEmX64 = (long)m_nEmY * 64;
    int nWidth = std::min<int>(std::abs(lf.lfWidth), kMaxPixels);
    if (nWidth > 0) nEmX64 = std::max(1L, (long)(((long long)nWidth * nUpem * 64 + nAvgUnits / 2) / nAvgUnits));
    m_nEmX64 = nEmX64;
    if (FT_Set_Char_Size(f, nEmX64, (FT_F26Dot6)m_nEmY * 64, 72, 72) != 0) return GdiError::SetSize;
    tm.tmAveCharWidth =
        nWidth > 0 ? (short)nWidth : (short)std::max(1, RoundDiv((long long)nAvgUnits * nEmX64, nUpem * 64));
    tm.tmMaxCharWidth =
        (short)std::max<long long>(1, ((long long)f->max_advance_width * nEmX64 + nUpem * 64 - 1) / (nUpem * 64));

    if (m_choice.bSynthBold) m_nBold = std::max(1, (m_nEmY + 16) / 32);
    if (m_choice.bSynthItalic) m_nItalicShift = (int)(((long long)tm.tmHeight * kSlant + 0xFFFF) >> 16);
    return GdiError::Ok;
}

GdiError RealisedFont::SizeBitmap(const LOGFONT& lf) {
    FT_Face f = m_face.get();
    TEXTMETRIC& tm = m_tm;
    int nWant = lf.lfHeight == 0 ? kDefaultCellHeight : std::abs(lf.lfHeight);
    int nBest = 0;
    for (int i = 0; i < f->num_fixed_sizes; ++i) {
        int nSize = lf.lfHeight < 0 ? (int)(f->available_sizes[i].y_ppem >> 6) : f->available_sizes[i].height;
        int nBestSize =
            lf.lfHeight < 0 ? (int)(f->available_sizes[nBest].y_ppem >> 6) : f->available_sizes[nBest].height;
        if (std::abs(nSize - nWant) < std::abs(nBestSize - nWant)) nBest = i;
    }
    if (f->num_fixed_sizes <= 0 || FT_Select_Size(f, nBest) != 0) return GdiError::SetSize;
    tm.tmAscent = (short)(f->size->metrics.ascender >> 6);
    tm.tmDescent = (short)(-(f->size->metrics.descender >> 6));
    tm.tmHeight = (short)(tm.tmAscent + tm.tmDescent);
    m_nEmY = (int)((f->available_sizes[nBest].y_ppem + 32) >> 6);
    tm.tmInternalLeading = (short)std::max(0, tm.tmHeight - m_nEmY);
    tm.tmExternalLeading = 0;
    tm.tmMaxCharWidth = (short)std::max<long>(1, f->size->metrics.max_advance >> 6);
    BDF_PropertyRec prop;
    if (FT_Get_BDF_Property(f, "AVERAGE_WIDTH", &prop) == 0 && prop.type == BDF_PROPERTY_TYPE_INTEGER)
        tm.tmAveCharWidth = (short)std::max(1, (int)((prop.u.integer + 5) / 10));
    else tm.tmAveCharWidth = tm.tmMaxCharWidth;
    if (m_choice.bSynthBold) m_nBold = 1;
    if (m_choice.bSynthItalic) m_nItalicShift = (int)(((long long)tm.tmHeight * kSlant + 0xFFFF) >> 16);
    return GdiError::Ok;
}

void RealisedFont::FillCharRange() {
    int nFirst = -1, nLast = -1;
    for (int b = 0x20; b < 256; ++b) {
        if (m_choice.nCharSet == SHIFTJIS_CHARSET && kernel::IsLeadByte((uint8_t)b)) continue;
        if (GlyphIndex((uint16_t)b) != 0) {
            if (nFirst < 0) nFirst = b;
            nLast = b;
        }
    }
    if (nFirst < 0) nFirst = nLast = 0x20;
    m_tm.tmFirstChar = (BYTE)nFirst;
    m_tm.tmLastChar = (BYTE)nLast;
    m_tm.tmDefaultChar = (BYTE)(m_bScalable ? nFirst - 1 : nFirst);
    BDF_PropertyRec prop;
    if (!m_bScalable && FT_Get_BDF_Property(m_face.get(), "DEFAULT_CHAR", &prop) == 0 &&
        (prop.type == BDF_PROPERTY_TYPE_INTEGER || prop.type == BDF_PROPERTY_TYPE_CARDINAL) && prop.u.cardinal < 256)
        m_tm.tmDefaultChar = (BYTE)prop.u.cardinal;
    m_tm.tmBreakChar = 0x20;
}

int RealisedFont::CharLength(const uint8_t* p, int cbLeft) const {
    if (m_choice.nCharSet != SHIFTJIS_CHARSET) return cbLeft > 0 ? 1 : 0;
    return (int)kernel::CharLength(reinterpret_cast<const char*>(p), (size_t)std::max(cbLeft, 0));
}

uint32_t RealisedFont::GlyphIndex(uint16_t nCode) const {
    FT_Face f = m_face.get();
    uint8_t lead = (uint8_t)(nCode >> 8), trail = (uint8_t)nCode;
    // A lone Shift-JIS lead byte is no character in any font.
    if (nCode <= 0xFF && m_choice.nCharSet == SHIFTJIS_CHARSET && kernel::IsLeadByte(trail)) return 0;
    if (m_bSymbolCmap) {
        if (nCode > 0xFF) return 0;
        FT_UInt gi = FT_Get_Char_Index(f, 0xF000u + nCode);
        return gi ? gi : FT_Get_Char_Index(f, nCode);
    }
    if (!m_bUnicode) {
        // Bitmap fonts in their own encoding: bytes, or JIS X 0208 codes.
        if (nCode <= 0xFF) return FT_Get_Char_Index(f, nCode);
        uint16_t jis = kernel::ShiftJisToJis(lead, trail);
        return jis ? FT_Get_Char_Index(f, jis) : 0;
    }
    uint32_t u = 0;
    const char aPair[2] = {(char)lead, (char)trail};
    bool bOk = nCode <= 0xFF ? DecodeByte(m_choice.nCharSet, trail, u) : kernel::Cp932CharToUnicode(aPair, 2, u);
    if (!bOk) return 0;
    return FT_Get_Char_Index(f, u);
}

bool RealisedFont::CodePointGlyph(char32_t u, Glyph& g, const std::vector<uint8_t>*& pBits) {
    if (u != m_uLastCodePoint) {
        LoadBlankAdvance();
        m_uLastCodePoint = u;
        m_lastCodePointGlyph = Glyph{m_nBlankAdvance};
        m_aLastCodePointBits.clear();
        const uint32_t gi = m_bUnicode ? FT_Get_Char_Index(m_face.get(), u) : 0;
        const int nOrdinal = gi != 0 ? CodePointAheadFrom(u) : -1;
        bool bRendered = false;
        if (nOrdinal >= 0 && m_pCodePointAhead &&
            m_pCodePointAhead->Take(nOrdinal, m_lastCodePointGlyph, m_aLastCodePointBits, &bRendered))
            m_bLastMapped = bRendered;
        else
            m_bLastMapped = gi != 0 && RenderGlyph(m_recipe, m_face.get(), gi, m_lastCodePointGlyph,
                                                   m_aLastCodePointBits) == GdiError::Ok;
        if (!m_bLastMapped) {
            m_lastCodePointGlyph = Glyph{m_nBlankAdvance};
            m_aLastCodePointBits.clear();
        }
    }
    g = m_lastCodePointGlyph;
    pBits = &m_aLastCodePointBits;
    return m_bLastMapped;
}

std::vector<std::pair<char32_t, char32_t>> RealisedFont::MappedRanges() const {
    std::vector<std::pair<char32_t, char32_t>> aRanges;
    if (!m_bUnicode) return aRanges;
    FT_UInt gi = 0;
    for (FT_ULong u = FT_Get_First_Char(m_face.get(), &gi); gi != 0; u = FT_Get_Next_Char(m_face.get(), u, &gi)) {
        if (!aRanges.empty() && aRanges.back().second + 1 == u) aRanges.back().second = (char32_t)u;
        else aRanges.emplace_back((char32_t)u, (char32_t)u);
    }
    return aRanges;
}

const Glyph& RealisedFont::GlyphOf(uint16_t nCode) {
    if (CachedIndex(nCode) < 0) {
        // Past half of what a released font keeps, the pool takes its whole
        // bound at once: each doubling would copy megabytes, with the old
        // and the new block both resident meanwhile.
        if (m_aPool.size() >= kKeptCacheBytes / 2 && m_aPool.capacity() < kPoolBytes) m_aPool.reserve(kPoolBytes);
        int nOrdinal = m_bScalable ? RunOrdinal(nCode) : -1;
        Glyph g = MakeGlyph(nCode, nOrdinal);
        // A bounded cache: when the images outgrow it, it starts again (a
        // run takes each code once; drawing a text again costs a render).
        if (m_aPool.size() + (size_t)((g.nWidth + 7) / 8) * g.nRows > kCacheBytes) {
            std::vector<uint8_t> aBits(Bits(g), Bits(g) + (size_t)((g.nWidth + 7) / 8) * g.nRows);
            ClearCache();
            g.nOffset = (uint32_t)m_aPool.size();
            m_aPool.insert(m_aPool.end(), aBits.begin(), aBits.end());
        }
        m_aGlyphs.push_back(g);
        SetCachedIndex(nCode, (int32_t)m_aGlyphs.size() - 1);
        if (nOrdinal >= 0) LookAheadFrom(nOrdinal);
    }
    return m_aGlyphs[(size_t)CachedIndex(nCode)];
}

void RealisedFont::SetCachedIndex(uint16_t nCode, int32_t i) {
    std::unique_ptr<int32_t[]>& p = m_aIndex[nCode >> 8];
    if (!p) {
        p = std::make_unique<int32_t[]>(256);
        std::fill_n(p.get(), 256, -1);
    }
    p[nCode & 0xFF] = i;
}

void RealisedFont::LoadBlankAdvance() {
    if (m_bBlankAdvanceLoaded) return;
    m_bBlankAdvanceLoaded = true;
    FT_Face f = m_face.get();
    if (FT_Load_Glyph(f, 0, kLoadFlags) == 0) m_nBlankAdvance = (int)((f->glyph->advance.x + 32) >> 6);
    m_recipe.nBlankAdvance = m_nBlankAdvance;
}

Glyph RealisedFont::MakeGlyph(uint16_t nCode, int nOrdinal) {
    LoadBlankAdvance();
    Glyph g;
    if (m_pLookAhead && nOrdinal >= 0 && m_pLookAhead->Take(nOrdinal, g, m_aPool)) return g;
    g.nAdvance = m_nBlankAdvance;
    // A glyph that fails to load or render stays blank, like a missing one.
    uint32_t gi = GlyphIndex(nCode);
    size_t nPool = m_aPool.size();
    if (gi != 0 && RenderGlyph(m_recipe, m_face.get(), gi, g, m_aPool) != GdiError::Ok) {
        g = Glyph{m_nBlankAdvance};
        m_aPool.resize(nPool);
    }
    return g;
}

void RealisedFont::LookAheadFrom(int nOrdinal) {
    // A run skips lead bytes among the single bytes: gaps that short still
    // follow the run order. Text drawn in the dialog seldom holds sixteen
    // codes in a row, nor four from the first code of a block, where a run
    // starts each file.
    constexpr int kGap = 40;
    bool bInOrder = m_nLastMiss >= 0 && nOrdinal > m_nLastMiss && nOrdinal <= m_nLastMiss + kGap;
    m_nStreak = bInOrder ? m_nStreak + 1 : 0;
    if (!bInOrder) m_nStreakFrom = nOrdinal;
    m_nLastMiss = nOrdinal;
    const int nStreakToStart = (m_nStreakFrom == 0 || m_nStreakFrom == 256) ? 4 : 16;
    if (m_nStreak < nStreakToStart) return;
    if (!m_pLookAhead) {
        // Counted once a streak (a system call), not at every glyph.
        if (m_nStreak == nStreakToStart) m_nWorkers = LookAheadWorkers();
        if (m_nWorkers <= 0) return;
        m_pLookAhead = std::make_unique<LookAhead>(m_recipe);
        m_nRequested = 0;
    }
    // Small batches (a few milliseconds of rendering each), never past the
    // end of the block the run is in.
    const int nBatch = std::clamp(1024 / std::max(1, m_nEmY), 4, 32);
    auto aBatches = LookAheadBatches(nOrdinal, nOrdinal < 256 ? 256 : kRunOrdinals, m_nWorkers, nBatch, &m_nRequested,
                                     [this](int n) {
                                         uint16_t nCode = CodeOfRunOrdinal(n);
                                         return CachedIndex(nCode) >= 0 ? 0u : GlyphIndex(nCode);
                                     });
    if (!aBatches.empty()) m_pLookAhead->Request(std::move(aBatches));
}

int RealisedFont::CodePointAheadFrom(char32_t u) {
    // Text drawn by code point seldom holds sixteen of them in a row; the
    // code points of a run beyond its files do, with gaps no longer than
    // the font's own. Once started, the look-ahead follows the run across
    // any gap forward.
    constexpr char32_t kGap = 64;
    const bool bForward = m_uLastCodePointMiss != 0xFFFFFFFF && u > m_uLastCodePointMiss;
    m_nCodePointStreak = bForward && u <= m_uLastCodePointMiss + kGap ? m_nCodePointStreak + 1 : 0;
    m_uLastCodePointMiss = u;
    // A step back begins another pass: what the last one took is gone.
    if (!bForward) m_pCodePointAhead.reset();
    constexpr int kStreakToStart = 16;
    if (!(m_pCodePointAhead && bForward) && m_nCodePointStreak < kStreakToStart) return -1;
    if (!m_pCodePointAhead) {
        if (m_nCodePointStreak == kStreakToStart) m_nCodePointWorkers = LookAheadWorkers();
        if (m_nCodePointWorkers <= 0) return -1;
        // The code points the font maps, in order, are the run's ordinals.
        m_aMappedCodePoints.clear();
        FT_UInt gi = 0;
        for (FT_ULong c = FT_Get_First_Char(m_face.get(), &gi); gi != 0; c = FT_Get_Next_Char(m_face.get(), c, &gi))
            m_aMappedCodePoints.emplace_back((char32_t)c, (uint32_t)gi);
        m_pCodePointAhead = std::make_unique<LookAhead>(m_recipe, (int)m_aMappedCodePoints.size());
        m_nCodePointsRequested = 0;
    }
    const auto it =
        std::lower_bound(m_aMappedCodePoints.begin(), m_aMappedCodePoints.end(), std::make_pair(u, (uint32_t)0));
    if (it == m_aMappedCodePoints.end() || it->first != u) return -1;
    const int nOrdinal = (int)(it - m_aMappedCodePoints.begin());
    const int nBatch = std::clamp(1024 / std::max(1, m_nEmY), 4, 32);
    auto aBatches =
        LookAheadBatches(nOrdinal, (int)m_aMappedCodePoints.size(), m_nCodePointWorkers, nBatch,
                         &m_nCodePointsRequested, [this](int n) { return m_aMappedCodePoints[(size_t)n].second; });
    if (!aBatches.empty()) m_pCodePointAhead->Request(std::move(aBatches));
    return nOrdinal;
}

void RealisedFont::ClearCache() {
    for (auto& p : m_aIndex) p.reset();
    m_aGlyphs.clear();
    m_aPool.clear();
}

void RealisedFont::Release() {
    bool bGiveBack = m_pLookAhead || m_pCodePointAhead || m_aPool.capacity() > kKeptCacheBytes;
    m_pLookAhead.reset();
    m_pCodePointAhead.reset();
    std::vector<std::pair<char32_t, uint32_t>>().swap(m_aMappedCodePoints);
    m_uLastCodePointMiss = 0xFFFFFFFF;
    m_nCodePointStreak = 0;
    m_nLastMiss = -1;
    m_nStreak = 0;
    m_nStreakFrom = -1;
    if (m_aPool.capacity() > kKeptCacheBytes) {
        ClearCache();
        std::vector<uint8_t>().swap(m_aPool);
        std::vector<Glyph>().swap(m_aGlyphs);
    }
    // What the run's images and the workers' buffers held goes back to the
    // system, so that runs one after another do not grow the process.
    if (bGiveBack) malloc_trim(0);
}

int RealisedFont::Extent(const uint8_t* p, int cb) {
    int w = 0;
    for (int i = 0, n; i < cb; i += n) {
        n = CharLength(p + i, cb - i);
        w += GlyphOf(CodeOf(p + i, n)).nAdvance;
    }
    return w + m_tm.tmOverhang;
}

}  // namespace gdi
