// The export after a run: made of the run's own text whatever is put in
// the files' place after their rename, and under one file per name
// whatever the case of the entries already there.
#include "engine_support.h"
#include "export/export.h"
#include "export/run_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace engine_test;

namespace {

bool HasTool(const char* pszTool) {
    const std::string sCmd = std::string("command -v ") + pszTool + " >/dev/null 2>&1";
    return std::system(sCmd.c_str()) == 0;
}

// The export of the three files the run wrote into dir, as the batch asks
// for it after a run: 1 or 0, with the report.
int ExportRun(const TempDir& dir, const DLGWORK& work, unsigned fuWhat, std::string& sReport) {
    std::string asPath[3];
    EXPORT_JOB job = {};
    const int anCodePage[3] = {1252, 932, 932};
    for (int i = 0; i < 3; i++) {
        asPath[i] = dir.File(work.aszFileName[i]);
        job.apszBdf[i] = asPath[i].c_str();
        job.anCodePage[i] = anCodePage[i];
    }
    job.bBackSlash = work.bBackSlash;
    job.bBackQuote = work.bBackQuote;
    job.fuWhat = fuWhat;
    job.pszName = "ipag";
    char szReport[4096];
    int nOk = ExportFonts(&job, szReport, sizeof(szReport));
    sReport = szReport;
    return nOk;
}

// A font of one glyph at nCode, far from any the run writes.
std::string OtherFont(long nCode) {
    return "STARTFONT 2.1\nFONT other\nSIZE 18 75 75\nFONTBOUNDINGBOX 9 18 0 0\nSTARTPROPERTIES 1\nDEFAULT_CHAR " +
           std::to_string(nCode) + "\nENDPROPERTIES\nCHARS 1\nSTARTCHAR x\nENCODING " + std::to_string(nCode) +
           "\nSWIDTH 500 0\nDWIDTH 9 0\nBBX 9 1 0 0\nBITMAP\nff80\nENDCHAR\nENDFONT\n";
}

class ExportOfTheRun : public ::testing::Test {
protected:
    void SetUp() override { InstallHost(); }
};

}  // namespace

// Another font in one file's place, a cut header (no final newline) and
// CR-only text in the others' after the run renamed them: the Unicode
// files and the PCF files are those of an undisturbed run, byte for byte.
TEST_F(ExportOfTheRun, FilesPutInTheRunsPlaceDoNotReachTheExport) {
    const bool bPcf = HasTool("bdftopcf") && HasTool("gzip");
    const unsigned fu = EXPORT_UNICODE | (bPcf ? EXPORT_PCF : 0);
    TempDir ref, dir;
    std::string sReport;
    auto pRef = MakeIpaWork(ref.Dos());
    ASSERT_NE(pRef, nullptr);
    RunToEnd(*pRef);
    pRef->fcwork.Cleanup();
    ASSERT_EQ(1, ExportRun(ref, *pRef, fu, sReport)) << sReport;

    auto pWork = MakeIpaWork(dir.Dos());
    RunToEnd(*pWork);
    pWork->fcwork.Cleanup();
    WriteWhole(dir.File("ipag.a18"), OtherFont(0x41));
    WriteWhole(dir.File("ipag.r18"), "STARTFONT 2.1\rCHARS 0\rENDFONT\r");
    WriteWhole(dir.File("ipag.k18"), "STARTFONT 2.1");
    ASSERT_EQ(1, ExportRun(dir, *pWork, fu, sReport)) << sReport;
    std::vector<std::string> asMade = {"ipag.u18.bdf", "ipag.w18.bdf", "ipag.m18.bdf"};
    if (bPcf) asMade.insert(asMade.end(), {"ipag.a18.pcf.gz", "ipag.r18.pcf.gz", "ipag.k18.pcf.gz", "ipag.u18.pcf.gz"});
    for (const std::string& sName : asMade)
        EXPECT_TRUE(ReadWhole(ref.File(sName)) == ReadWhole(dir.File(sName))) << sName << " is not the run's";
}

