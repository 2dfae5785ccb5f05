// Realised fonts. Sizes follow Windows: a positive height is the cell
// (usWinAscent + usWinDescent), a negative one the em; a width scales the
// face horizontally so that the OS/2 average width equals it. Glyphs are
// kept in a per-font cache, so a character is rasterised once per realised
// font; once a run over the Shift-JIS range shows (kPrefetchAfter
// double-byte glyphs made one at a time), the rest of the JIS X 0208 range
// is rendered at once on worker threads.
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
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <system_error>
#include <thread>

namespace gdi {
namespace {

constexpr int kDefaultCellHeight = 16;
constexpr int kMaxPixels = 2048;
constexpr FT_Fixed kSlant = 0x0366A;  // tan 12 degrees, 16.16
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_NORMAL;
// Double-byte glyphs rendered one by one before the rest are prefetched.
constexpr int kPrefetchAfter = 48;

int RoundDiv(long long a, long long b) { return b ? (int)((2 * a + (a >= 0 ? b : -b)) / (2 * b)) : 0; }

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

}  // namespace

std::shared_ptr<RealisedFont> RealisedFont::Realise(const LOGFONT& lfIn) {
    // Recently realised fonts stay alive, so that a font created again for
    // the same LOGFONT (probes, refreshes) keeps its glyph cache.
    static std::deque<CacheEntry>& aCache = *new std::deque<CacheEntry>;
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
    if (GdiError e = OpenFace(m_choice.pFace->sFile, m_choice.pFace->nIndex, m_face); e != GdiError::Ok) return e;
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
    m_aIndex.assign(65536, -1);
    // Blank characters advance like the font's default glyph.
    m_nBlankAdvance = 0;
    if (FT_Load_Glyph(f, 0, kLoadFlags) == 0) m_nBlankAdvance = (int)((f->glyph->advance.x + 32) >> 6);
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

GdiError RealisedFont::SizeScalable(const LOGFONT& lf) {
    FT_Face f = m_face.get();
    long nUpem = f->units_per_EM > 0 ? f->units_per_EM : 1000;
    auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(f, FT_SFNT_OS2);
    auto* hhea = (TT_HoriHeader*)FT_Get_Sfnt_Table(f, FT_SFNT_HHEA);
    long nWinAsc = os2 && os2->version != 0xFFFF ? os2->usWinAscent : f->ascender;
    long nWinDesc = os2 && os2->version != 0xFFFF ? os2->usWinDescent : -f->descender;
    if (nWinAsc + nWinDesc <= 0) { nWinAsc = f->bbox.yMax; nWinDesc = -f->bbox.yMin; }
    if (nWinAsc + nWinDesc <= 0) { nWinAsc = nUpem * 4 / 5; nWinDesc = nUpem / 5; }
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

    long nAvgUnits = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : f->max_advance_width / 2;
    if (nAvgUnits <= 0) nAvgUnits = nUpem / 2;
    // Horizontal em in 26.6 pixels: the width asked for sets the average width.
    long nEmX64 = (long)m_nEmY * 64;
    int nWidth = std::min<int>(std::abs(lf.lfWidth), kMaxPixels);
    if (nWidth > 0) nEmX64 = std::max(1L, (long)(((long long)nWidth * nUpem * 64 + nAvgUnits / 2) / nAvgUnits));
    m_nEmX64 = nEmX64;
    if (FT_Set_Char_Size(f, nEmX64, (FT_F26Dot6)m_nEmY * 64, 72, 72) != 0) return GdiError::SetSize;
    tm.tmAveCharWidth = nWidth > 0 ? (short)nWidth
                                   : (short)std::max(1, RoundDiv((long long)nAvgUnits * nEmX64, nUpem * 64));
    tm.tmMaxCharWidth = (short)std::max<long long>(
        1, ((long long)f->max_advance_width * nEmX64 + nUpem * 64 - 1) / (nUpem * 64));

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
        int nBestSize = lf.lfHeight < 0 ? (int)(f->available_sizes[nBest].y_ppem >> 6)
                                        : f->available_sizes[nBest].height;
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
    else
        tm.tmAveCharWidth = tm.tmMaxCharWidth;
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
        (prop.type == BDF_PROPERTY_TYPE_INTEGER || prop.type == BDF_PROPERTY_TYPE_CARDINAL) &&
        prop.u.cardinal < 256)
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
        int row = lead <= 0x9F ? lead - 0x70 : lead - 0xB0;
        row = row * 2 - (trail < 0x9F ? 1 : 0);
        int col = trail < 0x9F ? trail - (trail >= 0x80 ? 0x20 : 0x1F) : trail - 0x7E;
        return FT_Get_Char_Index(f, (FT_ULong)((row << 8) | col));
    }
    uint32_t u = 0;
    const char aPair[2] = {(char)lead, (char)trail};
    bool bOk = nCode <= 0xFF ? DecodeByte(m_choice.nCharSet, trail, u) : kernel::Cp932CharToUnicode(aPair, 2, u);
    if (!bOk) return 0;
    return FT_Get_Char_Index(f, u);
}

