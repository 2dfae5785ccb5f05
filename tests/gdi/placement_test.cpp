// Japanese glyphs sit exactly where FreeType puts them relative to the
// baseline row tmAscent, and the JIS X 0208 range has ink exactly where
// code page 932 and the font have a visible character (ink that FreeType
// places outside the cell, such as IPA Gothic's macron at em 17, is clipped).
#include "gdi_fixture.h"
#include "gdi/gdi_surface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>
#include <algorithm>
#include <string>

using namespace gditest;

namespace {

std::string FontPath(const char* pszFile) {
    const char* pszBin = getenv("TOBAXIL_BINARY_DIR");
    return std::string(pszBin ? pszBin : ".") + "/tests/fonts/" + pszFile;
}

// Owns both handles for one test; face stays null when the font file cannot be opened, so callers
// assert it before use.
struct FreeType {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    FreeType(const std::string& sFile, int nEm) {
        FT_Init_FreeType(&lib);
        FT_New_Face(lib, sFile.c_str(), 0, &face);
        // Sizes are in 1/64 points, and at 72 dpi a point is a pixel: an em of 16 is passed as
        // 1024 and gives 16 pixels.
        if (face) FT_Set_Char_Size(face, 0, nEm * 64, 72, 72);
    }
    ~FreeType() {
        // The face goes first, because FT_Done_FreeType also destroys the faces of its library.
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(lib);
    }
};

// Returns 0 unless the bytes convert to exactly one character. One UCS-4 unit fills 4 of the 8
// output bytes, so nOut must end at 4. For 82 A0 the output is 42 30 00 00, giving 0x3042.
uint32_t Cp932ToUcs(const char* p, size_t n) {
    iconv_t cd = iconv_open("UCS-4LE", "CP932");
    char out[8];
    char* pIn = const_cast<char*>(p);
    char* pOut = out;
    size_t nOut = sizeof out;
    size_t r = iconv(cd, &pIn, &n, &pOut, &nOut);
    iconv_close(cd);
    if (r == (size_t)-1 || nOut != 4) return 0;
    return (uint8_t)out[0] | (uint8_t)out[1] << 8 | (uint8_t)out[2] << 16 | (uint32_t)(uint8_t)out[3] << 24;
}

TEST(Placement, KanaAndPunctuationWhereFreeTypePutsThem) {
    for (int nHeight : {16, 17, 18}) {
        LOGFONT lf = MakeLogFont("IPAGothic", nHeight, SHIFTJIS_CHARSET);
        MonoDc dc(64, nHeight, &lf);
        TEXTMETRIC tm;
        GetTextMetrics(dc.hdc, &tm);
        // The em comes from the DC, not from nHeight, so that both sides rasterise at the same
        // size.
        FreeType ft(FontPath("ipag.ttf"), gdi::RealisedEmPixels(dc.hdc));
        ASSERT_TRUE(ft.face);
        for (const char* psz : {"\x81\x41", "\x81\x42", "\x82\xA0", "\x83\x41"}) {  // 、 。 あ ア
            PatBlt(dc.hdc, 0, 0, 64, nHeight, BLACKNESS);
            const int x = 5;
            TextOut(dc.hdc, x, 0, psz, 2);
            FT_Load_Char(ft.face, Cp932ToUcs(psz, 2), FT_LOAD_TARGET_NORMAL);
            FT_Render_Glyph(ft.face->glyph, FT_RENDER_MODE_MONO);
            const FT_Bitmap& bm = ft.face->glyph->bitmap;
            // bitmap_top counts upwards from the baseline while rows count downwards: with an
            // ascent of 14 and a top of 12, the bitmap starts at row 2.
            int x0 = x + ft.face->glyph->bitmap_left, y0 = tm.tmAscent - ft.face->glyph->bitmap_top;
            int nInk = 0;
            for (int r = 0; r < (int)bm.rows; ++r)
                for (int c = 0; c < (int)bm.width; ++c) {
                    // Pixels are packed eight to a byte, leftmost in the high bit: column 10 is
                    // byte 1, mask 0x20.
                    bool bFt = bm.buffer[r * bm.pitch + (c >> 3)] & (0x80 >> (c & 7));
                    // Clipped rows are left out of nInk too, or the total below could not match
                    // the DC's.
                    if (y0 + r < 0 || y0 + r >= nHeight) continue;
                    EXPECT_EQ(dc.Ink(x0 + c, y0 + r), bFt) << nHeight << " " << c << "," << r;
                    nInk += bFt;
                }
            EXPECT_GT(nInk, 0);
            EXPECT_EQ(dc.CountInk(0, 0, 64, nHeight), nInk) << "ink outside FreeType's bitmap";
            // The advance is in 1/64 pixels; adding 32 rounds to nearest, so 1000 becomes 16.
            EXPECT_EQ(LOWORD(GetTextExtent(dc.hdc, psz, 2)), (ft.face->glyph->advance.x + 32) >> 6);
        }
    }
}

TEST(Placement, JisX0208InkExactlyForMappedCharactersTheFontHas) {
    LOGFONT lf = MakeLogFont("IPAGothic", 18, SHIFTJIS_CHARSET);
    MonoDc dc(48, 18, &lf);
    FreeType ft(FontPath("ipag.ttf"), gdi::RealisedEmPixels(dc.hdc));
    ASSERT_TRUE(ft.face);
    TEXTMETRIC tm;
    GetTextMetrics(dc.hdc, &tm);
    int nMismatch = 0, nInkCodes = 0;
    for (int row = 0x21; row <= 0x7E; ++row)
        for (int col = 0x21; col <= 0x7E; ++col) {
            // JIS X 0208 to Shift-JIS.
            int lead = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
            // Two JIS rows share a lead byte. Odd rows take the lower trails and step over 0x7F:
            // 0x21/0x5F is 81 7E, 0x21/0x60 is 81 80. Even rows start at 0x9F: 0x22/0x21 is 81 9F.
            // The lead jumps from 0x9F to 0xE0 after row 0x5E.
            int trail = col + ((row & 1) ? (col >= 0x60 ? 0x20 : 0x1F) : 0x7E);
            char sz[3] = {(char)lead, (char)trail, 0};
            PatBlt(dc.hdc, 0, 0, 48, 18, BLACKNESS);
            TextOut(dc.hdc, 0, 0, sz, 2);
            bool bInk = dc.CountInk(0, 0, 48, 18) > 0;
            bool bExpect = false;
            if (uint32_t u = Cp932ToUcs(sz, 2)) {
                FT_UInt gi = FT_Get_Char_Index(ft.face, u);
                // Glyph index 0 means the font lacks the character, so no ink is expected.
                if (gi && FT_Load_Glyph(ft.face, gi, FT_LOAD_TARGET_NORMAL) == 0 &&
                    FT_Render_Glyph(ft.face->glyph, FT_RENDER_MODE_MONO) == 0) {
                    const FT_Bitmap& bm = ft.face->glyph->bitmap;
                    int y0 = tm.tmAscent - ft.face->glyph->bitmap_top;
                    // Only rows inside the cell count: with y0 at -2 the scan starts at bitmap row
                    // 2.
                    for (int r = std::max(0, -y0); r < (int)bm.rows && y0 + r < tm.tmHeight; ++r)
                        for (int i = 0; i < bm.pitch; ++i) bExpect = bExpect || bm.buffer[r * bm.pitch + i] != 0;
                }
            }
            nInkCodes += bInk;
            // Counts every mismatch but prints only the first five.
            if (bInk != bExpect && nMismatch++ < 5) ADD_FAILURE() << std::hex << row << " " << col;
        }
    EXPECT_EQ(nMismatch, 0);
    // Without this floor, two sides that were both blank would agree and pass.
    EXPECT_GT(nInkCodes, 6800);
}

TEST(Placement, UnassignedBytesAndMissingGlyphsDrawNothing) {
    LOGFONT lfIpa = MakeLogFont("IPAGothic", 16, SHIFTJIS_CHARSET);
    MonoDc ipa(64, 16, &lfIpa);
    // The surface is not cleared between strings, so ink from one would also fail those after it.
    for (const char* psz : {"\x80", "\xA0", "\xFD", "\x85\x40", "\xF0\x40", "\x81"}) {
        TextOut(ipa.hdc, 0, 0, psz, (int)strlen(psz));
        EXPECT_EQ(ipa.CountInk(0, 0, 64, 16), 0) << (unsigned)(uint8_t)psz[0];
    }
    // 0x5C is the back-slash, 0xA1-0xDF half-width katakana.
    TextOut(ipa.hdc, 0, 0, "\x5C\xB1", 2);
    EXPECT_GT(ipa.CountInk(0, 0, 64, 16), 0);
    LOGFONT lfFix = MakeLogFont("TbxFixture", 16, ANSI_CHARSET);
    MonoDc fix(32, 16, &lfFix);
    TextOut(fix.hdc, 0, 0, "B\x81", 2);
    EXPECT_EQ(fix.CountInk(0, 0, 32, 16), 0);
}

}  // namespace

