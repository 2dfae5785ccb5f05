// GetFontData: a TrueType table of the DC's font, whole, in part, by size;
// GDI_ERROR for a table the font lacks, an offset past it, a bitmap font.
#include "gdi_fixture.h"

#include <cstring>
#include <string>
#include <vector>

using namespace gditest;

namespace {

constexpr DWORD kName = 0x656D616E;  // 'name'
constexpr DWORD kOs2 = 0x322F534F;   // 'OS/2'
constexpr DWORD kNone = 0x656E6F6E;  // 'none'

TEST(FontData, TablesOfTheSelectedFont) {
    LOGFONT lf = MakeLogFont("IPAGothic", 18, SHIFTJIS_CHARSET);
    MonoDc dc(8, 8, &lf);
    const struct {
        DWORD dwTable;
        DWORD cbWhole;
    } kCases[] = {{kName, 2446}, {kOs2, 96}, {0, 6235344}};
    for (const auto& c : kCases) EXPECT_EQ(GetFontData(dc.hdc, c.dwTable, 0, nullptr, 0), c.cbWhole) << c.dwTable;
    // OS/2's vendor, at byte 58, read alone and within the whole table.
    char achVendor[5] = {};
    EXPECT_EQ(GetFontData(dc.hdc, kOs2, 58, achVendor, 4), 4u);
    EXPECT_STREQ(achVendor, "IPA ");
    std::vector<unsigned char> aOs2(200, 0xEE);
    EXPECT_EQ(GetFontData(dc.hdc, kOs2, 0, aOs2.data(), (DWORD)aOs2.size()), 96u);  // no more than the table
    EXPECT_EQ(std::memcmp(aOs2.data() + 58, "IPA ", 4), 0);
    EXPECT_EQ(aOs2[96], 0xEE);
    EXPECT_EQ(GetFontData(dc.hdc, kOs2, 90, nullptr, 0), 6u);
    EXPECT_EQ(GetFontData(dc.hdc, kOs2, 97, nullptr, 0), GDI_ERROR);
    EXPECT_EQ(GetFontData(dc.hdc, kNone, 0, nullptr, 0), GDI_ERROR);
}

TEST(FontData, NoTablesInABitmapFontOrWithoutAFont) {
    LOGFONT lf = MakeLogFont("TbxFixture", 16, ANSI_CHARSET);
    MonoDc dc(8, 8, &lf);
    EXPECT_EQ(GetFontData(dc.hdc, kName, 0, nullptr, 0), GDI_ERROR);
    EXPECT_EQ(GetFontData(nullptr, kName, 0, nullptr, 0), GDI_ERROR);
}

}  // namespace