void RealisedFont::StoreBitmap(const FT_Bitmap& bm, int nBold, int nItalicShift, Glyph& g,
                               std::vector<uint8_t>& aPool) const {
    int nExtra = nBold + nItalicShift;
    g.nWidth = (int)bm.width + nExtra;
    g.nRows = (int)bm.rows;
    int nPitch = (g.nWidth + 7) / 8;
    g.nOffset = (uint32_t)aPool.size();
    aPool.resize(aPool.size() + (size_t)nPitch * g.nRows, 0);
    uint8_t* pDst = aPool.data() + g.nOffset;
    if (nExtra == 0 && bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Rows as they are, with the bits past the width cleared.
        uint8_t nLastMask = (uint8_t)(0xFF00 >> (((g.nWidth - 1) & 7) + 1));
        for (int y = 0; y < g.nRows && nPitch > 0; ++y) {
            const uint8_t* pSrc = bm.buffer + (bm.pitch >= 0 ? y * bm.pitch : (g.nRows - 1 - y) * -bm.pitch);
            memcpy(pDst + y * nPitch, pSrc, nPitch);
            pDst[y * nPitch + nPitch - 1] &= nLastMask;
        }
        return;
    }
    for (int y = 0; y < g.nRows; ++y) {
        const uint8_t* pSrc = bm.buffer + (bm.pitch >= 0 ? y * bm.pitch : (g.nRows - 1 - y) * -bm.pitch);
        // Slant of a bitmap glyph: rows shift right by their height above the cell bottom.
        int nShift = 0;
        if (nItalicShift) {
            int yCell = m_tm.tmAscent - (g.nTop - y);  // row in the cell
            nShift = (int)(((long long)(m_tm.tmHeight - 1 - yCell) * kSlant) >> 16);
            nShift = std::clamp(nShift, 0, nItalicShift);
        }
        for (int x = 0; x < (int)bm.width; ++x) {
            bool bInk = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (pSrc[x >> 3] & (0x80 >> (x & 7))) != 0
                        : bm.pixel_mode == FT_PIXEL_MODE_GRAY ? pSrc[x] >= 128 : false;
            if (!bInk) continue;
            for (int k = 0; k <= nBold; ++k) {
                int xx = x + nShift + k;
                pDst[y * nPitch + (xx >> 3)] |= (uint8_t)(0x80 >> (xx & 7));
            }
        }
    }
}

GdiError RealisedFont::Render(FT_Face f, uint32_t nGlyphIndex, Glyph& g, std::vector<uint8_t>& aPool) const {
    g.nAdvance = m_nBlankAdvance;
    FT_Int32 nFlags = kLoadFlags | (m_nItalicShift && m_bScalable ? FT_LOAD_NO_BITMAP : 0);
    if (FT_Load_Glyph(f, nGlyphIndex, nFlags) != 0) return GdiError::LoadGlyph;
    FT_GlyphSlot slot = f->glyph;
    g.nAdvance = (int)((slot->advance.x + 32) >> 6);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Synthesis on the hinted outline, before it is rendered.
        if (m_nItalicShift) {
            // Shear about the cell bottom, so that nothing leans left of the pen.
            FT_Matrix m = {0x10000, kSlant, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &m);
            FT_Outline_Translate(&slot->outline, (FT_Pos)(((long long)m_tm.tmDescent * 64 * kSlant) >> 16), 0);
        }
        if (m_nBold) {
            // The outline grows to the right: its left edge stays.
            FT_Outline_EmboldenXY(&slot->outline, m_nBold * 64, 0);
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return GdiError::RenderGlyph;
        g.nLeft = slot->bitmap_left;
        g.nTop = slot->bitmap_top;
        StoreBitmap(slot->bitmap, 0, 0, g, aPool);
        return GdiError::Ok;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) return GdiError::RenderGlyph;
    // Embedded and bitmap-font glyphs: synthesis on the bitmap.
    g.nLeft = slot->bitmap_left;
    g.nTop = slot->bitmap_top;
    StoreBitmap(slot->bitmap, m_nBold, m_nItalicShift, g, aPool);
    return GdiError::Ok;
}

