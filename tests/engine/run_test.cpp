// A whole conversion run on IPA Gothic: three files read back by FreeType's
// BDF driver and by bdftopcf, ink where code page 932 and the font have a
// character, glyphs where FreeType puts them; and the failures of a run.
#include "engine_support.h"
#include "app/winmain.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

using namespace engine_test;

namespace {

std::string TestFontPath(const char* pszName)
{
    const char* pszBin = getenv("TOBAXIL_BINARY_DIR");
    return std::string(pszBin ? pszBin : ".") + "/tests/fonts/" + pszName;
}

bool bExists(const std::string& sPath)
{
    struct stat st;
    return stat(sPath.c_str(), &st) == 0;
}

// The Unicode character of code page 932 bytes, or 0 when unassigned.
uint32_t Cp932ToUnicode(const std::string& sBytes)
{
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == (iconv_t)-1)
        return 0;
    char* pIn = const_cast<char*>(sBytes.data());
    size_t cbIn = sBytes.size();
    uint32_t au[4] = {0, 0, 0, 0};
    char* pOut = (char*)au;
    size_t cbOut = sizeof(au);
    size_t n = iconv(cd, &pIn, &cbIn, &pOut, &cbOut);
    iconv_close(cd);
    if (n == (size_t)-1 || cbIn != 0 || sizeof(au) - cbOut != 4)
        return 0;
    return au[0];
}

// Glyphs of a font file as FreeType's charmap lists them.
long CountCharmapGlyphs(FT_Library ft, const std::string& sPath)
{
    FT_Face face = 0;
    if (FT_New_Face(ft, sPath.c_str(), 0, &face) != 0)
        return -1;
    long n = 0;
    FT_UInt nIndex = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &nIndex); nIndex != 0; c = FT_Get_Next_Char(face, c, &nIndex))
        n++;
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
    TEXTMETRIC tm{};        // zenkaku font as the run realised it
    int nEmX = 0, nEmY = 0; // its em size in pixels
};
IpaRun* pRun = nullptr;

class IpaRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallHost();
        pRun = new IpaRun();
        pRun->pWork = MakeIpaWork(pRun->dir.Dos());
        pRun->nSteps = RunToEnd(*pRun->pWork);
        pRun->asMessages = MessageTexts();
        for (int i = 0; i < 3; i++)
            pRun->abParsed[i] = ParseBdf(ReadWhole(pRun->dir.File(apszFile[i])), pRun->abdf[i]);
        pRun->tm = pRun->pWork->fcwork.tm;
    }
    static void TearDownTestSuite()
    {
        pRun->pWork->fcwork.Cleanup();
        delete pRun;
        pRun = nullptr;
    }
};

}  // namespace

TEST_F(IpaRunTest, WritesThreeCompleteFiles)
{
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

TEST_F(IpaRunTest, FreeTypeAndBdftopcfReadTheFilesBack)
{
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

// Ink exactly where code page 932 maps a code to a character that IPA
// Gothic draws with ink; blank where code page 932 leaves the code unassigned.
TEST_F(IpaRunTest, InkFollowsCodePage932)
{
    FT_Library ft;
    ASSERT_EQ(FT_Init_FreeType(&ft), 0);
    FT_Face face = 0;
    ASSERT_EQ(FT_New_Face(ft, TestFontPath("ipag.ttf").c_str(), 0, &face), 0);
    FT_Set_Pixel_Sizes(face, 18, 18);
    auto bFontInks = [&](uint32_t u) {
        if (FT_Get_Char_Index(face, u) == 0)
            return false;
        if (FT_Load_Char(face, u, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            return false;
        return face->glyph->bitmap.rows > 0 && face->glyph->bitmap.width > 0;
    };

    int nInked = 0, nBlank = 0;
    for (const BDF_GLYPH& g : pRun->abdf[2].aGlyphs) {
        unsigned short wSjis = FONTCONVWORK::JisToSjis((unsigned short)g.uCode);
        std::string sBytes = {(char)(wSjis >> 8), (char)(wSjis & 0xFF)};
        uint32_t u = Cp932ToUnicode(sBytes);
        unsigned nRow = g.uCode >> 8;
        bool bUnassignedRow = (nRow >= 0x29 && nRow <= 0x2C) || nRow == 0x2E || nRow == 0x2F ||
                              (nRow >= 0x75 && nRow <= 0x78) || nRow == 0x7D || nRow == 0x7E;
        if (bUnassignedRow)
            EXPECT_EQ(u, 0u) << std::hex << g.uCode;
        if (u == 0) {
            EXPECT_FALSE(g.bInk()) << "unassigned JIS " << std::hex << g.uCode;
            nBlank++;
        } else if (bFontInks(u)) {
            EXPECT_TRUE(g.bInk()) << "JIS " << std::hex << g.uCode << " U+" << u;
            nInked++;
        }
    }
    EXPECT_GT(nInked, 6800);
    EXPECT_GT(nBlank, 1500);

    // The hankaku file: ASCII and half-width katakana of code page 932.
    for (unsigned c = 0x21; c <= 0xDF; c++) {
        if (c >= 0x7F && c <= 0xA0)
            continue;
        uint32_t u = Cp932ToUnicode(std::string(1, (char)c));
        if (u != 0 && bFontInks(u))
            EXPECT_TRUE(pRun->abdf[1].aGlyphs[c].bInk()) << std::hex << c;
    }
    EXPECT_FALSE(pRun->abdf[1].aGlyphs[0x20].bInk());
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
}
