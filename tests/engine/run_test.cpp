// A whole conversion run on IPA Gothic: three files read back by FreeType's
// BDF driver and by bdftopcf, ink where code page 932 and the font have a
// character, glyphs where FreeType puts them; and the failures of a run.
#include "engine_support.h"
#include "app/winmain.h"
#include "gdi/gdi_surface.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <iconv.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace engine_test;

namespace {

std::string TestFontPath(const char* pszName) {
    const char* pszBin = getenv("TOBAXIL_BINARY_DIR");
    return std::string(pszBin ? pszBin : ".") + "/tests/fonts/" + pszName;
}

// The Unicode character of code page 932 bytes, or 0 when unassigned.
uint32_t Cp932ToUnicode(const std::string& sBytes) {
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == (iconv_t)-1) return 0;
    char* pIn = const_cast<char*>(sBytes.data());
    size_t cbIn = sBytes.size();
    uint32_t au[4] = {0, 0, 0, 0};
    char* pOut = (char*)au;
    size_t cbOut = sizeof(au);
    size_t n = iconv(cd, &pIn, &cbIn, &pOut, &cbOut);
    iconv_close(cd);
    if (n == (size_t)-1 || cbIn != 0 || sizeof(au) - cbOut != 4) return 0;
    return au[0];
}

// Glyphs of a font file as FreeType's charmap lists them.
long CountCharmapGlyphs(FT_Library ft, const std::string& sPath) {
    FT_Face face = 0;
    if (FT_New_Face(ft, sPath.c_str(), 0, &face) != 0) return -1;
    if (face->charmap == nullptr && face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    long n = 0;
    FT_UInt nIndex = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &nIndex); nIndex != 0; c = FT_Get_Next_Char(face, c, &nIndex)) n++;
    FT_Done_Face(face);
    return n;
}

const char* const apszFile[3] = {"ipag.a18", "ipag.r18", "ipag.k18"};

// The three-file run, made once for the suite.
struct IpaRun {
    TempDir dir;
    std::unique_ptr<DLGWORK> pWork;
    int nSteps = 0;
    std::vector<std::string> asMessages;
    BDF_FILE abdf[3];
    bool abParsed[3] = {false, false, false};
    TEXTMETRIC tm{};         // zenkaku font as the run realised it
    int nEmX = 0, nEmY = 0;  // its em size in pixels
};
IpaRun* pRun = nullptr;

class IpaRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InstallHost();
        pRun = new IpaRun();
        pRun->pWork = MakeIpaWork(pRun->dir.Dos());
        pRun->nSteps = RunToEnd(*pRun->pWork);
        pRun->asMessages = MessageTexts();
        for (int i = 0; i < 3; i++) pRun->abParsed[i] = ParseBdf(ReadWhole(pRun->dir.File(apszFile[i])), pRun->abdf[i]);
        pRun->tm = pRun->pWork->fcwork.tm;
        pRun->nEmY = gdi::RealisedEmPixels(pRun->pWork->fcwork.hDC);
    }
    static void TearDownTestSuite() {
        pRun->pWork->fcwork.Cleanup();
        delete pRun;
        pRun = nullptr;
    }
};

}  // namespace

