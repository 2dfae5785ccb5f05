// Unicode beside the code pages: the code points a font maps, and one code
// point measured and drawn as the code page's character is.
#include "gdi_fixture.h"

#include <vector>

using namespace gditest;

namespace {

std::vector<UNICODERANGE> RangesOf(HDC hdc) {
    std::vector<UNICODERANGE> a((size_t)GetFontUnicodeRanges(hdc, nullptr, 0));
    EXPECT_EQ((int)a.size(), GetFontUnicodeRanges(hdc, a.data(), (int)a.size()));
    return a;
}

bool InRanges(const std::vector<UNICODERANGE>& a, DWORD u) {
    for (const UNICODERANGE& r : a)
        if (u >= r.dwFirst && u <= r.dwLast) return true;
    return false;
}

TEST(CodePoints, RangesAreAscendingAndHoldWhatTheFontMaps) {
    LOGFONT lf = MakeLogFont("IPAGothic", 18, SHIFTJIS_CHARSET, FW_NORMAL, false, 9);
    MonoDc dc(64, 18, &lf);
    const std::vector<UNICODERANGE> a = RangesOf(dc.hdc);
    ASSERT_GT(a.size(), 10u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_LE(a[i].dwFirst, a[i].dwLast);
        if (i > 0) { EXPECT_LT(a[i - 1].dwLast + 1, a[i].dwFirst) << "ranges that touch are one"; }
    }
    // Beyond code page 932 (Ā, U+301C) and the absent ™.
    EXPECT_TRUE(InRanges(a, 0x0100));
    EXPECT_TRUE(InRanges(a, 0x301C));
    EXPECT_TRUE(InRanges(a, 0x65E5));
    EXPECT_FALSE(InRanges(a, 0x2122));
    UNICODERANGE one{};
    EXPECT_EQ((int)a.size(), GetFontUnicodeRanges(dc.hdc, &one, 1));
    EXPECT_EQ(a[0].dwFirst, one.dwFirst);
    EXPECT_EQ(0, GetFontUnicodeRanges(nullptr, nullptr, 0));
}

// A code point draws the very pixels its Shift-JIS character draws, and
// measures the same; one the font does not map draws nothing.
TEST(CodePoints, ACodePointDrawsAsItsCodePageCharacter) {
    LOGFONT lf = MakeLogFont("IPAGothic", 18, SHIFTJIS_CHARSET, FW_NORMAL, false, 9);
    const struct {
        DWORD u;
        const char* pszSjis;
    } aCase[] = {{0x65E5, "\x93\xFA"}, {0x0041, "A"}, {0xFF71, "\xB1"}, {0x2500, "\x84\x9F"}};
    for (const auto& c : aCase) {
        SCOPED_TRACE(c.u);
        MonoDc byCode(40, 18, &lf), byPoint(40, 18, &lf);
        const int cb = (int)strlen(c.pszSjis);
        ASSERT_TRUE(TextOut(byCode.hdc, 3, 0, c.pszSjis, cb));
        ASSERT_TRUE(CodePointOut(byPoint.hdc, 3, 0, c.u));
        EXPECT_EQ(LOWORD(GetTextExtent(byCode.hdc, c.pszSjis, cb)), LOWORD(GetCodePointExtent(byPoint.hdc, c.u)));
        EXPECT_GT(byPoint.CountInk(0, 0, 40, 18), 0);
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 40; ++x) ASSERT_EQ(byCode.Ink(x, y), byPoint.Ink(x, y)) << x << "," << y;
    }
    MonoDc dc(40, 18, &lf);
    EXPECT_FALSE(CodePointOut(dc.hdc, 0, 0, 0x2122));
    EXPECT_EQ(0u, GetCodePointExtent(dc.hdc, 0x2122));
    EXPECT_EQ(0, dc.CountInk(0, 0, 40, 18));
}

}  // namespace
