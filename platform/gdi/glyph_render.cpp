// Glyph images: FreeType's hinted outline (or embedded bitmap) rendered to
// 1 bit, with synthesised bold and italic. See realised_font.cpp for the
// choice of hinting and the synthesis rules.
#include "gdi/glyph_render.h"

#include FT_OUTLINE_H
#include <algorithm>
#include <cstring>

namespace gdi {
namespace {

constexpr FT_Fixed kSlant = 0x0366A;  // tan 12 degrees, 16.16
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_NORMAL;

// Keeps a 1-bit copy of a rendered bitmap, widened by nBold pixels and
// slanted by up to nItalicShift (synthesis of bitmap glyphs).
void StoreBitmap(const GlyphRecipe& recipe, const FT_Bitmap& bm, int nBold, int nItalicShift, Glyph& g,
                 std::vector<uint8_t>& aPool) {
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
            int yCell = recipe.nAscent - (g.nTop - y);  // row in the cell
            nShift = (int)(((long long)(recipe.nHeight - 1 - yCell) * kSlant) >> 16);
            nShift = std::clamp(nShift, 0, nItalicShift);
        }
        for (int x = 0; x < (int)bm.width; ++x) {
            bool bInk = bm.pixel_mode == FT_PIXEL_MODE_MONO   ? (pSrc[x >> 3] & (0x80 >> (x & 7))) != 0
                        : bm.pixel_mode == FT_PIXEL_MODE_GRAY ? pSrc[x] >= 128
                                                              : false;
            if (!bInk) continue;
            for (int k = 0; k <= nBold; ++k) {
                int xx = x + nShift + k;
                pDst[y * nPitch + (xx >> 3)] |= (uint8_t)(0x80 >> (xx & 7));
            }
        }
    }
}

}  // namespace

GdiError SizeFaceLike(const GlyphRecipe& recipe, FT_Face f) {
    return FT_Set_Char_Size(f, recipe.nEmX64, (FT_F26Dot6)recipe.nEmY * 64, 72, 72) == 0 ? GdiError::Ok
                                                                                         : GdiError::SetSize;
}

GdiError RenderGlyph(const GlyphRecipe& recipe, FT_Face f, uint32_t nGlyphIndex, Glyph& g,
                     std::vector<uint8_t>& aPool) {
    g.nAdvance = recipe.nBlankAdvance;
    FT_Int32 nFlags = kLoadFlags | (recipe.nItalicShift && recipe.bScalable ? FT_LOAD_NO_BITMAP : 0);
    if (FT_Load_Glyph(f, nGlyphIndex, nFlags) != 0) return GdiError::LoadGlyph;
    FT_GlyphSlot slot = f->glyph;
    g.nAdvance = (int)((slot->advance.x + 32) >> 6);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Synthesis on the hinted outline, before it is rendered.
        if (recipe.nItalicShift) {
            // Shear about the cell bottom, so that nothing leans left of the pen.
            FT_Matrix m = {0x10000, kSlant, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &m);
            FT_Outline_Translate(&slot->outline, (FT_Pos)(((long long)recipe.nDescent * 64 * kSlant) >> 16), 0);
        }
        if (recipe.nBold) {
            // The outline grows to the right: its left edge stays.
            FT_Outline_EmboldenXY(&slot->outline, recipe.nBold * 64, 0);
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return GdiError::RenderGlyph;
        g.nLeft = slot->bitmap_left;
        g.nTop = slot->bitmap_top;
        StoreBitmap(recipe, slot->bitmap, 0, 0, g, aPool);
        return GdiError::Ok;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) return GdiError::RenderGlyph;
    // Embedded and bitmap-font glyphs: synthesis on the bitmap.
    g.nLeft = slot->bitmap_left;
    g.nTop = slot->bitmap_top;
    StoreBitmap(recipe, slot->bitmap, recipe.nBold, recipe.nItalicShift, g, aPool);
    return GdiError::Ok;
}

}  // namespace gdi
