// How a conversion run ends: stopped by the user, no file selected, a
// directory that is missing, a path too long, a font too large to draw.
#include "engine_support.h"
#include "app/winmain.h"
#include "host/headless/headless.h"
#include "crt/crt_hooks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

using namespace engine_test;

namespace {

bool bExists(const std::string& sPath) {
    struct stat st;
    return stat(sPath.c_str(), &st) == 0;
}

class RunFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallHost();
        pWork = MakeIpaWork(dir.Dos());
    }
    void TearDown() override {
        DosSetWriteFailAt(-1);
        pWork->FontConvStop();
        pWork->fcwork.Cleanup();
    }
    TempDir dir;
    std::unique_ptr<DLGWORK> pWork;
};

}  // namespace

// A stopped file is dropped: its name keeps the earlier file.
TEST_F(RunFailureTest, StopInTheMiddleOfTheHankakuFile) {
    const std::string sEarlier = "STARTFONT 2.1\r\nCOMMENT an earlier run\r\nENDFONT\r\n";
    WriteWhole(dir.File("ipag.r18"), sEarlier);
    pWork->FontConvBegin();
    for (int i = 0; i < 256 + 100; i++) ASSERT_EQ(pWork->FontConvLoop(), 1);
    EXPECT_EQ(pWork->nConvFile, XLFD_CHARSET_HANKAKU);
    EXPECT_EQ(pWork->FontConvStop(), 1);
    EXPECT_EQ(bConvert, 0);
    EXPECT_EQ(pWork->fp, nullptr);

    BDF_FILE alpha, hankaku;
    ASSERT_TRUE(ParseBdf(ReadWhole(dir.File("ipag.a18")), alpha));
    EXPECT_TRUE(alpha.bEndFont);
    EXPECT_EQ(alpha.aGlyphs.size(), 256u);
    EXPECT_EQ(ReadWhole(dir.File("ipag.r18")), sEarlier);
    EXPECT_EQ(Entries(dir.Posix()), std::vector<std::string>({"ipag.a18", "ipag.r18"}));
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(RunFailureTest, NoFileSelectedEndsAtOnce) {
    pWork->nAlphaCharSet = pWork->nHankakuCharSet = pWork->nZenkakuCharSet = -1;
    pWork->FontConvBegin();
    EXPECT_EQ(bConvert, 1);
    EXPECT_EQ(pWork->FontConvLoop(), 0);
    EXPECT_EQ(bConvert, 0);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_FALSE(bExists(dir.File("ipag.a18")));
}

TEST_F(RunFailureTest, OnlyTheZenkakuFile) {
    pWork->nAlphaCharSet = pWork->nHankakuCharSet = -1;
    EXPECT_EQ(RunToEnd(*pWork), 8836);
    EXPECT_FALSE(bExists(dir.File("ipag.a18")));
    EXPECT_FALSE(bExists(dir.File("ipag.r18")));
    EXPECT_TRUE(bExists(dir.File("ipag.k18")));
}

TEST_F(RunFailureTest, MissingDirectory) {
    std::string sDir = dir.Dos() + "missing\\";
    snprintf(pWork->szOutDir, sizeof(pWork->szOutDir), "%s", sDir.c_str());
    EXPECT_EQ(RunToEnd(*pWork), 0);
    EXPECT_EQ(bConvert, 0);
    std::string sPath = sDir + "ipag.a18";
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>({"can't open '" + sPath + "'", "Write error on FILE '" + sPath + "'"}));
    for (const auto& r : headless::MessageBoxes()) {
        EXPECT_EQ(r.sCaption, "tobaxil Ver. 0.2");
        EXPECT_EQ(r.fuStyle, (UINT)(MB_ICONSTOP | MB_OK));
    }
    EXPECT_FALSE(bExists(dir.Posix() + "/missing"));
}

// A directory of 255 characters and a file name do not fit the path field:
// the file is not opened and the whole path is reported.
TEST_F(RunFailureTest, PathLongerThanItsField) {
    std::string sDir = "z:\\" + std::string(251, 'd') + "\\";
    ASSERT_EQ(sDir.size(), 255u);
    strcpy(pWork->szOutDir, sDir.c_str());
    EXPECT_EQ(RunToEnd(*pWork), 0);
    std::string sPath = sDir + "ipag.a18";
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>({"can't open '" + sPath + "'", "Write error on FILE '" + sPath + "'"}));
    EXPECT_EQ(strlen(pWork->szPath), 255u);
}

