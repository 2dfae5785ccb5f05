// GDI walks double-byte text by KERNEL's one rule: the extent and the
// drawing of a string are those of its characters one after another, a lone
// lead byte (also the last one) being a missing glyph of its own.
#include "gdi_fixture.h"
#include "support/codepage_cases.h"

namespace {

using codepage_cases::Case;
using gditest::MakeLogFont;
using gditest::MonoDc;

class GdiCodePageRule : public ::testing::TestWithParam<Case> {};

TEST_P(GdiCodePageRule, ExtentAndTextOutAreThoseOfTheCharacters) {
    const Case& c = GetParam();
    LOGFONT lf = MakeLogFont("IPAGothic", 16, SHIFTJIS_CHARSET);
    MonoDc whole(96, 16, &lf), pieces(96, 16, &lf);
    int x = 0;
    size_t i = 0;
    for (int n : c.aLengths) {
        TextOut(pieces.hdc, x, 0, c.sBytes.data() + i, n);
        x += LOWORD(GetTextExtent(pieces.hdc, c.sBytes.data() + i, n));
        i += (size_t)n;
    }
    EXPECT_EQ(LOWORD(GetTextExtent(whole.hdc, c.sBytes.data(), (int)c.sBytes.size())), x);
    TextOut(whole.hdc, 0, 0, c.sBytes.data(), (int)c.sBytes.size());
    for (int y = 0; y < 16; ++y)
        for (int px = 0; px < 96; ++px)
            ASSERT_EQ(whole.Ink(px, y), pieces.Ink(px, y)) << "first differing pixel (" << px << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(Table, GdiCodePageRule, ::testing::ValuesIn(codepage_cases::Cases()),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST(GdiCodePage, ALoneLeadByteAdvancesAsAMissingGlyph) {
    LOGFONT lf = MakeLogFont("IPAGothic", 16, SHIFTJIS_CHARSET);
    MonoDc dc(64, 16, &lf);
    int nMissing = LOWORD(GetTextExtent(dc.hdc, "\x80", 1));  // unassigned in code page 932
    EXPECT_EQ(LOWORD(GetTextExtent(dc.hdc, "\x82", 1)), nMissing);
    EXPECT_EQ(LOWORD(GetTextExtent(dc.hdc,
                                   "\x82"
                                   "1",
                                   2)),
              nMissing + LOWORD(GetTextExtent(dc.hdc, "1", 1)));
    TextOut(dc.hdc, 0, 0, "\x82", 1);
    EXPECT_EQ(dc.CountInk(0, 0, 64, 16), 0);
}

}  // namespace