TEST_F(IpaRunTest, WritesThreeCompleteFiles) {
    EXPECT_EQ(pRun->nSteps, 256 + 256 + 8836);
    EXPECT_TRUE(pRun->asMessages.empty());
    EXPECT_EQ(bConvert, 0);
    EXPECT_EQ(pRun->pWork->fp, nullptr);
    const unsigned auCount[3] = {256, 256, 8836};
    for (int i = 0; i < 3; i++) {
        const BDF_FILE& bdf = pRun->abdf[i];
        ASSERT_TRUE(pRun->abParsed[i]) << apszFile[i];
        EXPECT_TRUE(bdf.bEndFont);
        EXPECT_TRUE(bdf.bAllCrLf);
        ASSERT_EQ(bdf.aGlyphs.size(), auCount[i]);
        EXPECT_EQ(bdf.HeaderValue("CHARS"), std::to_string(auCount[i]));
        int k = i == 2 ? 2 : 1;
        EXPECT_EQ(bdf.HeaderValue("FONTBOUNDINGBOX"), std::to_string(9 * k + pRun->tm.tmOverhang) + " 18 0 0");
        for (const BDF_GLYPH& g : bdf.aGlyphs) {
            EXPECT_EQ(g.nDWidth, 9 * k);
            EXPECT_EQ(g.nBbxW, 9 * k);
            EXPECT_EQ(g.nBbxH, 18);
            EXPECT_EQ(g.nBbxY, 0);
        }
    }
    // Codes in order: columns within rows.
    const BDF_FILE& k = pRun->abdf[2];
    EXPECT_EQ(k.aGlyphs[0].sStartChar, "0x2121");
    EXPECT_EQ(k.aGlyphs[0].uCode, 8481u);
    EXPECT_EQ(k.aGlyphs[94].uCode, 0x2221u);
    EXPECT_EQ(k.aGlyphs.back().sStartChar, "0x7e7e");
    EXPECT_EQ(pRun->abdf[0].aGlyphs[0x41].sStartChar, "0x0041");
    EXPECT_EQ(pRun->abdf[0].aGlyphs[0x41].uCode, 65u);
    EXPECT_EQ(k.HeaderValue("DEFAULT_CHAR"), "8481");
    EXPECT_EQ(pRun->abdf[1].HeaderValue("CHARSET_REGISTRY"), "\"jisx0201.1976\"");
}

TEST_F(IpaRunTest, FreeTypeAndBdftopcfReadTheFilesBack) {
    FT_Library ft;
    ASSERT_EQ(FT_Init_FreeType(&ft), 0);
    const long anCount[3] = {256, 256, 8836};
    for (int i = 0; i < 3; i++) {
        std::string sBdf = pRun->dir.File(apszFile[i]);
        EXPECT_EQ(CountCharmapGlyphs(ft, sBdf), anCount[i]) << sBdf;
        std::string sPcf = sBdf + ".pcf";
        std::string sCommand = "bdftopcf -o '" + sPcf + "' '" + sBdf + "' 2>&1";
        EXPECT_EQ(system(sCommand.c_str()), 0) << sCommand;
        EXPECT_EQ(CountCharmapGlyphs(ft, sPcf), anCount[i]) << sPcf;
    }
    FT_Done_FreeType(ft);
}

namespace {

using INK = std::set<std::pair<int, int>>;

// FreeType's own image of a character, the way the platform renders it
// (normal hinting, monochrome), at the run's em size, with the pen at xPen
// and the baseline on row nAscent, clipped to a box of nWidth x nHeight.
class FreeTypeImages {
public:
    explicit FreeTypeImages(int nEmY) {
        m_bOk = FT_Init_FreeType(&m_ft) == 0 && FT_New_Face(m_ft, TestFontPath("ipag.ttf").c_str(), 0, &m_face) == 0;
        if (!m_bOk) return;
        auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2);
        // X(dots) 9 makes the average width 9 pixels: that fixes the horizontal em.
        long nEmX64 = (9L * m_face->units_per_EM * 64 + os2->xAvgCharWidth / 2) / os2->xAvgCharWidth;
        m_bOk = FT_Set_Char_Size(m_face, nEmX64, (FT_F26Dot6)nEmY * 64, 72, 72) == 0;
    }
    ~FreeTypeImages() {
        if (m_face) FT_Done_Face(m_face);
        if (m_ft) FT_Done_FreeType(m_ft);
    }
    bool bOk() const { return m_bOk; }
    INK Image(uint32_t u, int xPen, int nAscent, int nWidth, int nHeight) {
        INK ink;
        if (FT_Get_Char_Index(m_face, u) == 0) return ink;
        if (FT_Load_Char(m_face, u, FT_LOAD_TARGET_NORMAL) != 0 ||
            FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_MONO) != 0)
            return ink;
        const FT_GlyphSlot slot = m_face->glyph;
        for (unsigned py = 0; py < slot->bitmap.rows; py++) {
            const unsigned char* row = slot->bitmap.buffer + (long)py * slot->bitmap.pitch;
            for (unsigned px = 0; px < slot->bitmap.width; px++) {
                if (!((row[px >> 3] >> (7 - (px & 7))) & 1)) continue;
                int x = xPen + slot->bitmap_left + (int)px;
                int y = nAscent - slot->bitmap_top + (int)py;
                if (x >= 0 && x < nWidth && y >= 0 && y < nHeight) ink.insert({x, y});
            }
        }
        return ink;
    }

