// Pixel tests of bitmaps, blits, pens and handles, read back one pixel at a
// time.
#include "gdi_fixture.h"
#include "gdi/gdi_surface.h"
#include "kernel/codepage.h"

#include <algorithm>
#include <cstring>

using namespace gditest;

namespace {

// Draws on bitmaps and surfaces and compares the result with expected pixels, read through
// GetPixel, GetBitmapBits or the surface's own array. Monochrome cases mostly use a MonoDc, which
// starts all black and counts white pixels as ink. Surface cases draw in logical coordinates,
// which the DC's origin shifts before the pixel is found at y * width + x. Handle lifetimes, text
// colours, PNG files and code page conversions are checked as well. Objects are deselected before
// they are deleted, since DeleteObject refuses a selected one.
TEST(Pixels, GetAndSetPixelInsideAndOutside) {
    MonoDc dc(16, 4);
    EXPECT_EQ(GetPixel(dc.hdc, 0, 0), 0u);
    // SetPixel returns the colour that was stored, not the previous one.
    EXPECT_EQ(SetPixel(dc.hdc, 3, 2, RGB(255, 255, 255)), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc.hdc, 3, 2), 0xFFFFFFu);
    // Colours nearer white set the bit, nearer black clear it.
    SetPixel(dc.hdc, 4, 2, RGB(200, 200, 200));
    SetPixel(dc.hdc, 3, 2, RGB(60, 60, 60));
    EXPECT_EQ(GetPixel(dc.hdc, 4, 2), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc.hdc, 3, 2), 0u);
    // These points lie one step beyond each edge of the 16 x 4 bitmap.
    for (POINT pt : {POINT{-1, 0}, POINT{16, 0}, POINT{0, -1}, POINT{0, 4}}) {
        EXPECT_EQ(GetPixel(dc.hdc, pt.x, pt.y), CLR_INVALID);
        EXPECT_EQ(SetPixel(dc.hdc, pt.x, pt.y, RGB(255, 255, 255)), CLR_INVALID);
    }
    // Only (4,2) is left: the dark grey cleared (3,2), and the writes outside changed nothing.
    EXPECT_EQ(dc.CountInk(0, 0, 16, 4), 1);
    EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
}