const Glyph& RealisedFont::GlyphOf(uint16_t nCode) {
    if (m_aIndex[nCode] < 0) {
        // A run over the double-byte range (a zenkaku conversion) is seen
        // coming: the rest of it is rendered at once, in parallel.
        if (nCode > 0xFF && !m_bPrefetched && ++m_nDoubleMisses >= kPrefetchAfter) PrefetchDoubleBytes();
        if (m_aIndex[nCode] < 0) {
            Glyph g;
            g.nAdvance = m_nBlankAdvance;
            // A glyph that fails to load or render stays blank, like a missing one.
            uint32_t gi = GlyphIndex(nCode);
            if (gi != 0 && Render(m_face.get(), gi, g, m_aPool) != GdiError::Ok) g = Glyph{m_nBlankAdvance};
            m_aGlyphs.push_back(g);
            m_aIndex[nCode] = (int32_t)m_aGlyphs.size() - 1;
        }
    }
    return m_aGlyphs[m_aIndex[nCode]];
}

void RealisedFont::PrefetchDoubleBytes() {
    m_bPrefetched = true;
    if (!m_bScalable || m_choice.nCharSet != SHIFTJIS_CHARSET) return;
    // The codes still to render and their glyph indices (cmap look-ups stay
    // on this thread, with this font's face).
    std::vector<std::pair<uint16_t, uint32_t>> aTodo;
    for (int lead = 0x81; lead <= 0xEF; ++lead) {
        if (!kernel::IsLeadByte((uint8_t)lead)) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            uint16_t nCode = (uint16_t)(lead << 8 | trail);
            if (!kernel::IsTrailByte((uint8_t)trail) || m_aIndex[nCode] >= 0) continue;
            if (uint32_t gi = GlyphIndex(nCode)) aTodo.push_back({nCode, gi});
        }
    }
    unsigned nThreads = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    if (aTodo.size() < 256 || nThreads < 2) return;
    struct Part {
        std::vector<Glyph> aGlyphs;
        std::vector<uint8_t> aPool;
        bool bOk = false;
    };
    std::vector<Part> aParts(nThreads);
    // Each worker has its own library and face at this font's size; the
    // glyphs are the same as this thread would make.
    auto work = [&](unsigned k) {
        LibraryPtr lib;
        FacePtr face;  // done before the library it was opened in
        if (NewLibrary(lib) != GdiError::Ok ||
            OpenFace(lib.get(), m_choice.pFace->sFile, m_choice.pFace->nIndex, face) != GdiError::Ok)
            return;
        FT_Face f = face.get();
        if (FT_Set_Char_Size(f, m_nEmX64, (FT_F26Dot6)m_nEmY * 64, 72, 72) == 0) {
            Part& part = aParts[k];
            for (size_t i = k; i < aTodo.size(); i += nThreads) {
                Glyph g;
                g.nAdvance = m_nBlankAdvance;
                if (Render(f, aTodo[i].second, g, part.aPool) != GdiError::Ok) g = Glyph{m_nBlankAdvance};
                part.aGlyphs.push_back(g);
            }
            part.bOk = true;
        }
    };
    std::vector<std::thread> aThreads;
    try {
        for (unsigned k = 1; k < nThreads; ++k) aThreads.emplace_back(work, k);
    } catch (const std::system_error&) {
        // No more threads: the ones started and this one share the work.
    }
    work(0);
    for (auto& t : aThreads) t.join();
    for (unsigned k = 0; k < nThreads; ++k) {
        const Part& part = aParts[k];
        if (!part.bOk) continue;  // its codes are rendered on demand
        uint32_t nBase = (uint32_t)m_aPool.size();
        m_aPool.insert(m_aPool.end(), part.aPool.begin(), part.aPool.end());
        for (size_t j = 0; j < part.aGlyphs.size(); ++j) {
            Glyph g = part.aGlyphs[j];
            g.nOffset += nBase;
            m_aGlyphs.push_back(g);
            m_aIndex[aTodo[k + j * nThreads].first] = (int32_t)m_aGlyphs.size() - 1;
        }
    }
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
