// tobaxil-batch --cells: a run for each cell, whose files are those a run
// of that size alone writes; the OTB files of the sizes that share one; a
// failed run that installs nothing; bad lists refused before any run.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "batch_support.h"

namespace {

using namespace batchtest;

const std::string kFont = "--font=IPA Gothic";

size_t FilesIn(const fs::path& dir) {
    return (size_t)std::distance(fs::directory_iterator(dir), fs::directory_iterator());
}

// IPA Gothic has its baseline 15 of 18 rows down at 9 x 18 and 20 of 24 at
// 12 x 24, but 13 of 16 at 8 x 16: the first two share the OTB files.
TEST(BatchCells, EachCellIsTheRunOfThatSize) {
    TempDir cells;
    RESULT r =
        RunBatch({kFont, "--cells=12x24,8x16,9x18", "--name=ipag", "--output-dir=" + cells.Path().string(), "--otb"});
    ASSERT_EQ(r.nExit, 0) << r.sErr;
    EXPECT_EQ(r.sOut,
              "wrote ipag.a24, ipag.r24, ipag.k24, ipag.a16, ipag.r16, ipag.k16, ipag.a18, ipag.r18, "
              "ipag.k18, ipag.m16.bdf, ipag.m18.bdf, ipag.m24.bdf, ipag.u16.bdf, ipag.u18.bdf, ipag.u24.bdf, "
              "ipag.w16.bdf, ipag.w18.bdf, ipag.w24.bdf, ipag.u16.otb, ipag.u18-24.otb (18, 24 px), "
              "ipag.w16.otb, ipag.w18-24.otb (18, 24 px) in " +
                  cells.Path().string() + "\n");
    EXPECT_EQ(FilesIn(cells.Path()), 22u);
    for (const auto& [sWidth, sHeight] :
         std::vector<std::pair<std::string, std::string>>{{"12", "24"}, {"8", "16"}, {"9", "18"}}) {
        TempDir single;
        r = RunBatch(
            {kFont, "-x", sWidth, "-y", sHeight, "--name=ipag", "--output-dir=" + single.Path().string(), "--otb"});
        ASSERT_EQ(r.nExit, 0) << r.sErr;
        std::vector<std::string> aSame = {"a", "r", "k", "u.bdf", "w.bdf"};
        if (sHeight == "16") aSame.insert(aSame.end(), {"u.otb", "w.otb"});  // a file of one size
        for (const std::string& sKind : aSame) {
            const std::string sFile = "ipag." + sKind.substr(0, 1) + sHeight + sKind.substr(1);
            ASSERT_TRUE(fs::exists(single.Path() / sFile)) << sFile;
            EXPECT_TRUE(ReadAll(cells.Path() / sFile) == ReadAll(single.Path() / sFile)) << sFile << " differs";
        }
    }
}

// A run that fails after one that completed: the status of the failure,
// and nothing of the earlier run installed.
TEST(BatchCells, AFailedRunInstallsNothing) {
    if (!HasExportTools()) GTEST_SKIP() << "bdftopcf, mkfontdir, fc-cache or gzip is missing";
    TempDir home, out;
    fs::create_directory(out.Path() / "ipag.a18");  // the second run cannot write its first file
    RESULT r = RunBatch(
        {kFont, "--cells=8x16,9x18", "--name=ipag", "--output-dir=" + out.Path().string(), "--install", "--quiet"},
        {"HOME=" + home.Path().string(), "XDG_DATA_HOME=" + (home.Path() / "data").string(),
         "XDG_CONFIG_HOME=" + (home.Path() / "config").string()});
    EXPECT_EQ(r.nExit, 1);
    EXPECT_NE(r.sErr.find("can't open '" + (out.Path() / "ipag.a18").string() + "'"), std::string::npos) << r.sErr;
    EXPECT_EQ(r.sOut, "");
    EXPECT_TRUE(fs::exists(out.Path() / "ipag.k16"));
    EXPECT_FALSE(fs::exists(home.Path() / "data")) << "the run of 8 x 16 was installed";
    EXPECT_FALSE(fs::exists(home.Path() / "config"));
}

// Without My Height a bitmap font is realised at its own height whatever
// the cell: the second run would replace the first's file unseen.
TEST(BatchCells, TwoRunsOfOneHeightFail) {
    TempDir out;
    RESULT r = RunBatch({"--font=TbxFixture", "--cells=8x16,9x18", "--no-my-height", "--name=t",
                         "--output-dir=" + out.Path().string()});
    EXPECT_EQ(r.nExit, 1);
    EXPECT_EQ(r.sErr,
              "tobaxil-batch: --cells: two runs wrote t.a16 (the font is realised at one height for both cells)\n");
    EXPECT_EQ(r.sOut, "");
}

struct BAD_CELLS {
    std::vector<std::string> aArgs;
    std::string sError;  // the first line of standard error
};

// Each refused with exit status 2 and one line, before anything is written.
TEST(BatchCells, BadListsAreRefusedBeforeAnyRun) {
    TempDir out;
    const std::string kBad = "tobaxil-batch: --cells";
    const std::string kNoCell = " is no cell WIDTHxHEIGHT, each from 1 to 255 (e.g. 9x18)";
    const BAD_CELLS kCases[] = {
        {{"--cells="}, kBad + " needs cells WIDTHxHEIGHT separated by commas (e.g. 8x16,9x18), not ''"},
        {{"--cells=9x"}, kBad + ": '9x'" + kNoCell},
        {{"--cells=x18"}, kBad + ": 'x18'" + kNoCell},
        {{"--cells=0x18"}, kBad + ": '0x18'" + kNoCell},
        {{"--cells=9x256"}, kBad + ": '9x256'" + kNoCell},
        {{"--cells=9x18,,12x24"}, kBad + ": ''" + kNoCell},
        {{"--cells=9x18,"}, kBad + ": ''" + kNoCell},
        {{"--cells=9*18"}, kBad + ": '9*18'" + kNoCell},
        {{"--cells=9x18x2"}, kBad + ": '9x18x2'" + kNoCell},
        {{"--cells=-9x18"}, kBad + ": '-9x18'" + kNoCell},
        {{"--cells=9x18,9x18"}, kBad + ": 9x18 and 9x18 have one height, and so the same file names"},
        {{"--cells=8x18,12x24,9x18"}, kBad + ": 8x18 and 9x18 have one height, and so the same file names"},
        {{"--cells=9x18", "-x", "9"}, kBad + " sets the size of each run: it takes no --width (-x)"},
        {{"-y", "18", "--cells=9x18"}, kBad + " sets the size of each run: it takes no --height (-y)"},
        {{"--cells=9x18", "--fixed-pitch=9"}, kBad + " sets the size of each run: it takes no --fixed-pitch=WIDTH"},
        {{"--cells=9x18", "--my-height=0,18,0"}, kBad + " sets the size of each run: it takes no --my-height"},
        {{"--cells=9x18", "--xlfd-zenkaku=-a-b-medium-r-normal--18-180-75-75-c-180-jisx0208.1983-0"},
         kBad + " sets the size of each run: it takes no --xlfd-zenkaku"},
        {{"--cells=9x18", "--info"},
         kBad + " is for conversions: it takes no query (--info, --settings, --preview, ...)"},
    };
    for (const BAD_CELLS& c : kCases) {
        std::vector<std::string> aArgs = {kFont, "--name=ipag", "--output-dir=" + out.Path().string(), "--otb"};
        aArgs.insert(aArgs.end(), c.aArgs.begin(), c.aArgs.end());
        RESULT r = RunBatch(aArgs);
        EXPECT_EQ(r.nExit, 2) << c.aArgs.front() << "\n" << r.sErr;
        EXPECT_EQ(r.sErr.substr(0, r.sErr.find('\n')), c.sError) << c.aArgs.front();
        EXPECT_EQ(r.sOut, "");
    }
    EXPECT_EQ(FilesIn(out.Path()), 0u);
}

}  // namespace
