// The glyph rasterizer: bitmap geometry, the fixed-pitch cell walk, the
// JIS to Shift_JIS rule and the back-slash and back-quote turns.
#include "engine_support.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

using namespace engine_test;

namespace {

LOGFONT Font(const char* pszFace, int nHeight, int nWidth, int nCharSet, int bItalic = 0) {
    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = (short)nHeight;
    lf.lfWidth = (short)nWidth;
    lf.lfWeight = 400;
    lf.lfItalic = (BYTE)bItalic;
    lf.lfCharSet = (BYTE)nCharSet;
    strcpy(lf.lfFaceName, pszFace);
    return lf;
}

// The rasterizer inside a zeroed record, as in the program.
struct Raster {
    std::unique_ptr<DLGWORK> p{new DLGWORK()};
    FONTCONVWORK& fc = p->fcwork;
    ~Raster() { fc.Cleanup(); }
};

bool PatPixel(const FONTCONVWORK& fc, int x, int y) { return (fc.GetByte(x >> 3, y, 0) >> (7 - (x & 7))) & 1; }

// Ink pixels of the pattern buffer, shifted by dx, within columns [x0, x1).
std::set<std::pair<int, int>> Ink(const FONTCONVWORK& fc, int dx = 0, int x0 = 0, int x1 = 1 << 20) {
    std::set<std::pair<int, int>> ink;
    for (int y = 0; y < fc.bm.bmHeight; y++)
        for (int x = 0; x < fc.bm.bmWidth; x++)
            if (PatPixel(fc, x, y) && x + dx >= x0 && x + dx < x1) ink.insert({x + dx, y});
    return ink;
}

class RasterTest : public ::testing::Test {
protected:
    void SetUp() override { InstallHost(); }
};

}  // namespace

TEST(RasterJis, JisToShiftJis) {
    struct CASE {
        unsigned short wJis, wSjis;
    } aCase[] = {{0x2121, 0x8140}, {0x2160, 0x8180}, {0x2422, 0x82A0}, {0x5F21, 0xE040},
                 {0x7E7E, 0xEFFC}, {0x2221, 0x819F}, {0x5E7E, 0x9FFC}, {0x215F, 0x817E},
                 {0x0121, 0x0000}, {0x2120, 0x0000}, {0x217F, 0x0000}, {0x7F21, 0x0000}};
    for (const CASE& c : aCase) EXPECT_EQ(FONTCONVWORK::JisToSjis(c.wJis), c.wSjis) << std::hex << c.wJis;
}

