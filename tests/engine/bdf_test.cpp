// The BDF writer: header lines and properties, glyph heads, bitmap rows.
#include "engine_support.h"
#include "app/winmain.h"

#include <gtest/gtest.h>

using namespace engine_test;

namespace {

// Each test changes fields of pWork, converts with Run and compares the parsed file. The values go
// straight into the record without passing through the dialog, so derived ones such as nMyHeight
// have to be set by hand.
class BdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallHost();
        pWork = MakeIpaWork(dir.Dos());
        // -1 deselects a character set, so only file 0, the alphabet, is written unless a test
        // selects otherwise.
        pWork->nHankakuCharSet = pWork->nZenkakuCharSet = -1;
    }
    void TearDown() override {
        // The conversion is stopped before the rasterizer it draws with is released.
        pWork->FontConvStop();
        pWork->fcwork.Cleanup();
    }
    // Runs the files selected and reads file i back.
    BDF_FILE Run(int i = 0) {
        // The conversion must have finished before the file is read. EXPECT is used throughout
        // because a failing ASSERT cannot leave a function that returns a value. Run may be called
        // again after pWork was changed.
        RunToEnd(*pWork);
        EXPECT_TRUE(MessageTexts().empty());
        BDF_FILE bdf;
        EXPECT_TRUE(ParseBdf(ReadWhole(dir.File(pWork->aszFileName[i])), bdf));
        EXPECT_TRUE(bdf.bEndFont);
        return bdf;
    }
    void SetName(int i, const char* pszName) {
        strcpy(pWork->xlfd[i].szXlfd, pszName);
        // Split breaks the name into its fields and has to follow each change of the string. A
        // failing ASSERT leaves only this helper, and the test goes on.
        ASSERT_EQ(pWork->xlfd[i].Split(), 1);
    }
    // Declared before pWork and therefore destroyed after it, so the directory outlives the work
    // that writes into it.
    TempDir dir;
    std::unique_ptr<DLGWORK> pWork;
};

}  // namespace

TEST_F(BdfTest, HeaderLineByLine) {
    pWork->nWidth = pWork->nFixedPitch = 8;
    pWork->nMyAscent = 14;
    pWork->nMyDescent = 2;
    pWork->nMyHeight = 16;
    SetName(0, "-ms-gothic-medium-i-normal--16-120-75-75-p-80-iso8859-1");
    BDF_FILE bdf = Run();
    // SIZE is in points, 120 tenths making 12, and the last number of the bounding box is minus
    // the descent. The 19 counts the lines up to ENDPROPERTIES, so a property added or removed
    // must change it too. Slant and spacing are in upper case as properties, while the FONT line
    // keeps the name as given.
    std::vector<std::string> asExpected = {
        "STARTFONT 2.1",
        "COMMENT Converted by tobaxil Ver.0.1 from Microsoft Windows",
        "FONT -ms-gothic-medium-i-normal--16-120-75-75-p-80-iso8859-1",
        "SIZE 12 75 75",
        "FONTBOUNDINGBOX " + std::to_string(8 + pWork->fcwork.tm.tmOverhang) + " 16 0 -2",
        "STARTPROPERTIES 19",
        "FONT_ASCENT 14",
        "FONT_DESCENT 2",
        "DEFAULT_CHAR 32",
        "COPYRIGHT \"depends on the original font\"",
        "FONTNAME_REGISTRY \"\"",
        "FOUNDRY \"ms\"",
        "FAMILY_NAME \"gothic\"",
        "WEIGHT_NAME \"medium\"",
        "SLANT \"I\"",
        "SETWIDTH_NAME \"normal\"",
        "ADDSTYLE_NAME \"\"",
        "PIXEL_SIZE 16",
        "POINT_SIZE 120",
        "RESOLUTION_X 75",
        "RESOLUTION_Y 75",
        "SPACING \"P\"",
        "AVERAGE_WIDTH 80",
        "CHARSET_REGISTRY \"iso8859\"",
        "CHARSET_ENCODING \"1\"",
        "ENDPROPERTIES",
        "CHARS 256",
    };
    EXPECT_EQ(bdf.asHeader, asExpected);
    ASSERT_EQ(bdf.aGlyphs.size(), 256u);
    // Advance 8 at 75 dpi and 12 points: 640 thousandths plus a half, ceiling.
    for (const BDF_GLYPH& g : bdf.aGlyphs) {
        // 8 x 72000 / (75 x 12) is 640; with the half added, 640.5 rounds up to 641.
        EXPECT_EQ(g.nSWidth, 641);
        EXPECT_EQ(g.nDWidth, 8);
        EXPECT_EQ(g.nBbxW, 8 + pWork->fcwork.tm.tmOverhang);
        EXPECT_EQ(g.nBbxH, 16);
        EXPECT_EQ(g.nBbxY, -2);
        // Two hex digits are one byte, enough for the 8 columns of the box.
        EXPECT_EQ(g.asRows[0].size(), 2u);
    }
}

