// Pixel tests on the fixture font TbxFixture (8x16 cells, ascent 13,
// descent 3): measurement, placement, opaque ground and clipping.
#include "gdi_fixture.h"

using namespace gditest;

namespace {

LOGFONT Fixture() { return MakeLogFont("TbxFixture", 16, ANSI_CHARSET); }

TEST(BitmapFont, MetricsOfTheFixture) {
    LOGFONT lf = Fixture();
    MonoDc dc(64, 16, &lf);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc.hdc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAscent, 13);
    EXPECT_EQ(tm.tmDescent, 3);
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    EXPECT_EQ(tm.tmMaxCharWidth, 8);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    // TMPF_FIXED_PITCH has the reverse of its name's sense: the bit is set for variable pitch, so
    // zero here means a fixed-pitch raster font.
    EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE), 0);
    EXPECT_EQ(tm.tmOverhang, 0);
    char szFace[LF_FACESIZE];
    EXPECT_GT(GetTextFace(dc.hdc, sizeof szFace, szFace), 0);
    EXPECT_STREQ(szFace, "TbxFixture");
}

TEST(BitmapFont, ExtentIsAdvancesAndHeight) {
    LOGFONT lf = Fixture();
    MonoDc dc(64, 16, &lf);
    DWORD ext = GetTextExtent(dc.hdc, "AW/", 3);
    // Three advances of 8 pixels; the low word is the width and the high word the height.
    EXPECT_EQ(LOWORD(ext), 24);
    EXPECT_EQ(HIWORD(ext), 16);
    EXPECT_EQ(LOWORD(GetTextExtent(dc.hdc, "", 0)), 0);
}

TEST(BitmapFont, GlyphSitsOnTheBaselineRow) {
    LOGFONT lf = Fixture();
    MonoDc dc(32, 16, &lf);
    ASSERT_TRUE(TextOut(dc.hdc, 8, 0, "/", 1));
    // The fixture's slash: row 2 column 6 down to row 12 column 1.
    EXPECT_TRUE(dc.Ink(8 + 6, 2));
    EXPECT_TRUE(dc.Ink(8 + 1, 12));
    EXPECT_FALSE(dc.Ink(8 + 1, 13));
    // One pixel in each of rows 2 to 12 makes 11. With an ascent of 13 row 12 is the last above
    // the descent, so row 13 stays empty.
    EXPECT_EQ(dc.CountInk(0, 0, 32, 16), 11);
    EXPECT_EQ(dc.CountInk(0, 0, 8, 16), 0);
}

TEST(BitmapFont, OpaqueGroundAndTransparentMode) {
    LOGFONT lf = Fixture();
    MonoDc dc(32, 16, &lf);
    // Opaque: the cell box takes the background colour (white here).
    SetBkColor(dc.hdc, RGB(255, 255, 255));
    SetTextColor(dc.hdc, RGB(0, 0, 0));
    TextOut(dc.hdc, 0, 0, " ", 1);
    // The space has no ink of its own, so all 128 pixels counted are its white ground.
    EXPECT_EQ(dc.CountInk(0, 0, 8, 16), 8 * 16);
    EXPECT_EQ(dc.CountInk(8, 0, 32, 16), 0);
    // Transparent: only the ink changes.
    PatBlt(dc.hdc, 0, 0, 32, 16, BLACKNESS);
    SetBkMode(dc.hdc, TRANSPARENT);
    SetTextColor(dc.hdc, RGB(255, 255, 255));
    TextOut(dc.hdc, 0, 0, "' ", 2);
    // The background colour is still white, so if the mode were ignored the two cells would count
    // 256 pixels instead of the 3 of the apostrophe.
    EXPECT_EQ(dc.CountInk(0, 0, 32, 16), 3);
}

TEST(BitmapFont, ClippedToBitmapAndClipRect) {
    LOGFONT lf = Fixture();
    MonoDc dc(16, 16, &lf);
    // Partly outside on every side: only the inside part is drawn.
    TextOut(dc.hdc, -4, -2, "#", 1);
    // The # fills its whole cell, so the count is the area left visible: 4 columns and 14 rows
    // here, 4 columns and 6 rows at the other corner.
    EXPECT_EQ(dc.CountInk(0, 0, 16, 16), 4 * 14);
    TextOut(dc.hdc, 12, 10, "#", 1);
    EXPECT_EQ(dc.CountInk(12, 10, 16, 16), 4 * 6);
    // Cleared before the clip rectangle is set, because afterwards PatBlt would reach only the
    // inside of it.
    PatBlt(dc.hdc, 0, 0, 16, 16, BLACKNESS);
    EXPECT_EQ(IntersectClipRect(dc.hdc, 2, 3, 6, 5), 2);
    TextOut(dc.hdc, 0, 0, "##", 2);
    // Right and bottom edges are exclusive: columns 2 to 5 and rows 3 and 4 remain, 8 pixels in
    // all.
    EXPECT_EQ(dc.CountInk(0, 0, 16, 16), 4 * 2);
    EXPECT_TRUE(dc.Ink(2, 3));
    EXPECT_FALSE(dc.Ink(6, 3));
}