TEST_F(RasterTest, BitmapGeometryFollowsTheMetrics) {
    Raster r;
    LOGFONT lf = Font(pszIpaGothic, 18, 9, SHIFTJIS_CHARSET);
    for (int nStrLen : {0, 1, 3, 4, 2, 7}) {
        ASSERT_EQ(r.fc.Setup(0, &lf, nStrLen, 1, 1), 1);
        int nChars = nStrLen < 4 ? 4 : nStrLen;
        EXPECT_EQ(r.fc.nStrLen, nChars);
        int nWidth = (nChars * r.fc.tm.tmMaxCharWidth + r.fc.tm.tmOverhang + 15) / 16 * 16;
        EXPECT_EQ(r.fc.bm.bmWidth, nWidth) << nStrLen;
        EXPECT_EQ(r.fc.bm.bmWidthBytes, nWidth / 8);
        EXPECT_EQ(r.fc.bm.bmHeight, r.fc.tm.tmHeight);
        EXPECT_EQ(r.fc.cbPatBuf, (DWORD)(nWidth / 8 * r.fc.tm.tmHeight));
        EXPECT_NE(r.fc.lpbyPatBuf, nullptr);
        EXPECT_EQ(r.fc.tm.tmCharSet, SHIFTJIS_CHARSET);
    }
    EXPECT_EQ(r.fc.bHasANSICharSet, 1);
    EXPECT_EQ(r.fc.bHasSHIFTJISCharSet, 1);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(RasterTest, CharSetProbes) {
    Raster r;
    LOGFONT lf = Font("DejaVu Sans", 16, 0, ANSI_CHARSET);
    ASSERT_EQ(r.fc.Setup(0, &lf, 2, 1, 1), 1);
    EXPECT_EQ(r.fc.bHasANSICharSet, 1);
    EXPECT_EQ(r.fc.bHasSHIFTJISCharSet, 0);
    EXPECT_EQ(r.fc.tm.tmCharSet, ANSI_CHARSET);
}

TEST_F(RasterTest, GetByteOutsideTheBufferGivesTheDefault) {
    Raster r;
    EXPECT_EQ(r.fc.GetByte(0, 0, 0x5A), 0x5A);  // no buffer yet
    LOGFONT lf = Font(pszIpaGothic, 18, 9, SHIFTJIS_CHARSET);
    ASSERT_EQ(r.fc.Setup(0, &lf, 2, 1, 1), 1);
    memset(r.fc.lpbyPatBuf, 0xFF, r.fc.cbPatBuf);
    int cx = r.fc.bm.bmWidthBytes, cy = r.fc.bm.bmHeight;
    EXPECT_EQ(r.fc.GetByte(0, 0, 7), 0xFF);
    EXPECT_EQ(r.fc.GetByte(cx - 1, cy - 1, 7), 0xFF);
    EXPECT_EQ(r.fc.GetByte(-1, 0, 7), 7);
    EXPECT_EQ(r.fc.GetByte(cx, 0, 7), 7);
    EXPECT_EQ(r.fc.GetByte(0, -1, 7), 7);
    EXPECT_EQ(r.fc.GetByte(0, cy, 7), 7);
    r.fc.Cleanup();
    EXPECT_EQ(r.fc.GetByte(0, 0, 9), 9);
    EXPECT_EQ(r.fc.hDC, nullptr);
    r.fc.DrawChar('A', 8);  // harmless without a set-up
    EXPECT_EQ(r.fc.nTextWidth, 0);
}

// Each character is drawn where its proportional image, moved by the
// centring offset (cell - width) / 2 truncated toward zero, would be.
TEST_F(RasterTest, CentringInTheCell) {
    Raster r;
    LOGFONT lf = Font("DejaVu Sans", 16, 0, ANSI_CHARSET);
    ASSERT_EQ(r.fc.Setup(0, &lf, 4, 0, 0), 1);
    for (char c : {'i', 'W', 'm', 'A', '|'}) {
        signed char sz[2] = {(signed char)c, 0};
        r.fc.DrawStr(sz, 1, 0);
        int w = r.fc.nTextWidth;
        auto inkProp = Ink(r.fc);
        ASSERT_FALSE(inkProp.empty()) << c;
        for (int nCell : {w + 2, w + 1, w, w - 1, w - 3, w + 7}) {
            if (nCell <= 0) continue;
            int nOffset = (nCell - w) / 2;
            r.fc.DrawStr(sz, 1, nCell);
            EXPECT_EQ(r.fc.nTextWidth, nCell);
            r.fc.DrawStr(sz, 1, 0);
            auto expected = Ink(r.fc, nOffset, 0, r.fc.bm.bmWidth);
            r.fc.DrawStr(sz, 1, nCell);
            EXPECT_EQ(Ink(r.fc), expected) << c << " in a cell of " << nCell;
        }
    }
    // Truncation toward zero: a glyph one pixel wider than its cell is not moved.
    EXPECT_EQ((8 - 9) / 2, 0);
}

TEST_F(RasterTest, ShiftJisCellsAndTrailBytes) {
    Raster r;
    LOGFONT lf = Font(pszIpaGothic, 16, 8, SHIFTJIS_CHARSET);
    ASSERT_EQ(r.fc.Setup(0, &lf, 4, 1, 1), 1);
    ASSERT_EQ(r.fc.tm.tmCharSet, SHIFTJIS_CHARSET);

    signed char szB[] = "b";
    r.fc.DrawStr(szB, 1, 8);
    auto inkB = Ink(r.fc, 24);
    signed char szKanji[] = "\x95\x5C";
    r.fc.bBackSlash = 0;
    r.fc.DrawStr(szKanji, 2, 8);
    auto inkKanji = Ink(r.fc, 8);
    r.fc.bBackSlash = 1;
    ASSERT_FALSE(inkKanji.empty());

    signed char szMixed[] = "\x61\x95\x5C\x62";
    r.fc.DrawStr(szMixed, 4, 8);
    EXPECT_EQ(r.fc.nTextWidth, 32);
    EXPECT_EQ(Ink(r.fc, 0, 8, 24), inkKanji);  // the trail byte 0x5C is no back-slash
    EXPECT_EQ(Ink(r.fc, 0, 24, 32), inkB);

    // A lead byte in the last position takes two cells with the NUL after it.
    r.fc.DrawChar(0x81, 8);
    EXPECT_EQ(r.fc.nTextWidth, 16);
    // An out-of-range JIS code is two NUL bytes, one cell each.
    r.fc.DrawChar(0x0121, 8);
    EXPECT_EQ(r.fc.nTextWidth, 16);
    r.fc.DrawChar(0x41, 8);
    EXPECT_EQ(r.fc.nTextWidth, 8);
    // Proportional: the platform's extent of the whole string.
    r.fc.DrawStr(szMixed, 4, 0);
    EXPECT_EQ(r.fc.nTextWidth, (short)LOWORD(GetTextExtent(r.fc.hDC, (LPCSTR)szMixed, 4)));
}

TEST_F(RasterTest, NoDoubleByteCharactersOutsideShiftJis) {
    Raster r;
    LOGFONT lf = Font("DejaVu Sans", 16, 0, ANSI_CHARSET);
    ASSERT_EQ(r.fc.Setup(0, &lf, 4, 1, 1), 1);
    signed char sz[] = "\x82";
    r.fc.DrawStr(sz, 1, 8);
    EXPECT_EQ(r.fc.nTextWidth, 8);
}

// ---------------------------------------------------------------------------
// Back-slash and back-quote, pixel by pixel on a memory context.

namespace {

struct MemoryDc {
    HDC hDC = 0;
    HBITMAP hBitmap = 0;
    HGDIOBJ hOld = 0;
    int nWidth, nHeight;
    MemoryDc(int w, int h) : nWidth(w), nHeight(h) {
        HDC hdcScreen = GetDC(0);
        hDC = CreateCompatibleDC(hdcScreen);
        ReleaseDC(0, hdcScreen);
        hBitmap = CreateBitmap(w, h, 1, 1, 0);
        hOld = SelectObject(hDC, hBitmap);
        PatBlt(hDC, 0, 0, w, h, BLACKNESS);
    }
    ~MemoryDc() {
        SelectObject(hDC, hOld);
        DeleteObject(hBitmap);
        DeleteDC(hDC);
    }
    void Set(const std::set<std::pair<int, int>>& ink) {
        PatBlt(hDC, 0, 0, nWidth, nHeight, BLACKNESS);
        for (auto [x, y] : ink) SetPixel(hDC, x, y, RGB(255, 255, 255));
    }
    std::set<std::pair<int, int>> Get() const {
        std::set<std::pair<int, int>> ink;
        for (int y = 0; y < nHeight; y++)
            for (int x = 0; x < nWidth; x++)
                if (GetPixel(hDC, x, y) != 0) ink.insert({x, y});
        return ink;
    }
};

using INK = std::set<std::pair<int, int>>;

}  // namespace

TEST_F(RasterTest, BackSlashMirrorsTheInkBox) {
    MemoryDc dc(16, 8);
    ASSERT_NE(dc.hDC, nullptr);
    struct CASE {
        int x, nCell;
        INK before, after;
    } aCase[] = {
        {0, 6, {{4, 1}, {3, 2}, {2, 3}, {1, 4}}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        // Odd box width: columns 2 and 4 trade places, column 3 stays.
        {0, 6, {{2, 0}, {3, 1}, {4, 3}}, {{4, 0}, {3, 1}, {2, 3}}},
        // A cell of its own at x 6; ink left of it stays.
        {6, 6, {{10, 1}, {9, 2}, {8, 3}, {0, 0}}, {{8, 1}, {9, 2}, {10, 3}, {0, 0}}},
        // No ink in the cell: nothing changes, ink beyond the cell included.
        {0, 6, {{7, 2}, {12, 5}}, {{7, 2}, {12, 5}}},
        // Ink beyond the cell's columns is neither measured nor moved.
        {0, 6, {{5, 0}, {4, 1}, {6, 3}}, {{4, 0}, {5, 1}, {6, 3}}},
    };
    for (const CASE& c : aCase) {
        dc.Set(c.before);
        FONTCONVWORK::MakeBackSlash(dc.hDC, c.x, c.nCell, dc.nHeight);
        EXPECT_EQ(dc.Get(), c.after);
    }
}

TEST_F(RasterTest, BackQuoteTurnsByHalfATurn) {
    MemoryDc dc(16, 8);
    struct CASE {
        int x, nCell;
        INK before, after;
    } aCase[] = {
        {0, 6, {{3, 0}, {3, 1}, {2, 2}}, {{2, 2}, {2, 1}, {3, 0}}},
        // Ink in the left half of an even cell lands in the right half.
        {0, 6, {{0, 3}, {1, 3}, {1, 4}}, {{4, 3}, {4, 4}, {5, 4}}},
        // Odd cell: the middle column stays; an odd row count keeps the middle row.
        {0, 5, {{2, 1}, {0, 2}, {2, 3}}, {{2, 1}, {4, 2}, {2, 3}}},
        {8, 6, {{11, 5}, {11, 6}}, {{10, 5}, {10, 6}}},
        {0, 6, {}, {}},
    };
    for (const CASE& c : aCase) {
        dc.Set(c.before);
        FONTCONVWORK::MakeBackQuote(dc.hDC, c.x, c.nCell, dc.nHeight);
        EXPECT_EQ(dc.Get(), c.after);
    }
}

TEST_F(RasterTest, PixelsOutsideTheBitmapAreBackground) {
    MemoryDc dc(16, 4);
    // The cell at 12 reaches past the bitmap's right edge.
    dc.Set({{13, 0}, {15, 1}});
    FONTCONVWORK::MakeBackQuote(dc.hDC, 12, 6, dc.nHeight);
    // Column 13 mirrors to 16 (outside, lost); column 15 to 14; rows flip.
    EXPECT_EQ(dc.Get(), INK({{14, 0}}));
}

// With a Shift-JIS font the back-slash cell holds the slash mirrored in its
// box and the back-quote cell the apostrophe turned; never otherwise.
TEST_F(RasterTest, SubstitutionInTheFixedPitchWalk) {
    Raster r;
    LOGFONT lf = Font(pszIpaGothic, 18, 9, SHIFTJIS_CHARSET);
    ASSERT_EQ(r.fc.Setup(0, &lf, 2, 1, 1), 1);
    MemoryDc dc(r.fc.bm.bmWidth, r.fc.bm.bmHeight);
    auto Turned = [&](char cSource, bool bSlash) {
        r.fc.DrawChar((unsigned char)cSource, 9);
        dc.Set(Ink(r.fc));
        if (bSlash) FONTCONVWORK::MakeBackSlash(dc.hDC, 0, 9, dc.nHeight);
        else FONTCONVWORK::MakeBackQuote(dc.hDC, 0, 9, dc.nHeight);
        return dc.Get();
    };
    INK slash = Turned('/', true);
    INK quote = Turned('\'', false);
    ASSERT_FALSE(slash.empty());
    ASSERT_FALSE(quote.empty());
    r.fc.DrawChar(0x5C, 9);
    EXPECT_EQ(Ink(r.fc), slash);
    r.fc.DrawChar(0x60, 9);
    EXPECT_EQ(Ink(r.fc), quote);

    // Options off, proportional drawing: the bytes' own glyphs.
    r.fc.bBackSlash = 0;
    r.fc.bBackQuote = 0;
    r.fc.DrawChar(0x5C, 9);
    INK ownSlash = Ink(r.fc);
    r.fc.DrawChar(0x60, 9);
    INK ownQuote = Ink(r.fc);
    r.fc.bBackSlash = 1;
    r.fc.bBackQuote = 1;
    r.fc.DrawChar(0x5C, 0);
    INK propSlash = Ink(r.fc);
    r.fc.bBackSlash = 0;
    r.fc.DrawChar(0x5C, 0);
    EXPECT_EQ(Ink(r.fc), propSlash);

    // Several back-slashes: each cell on its own.
    r.fc.bBackSlash = 1;
    signed char szTwo[] = "\x5C\x5C";
    r.fc.DrawStr(szTwo, 2, 9);
    INK two = slash;
    for (auto [x, y] : slash) two.insert({x + 9, y});
    EXPECT_EQ(Ink(r.fc), two);

    // An italic font is never substituted.
    LOGFONT lfItalic = Font(pszIpaGothic, 18, 9, SHIFTJIS_CHARSET, 1);
    ASSERT_EQ(r.fc.Setup(0, &lfItalic, 2, 0, 0), 1);
    ASSERT_NE(r.fc.tm.tmItalic, 0);
    r.fc.DrawChar(0x5C, 9);
    INK italicOwn = Ink(r.fc);
    ASSERT_EQ(r.fc.Setup(0, &lfItalic, 2, 1, 1), 1);
    r.fc.DrawChar(0x5C, 9);
    EXPECT_EQ(Ink(r.fc), italicOwn);

    // Not a Shift-JIS realisation: the byte's own glyph.
    LOGFONT lfAnsi = Font(pszIpaGothic, 18, 9, ANSI_CHARSET);
    ASSERT_EQ(r.fc.Setup(0, &lfAnsi, 2, 0, 0), 1);
    ASSERT_EQ(r.fc.tm.tmCharSet, ANSI_CHARSET);
    r.fc.DrawChar(0x60, 9);
    INK ansiOwn = Ink(r.fc);
    ASSERT_EQ(r.fc.Setup(0, &lfAnsi, 2, 1, 1), 1);
    r.fc.DrawChar(0x60, 9);
    EXPECT_EQ(Ink(r.fc), ansiOwn);
}

TEST_F(RasterTest, TooLargeBitmapIsRefused) {
    Raster r;
    LOGFONT lf = Font(pszIpaGothic, 18, 9, SHIFTJIS_CHARSET);
    // 2000 characters of a wide font: wider than a 16-bit bitmap can be.
    LOGFONT lfBig = Font(pszIpaGothic, 200, 200, SHIFTJIS_CHARSET);
    EXPECT_EQ(r.fc.Setup(0, &lfBig, 2000, 1, 1), 0);
    EXPECT_EQ(r.fc.lpbyPatBuf, nullptr);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>({"Not enough memory"}));
    EXPECT_EQ(r.fc.GetByte(0, 0, 3), 3);
    r.fc.DrawChar('A', 9);  // harmless
    ASSERT_EQ(r.fc.Setup(0, &lf, 2, 1, 1), 1);
}
