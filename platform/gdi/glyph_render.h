// Rendering one glyph of a realised font into a 1-bit image. A pure function
// of what the font was realised with, so that worker threads holding faces
// of their own make the very images the font's own face makes.
#pragma once
#include "gdi/freetype_glue.h"

#include <cstdint>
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
    uint32_t nOffset = 0;  // into the image pool it was stored in
};

// What a glyph's image depends on besides its index.
struct GlyphRecipe {
    std::string sFile;  // the face, for threads that open their own
    int nIndex = 0;
    bool bScalable = false;
    int nEmY = 0;           // vertical em, pixels
    long nEmX64 = 0;        // horizontal em, 26.6 pixels
    int nBold = 0;          // synthesised emboldening, pixels
    int nItalicShift = 0;   // synthesised slant at the cell top, pixels
    int nBlankAdvance = 0;  // the advance of a glyph that is not drawn
    int nAscent = 0;        // tmAscent, tmDescent, tmHeight of the cell
    int nDescent = 0;
    int nHeight = 0;
};

// Loads glyph nGlyphIndex with face f (sized by the recipe) and appends
// its image to aPool. On failure g keeps the blank advance and nothing is
// stored; the caller draws the glyph blank.
GdiError RenderGlyph(const GlyphRecipe& recipe, FT_Face f, uint32_t nGlyphIndex, Glyph& g, std::vector<uint8_t>& aPool);

// Sizes a face opened from the recipe's file at the recipe's em, as the font's own face is sized.
GdiError SizeFaceLike(const GlyphRecipe& recipe, FT_Face f);

}  // namespace gdi