private:
    FT_Library m_ft = nullptr;
    FT_Face m_face = nullptr;
    bool m_bOk = false;
};

INK GlyphInk(const BDF_GLYPH& g) {
    INK ink;
    for (int y = 0; y < g.nBbxH; y++)
        for (int x = 0; x < g.nBbxW; x++)
            if (g.Pixel(x, y)) ink.insert({x, y});
    return ink;
}

// The glyph of bytes in the run's Shift-JIS font, as FreeType places it in
// a cell of 9 pixels per byte.
INK Expected(FreeTypeImages& ft, const std::string& sBytes, uint32_t u) {
    int cb = (int)sBytes.size();
    int w = LOWORD(GetTextExtent(pRun->pWork->fcwork.hDC, sBytes.data(), cb));
    return ft.Image(u, (9 * cb - w) / 2, pRun->tm.tmAscent, 9 * cb, 18);
}

}  // namespace

// Every glyph of the zenkaku file sits where FreeType puts it: its own
// image on the baseline row tmAscent, at the pen position that centres the
// character's advance in its cells. Codes that code page 932 leaves
// unassigned stay blank.
TEST_F(IpaRunTest, ZenkakuGlyphsAreFreeTypesImages) {
    ASSERT_GT(pRun->nEmY, 0);
    FreeTypeImages ft(pRun->nEmY);
    ASSERT_TRUE(ft.bOk());
    int nInked = 0, nBlank = 0, nWrong = 0;
    for (const BDF_GLYPH& g : pRun->abdf[2].aGlyphs) {
        unsigned short wSjis = FONTCONVWORK::JisToSjis((unsigned short)g.uCode);
        std::string sBytes = {(char)(wSjis >> 8), (char)(wSjis & 0xFF)};
        uint32_t u = Cp932ToUnicode(sBytes);
        unsigned nRow = g.uCode >> 8;
        bool bUnassignedRow = (nRow >= 0x29 && nRow <= 0x2C) || nRow == 0x2E || nRow == 0x2F ||
                              (nRow >= 0x75 && nRow <= 0x78) || nRow == 0x7D || nRow == 0x7E;
        INK actual = GlyphInk(g);
        if (bUnassignedRow || u == 0) {
            EXPECT_EQ(u, 0u) << std::hex << g.uCode;
            EXPECT_TRUE(actual.empty()) << "unassigned JIS " << std::hex << g.uCode;
            nBlank++;
            continue;
        }
        INK expected = Expected(ft, sBytes, u);
        if (actual != expected && ++nWrong <= 10)
            ADD_FAILURE() << "JIS " << std::hex << g.uCode << " U+" << u << " differs from FreeType";
        if (!actual.empty()) nInked++;
    }
    EXPECT_EQ(nWrong, 0);
    EXPECT_GT(nInked, 6800);
    EXPECT_GE(nBlank, 94 * 14);
}