// Where nothing reads them after the run (tobaxil-batch without an export
// or a glyph table), a run keeps none of its files' texts, nor its export
// those of the Unicode files; where something does, each completed one is
// kept.
TEST_F(ExportOfTheRun, ARunKeepsItsTextsOnlyWhereSomethingReadsThemAfterIt) {
    struct Case {
        int bRunFiles, bUnicodeFiles;
    } aCases[] = {{0, 0}, {1, 0}, {1, 1}};
    for (const Case& c : aCases) {
        SCOPED_TRACE(std::to_string(c.bRunFiles) + ", " + std::to_string(c.bUnicodeFiles));
        ExportRunKeepTexts(c.bRunFiles, c.bUnicodeFiles);
        TempDir dir;
        auto pWork = MakeIpaWork(dir.Dos());
        RunToEnd(*pWork);
        pWork->fcwork.Cleanup();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.bRunFiles, ExportRunFileKept(i, dir.File(pWork->aszFileName[i]).c_str()))
                << pWork->aszFileName[i];
        EXPECT_GT(ReadWhole(dir.File("ipag.k18")).size(), 1000000u);
        if (!c.bRunFiles) continue;
        std::string sReport, sPath;
        ASSERT_EQ(1, ExportRun(dir, *pWork, EXPORT_UNICODE, sReport)) << sReport;
        for (char chKind : {'u', 'w'})
            EXPECT_EQ(c.bUnicodeFiles != 0, fontexport::RunUnicodeFile(chKind, sPath) != nullptr) << chKind;
    }
    ExportRunKeepTexts(1, 1);
}

// A file the run did not complete is not taken from the folder after it.
TEST_F(ExportOfTheRun, AFileTheRunDidNotWriteIsRefused) {
    TempDir dir;
    auto pWork = MakeIpaWork(dir.Dos());
    pWork->nAlphaCharSet = -1;
    pWork->nZenkakuCharSet = -1;
    RunToEnd(*pWork);
    pWork->fcwork.Cleanup();
    WriteWhole(dir.File("ipag.a18"), OtherFont(0x41));
    std::string sReport;
    EXPECT_EQ(0, ExportRun(dir, *pWork, EXPORT_UNICODE, sReport));
    EXPECT_NE(std::string::npos, sReport.find(dir.File("ipag.a18"))) << sReport;
    EXPECT_EQ(std::vector<std::string>({"ipag.a18", "ipag.r18"}), Entries(dir.Posix()));
}

// Files of the run named in upper case beside outputs of an earlier run in
// lower or mixed case: each output replaces the entry of its name in any
// case, so that no name has two files.
TEST_F(ExportOfTheRun, OneNameKeepsOneFileWhateverTheCase) {
    const bool bPcf = HasTool("bdftopcf") && HasTool("gzip");
    TempDir dir;
    auto pWork = MakeIpaWork(dir.Dos());
    const char* apszName[3] = {"IPAG.A18", "IPAG.R18", "IPAG.K18"};
    for (int i = 0; i < 3; i++) snprintf(pWork->aszFileName[i], sizeof(pWork->aszFileName[i]), "%s", apszName[i]);
    const std::vector<std::string> asEarlier = {"Ipag.W18.bdf", "ipag.a18.pcf.gz", "ipag.u18.bdf", "ipag.u18.pcf.gz",
                                                "ipag.w18.otb"};
    for (const std::string& s : asEarlier) WriteWhole(dir.File(s), "an earlier run's");
    RunToEnd(*pWork);
    pWork->fcwork.Cleanup();
    std::string sReport;
    ASSERT_EQ(1, ExportRun(dir, *pWork, EXPORT_UNICODE | EXPORT_OTB | (bPcf ? EXPORT_PCF : 0), sReport)) << sReport;
    std::vector<std::string> asWant = {"IPAG.A18",     "IPAG.K18",     "IPAG.R18",     "IPAG.m18.bdf",
                                       "IPAG.u18.otb", "Ipag.W18.bdf", "ipag.u18.bdf", "ipag.w18.otb"};
    if (bPcf)
        asWant.insert(asWant.end(),
                      {"IPAG.K18.pcf.gz", "IPAG.R18.pcf.gz", "IPAG.w18.pcf.gz", "ipag.a18.pcf.gz", "ipag.u18.pcf.gz"});
    std::sort(asWant.begin(), asWant.end());
    EXPECT_EQ(asWant, Entries(dir.Posix()));
    for (const std::string& s : asEarlier) {
        if (bPcf || s.find(".pcf") == std::string::npos) {
            EXPECT_NE("an earlier run's", ReadWhole(dir.File(s))) << s << " was left as it was";
        }
    }
}
