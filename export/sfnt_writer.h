// sfnt_writer.h: OpenType bitmap fonts (OTB) written by the program
// itself: one or more strikes of a font's bitmaps (EBLC/EBDT) with the
// tables that FreeType, HarfBuzz, Pango, fontTools and the OpenType
// sanitizer need (cmap formats 4 and 12, hmtx, hhea, OS/2, name, post,
// head, maxp 0.5, and glyf and loca with no outline but an empty .notdef).
// Every advance, the ascent and the descent
// are whole pixels at every strike, so that a text layout steps the
// glyphs and the lines on the font's own cell grid.
#pragma once
#include "export/bdf_font.h"

#include <string>
#include <vector>

namespace fontexport {

// The most units per em: above it OpenType readers refuse the head table.
// The least common multiple of a file's strike sizes may not pass it.
constexpr long kOtbMaxUnitsPerEm = 16384;

struct OTB_GLYPH {
    long uCode = 0;                      // the Unicode code point it is mapped from
    int nAdvance = 0;                    // pixels
    int nW = 0, nH = 0, nX = 0, nY = 0;  // the bitmap's box and its bottom left corner from the origin (BBX)
    std::vector<unsigned char> aBits;    // nH rows of (nW + 7) / 8 bytes, MSB leftmost
};

// One size: its glyphs (in any order, one a code point).
struct OTB_STRIKE {
    int nPpem = 0;                  // pixels per em, as a font is asked for ("18px")
    int nAscent = 0, nDescent = 0;  // rows of the line above and below the baseline
    std::vector<OTB_GLYPH> aGlyphs;
};

// The name table's strings, UTF-8 (or, where that is no valid UTF-8,
// ISO 8859-1 as BDF properties are). An empty notice leaves its name out.
struct OTB_NAMES {
    std::string sFamily = "Untitled";  // name 1
    std::string sStyle = "Regular";    // name 2
    std::string sCopyright;            // name 0
    std::string sLicense;              // name 13
    std::string sLicenseUrl;           // name 14
};

struct OTB_FONT {
    OTB_NAMES names;
    int nWeight = 400;  // OS/2 usWeightClass: 400 regular, 700 bold
    bool bItalic = false;
    std::vector<OTB_STRIKE> aStrikes;  // at least one; one glyph set, one cell shape
};

// The strike of a BDF font: PIXEL_SIZE (else FONT_ASCENT + FONT_DESCENT)
// pixels per em, its ascent and descent, each glyph with a code point
// (ENCODING 0 and above) at that code point.
OTB_STRIKE OtbStrikeFromBdf(const BDF_FONT& font);

// A font from BDF fonts of one family, a strike each (in the order
// given): the names, weight and slant of the first, from its FAMILY_NAME,
// WEIGHT_NAME, SLANT, COPYRIGHT and NOTICE.
OTB_FONT OtbFontFromBdf(const std::vector<const BDF_FONT*>& apFonts);

// The OTB file's bytes. The font's units per em are the least common
// multiple of the strikes' pixels per em (times the least whole number
// that makes them at least 16), so that each pixel is a whole number of
// units at every strike. False with the reason in sError, and sBytes
// empty, for what the format cannot hold: no strike or no glyph, a glyph
// larger than 255 pixels or reaching more than 127 above or 128 below the
// baseline, a bitmap of the wrong size, a code point out of range or twice
// in a strike, strikes whose glyphs differ in advance, ascent or descent
// relative to their size, or strikes whose sizes share no units per em up
// to 16384.
bool MakeOtb(const OTB_FONT& font, std::string& sBytes, std::string& sError);

}  // namespace fontexport