TEST(BitmapFont, CentringArithmeticMatchesDrawing) {
    // The rasterizer centres a glyph at x + (cell - extent) / 2.
    LOGFONT lf = Fixture();
    MonoDc dc(32, 16, &lf);
    struct Case {
        int nCell;
        // Integer division cuts towards zero: a cell of 11 gives (11 - 8) / 2 = 1, and one of 6
        // gives -1, a glyph that starts left of its cell.
        int nExpectedLeft;
    } aCases[] = {{8, 0}, {12, 2}, {11, 1}, {6, -1}};
    for (const Case& c : aCases) {
        PatBlt(dc.hdc, 0, 0, 32, 16, BLACKNESS);
        int w = LOWORD(GetTextExtent(dc.hdc, "#", 1));
        // The cell starts at 8 so that a negative offset, and the blank column checked beside the
        // glyph, still lie inside the bitmap.
        int xx = 8 + (c.nCell - w) / 2;
        EXPECT_EQ(xx - 8, c.nExpectedLeft);
        TextOut(dc.hdc, xx, 0, "#", 1);
        EXPECT_FALSE(dc.Ink(xx - 1, 5)) << c.nCell;
        EXPECT_TRUE(dc.Ink(xx, 5)) << c.nCell;
        EXPECT_TRUE(dc.Ink(xx + w - 1, 5)) << c.nCell;
        EXPECT_FALSE(dc.Ink(xx + w, 5)) << c.nCell;
    }
}

TEST(BitmapFont, EnumeratedAsRasterFont) {
    struct Seen {
        // Stays at -1 if the fixture font is never enumerated, which the check of the type then
        // catches.
        int nType = -1;
        LOGFONT lf{};
        TEXTMETRIC tm{};
    };
    Seen seen;
    // The lambda captures nothing, so it can serve as a plain callback; what it sees goes out
    // through the LPARAM. Returning 1 keeps the enumeration going, and EnumFontFamilies hands back
    // the last value returned.
    auto proc = [](const LOGFONT* plf, const TEXTMETRIC* ptm, int nType, LPARAM l) -> int {
        Seen* p = (Seen*)(intptr_t)l;
        if (strcmp(plf->lfFaceName, "TbxFixture") == 0) {
            p->nType = nType;
            p->lf = *plf;
            p->tm = *ptm;
        }
        return 1;
    };
    EXPECT_EQ(EnumFontFamilies(CreateCompatibleDC(nullptr), nullptr, proc, (LPARAM)(intptr_t)&seen), 1);
    EXPECT_EQ(seen.nType, RASTER_FONTTYPE);
    EXPECT_EQ(seen.tm.tmHeight, 16);
    EXPECT_EQ(seen.lf.lfCharSet, ANSI_CHARSET);
}

}  // namespace

namespace {

TEST(BitmapFont, UnderlineBelowTheBaseline) {
    LOGFONT lf = MakeLogFont("TbxFixture", 16, ANSI_CHARSET);
    lf.lfUnderline = 1;
    MonoDc dc(32, 16, &lf);
    TEXTMETRIC tm;
    GetTextMetrics(dc.hdc, &tm);
    EXPECT_EQ(tm.tmUnderlined, 1);
    TextOut(dc.hdc, 0, 0, "  ", 2);
    // Two spaces draw nothing themselves, so the 16 pixels are the line alone, across both cells
    // and one row thick.
    EXPECT_EQ(dc.CountInk(0, 0, 32, 16), 16);
    EXPECT_EQ(dc.CountInk(0, 14, 32, 15), 16);  // the row after the baseline's
}

TEST(BitmapFont, SynthesisedBoldAndItalicOfARasterFont) {
    LOGFONT lfBold = MakeLogFont("TbxFixture", 16, ANSI_CHARSET, FW_BOLD);
    MonoDc bold(32, 16, &lfBold);
    TEXTMETRIC tm;
    GetTextMetrics(bold.hdc, &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmOverhang, 1);
    // The overhang is added once to the string, not to each character: 8 + 8 + 1.
    EXPECT_EQ(LOWORD(GetTextExtent(bold.hdc, "##", 2)), 17);
    TextOut(bold.hdc, 0, 0, "#", 1);
    // Bold widens the solid cell by one column, from 8 to 9.
    EXPECT_EQ(bold.CountInk(0, 0, 32, 16), 9 * 16);
    LOGFONT lfItalic = MakeLogFont("TbxFixture", 16, ANSI_CHARSET, FW_NORMAL, true);
    MonoDc italic(32, 16, &lfItalic);
    GetTextMetrics(italic.hdc, &tm);
    EXPECT_EQ(tm.tmItalic, 1);
    EXPECT_EQ(tm.tmOverhang, 4);  // ceil(16 * tan 12 degrees)
    TextOut(italic.hdc, 0, 0, "#", 1);
    // The slant shifts rows sideways without adding or losing pixels, so the count is that of the
    // upright cell.
    EXPECT_EQ(italic.CountInk(0, 0, 32, 16), 8 * 16);
    EXPECT_TRUE(italic.Ink(0, 15));  // the foot stays at the pen
    EXPECT_FALSE(italic.Ink(0, 0));  // the top leans right
    // The glyph is 8 pixels wide, so ink in column 10 means that the top row moved at least 3 to
    // the right.
    EXPECT_TRUE(italic.Ink(10, 0));
}

}  // namespace