TEST_F(BdfTest, PointSizeInWholePointsAndQuotesDoubled) {
    // 125 tenths of a point are cut to 12 in SIZE, while POINT_SIZE keeps 125. A quote inside a
    // property is doubled, so the two in the family name become four.
    SetName(0, "-m\"s-a\"\"b-medium-r-normal--16-125-75-75-c-80-iso8859-1");
    BDF_FILE bdf = Run();
    EXPECT_EQ(bdf.HeaderValue("SIZE"), "12 75 75");
    EXPECT_EQ(bdf.HeaderValue("POINT_SIZE"), "125");
    EXPECT_EQ(bdf.HeaderValue("FOUNDRY"), "\"m\"\"s\"");
    EXPECT_EQ(bdf.HeaderValue("FAMILY_NAME"), "\"a\"\"\"\"b\"");
    EXPECT_EQ(bdf.HeaderValue("SLANT"), "\"R\"");
    EXPECT_EQ(bdf.HeaderValue("SPACING"), "\"C\"");
}

TEST_F(BdfTest, SlantAndSpacingQuoteAndCase) {
    // The slant is a single quote character: doubled and enclosed in quotes it gives four in a
    // row.
    SetName(0, "-ms-gothic-medium-\"-normal--16-120-75-75-x-80-iso8859-1");
    BDF_FILE bdf = Run();
    EXPECT_EQ(bdf.HeaderValue("SLANT"), "\"\"\"\"");
    EXPECT_EQ(bdf.HeaderValue("SPACING"), "\"X\"");
}

// Zero resolution or point size: the scalable width is 0, nothing divides by 0.
TEST_F(BdfTest, ScalableWidthWithoutResolutionOrPointSize) {
    SetName(0, "-ms-gothic-medium-r-normal--16-120-0-75-c-80-iso8859-1");
    // The loop may run over a temporary because binding to its member directly keeps the whole
    // BDF_FILE alive until the loop ends.
    for (const BDF_GLYPH& g : Run().aGlyphs) EXPECT_EQ(g.nSWidth, 0);
    SetName(0, "-ms-gothic-medium-r-normal--16-0-75-75-c-80-iso8859-1");
    BDF_FILE bdf = Run();
    EXPECT_EQ(bdf.HeaderValue("SIZE"), "0 75 75");
    for (const BDF_GLYPH& g : bdf.aGlyphs) EXPECT_EQ(g.nSWidth, 0);
}

// The box is narrower than the cell: ink beyond W stays out of the file.
TEST_F(BdfTest, BitsBeyondTheBoxWidthAreZero) {
    pWork->nWidth = 16;      // cell: characters centred at 8
    pWork->nFixedPitch = 5;  // box: 5 columns
    BDF_FILE bdf = Run();
    bool bInkBeyond = false;
    for (const BDF_GLYPH& g : bdf.aGlyphs) {
        ASSERT_EQ(g.nBbxW, 5 + pWork->fcwork.tm.tmOverhang);
        for (const std::string& sRow : g.asRows) {
            ASSERT_EQ(sRow.size(), 2u);
            int n = std::stoi(sRow, nullptr, 16);
            // Five columns fill the upper five bits of the byte; the mask covers columns 5 to 7,
            // which lie outside the box.
            EXPECT_EQ(n & 0x07, 0) << g.sStartChar;
        }
    }
    // The renderer did leave ink there: draw 'M' as the run did.
    pWork->fcwork.DrawChar('M', 16);
    for (int r = 0; r < pWork->fcwork.bm.bmHeight; r++)
        if (pWork->fcwork.GetByte(0, r, 0) & 0x07) bInkBeyond = true;
    EXPECT_TRUE(bInkBeyond);
    EXPECT_TRUE(bdf.aGlyphs['M'].bInk());
}