namespace {

TEST(Placement, ShiftJisPairsAreOneCharacterOnlyUnderShiftJis) {
    LOGFONT lfSjis = MakeLogFont("IPAGothic", 16, SHIFTJIS_CHARSET);
    LOGFONT lfAnsi = MakeLogFont("IPAGothic", 16, ANSI_CHARSET);
    MonoDc sjis(64, 16, &lfSjis), ansi(64, 16, &lfAnsi);
    int nFull = LOWORD(GetTextExtent(sjis.hdc, "\x82\xA0", 2));        // あ
    EXPECT_EQ(LOWORD(GetTextExtent(sjis.hdc, "\x95\x5C", 2)), nFull);  // 表: trail byte 0x5C
    // The literal is split because "\x5Cb" would be read as a single hex escape.
    EXPECT_EQ(LOWORD(GetTextExtent(sjis.hdc,
                                   "a\x95\x5C"
                                   "b",
                                   4)),
              nFull + LOWORD(GetTextExtent(sjis.hdc, "ab", 2)));
    // Under ANSI the same bytes are two characters of code page 1252.
    EXPECT_EQ(LOWORD(GetTextExtent(ansi.hdc, "\x82\xA0", 2)),
              LOWORD(GetTextExtent(ansi.hdc, "\x82", 1)) + LOWORD(GetTextExtent(ansi.hdc, "\xA0", 1)));
    // A lead byte with a NUL trail (the rasterizer's last byte) draws nothing.
    TextOut(sjis.hdc, 0, 0, "\x82", 2);
    // The length of 2 takes in the literal's own terminating NUL as the trail byte; until then
    // this DC was only measured with, not drawn on.
    EXPECT_EQ(sjis.CountInk(0, 0, 64, 16), 0);
}

}  // namespace
