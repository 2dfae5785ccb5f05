// The OTB writer on small fonts of our own: the file's structure (table
// directory, checksums, head's checkSumAdjustment), what FreeType reads
// back of each strike (glyphs at their code points, bitmaps, advances, the
// line), and what the format cannot hold.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "export/sfnt_bytes.h"
#include "export/sfnt_writer.h"

using namespace fontexport;

namespace {

// Fonts built in memory go through MakeOtb, and the bytes are then judged in two ways: by reading
// the sfnt structure directly with U32 and U16, and by letting FreeType open them and comparing
// each bitmap with its source. Glyph, CellStrike and CellFont make a valid font whose strikes are
// exact multiples of one another. The refusal test starts from that font and spoils one thing at a
// time. The last two tests begin a step earlier, with BDF fonts that OtbFontFromBdf turns into
// strikes.
uint32_t U32(const std::string& s, size_t n) {
    // Going through unsigned char keeps a byte above 0x7F from spreading its sign over the higher
    // bytes.
    return (uint32_t)(unsigned char)s[n] << 24 | (uint32_t)(unsigned char)s[n + 1] << 16 |
           (uint32_t)(unsigned char)s[n + 2] << 8 | (unsigned char)s[n + 3];
}
unsigned U16(const std::string& s, size_t n) { return (unsigned)(unsigned char)s[n] << 8 | (unsigned char)s[n + 1]; }

// A glyph whose ink differs in every row and column: a diagonal, and its
// top row full.
OTB_GLYPH Glyph(long uCode, int nAdvance, int nW, int nH, int nX, int nY) {
    OTB_GLYPH g{uCode, nAdvance, nW, nH, nX, nY, {}};
    // Rows are padded to whole bytes, so a glyph 13 pixels wide takes two bytes a row.
    const int nRow = (nW + 7) / 8;
    g.aBits.assign((size_t)nRow * nH, 0);
    // Row y has its ink at column y modulo the width. In an 8 x 16 glyph row 9 inks column 1,
    // which is bit 0x40, as the leftmost pixel is the high bit.
    for (int y = 0; y < nH; ++y)
        for (int x = 0; x < nW; ++x)
            if (y == 0 || x == y % nW) g.aBits[(size_t)y * nRow + x / 8] |= (unsigned char)(0x80 >> (x % 8));
    return g;
}

// A cell font of nScale times 8 x 16: a narrow glyph, a wide one, one past
// U+FFFF, and a blank that is narrower than its advance.
OTB_STRIKE CellStrike(int nScale) {
    // All measures grow with nScale, so that strikes of different scales agree in advance and
    // baseline for their size, as MakeOtb demands of strikes in one font. The full-height glyphs
    // start at -3 * nScale, the bottom of the descent.
    OTB_STRIKE s;
    s.nPpem = 16 * nScale;
    s.nAscent = 13 * nScale;
    s.nDescent = 3 * nScale;
    s.aGlyphs = {Glyph(0x41, 8 * nScale, 8 * nScale, 16 * nScale, 0, -3 * nScale),
                 Glyph(0x3042, 16 * nScale, 16 * nScale, 16 * nScale, 0, -3 * nScale),
                 Glyph(0x20B9F, 16 * nScale, 13 * nScale, 10 * nScale, 1 * nScale, 0),
                 Glyph(0x20, 8 * nScale, 1, 1, 0, 0)};
    // Glyph inks the whole top row, which would fill the blank's single pixel, so its bitmap is
    // cleared here.
    s.aGlyphs.back().aBits = {0};
    return s;
}

OTB_FONT CellFont(std::vector<int> anScales) {
    OTB_FONT font;
    font.names.sFamily = "tbxtest";
    font.names.sStyle = "Medium";
    font.names.sCopyright = "Copyright (c) the makers";
    for (int n : anScales) font.aStrikes.push_back(CellStrike(n));
    return font;
}

// FreeType reads the font from the caller's memory without copying it, so the string must outlive
// this object. If the bytes can't be opened, face stays null, which the tests check before using
// it.
struct FREETYPE {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    explicit FREETYPE(const std::string& sBytes) {
        if (FT_Init_FreeType(&library) == 0)
            FT_New_Memory_Face(library, (const FT_Byte*)sBytes.data(), (FT_Long)sBytes.size(), 0, &face);
    }
    ~FREETYPE() {
        // The face goes first, because closing the library destroys the faces still open in it.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// The glyph's bitmap as FreeType renders it equals the one given, row by
// row, at its place.
void ExpectGlyph(FT_Face face, const OTB_GLYPH& g) {
    SCOPED_TRACE("U+" + std::to_string(g.uCode));
    // A code point with no glyph gives index 0, which is .notdef. The size must already be
    // selected on the face, since the load below uses the current strike.
    const FT_UInt iGlyph = FT_Get_Char_Index(face, (FT_ULong)g.uCode);
    ASSERT_NE(0u, iGlyph);
    ASSERT_EQ(0, FT_Load_Glyph(face, iGlyph, FT_LOAD_RENDER | FT_LOAD_MONOCHROME));
    const FT_GlyphSlot slot = face->glyph;
    // FreeType counts in 64ths of a pixel here, so an advance of 8 pixels reads 512.
    EXPECT_EQ(g.nAdvance * 64, slot->advance.x);
    EXPECT_EQ(g.nAdvance * 64, slot->metrics.horiAdvance);
    EXPECT_EQ(g.nX, slot->bitmap_left);
    // FreeType gives the top row's height above the baseline, while the glyph holds its bottom: -3
    // with 16 rows gives 13.
    EXPECT_EQ(g.nY + g.nH, slot->bitmap_top);
    ASSERT_EQ((unsigned)g.nW, slot->bitmap.width);
    ASSERT_EQ((unsigned)g.nH, slot->bitmap.rows);
    const int nRow = (g.nW + 7) / 8;
    for (int y = 0; y < g.nH; ++y)
        for (int x = 0; x < g.nW; ++x) {
            const bool bWant = (g.aBits[(size_t)y * nRow + x / 8] >> (7 - x % 8)) & 1;
            // FreeType's rows may be padded differently from ours, so its own pitch is used for
            // its buffer and nRow for the source's.
            const bool bGot = (slot->bitmap.buffer[y * slot->bitmap.pitch + x / 8] >> (7 - x % 8)) & 1;
            ASSERT_EQ(bWant, bGot) << "pixel " << x << "," << y;
        }
}

}  // namespace

TEST(SfntWriter, TheTableDirectoryAndEveryChecksumHold) {
    std::string sBytes, sError;
    ASSERT_TRUE(MakeOtb(CellFont({1}), sBytes, sError)) << sError;
    ASSERT_GE(sBytes.size(), 12u);
    EXPECT_EQ(0x00010000u, U32(sBytes, 0));
    const unsigned nTables = U16(sBytes, 4);
    // The header repeats the table count in forms meant for a binary search. For 12 tables the
    // largest power of two is 8 and its logarithm 3, so the three fields are 128, 3 and 192 - 128
    // = 64.
    unsigned nPower = 1, nLog = 0;
    while (nPower * 2 <= nTables) nPower *= 2, ++nLog;
    EXPECT_EQ(nPower * 16, U16(sBytes, 6));
    EXPECT_EQ(nLog, U16(sBytes, 8));
    EXPECT_EQ(nTables * 16 - nPower * 16, U16(sBytes, 10));
    std::set<std::string> tags;
    std::string sPrevious;
    // The first table must follow the directory at once: with 12 tables, at byte 204.
    size_t nHead = 0, nEnd = 12 + 16 * (size_t)nTables;
    for (unsigned i = 0; i < nTables; ++i) {
        const size_t nRecord = 12 + 16 * (size_t)i;
        const std::string sTag = sBytes.substr(nRecord, 4);
        const uint32_t uSum = U32(sBytes, nRecord + 4), nOffset = U32(sBytes, nRecord + 8),
                       nLength = U32(sBytes, nRecord + 12);
        SCOPED_TRACE(sTag);
        // Tags are compared by byte, so capitals come before small letters, and a tag that occurs
        // twice fails as well.
        EXPECT_LT(sPrevious, sTag) << "the records are not in tag order";
        sPrevious = sTag;
        tags.insert(sTag);
        EXPECT_EQ(0u, nOffset % 4);
        EXPECT_EQ(nEnd, nOffset) << "tables are laid one after the other, 4-byte aligned";
        // This stops the test before the table is cut out. The sum is made in size_t so that it
        // can't wrap at 32 bits.
        ASSERT_LE((size_t)nOffset + nLength, sBytes.size());
        std::string sTable = sBytes.substr(nOffset, nLength);
        if (sTag == "head") {
            nHead = nOffset;
            sTable.replace(8, 4, 4, '\0');  // its checksum is taken with checkSumAdjustment 0
        }
        EXPECT_EQ(SfntChecksum(sTable), uSum);
        // The length in the record is without padding, so it is rounded up to find the next table:
        // 54 bytes take up 56.
        nEnd = nOffset + (nLength + 3) / 4 * 4;
    }
    EXPECT_EQ(nEnd, sBytes.size());
    const std::set<std::string> wanted = {"EBDT", "EBLC", "OS/2", "cmap", "glyf", "head",
                                          "hhea", "hmtx", "loca", "maxp", "name", "post"};
    EXPECT_EQ(wanted, tags);
    ASSERT_NE(0u, nHead);
    // Every head table carries this fixed number at offset 12.
    EXPECT_EQ(0x5F0F3CF5u, U32(sBytes, nHead + 12));
    EXPECT_EQ(16u, U16(sBytes, nHead + 18)) << "units per em: the strike's pixels per em";
    // The adjustment in head is this constant less the file's sum taken with the field at zero, so
    // the sum of the finished file comes to the constant itself.
    EXPECT_EQ(0xB1B0AFBAu, SfntChecksum(sBytes)) << "checkSumAdjustment";
    // The same font gives the same bytes.
    std::string sAgain;
    ASSERT_TRUE(MakeOtb(CellFont({1}), sAgain, sError));
    EXPECT_EQ(sBytes, sAgain);
}

TEST(SfntWriter, FreeTypeReadsEveryStrikeAsABitmapFontOnTheCellGrid) {
    // One strike, and three in one font (16, 32 and 48 pixels: 48 units
    // per em), each read back whole.
    for (const std::vector<int>& anScales : {std::vector<int>{1}, std::vector<int>{1, 2, 3}}) {
        const OTB_FONT font = CellFont(anScales);
        std::string sBytes, sError;
        ASSERT_TRUE(MakeOtb(font, sBytes, sError)) << sError;
        FREETYPE ft(sBytes);
        ASSERT_NE(nullptr, ft.face);
        FT_Face face = ft.face;
        // The file has a glyf table, yet FreeType must see only bitmaps.
        EXPECT_FALSE(FT_IS_SCALABLE(face)) << "an outline font to FreeType";
        EXPECT_FALSE(FT_IS_FIXED_WIDTH(face)) << "advances differ, yet post says fixed pitch";
        EXPECT_EQ(5, face->num_glyphs) << ".notdef and the four glyphs";
        EXPECT_STREQ("tbxtest", face->family_name);
        EXPECT_STREQ("Medium", face->style_name);
        ASSERT_EQ((int)anScales.size(), face->num_fixed_sizes);
        for (size_t i = 0; i < anScales.size(); ++i) {
            const OTB_STRIKE& strike = font.aStrikes[i];
            SCOPED_TRACE(std::to_string(strike.nPpem) + " pixels");
            EXPECT_EQ(strike.nPpem * 64, face->available_sizes[i].y_ppem);
            // Strikes are expected in the order they were given, and selecting one decides which
            // bitmaps ExpectGlyph loads.
            ASSERT_EQ(0, FT_Select_Size(face, (FT_Int)i));
            EXPECT_EQ(strike.nAscent * 64, face->size->metrics.ascender);
            // FreeType's descender is negative below the baseline, while nDescent is a positive
            // count of rows.
            EXPECT_EQ(-strike.nDescent * 64, face->size->metrics.descender);
            EXPECT_EQ((strike.nAscent + strike.nDescent) * 64, face->size->metrics.height) << "no line gap";
            for (const OTB_GLYPH& g : strike.aGlyphs) ExpectGlyph(face, g);
        }
        // The font has no U+0042, so the lookup must fall to .notdef.
        EXPECT_EQ(0u, FT_Get_Char_Index(face, 0x42));
    }
}

TEST(SfntWriter, WhatTheFormatCannotHoldIsRefusedWithItsReason) {
    struct CASE {
        const char* pszWhat;
        // A plain function pointer is enough, as none of the lambdas captures anything.
        void (*Spoil)(OTB_FONT&);
        const char* pszMessage;
    };
    // The numbers sit just past a limit. A glyph of 100 rows from 28 up reaches 128, one more than
    // allowed. The second strike is twice the first, so its advance should be 16 and not 15. Its
    // ascent should be 26: 25 and 7 still add up to 32 rows, but the baseline has moved.
    const CASE aCases[] = {
        {"no strike", [](OTB_FONT& f) { f.aStrikes.clear(); }, "at least one strike"},
        {"no glyph", [](OTB_FONT& f) { f.aStrikes[0].aGlyphs.clear(); }, "has no glyph"},
        {"256 pixels per em", [](OTB_FONT& f) { f.aStrikes[0].nPpem = 256; }, "1 to 255 pixels per em"},
        {"ascent 128", [](OTB_FONT& f) { f.aStrikes[0].nAscent = 128; }, "does not fit an OTB strike"},
        {"a glyph 256 wide", [](OTB_FONT& f) { f.aStrikes[0].aGlyphs[0] = Glyph(0x41, 8, 256, 4, 0, 0); },
         "U+0041 at 16 pixels: a glyph of 256 x 4"},
        {"a glyph 128 above the baseline",
         [](OTB_FONT& f) { f.aStrikes[0].aGlyphs[0] = Glyph(0x41, 8, 8, 100, 0, 28); }, "127 above"},
        {"a short bitmap", [](OTB_FONT& f) { f.aStrikes[0].aGlyphs[0].aBits.pop_back(); }, "bytes of bitmap"},
        {"a surrogate", [](OTB_FONT& f) { f.aStrikes[0].aGlyphs[0].uCode = 0xD800; }, "no Unicode code point"},
        {"beyond U+10FFFF", [](OTB_FONT& f) { f.aStrikes[0].aGlyphs[0].uCode = 0x110000; }, "no Unicode code point"},
        {"a code point twice", [](OTB_FONT& f) { f.aStrikes[0].aGlyphs[1].uCode = 0x41; }, "U+0041 at 16 pixels is there twice"},
        {"an advance out of proportion", [](OTB_FONT& f) { f.aStrikes[1].aGlyphs[0].nAdvance = 15; },
         "out of proportion"},
        {"the baseline elsewhere", [](OTB_FONT& f) { f.aStrikes[1].nAscent = 25, f.aStrikes[1].nDescent = 7; },
         "baseline elsewhere"},
        {"more glyphs than glyph indexes",
         [](OTB_FONT& f) {
             // These are 65536 glyphs besides those already there, while glyph indexes have only
             // 16 bits and .notdef takes one.
             for (long u = 0x10000; u < 0x20000; ++u) f.aStrikes[0].aGlyphs.push_back(Glyph(u, 8, 1, 1, 0, 0));
         },
         "more glyphs than an OTB holds"},
        {"metrics past 16-bit font units",
         [](OTB_FONT& f) {
             // 2310 units per em, a glyph of 23 pixels at 2 per em: 53130 units.
             f.aStrikes.clear();
             // Each advance is 23 times its pixel size, so the strikes are in proportion and only
             // the size of the numbers is at fault: 23 * 2310 is 53130, above the 32767 of a
             // signed 16-bit value.
             for (int n : {2, 3, 5, 7, 11}) f.aStrikes.push_back({n, n, 0, {Glyph(0x41, 23 * n, 1, 1, 0, 0)}});
         },
         "too large in the font's 2310 units per em"},
        {"sizes with no common units per em",
         [](OTB_FONT& f) {
             // Both sizes are prime, so together they would need at least 251 * 241 = 60491 units
             // per em, above the 16384 that the format allows.
             for (int n : {251, 241}) {
                 f.aStrikes.push_back(CellStrike(1));
                 f.aStrikes.back().nPpem = n;
             }
         },
         "share no units per em"},
    };
    for (const CASE& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        // Each case gets a new font with strikes of 16 and 32 pixels, so one case's damage can't
        // reach the next.
        OTB_FONT font = CellFont({1, 2});
        c.Spoil(font);
        // The old content shows that a refusal empties the output instead of leaving it as it was.
        std::string sBytes = "old", sError;
        EXPECT_FALSE(MakeOtb(font, sBytes, sError));
        EXPECT_NE(std::string::npos, sError.find(c.pszMessage)) << sError;
        EXPECT_TRUE(sBytes.empty());
    }
}

TEST(SfntWriter, ABdfFontGivesItsStrikeNamesAndStyle) {
    BDF_FONT bdf;
    bdf.aProperties = {{"FONT_ASCENT", "15"},  {"FONT_DESCENT", "3"},       {"PIXEL_SIZE", "18"},
                       {"FAMILY_NAME", "\"gothic\""}, {"WEIGHT_NAME", "\"bold\""}, {"SLANT", "\"I\""},
                       {"COPYRIGHT", "\"(c) \"\"us\"\"\""}};
    BDF_GLYPH g;
    g.nCode = 0x41, g.nDWidth = 9, g.nW = 9, g.nH = 2, g.nX = 0, g.nY = -3;
    // Nine pixels take two bytes a row: the first row is full, the second has only its rightmost
    // pixel.
    g.aBits = {0xFF, 0x80, 0x00, 0x80};
    BDF_GLYPH unencoded = g;
    // A BDF glyph with no code point has the code -1.
    unencoded.nCode = -1;
    bdf.aGlyphs = {g, unencoded};
    const OTB_FONT font = OtbFontFromBdf({&bdf});
    EXPECT_EQ("gothic", font.names.sFamily);
    EXPECT_EQ("Bold Italic", font.names.sStyle);
    // The outer quotes are taken off and each doubled one inside becomes a single quote.
    EXPECT_EQ("(c) \"us\"", font.names.sCopyright);
    EXPECT_EQ(700, font.nWeight);
    EXPECT_TRUE(font.bItalic);
    ASSERT_EQ(1u, font.aStrikes.size());
    const OTB_STRIKE& s = font.aStrikes[0];
    EXPECT_EQ(18, s.nPpem);
    EXPECT_EQ(15, s.nAscent);
    EXPECT_EQ(3, s.nDescent);
    ASSERT_EQ(1u, s.aGlyphs.size()) << "a glyph without a code point is left out";
    EXPECT_EQ(0x41, s.aGlyphs[0].uCode);
    EXPECT_EQ(9, s.aGlyphs[0].nAdvance);
    EXPECT_EQ(-3, s.aGlyphs[0].nY);
    EXPECT_EQ(g.aBits, s.aGlyphs[0].aBits);
    std::string sBytes, sError;
    ASSERT_TRUE(MakeOtb(font, sBytes, sError)) << sError;
    FREETYPE ft(sBytes);
    ASSERT_NE(nullptr, ft.face);
    EXPECT_STREQ("Bold Italic", ft.face->style_name);
    // The italic and bold flags are FreeType's two lowest style bits, so the mask drops any
    // others.
    EXPECT_EQ(FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC, ft.face->style_flags & 3);
    ASSERT_EQ(0, FT_Select_Size(ft.face, 0));
    ExpectGlyph(ft.face, s.aGlyphs[0]);
}

TEST(SfntWriter, BdfFontsOfTwoSizesGiveAStrikeEach) {
    // The same glyph at 9 x 18 and at twice that: 36 units per em.
    BDF_FONT aBdf[2];
    // The advance is half the pixel size and the ascent 15/18 of it in both fonts, so one OTB can
    // hold the two.
    for (int i = 0; i < 2; ++i) {
        const int n = i + 1;
        aBdf[i].aProperties = {{"FONT_ASCENT", std::to_string(15 * n)},
                               {"FONT_DESCENT", std::to_string(3 * n)},
                               {"PIXEL_SIZE", std::to_string(18 * n)},
                               {"FAMILY_NAME", i == 0 ? "\"gothic\"" : "\"other\""}};
        const OTB_GLYPH g = Glyph(0x41, 9 * n, 9 * n, 18 * n, 0, -3 * n);
        BDF_GLYPH b;
        b.nCode = g.uCode, b.nDWidth = g.nAdvance, b.nW = g.nW, b.nH = g.nH, b.nX = g.nX, b.nY = g.nY;
        b.aBits = g.aBits;
        aBdf[i].aGlyphs = {b};
    }
    const OTB_FONT font = OtbFontFromBdf({&aBdf[0], &aBdf[1]});
    EXPECT_EQ("gothic", font.names.sFamily) << "the names are the first font's";
    ASSERT_EQ(2u, font.aStrikes.size());
    std::string sBytes, sError;
    ASSERT_TRUE(MakeOtb(font, sBytes, sError)) << sError;
    FREETYPE ft(sBytes);
    ASSERT_NE(nullptr, ft.face);
    // 36 is the smallest number that both 18 and 36 divide, so a pixel is two units in the first
    // strike and one in the second.
    EXPECT_EQ(36, ft.face->units_per_EM);
    ASSERT_EQ(2, ft.face->num_fixed_sizes);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(18 * (i + 1) * 64, ft.face->available_sizes[i].y_ppem);
        ASSERT_EQ(0, FT_Select_Size(ft.face, i));
        ExpectGlyph(ft.face, font.aStrikes[(size_t)i].aGlyphs[0]);
    }
}