// Rows above and below the bitmap are written as zero bytes.
TEST_F(BdfTest, RowWindowAboveAndBelowTheBitmap) {
    pWork->nMyTop = -2;
    pWork->nMyAscent = 14;
    pWork->nMyDescent = 2;
    pWork->nMyHeight = 16;
    BDF_FILE bdf = Run();
    // Only the last character converted can be compared with the bitmap, since each one is drawn
    // over the one before.
    const BDF_GLYPH& g = bdf.aGlyphs[0xFF];  // the glyph the rasterizer still holds
    ASSERT_EQ(g.nBbxH, 16);
    EXPECT_EQ(g.nBbxY, -2);
    for (const BDF_GLYPH& h : bdf.aGlyphs) {
        EXPECT_EQ(h.asRows[0], "0000");
        EXPECT_EQ(h.asRows[1], "0000");
    }
    FONTCONVWORK& fc = pWork->fcwork;
    // A top of -2 starts the window two rows above the bitmap, so bitmap row r is file row r + 2,
    // and 14 of the 16 rows are left for it.
    for (int r = 0; r < 14; r++) {
        char sz[8];
        // Nine columns take one full byte and the top bit of the next; the mask removes what lies
        // beyond the ninth.
        snprintf(sz, sizeof(sz), "%02x%02x", fc.GetByte(0, r, 0), fc.GetByte(1, r, 0) & 0x80);
        EXPECT_EQ(g.asRows[(size_t)r + 2], sz) << r;
    }

    pWork->nMyTop = 10;
    pWork->nMyAscent = 18;
    pWork->nMyDescent = 4;
    pWork->nMyHeight = 22;
    BDF_FILE below = Run();
    // A top of 10 makes file row r show bitmap row r + 10, so the bitmap runs out at bmHeight -
    // 10: at 18 rows high, rows 8 to 21 are blank. fc is a reference and sees the bitmap of this
    // second run.
    for (const BDF_GLYPH& h : below.aGlyphs)
        for (int r = fc.bm.bmHeight - 10; r < 22; r++) EXPECT_EQ(h.asRows[(size_t)r], "0000");
}

TEST_F(BdfTest, ProportionalAdvanceIsTheTextWidth) {
    pWork->bFixedPitch = 0;
    BDF_FILE bdf = Run();
    FONTCONVWORK& fc = pWork->fcwork;
    for (unsigned c : {0x41u, 0x69u, 0x57u}) {
        char sz[2] = {(char)c, 0};
        // The width is in the low word. It is measured in the rasterizer's own device context,
        // which still has the font selected because Cleanup waits for TearDown.
        int w = LOWORD(GetTextExtent(fc.hDC, sz, 1));
        const BDF_GLYPH& g = bdf.aGlyphs[c];
        EXPECT_EQ(g.nBbxW, w);
        EXPECT_EQ(g.nDWidth, w - fc.tm.tmOverhang);
        // Rows are padded to whole bytes of two digits each: a width of 9 takes 2 bytes, 4 digits.
        EXPECT_EQ(g.asRows[0].size(), (size_t)(w + 7) / 8 * 2);
    }
    EXPECT_EQ(bdf.HeaderValue("FONTBOUNDINGBOX"), std::to_string(fc.tm.tmMaxCharWidth + fc.tm.tmOverhang) + " 18 0 0");
}

TEST_F(BdfTest, FontMetricsWithoutMyHeight) {
    // With My Height off, the ascent, descent and height come from the realised font and not from
    // the nMy fields.
    pWork->bMyHeight = 0;
    BDF_FILE bdf = Run();
    const TEXTMETRIC& tm = pWork->fcwork.tm;
    EXPECT_EQ(bdf.HeaderValue("FONT_ASCENT"), std::to_string(tm.tmAscent));
    EXPECT_EQ(bdf.HeaderValue("FONT_DESCENT"), std::to_string(tm.tmDescent));
    for (const BDF_GLYPH& g : bdf.aGlyphs) {
        EXPECT_EQ(g.nBbxH, tm.tmHeight);
        EXPECT_EQ(g.nBbxY, -tm.tmDescent);
    }
}