TEST(Pixels, BitmapBitsLayout) {
    HBITMAP hbm = CreateBitmap(17, 3, 1, 1, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObject(hbm, sizeof bm, &bm), (int)sizeof bm);
    EXPECT_EQ(bm.bmWidth, 17);
    EXPECT_EQ(bm.bmHeight, 3);
    // 17 pixels need 3 bytes, rounded up to an even 4.
    EXPECT_EQ(bm.bmWidthBytes, 4);  // word aligned
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    SetPixel(hdc, 0, 0, RGB(255, 255, 255));
    SetPixel(hdc, 9, 1, RGB(255, 255, 255));
    SetPixel(hdc, 16, 2, RGB(255, 255, 255));
    BYTE ab[12];
    // A filler that differs from the expected zeros shows that the padding bytes are stored too.
    memset(ab, 0xAA, sizeof ab);
    EXPECT_EQ(GetBitmapBits(hbm, sizeof ab, ab), 12);
    // Rows run from the top and the leftmost pixel is the highest bit. Pixel (9,1) is in byte 1 *
    // 4 + 9 / 8 = 5 with mask 0x80 >> 1 = 0x40, and (16,2) is in byte 10 with mask 0x80.
    const BYTE aExpected[12] = {0x80, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0x80, 0};
    EXPECT_EQ(memcmp(ab, aExpected, 12), 0);
    EXPECT_EQ(GetBitmapBits(hbm, 5, ab), 5);  // never more than asked
    EXPECT_EQ(PatBlt(hdc, 0, 0, 17, 3, WHITENESS), TRUE);
    EXPECT_EQ(GetPixel(hdc, 16, 2), 0xFFFFFFu);
    // Inverts columns 1 and 2 of the white row; column 3 is the first one beyond the box.
    PatBlt(hdc, 1, 0, 2, 1, DSTINVERT);
    EXPECT_EQ(GetPixel(hdc, 1, 0), 0u);
    EXPECT_EQ(GetPixel(hdc, 3, 0), 0xFFFFFFu);
    // PATCOPY with the selected brush; negative extents reach left and up.
    HGDIOBJ hOldBrush = SelectObject(hdc, GetStockObject(DKGRAY_BRUSH));
    // From (6,3), extents of -2 and -1 cover columns 4 and 5 of row 2, so the start point itself
    // is left out. The dark grey brush comes out black on a monochrome bitmap.
    EXPECT_TRUE(PatBlt(hdc, 6, 3, -2, -1, PATCOPY));
    EXPECT_EQ(GetPixel(hdc, 4, 2), 0u);
    EXPECT_EQ(GetPixel(hdc, 5, 2), 0u);
    EXPECT_EQ(GetPixel(hdc, 6, 2), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(hdc, 4, 1), 0xFFFFFFu);
    // A raster operation that is not known makes the call fail.
    EXPECT_FALSE(PatBlt(hdc, 0, 0, 1, 1, 0x00123456));
    SelectObject(hdc, hOldBrush);
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    DeleteDC(hdc);
    EXPECT_EQ(CreateBitmap(0, 5, 1, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(-3, 5, 1, 1, nullptr), nullptr);
}

// A fill of a monochrome bitmap sets the bits of its box and no others,
// padding bits and the row below included, for every start and end within a
// byte and across bytes, of one row and of two (the fill works a byte at a
// time with masks at its ends, and whole rows of a bitmap without padding
// at once).
TEST(Pixels, MonochromeFillsTouchOnlyTheirBox) {
    // Widths of 37 and 48 both come to 6 bytes a row, so one stride and one buffer size serve
    // both.
    constexpr int kHeight = 3, kRowBytes = 6, kBytes = kHeight * kRowBytes;  // rows padded to whole words
    HDC hdc = CreateCompatibleDC(nullptr);
    BYTE abPattern[kBytes], abModel[kBytes], abGot[kBytes];
    // The bytes mix set and clear bits, padding included, so that a stray write of either colour
    // shows up.
    for (int i = 0; i < kBytes; ++i) abPattern[i] = (BYTE)(0x5A ^ (i * 0x3D));
    for (int nWidth : {37, 48})  // the last 11 bits padding, and none
        for (int nRows : {1, 2})
            for (DWORD dwRop : {WHITENESS, BLACKNESS})
                for (int x0 = -2; x0 <= nWidth + 1; ++x0)
                    for (int x1 = x0; x1 <= nWidth + 2; ++x1) {
                        // Each case starts from a new bitmap with the pattern, as the fill before
                        // it has changed the last one.
                        HBITMAP hbm = CreateBitmap(nWidth, kHeight, 1, 1, abPattern);
                        HGDIOBJ hOld = SelectObject(hdc, hbm);
                        memcpy(abModel, abPattern, sizeof abModel);
                        // The model sets one bit at a time, with the box clamped to the bitmap's
                        // width so that padding bits keep the pattern.
                        for (int y = 0; y < nRows; ++y)
                            for (int x = std::max(x0, 0); x < std::min(x1, nWidth); ++x) {
                                // Column 10, for example, is byte 1 of its row with mask 0x20.
                                BYTE m = (BYTE)(0x80 >> (x & 7));
                                BYTE& by = abModel[y * kRowBytes + (x >> 3)];
                                by = dwRop == WHITENESS ? (BYTE)(by | m) : (BYTE)(by & ~m);
                            }
                        // Success is also expected for an empty box (x0 equal to x1) and for one
                        // wholly outside the bitmap.
                        ASSERT_TRUE(PatBlt(hdc, x0, 0, x1 - x0, nRows, dwRop));
                        ASSERT_EQ(GetBitmapBits(hbm, sizeof abGot, abGot), kBytes);
                        ASSERT_EQ(memcmp(abGot, abModel, sizeof abGot), 0)
                            << "width " << nWidth << " rows " << nRows << " x0 " << x0 << " x1 " << x1 << " rop "
                            << dwRop;
                        // The bitmap must leave the DC before it can be deleted; otherwise every
                        // pass of these loops would leak one.
                        SelectObject(hdc, hOld);
                        DeleteObject(hbm);
                    }
    DeleteDC(hdc);
}

TEST(Pixels, ColourBitmapFromBits) {
    // Two rows of blue, green, red triples, each row word aligned.
    const BYTE ab[] = {0x30, 0x20, 0x10, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x01, 0x02, 0x03};
    // Two 24-bit pixels take 6 bytes, already a whole number of words, so the rows have no
    // padding. The first row given is the top one.
    HBITMAP hbm = CreateBitmap(2, 2, 1, 24, ab);
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    EXPECT_EQ(GetPixel(hdc, 0, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(GetPixel(hdc, 1, 0), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(GetPixel(hdc, 1, 1), RGB(0x03, 0x02, 0x01));
    // A pen of width 3 stamps 3x3 squares: the start point's reaches row 0 and column 1.
    HPEN hpen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ hOldPen = SelectObject(hdc, hpen);
    MoveTo(hdc, 0, 1);
    // The end point is not stamped, so the single stamp at (0,1) has to cover all three pixels
    // checked below; its column -1 is clipped.
    LineTo(hdc, 1, 1);
    EXPECT_EQ(GetPixel(hdc, 1, 0), 0u);
    EXPECT_EQ(GetPixel(hdc, 1, 1), 0u);
    EXPECT_EQ(GetPixel(hdc, 0, 0), 0u);
    SelectObject(hdc, hOldPen);
    DeleteObject(hpen);
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    DeleteDC(hdc);
}

TEST(Pixels, BitBltNotSrcCopyShowsInkDarkOnASurface) {
    MonoDc src(8, 2);
    SetPixel(src.hdc, 1, 0, RGB(255, 255, 255));
    gdi::Surface surface;
    surface.Resize(20, 10);
    // The origin (4,3) is added to logical coordinates, while the clip rectangle is given in
    // surface coordinates.
    HDC hdc = gdi::CreateSurfaceDC(&surface, 4, 3, RECT{0, 0, 20, 10});
    ASSERT_TRUE(BitBlt(hdc, 2, 1, 8, 2, src.hdc, 0, 0, NOTSRCCOPY));
    // Logical (2,1) is surface (6,4): ink black, ground white.
    EXPECT_EQ(surface.aPixels[4 * 20 + 7], 0x000000u);
    EXPECT_EQ(surface.aPixels[4 * 20 + 6], 0xFFFFFFu);
    EXPECT_EQ(GetPixel(hdc, 3, 1), 0u);
    EXPECT_EQ(GetPixel(hdc, 2, 1), 0xFFFFFFu);
    // SRCCOPY maps 1 bits to the background colour, 0 bits to the text colour.
    SetBkColor(hdc, RGB(255, 0, 0));
    SetTextColor(hdc, RGB(0, 0, 255));
    BitBlt(hdc, 2, 1, 8, 2, src.hdc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(hdc, 3, 1), RGB(255, 0, 0));
    EXPECT_EQ(surface.aPixels[4 * 20 + 7], 0xFF0000u);  // surface pixels are 0x00RRGGBB
    EXPECT_EQ(GetPixel(hdc, 2, 1), RGB(0, 0, 255));
    // Mono to mono, inverted.
    MonoDc dst(8, 2);
    BitBlt(dst.hdc, 0, 0, 8, 2, src.hdc, 0, 0, NOTSRCCOPY);
    // The source has one ink pixel out of 16, so its inverse has 15.
    EXPECT_EQ(dst.CountInk(0, 0, 8, 2), 15);
    EXPECT_FALSE(dst.Ink(1, 0));
    DeleteDC(hdc);
}

TEST(Pixels, SurfaceClipAndOrigin) {
    gdi::Surface surface;
    surface.Resize(10, 10);
    HDC hdc = gdi::CreateSurfaceDC(&surface, 2, 2, RECT{2, 2, 6, 6});
    // The fill is far larger than the clip, which lets through only columns and rows 2 to 5, 4 x 4
    // = 16 pixels. The rest keeps the white of a new surface.
    PatBlt(hdc, -5, -5, 50, 50, BLACKNESS);
    int nBlack = 0;
    for (uint32_t px : surface.aPixels) nBlack += px == 0;
    EXPECT_EQ(nBlack, 16);
    // Logical (4,4) is surface (6,6); the right and bottom edges of the clip are exclusive.
    EXPECT_EQ(GetPixel(hdc, 4, 4), CLR_INVALID);  // outside the clip
    EXPECT_TRUE(gdi::SetSurfaceClip(hdc, RECT{0, 0, 10, 10}));
    // Logical (0,0) is surface (2,2), which the fill above made black.
    EXPECT_TRUE(gdi::InvertRect(hdc, RECT{0, 0, 1, 1}));
    EXPECT_EQ(surface.aPixels[2 * 10 + 2], 0xFFFFFFu);
    HBRUSH hbr = CreateSolidBrush(RGB(0, 128, 0));
    // Columns 5 and 6 of row 5 are surface columns 7 and 8 of row 7, so column 9 stays white.
    EXPECT_TRUE(gdi::FillRectWithBrush(hdc, RECT{5, 5, 7, 6}, hbr));
    EXPECT_EQ(surface.aPixels[7 * 10 + 7], 0x008000u);
    EXPECT_EQ(surface.aPixels[7 * 10 + 9], 0xFFFFFFu);
    // The top byte marks a transparent pixel: the second one leaves the surface as it was.
    const uint32_t aImage[2] = {0x123456, 0xFF000000};
    EXPECT_TRUE(gdi::DrawImage(hdc, 0, 7, aImage, 2, 1));
    EXPECT_EQ(surface.aPixels[9 * 10 + 2], 0x123456u);
    EXPECT_EQ(surface.aPixels[9 * 10 + 3], 0xFFFFFFu);  // transparent
    DeleteDC(hdc);
    DeleteObject(hbr);
}

TEST(Pens, LinesWithoutTheirEndPointAndMoveToResult) {
    MonoDc dc(16, 16);
    HPEN hpen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ hOld = SelectObject(dc.hdc, hpen);
    // MoveTo returns the previous position, which is (0,0) in a new DC.
    EXPECT_EQ(MoveTo(dc.hdc, 2, 3), MAKELONG(0, 0));
    EXPECT_EQ(MoveTo(dc.hdc, 1, 1), MAKELONG(2, 3));
    LineTo(dc.hdc, 5, 1);
    // Columns 1 to 4; the end point (5,1) is drawn only when the next line starts from it.
    EXPECT_EQ(dc.CountInk(0, 0, 16, 16), 4);
    EXPECT_TRUE(dc.Ink(1, 1));
    EXPECT_FALSE(dc.Ink(5, 1));
    LineTo(dc.hdc, 5, 4);  // continues from the last end point
    EXPECT_TRUE(dc.Ink(5, 1));
    EXPECT_FALSE(dc.Ink(5, 4));
    PatBlt(dc.hdc, 0, 0, 16, 16, BLACKNESS);
    MoveTo(dc.hdc, 0, 0);
    LineTo(dc.hdc, 6, 3);  // Bresenham diagonal
    // The line is longer across than down, so it has one pixel in each of columns 0 to 5.
    EXPECT_EQ(dc.CountInk(0, 0, 16, 16), 6);
    EXPECT_TRUE(dc.Ink(0, 0));
    EXPECT_FALSE(dc.Ink(6, 3));
    SelectObject(dc.hdc, hOld);
    EXPECT_TRUE(DeleteObject(hpen));
    // PS_DOT: one pixel on, one off.
    PatBlt(dc.hdc, 0, 0, 16, 16, BLACKNESS);
    HPEN hdot = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
    // The deleted pen's variable for the old object is used again, as the original pen is back in
    // the DC by now.
    hOld = SelectObject(dc.hdc, hdot);
    MoveTo(dc.hdc, 0, 8);
    LineTo(dc.hdc, 8, 8);
    // The pattern begins with a drawn pixel at the start point, so even columns have ink.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dc.Ink(x, 8), x % 2 == 0) << x;
    SelectObject(dc.hdc, hOld);
    DeleteObject(hdot);
}

// A solid level or upright line covers the points from its start to its end
// point, that one left out, in either direction, clipped to the bitmap.
TEST(Pens, LevelAndUprightLinesWithoutTheirEndPoint) {
    MonoDc dc(16, 16);
    HPEN hpen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ hOld = SelectObject(dc.hdc, hpen);
    // The lines run in both directions, have no length, cross the edges on both sides, or lie
    // wholly outside the bitmap.
    const struct {
        int x0, y0, x1, y1;
    } aLines[] = {{2, 5, 9, 5},   {9, 5, 2, 5},     {4, 1, 4, 12},    {4, 12, 4, 1},  {7, 7, 7, 7},
                  {-3, 0, 20, 0}, {20, 15, -3, 15}, {15, -4, 15, 30}, {0, 30, 0, -4}, {3, -2, 3, -9}};
    for (const auto& l : aLines) {
        PatBlt(dc.hdc, 0, 0, 16, 16, BLACKNESS);
        MoveTo(dc.hdc, l.x0, l.y0);
        LineTo(dc.hdc, l.x1, l.y1);
        // One of the two steps is 0 because the lines are level or upright, so the walk below
        // meets the end point exactly. For a slanted line it could miss it and never stop.
        const int sx = l.x1 > l.x0 ? 1 : l.x1 < l.x0 ? -1 : 0, sy = l.y1 > l.y0 ? 1 : l.y1 < l.y0 ? -1 : 0;
        int nModel = 0;
        for (int x = l.x0, y = l.y0; x != l.x1 || y != l.y1; x += sx, y += sy)
            if (x >= 0 && x < 16 && y >= 0 && y < 16) {
                EXPECT_TRUE(dc.Ink(x, y))
                    << l.x0 << "," << l.y0 << " to " << l.x1 << "," << l.y1 << ": " << x << "," << y;
                ++nModel;
            }
        // The loop proves that the expected pixels are there, the count that there are no others.
        // The line from (-3,0) to (20,0) gives 16, the one from (7,7) to itself gives 0.
        EXPECT_EQ(dc.CountInk(0, 0, 16, 16), nModel) << l.x0 << "," << l.y0 << " to " << l.x1 << "," << l.y1;
    }
    SelectObject(dc.hdc, hOld);
    DeleteObject(hpen);
}

TEST(Pens, RectangleBorderAndFill) {
    MonoDc dc(16, 16);
    HPEN hpen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ hOldPen = SelectObject(dc.hdc, hpen);
    HGDIOBJ hOldBrush = SelectObject(dc.hdc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc.hdc, 2, 2, 7, 6);
    // The right and bottom edges are exclusive, so the box is 5 wide and 4 high: two rows of 5,
    // and two sides of 2 between them.
    EXPECT_EQ(dc.CountInk(0, 0, 16, 16), 2 * 5 + 2 * 2);
    EXPECT_TRUE(dc.Ink(6, 5));
    EXPECT_FALSE(dc.Ink(7, 5));
    EXPECT_FALSE(dc.Ink(3, 3));
    SelectObject(dc.hdc, hOldBrush);
    SelectObject(dc.hdc, hOldPen);
    DeleteObject(hpen);
}

TEST(Handles, SelectionDeletionAndStaleHandles) {
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP hbm = CreateBitmap(8, 8, 1, 1, nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    ASSERT_NE(hOld, nullptr);
    EXPECT_FALSE(DeleteObject(hbm));  // selected: refused, nothing harmed
    // Getting hbm back as the previous object shows that the refused deletion left it selected.
    EXPECT_EQ(SelectObject(hdc, hOld), hbm);
    EXPECT_TRUE(DeleteObject(hbm));
    // A stale handle fails harmlessly, also when its slot is reused.
    EXPECT_FALSE(DeleteObject(hbm));
    // A new object made after the deletion may take the freed slot; the old handle must not reach
    // it.
    HBRUSH hbr = CreateSolidBrush(0);
    BITMAP bm;
    EXPECT_EQ(GetObject(hbm, sizeof bm, &bm), 0);
    EXPECT_EQ(SelectObject(hdc, hbm), nullptr);
    // The failed selection left the previous bitmap in place.
    EXPECT_EQ(GetPixel(hdc, 0, 0), 0u);  // the 1x1 default bitmap
    EXPECT_TRUE(DeleteObject(hbr));
    // A foreign pointer and a wrong type fail too.
    int nDummy = 0;
    EXPECT_FALSE(DeleteObject(&nDummy));
    // A brush handle is no DC although it is valid, and the call returns 0 as it would for a
    // failure.
    EXPECT_EQ(SetBkMode((HDC)hbr, TRANSPARENT), 0);
    EXPECT_FALSE(TextOut((HDC)GetStockObject(BLACK_PEN), 0, 0, "A", 1));
    // Stock objects survive DeleteObject.
    HGDIOBJ hWhite = GetStockObject(WHITE_BRUSH);
    // Reports success but has no effect: the same handle is returned afterwards.
    EXPECT_TRUE(DeleteObject(hWhite));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), hWhite);
    EXPECT_EQ(GetStockObject(99), nullptr);
    LOGFONT lf{};
    lf.lfHeight = 12;
    strcpy(lf.lfFaceName, "DejaVu Sans");
    HFONT hf = CreateFontIndirect(&lf);
    LOGFONT lfBack{};
    EXPECT_EQ(GetObject(hf, sizeof lfBack, &lfBack), (int)sizeof lfBack);
    EXPECT_STREQ(lfBack.lfFaceName, "DejaVu Sans");
    HGDIOBJ hFontOld = SelectObject(hdc, hf);
    // Fonts follow the same rule as bitmaps: refused while selected, deleted once the old font is
    // back.
    EXPECT_FALSE(DeleteObject(hf));
    SelectObject(hdc, hFontOld);
    EXPECT_TRUE(DeleteObject(hf));
    EXPECT_TRUE(DeleteDC(hdc));
    EXPECT_FALSE(DeleteDC(hdc));
}

TEST(Text, ColourSurfaceTextOpaqueAndTransparent) {
    gdi::Surface surface;
    surface.Resize(40, 20);
    HDC hdc = gdi::CreateSurfaceDC(&surface, 0, 0, RECT{0, 0, 40, 20});
    LOGFONT lf = MakeLogFont("TbxFixture", 16, ANSI_CHARSET);
    HFONT hf = CreateFontIndirect(&lf);
    HGDIOBJ hOld = SelectObject(hdc, hf);
    SetTextColor(hdc, RGB(0, 0, 255));
    SetBkColor(hdc, RGB(192, 192, 192));
    TextOut(hdc, 2, 1, " #", 2);
    // The characters of this font are 8 pixels wide, so the space fills columns 2 to 9 with the
    // background colour and the # starts at 10; the text ends before column 18.
    EXPECT_EQ(GetPixel(hdc, 2, 1), RGB(192, 192, 192));
    EXPECT_EQ(GetPixel(hdc, 10, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(hdc, 18, 1), RGB(255, 255, 255));  // beyond the text
    SetBkMode(hdc, TRANSPARENT);
    TextOut(hdc, 20, 0, "' ", 2);
    // In transparent mode the ground around the glyph keeps the surface's white; only the ink is
    // drawn.
    EXPECT_EQ(GetPixel(hdc, 20, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(hdc, 23, 2), RGB(0, 0, 255));
    SetTextJustification(hdc, 0, 0);
    // Three characters of 8 pixels each.
    EXPECT_EQ(LOWORD(GetTextExtent(hdc, " # ", 3)), 24);
    SelectObject(hdc, hOld);
    DeleteObject(hf);
    DeleteDC(hdc);
}

TEST(Png, SaveAndLoadKeepPixels) {
    gdi::Surface s;
    s.Resize(3, 2);
    // Row by row from the top, with red, green and blue on their own in the last row, so that
    // swapped channels would show.
    s.aPixels = {0x000000, 0xFFFFFF, 0x123456, 0xFF0000, 0x00FF00, 0x0000FF};
    // Without the variable the file goes to the current directory.
    const char* pszBin = getenv("TOBAXIL_BINARY_DIR");
    std::string sPath = std::string(pszBin ? pszBin : ".") + "/gdi_png_test.png";
    ASSERT_TRUE(gdi::SavePng(s, sPath));
    gdi::Surface back;
    ASSERT_TRUE(gdi::LoadPng(sPath, back));
    EXPECT_EQ(back.nWidth, 3);
    EXPECT_EQ(back.nHeight, 2);
    EXPECT_EQ(back.aPixels, s.aPixels);
    EXPECT_FALSE(gdi::LoadPng(sPath + ".missing", back));
    remove(sPath.c_str());
}

TEST(CodePages, ConversionsRefuseRatherThanStoreHalf) {
    std::string s;
    // The second bytes of the katakana, such as 0x53 and 0x4E, are also ASCII letters, so lead
    // bytes must be paired before anything is read as ASCII. The final 0x5C stands alone and is a
    // backslash.
    EXPECT_TRUE(kernel::Cp932ToUtf8("IPA\x83\x53\x83\x56\x83\x62\x83\x4E\x5C", s));
    EXPECT_EQ(s, "IPA\u30B4\u30B7\u30C3\u30AF\\");
    EXPECT_TRUE(kernel::Utf8ToCp932("\uFF71\u3042", s));  // half-width katakana, hiragana
    // Half-width katakana take one byte, hiragana two.
    EXPECT_EQ(s, "\xB1\x82\xA0");
    // The old content shows that a failed conversion empties the output rather than leaving it or
    // storing the part already converted.
    s = "old";
    EXPECT_FALSE(kernel::Cp932ToUtf8("ab\x82", s));  // lead byte without trail
    EXPECT_EQ(s, "");
    s = "old";
    // The character in the middle has no code in code page 932, so the whole text is refused,
    // including the letters around it.
    EXPECT_FALSE(kernel::Utf8ToCp932("a\U0001F600b", s));
    EXPECT_EQ(s, "");
    EXPECT_FALSE(kernel::Cp932ToUtf8("\x80", s));
}

}  // namespace