// A font too wide for the rasterizer's bitmap (four DejaVu Serif cells of
// an average width of 2048 pixels exceed a 16-bit bitmap): the set-up
// reports itself, the header step ends before any file is created or any
// glyph is drawn, and the run ends with the write error for that file.
TEST_F(RunFailureTest, RasterizerSetupFailsBeforeTheFile) {
    strcpy(pWork->lf.lfFaceName, "DejaVu Serif");
    pWork->lf.lfHeight = 16;
    pWork->lf.lfWidth = 2048;
    EXPECT_EQ(RunToEnd(*pWork), 0);
    EXPECT_EQ(bConvert, 0);
    EXPECT_EQ(pWork->fp, nullptr);
    EXPECT_EQ(pWork->fcwork.lpbyPatBuf, nullptr);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>({"Not enough memory", "Write error on FILE '" + dir.Dos() + "ipag.a18'"}));
    EXPECT_FALSE(bExists(dir.File("ipag.a18")));
    EXPECT_FALSE(bExists(dir.File("ipag.r18")));
}

TEST_F(RunFailureTest, NewRunStartsAfresh) {
    pWork->nHankakuCharSet = pWork->nZenkakuCharSet = -1;
    EXPECT_EQ(RunToEnd(*pWork), 256);
    EXPECT_EQ(RunToEnd(*pWork), 256);
    BDF_FILE alpha;
    ASSERT_TRUE(ParseBdf(ReadWhole(dir.File("ipag.a18")), alpha));
    EXPECT_TRUE(alpha.bEndFont);
    EXPECT_EQ(alpha.aGlyphs.size(), 256u);
}

// ---------------------------------------------------------------------------
// A full disk: the run ends with "Write error on FILE" wherever the bytes
// stop reaching the file, also when only the last flush of a file fails.

namespace {

class WriteFailureTest : public RunFailureTest {
protected:
    // The alphabet file of a good run, and its size.
    void SetUp() override {
        RunFailureTest::SetUp();
        pWork->nZenkakuCharSet = -1;
        RunToEnd(*pWork);
        sGoodAlpha = ReadWhole(dir.File("ipag.a18"));
        sGoodHankaku = ReadWhole(dir.File("ipag.r18"));
        ASSERT_GT(sGoodAlpha.size(), 10000u);
        // Earlier files of both names, which a failed file must leave alone.
        WriteWhole(dir.File("ipag.a18"), sEarlierAlpha);
        WriteWhole(dir.File("ipag.r18"), sEarlierHankaku);
        headless::ClearMessageBoxes();
    }
    void ExpectFailedAt(long long nLimit, const char* pszFile) {
        DosSetWriteFailAt(nLimit);
        RunToEnd(*pWork);
        EXPECT_EQ(bConvert, 0);
        EXPECT_EQ(pWork->fp, nullptr);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>({"Write error on FILE '" + dir.Dos() + pszFile + "'"}));
        EXPECT_EQ(Entries(dir.Posix()), std::vector<std::string>({"ipag.a18", "ipag.r18"}));
    }
    std::string sGoodAlpha, sGoodHankaku;
    const std::string sEarlierAlpha = "earlier ipag.a18\r\n", sEarlierHankaku = "earlier ipag.r18\r\n";
};

}  // namespace

TEST_F(WriteFailureTest, InTheHeader) {
    ExpectFailedAt(100, "ipag.a18");
    EXPECT_EQ(ReadWhole(dir.File("ipag.a18")), sEarlierAlpha);
    EXPECT_EQ(ReadWhole(dir.File("ipag.r18")), sEarlierHankaku);
}

TEST_F(WriteFailureTest, InAGlyph) {
    long long nLimit = (long long)sGoodAlpha.size() / 2;
    ExpectFailedAt(nLimit, "ipag.a18");
    EXPECT_EQ(ReadWhole(dir.File("ipag.a18")), sEarlierAlpha);
    EXPECT_EQ(ReadWhole(dir.File("ipag.r18")), sEarlierHankaku);
}

// Only "ENDFONT" is missing: the file is not taken for complete.
TEST_F(WriteFailureTest, AtEndFont) {
    for (size_t nMissing : {9u, 3u, 1u}) {
        headless::ClearMessageBoxes();
        ExpectFailedAt((long long)(sGoodAlpha.size() - nMissing), "ipag.a18");
        EXPECT_EQ(ReadWhole(dir.File("ipag.a18")), sEarlierAlpha);
        EXPECT_EQ(ReadWhole(dir.File("ipag.r18")), sEarlierHankaku);
    }
}

TEST_F(WriteFailureTest, InTheSecondFile) {
    ExpectFailedAt((long long)(sGoodAlpha.size() + 5000), "ipag.r18");
    EXPECT_EQ(ReadWhole(dir.File("ipag.a18")), sGoodAlpha);
    EXPECT_EQ(ReadWhole(dir.File("ipag.r18")), sEarlierHankaku);
}