TEST_F(BdfTest, ZenkakuGlyphsAreTwoCellsWide) {
    // The selection of SetUp is reversed: the alphabet is off and file 2 is the only one written.
    pWork->nAlphaCharSet = -1;
    pWork->nZenkakuCharSet = SHIFTJIS_CHARSET;
    pWork->nWidth = pWork->nFixedPitch = 8;
    BDF_FILE bdf = Run(2);
    // 8836 is 94 x 94, the full grid of rows and cells.
    ASSERT_EQ(bdf.aGlyphs.size(), 8836u);
    EXPECT_EQ(bdf.HeaderValue("FONTBOUNDINGBOX"), "16 18 0 0");
    EXPECT_EQ(bdf.aGlyphs[0].nDWidth, 16);
    EXPECT_EQ(bdf.aGlyphs[0].nBbxW, 16);
    EXPECT_EQ(bdf.aGlyphs[0].asRows[0].size(), 4u);
    // Advance 16 at 75 dpi, 18 points.
    EXPECT_EQ(bdf.aGlyphs[0].nSWidth, 854);
}

// An italic font's overhang: the advance is the text width less the
// overhang, the box the whole text width.
TEST_F(BdfTest, ProportionalItalicOverhang) {
    pWork->bFixedPitch = 0;
    pWork->lf.lfItalic = 1;
    BDF_FILE bdf = Run();
    FONTCONVWORK& fc = pWork->fcwork;
    // With no overhang, advance and box width would be equal and the checks below could not tell
    // them apart.
    ASSERT_GT(fc.tm.tmOverhang, 0);
    for (unsigned c : {0x41u, 0x69u, 0x57u}) {
        char sz[2] = {(char)c, 0};
        int w = LOWORD(GetTextExtent(fc.hDC, sz, 1));
        EXPECT_EQ(bdf.aGlyphs[c].nBbxW, w);
        EXPECT_EQ(bdf.aGlyphs[c].nDWidth, w - fc.tm.tmOverhang);
    }
}

// Cells of 8 pixels in boxes of 10, glyphs 6 wide: each glyph stands in its
// cell as it does in a box of 8 (centred in the cell, 1 pixel in, not in the
// box, 2 pixels in), and the last two columns stay blank.
TEST_F(BdfTest, CellNarrowerThanTheBox) {
    pWork->nWidth = 8;
    pWork->nFixedPitch = 10;
    pWork->lf.lfWidth = 6;
    BDF_FILE bdf = Run();
    // The same glyphs in boxes as wide as their cells.
    TempDir dirSame;
    // A second work with its own directory, so that its file does not replace the one under test.
    std::unique_ptr<DLGWORK> pSame = MakeIpaWork(dirSame.Dos());
    pSame->nHankakuCharSet = pSame->nZenkakuCharSet = -1;
    pSame->nWidth = pSame->nFixedPitch = 8;
    pSame->lf.lfWidth = 6;
    // Run and TearDown handle pWork only, so this work is converted, read, stopped and released by
    // hand.
    RunToEnd(*pSame);
    BDF_FILE same;
    ASSERT_TRUE(ParseBdf(ReadWhole(dirSame.File(pSame->aszFileName[0])), same));
    pSame->FontConvStop();
    pSame->fcwork.Cleanup();
    for (unsigned c : {0x2Eu, 0x69u, 0x6Cu, 0x7Cu, 0x41u, 0x57u}) {
        const BDF_GLYPH& g = bdf.aGlyphs[c];
        const BDF_GLYPH& gSame = same.aGlyphs[c];
        EXPECT_EQ(g.nDWidth, 10);
        ASSERT_TRUE(g.bInk());
        // Equal heights are required before the loop, which reads both glyphs at the same row.
        ASSERT_EQ(g.nBbxH, gSame.nBbxH);
        for (int y = 0; y < g.nBbxH; y++) {
            for (int x = 0; x < 8; x++)
                EXPECT_EQ(g.Pixel(x, y), gSame.Pixel(x, y))
                    << std::hex << c << std::dec << " at (" << x << ", " << y << ")";
            for (int x = 8; x < 10; x++) EXPECT_FALSE(g.Pixel(x, y)) << std::hex << c;
        }
    }
}