// The hankaku file: ASCII and the half-width katakana of code page 932 (the
// back-slash and back-quote are the turned substitutes).
TEST_F(IpaRunTest, HankakuGlyphsAreFreeTypesImages) {
    FreeTypeImages ft(pRun->nEmY);
    ASSERT_TRUE(ft.bOk());
    for (unsigned c = 0x20; c <= 0xDF; c++) {
        if ((c >= 0x7F && c <= 0xA0) || c == 0x5C || c == 0x60) continue;
        std::string sByte(1, (char)c);
        uint32_t u = Cp932ToUnicode(sByte);
        ASSERT_NE(u, 0u) << std::hex << c;
        EXPECT_EQ(GlyphInk(pRun->abdf[1].aGlyphs[c]), Expected(ft, sByte, u)) << std::hex << c;
    }
    EXPECT_FALSE(pRun->abdf[1].aGlyphs[0x20].bInk());
    EXPECT_TRUE(pRun->abdf[1].aGlyphs[0x5C].bInk());
    EXPECT_TRUE(pRun->abdf[1].aGlyphs[0x60].bInk());
}

// Japanese punctuation and kana at a glance: the rows of the glyph box from
// the top, with the baseline row tmAscent, equal FreeType's.
TEST_F(IpaRunTest, PunctuationAndKanaOnTheBaseline) {
    FreeTypeImages ft(pRun->nEmY);
    ASSERT_TRUE(ft.bOk());
    struct CASE {
        unsigned uJis;
        const char* pszSjis;
        uint32_t u;
    } aCase[] = {
        {0x2122, "\x81\x41", 0x3001},  // IDEOGRAPHIC COMMA
        {0x2123, "\x81\x42", 0x3002},  // IDEOGRAPHIC FULL STOP
        {0x2422, "\x82\xA0", 0x3042},  // HIRAGANA A
        {0x2522, "\x83\x41", 0x30A2},  // KATAKANA A
    };
    for (const CASE& c : aCase) {
        const BDF_GLYPH& g = pRun->abdf[2].aGlyphs[((c.uJis >> 8) - 0x21) * 94 + (c.uJis & 0xFF) - 0x21];
        ASSERT_EQ(g.uCode, c.uJis);
        INK expected = Expected(ft, c.pszSjis, c.u);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(GlyphInk(g), expected) << std::hex << c.uJis;
    }
    // The comma and the full stop sit on the lower left, just above the baseline.
    INK comma = GlyphInk(pRun->abdf[2].aGlyphs[1]);
    int yLowest = 0;
    for (auto [x, y] : comma) yLowest = std::max(yLowest, y);
    EXPECT_LE(yLowest, pRun->tm.tmAscent);
    EXPECT_GE(yLowest, pRun->tm.tmAscent - 3);
}

// The alphabet file is drawn in the ANSI character set: code page 1252,
// never substituted; its ASCII glyphs are the hankaku file's.
TEST_F(IpaRunTest, AlphabetGlyphsAreAnsi) {
    FreeTypeImages ft(pRun->nEmY);
    ASSERT_TRUE(ft.bOk());
    const BDF_FILE& a = pRun->abdf[0];
    const BDF_FILE& r = pRun->abdf[1];
    for (unsigned c = 0x21; c <= 0x7E; c++) {
        if (c == 0x5C || c == 0x60) continue;
        EXPECT_EQ(GlyphInk(a.aGlyphs[c]), GlyphInk(r.aGlyphs[c])) << std::hex << c;
    }
    EXPECT_EQ(GlyphInk(a.aGlyphs[0x5C]), Expected(ft, "\\", 0x5C));
    EXPECT_EQ(GlyphInk(a.aGlyphs[0x60]), Expected(ft, "`", 0x60));
    EXPECT_NE(GlyphInk(a.aGlyphs[0x5C]), GlyphInk(r.aGlyphs[0x5C]));
    for (unsigned c = 0xC0; c <= 0xFF; c++) EXPECT_TRUE(a.aGlyphs[c].bInk()) << std::hex << c;
}
