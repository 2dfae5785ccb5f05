// The width asked for is the width of a half-width character in every kind
// of scalable font: a Type 1 face (no OS/2 table), its OpenType twin, and a
// CJK face whose OS/2 average is taken over its full-width ideographs.
#include "gdi_fixture.h"
#include "gdi/app_fonts.h"

#include <ostream>
#include <string>
#include <vector>

using namespace gditest;

namespace {

struct WidthCase {
    const char* pszFile;
    const char* pszFace;
    int nCharSet;
    int nWidth, nHeight;
    const char* pszHalf;  // characters one cell wide
    const char* pszFull;  // characters two cells wide ("" for none)
};

const WidthCase kCases[] = {
    {"/usr/share/fonts/X11/Type1/NimbusMonoPS-Regular.pfb", "Nimbus Mono PS", ANSI_CHARSET, 9, 18, "emAW", ""},
    {"/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf", "Nimbus Mono PS", ANSI_CHARSET, 9, 18, "emAW",
     ""},
    // ｱ (half-width katakana) and 漢, 一 in Shift-JIS.
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Noto Sans CJK JP", SHIFTJIS_CHARSET, 8, 16, "\xB1",
     "\x8A\xBF\x88\xEA"},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Noto Sans CJK JP", SHIFTJIS_CHARSET, 9, 18, "\xB1",
     "\x8A\xBF\x88\xEA"},
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.pszFile; }

// The columns that hold ink when the text is drawn at the left edge.
int InkColumns(const MonoDc& dc, int w, int h) {
    int nFirst = -1, nLast = -1;
    for (int x = 0; x < w; ++x)
        if (dc.CountInk(x, 0, x + 1, h) > 0) {
            if (nFirst < 0) nFirst = x;
            nLast = x;
        }
    return nFirst < 0 ? 0 : nLast - nFirst + 1;
}

class AskedWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(AskedWidth, HalfWidthCharactersFillTheCellAndFullWidthTwo) {
    const WidthCase& c = GetParam();
    std::vector<std::string> aFamilies;
    std::string sError;
    ASSERT_TRUE(gdi::AddApplicationFont(c.pszFile, aFamilies, sError)) << c.pszFile << ": " << sError;
    LOGFONT lf = MakeLogFont(c.pszFace, c.nHeight, c.nCharSet, FW_NORMAL, false, c.nWidth);
    MonoDc dc(8 * c.nWidth, c.nHeight, &lf);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc.hdc, &tm));
    EXPECT_EQ(tm.tmAveCharWidth, c.nWidth);
    for (const char* p = c.pszHalf; *p; ++p)
        EXPECT_EQ(LOWORD(GetTextExtent(dc.hdc, p, 1)), c.nWidth) << c.pszFile << " '" << *p << "'";
    for (const char* p = c.pszFull; *p; p += 2) {
        EXPECT_EQ(LOWORD(GetTextExtent(dc.hdc, p, 2)), 2 * c.nWidth) << c.pszFile;
        // An ideograph spans most of its double cell, not half of it.
        PatBlt(dc.hdc, 0, 0, 8 * c.nWidth, c.nHeight, BLACKNESS);
        TextOut(dc.hdc, 0, 0, p, 2);
        EXPECT_GE(InkColumns(dc, 8 * c.nWidth, c.nHeight), 2 * c.nWidth * 3 / 4) << c.pszFile;
    }
}

std::string CaseName(const ::testing::TestParamInfo<WidthCase>& info) {
    std::string s = info.param.pszFile;
    s = s.substr(s.rfind('/') + 1);
    std::string sName;
    for (char ch : s)
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) sName += ch;
    return sName + "_" + std::to_string(info.param.nWidth) + "x" + std::to_string(info.param.nHeight);
}

INSTANTIATE_TEST_SUITE_P(Faces, AskedWidth, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
