// Look-ahead rendering leaves the files as they are: a run writes the same
// bytes with the look-ahead off, on one core and on all cores, and a stop
// while workers render ahead leaves what a stop without them leaves; the
// glyphs rendered by code point beyond the files are the same too.
#include "engine_support.h"
#include "gdi/gdi_surface.h"
#include "gdi/glyph_lookahead.h"
#include "export/export.h"
#include "export/run_files.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <string>
#include <vector>

using namespace engine_test;

namespace {

const char* const apszFile[3] = {"ipag.a18", "ipag.r18", "ipag.k18"};

// The processors this process may run on, and back to them at the end.
class Affinity {
public:
    Affinity() { m_bOk = sched_getaffinity(0, sizeof m_all, &m_all) == 0; }
    ~Affinity() {
        if (m_bOk) sched_setaffinity(0, sizeof m_all, &m_all);
    }
    bool OneCpu() {
        if (!m_bOk) return false;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &m_all)) {
                CPU_SET(i, &one);
                break;
            }
        return sched_setaffinity(0, sizeof one, &one) == 0;
    }
    void All() {
        if (m_bOk) sched_setaffinity(0, sizeof m_all, &m_all);
    }

private:
    cpu_set_t m_all;
    bool m_bOk = false;
};

struct RunFiles {
    std::vector<std::string> asFiles;
    long nTaken = 0;  // glyphs the run took from workers
};

// A run from fonts realised anew, stepped to its end or stopped after
// nStopAfter steps.
RunFiles ConvertWith(int nWorkers, int nStopAfter = -1) {
    gdi::DropRealisedFonts();
    gdi::SetLookAheadWorkers(nWorkers);
    TempDir dir;
    std::unique_ptr<DLGWORK> pWork = MakeIpaWork(dir.Dos());
    long nTakenBefore = gdi::LookAheadGlyphsTaken();
    pWork->FontConvBegin();
    for (int nStep = 0; pWork->FontConvLoop(); ++nStep)
        if (nStep + 1 == nStopAfter) {
            pWork->FontConvStop();
            break;
        }
    pWork->fcwork.Cleanup();
    RunFiles r;
    r.nTaken = gdi::LookAheadGlyphsTaken() - nTakenBefore;
    for (const char* pszFile : apszFile) r.asFiles.push_back(ReadWhole(dir.File(pszFile)));
    gdi::SetLookAheadWorkers(-1);
    return r;
}

// What a run renders by code point for the Unicode files after its three
// files: the narrow and wide records and the report of ink lost.
struct CodePointRun {
    std::string asRecords[2];
    std::string sInkLost;
    long nTaken = 0;
};

// bAheadDuringRun: the code points are rendered ahead while the run goes,
// as when an export with Unicode files follows it.
CodePointRun CodePointsWith(int nWorkers, int nX, int nY, bool bAheadDuringRun = false) {
    gdi::DropRealisedFonts();
    gdi::SetLookAheadWorkers(nWorkers);
    TempDir dir;
    std::unique_ptr<DLGWORK> pWork = MakeIpaWork(dir.Dos(), nX, nY);
    pWork->FontConvBegin();
    if (bAheadDuringRun) {
        EXPECT_EQ(1, pWork->CodePointsAheadBegin());
    }
    while (pWork->FontConvLoop()) {
    }
    const int anCodePage[3] = {1252, 932, 932};
    CodePointRun r;
    const long nTakenBefore = gdi::LookAheadGlyphsTaken();
    EXPECT_EQ(1, pWork->CodePointConv(anCodePage, 0));
    r.nTaken = gdi::LookAheadGlyphsTaken() - nTakenBefore;
    pWork->CodePointsAheadEnd();
    pWork->fcwork.Cleanup();
    const fontexport::RUN_CODE_POINTS run = fontexport::RunCodePoints();
    for (int i = 0; i < 2; ++i)
        if (run.apRecords[i]) r.asRecords[i] = *run.apRecords[i];
    char szReport[4096];
    ExportInkLostReport(szReport, sizeof(szReport));
    r.sInkLost = szReport;
    gdi::SetLookAheadWorkers(-1);
    return r;
}

class LookAheadTest : public ::testing::Test {
protected:
    void SetUp() override { InstallHost(); }
    void TearDown() override { gdi::SetLookAheadWorkers(-1); }
};

TEST_F(LookAheadTest, FilesAreTheSameOnOneCoreAndOnAllWithTheLookAheadOnAndOff) {
    const RunFiles ref = ConvertWith(0);
    ASSERT_GT(ref.asFiles[2].size(), 1000000u);
    EXPECT_EQ(ref.nTaken, 0);
    Affinity affinity;
    struct Case {
        const char* pszWhat;
        bool bOneCpu;
        int nWorkers;  // -1: from the affinity mask
    } aCases[] = {
        {"all cores, workers from the affinity mask", false, -1},
        {"all cores, one worker", false, 1},
        {"one core, workers from the affinity mask (none)", true, -1},
        {"one core, three workers forced onto it", true, 3},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        if (c.bOneCpu) { ASSERT_TRUE(affinity.OneCpu()); }
        bool bExpectWorkers = c.nWorkers > 0 || gdi::LookAheadWorkers() > 0;
        RunFiles r = ConvertWith(c.nWorkers);
        affinity.All();
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.asFiles[i] == ref.asFiles[i]) << apszFile[i] << " differs";
        if (bExpectWorkers) {
            EXPECT_GT(r.nTaken, 1000) << "the workers rendered next to nothing";
        } else {
            EXPECT_EQ(r.nTaken, 0);
        }
    }
}

TEST_F(LookAheadTest, StopDuringTheLookAheadLeavesTheFilesOfAStopWithoutIt) {
    // In the zenkaku file, with batches of glyphs requested ahead.
    const int nStopAfter = 256 + 256 + 3000;
    const RunFiles without = ConvertWith(0, nStopAfter);
    const RunFiles with = ConvertWith(2, nStopAfter);
    ASSERT_GT(with.nTaken, 100) << "the workers rendered next to nothing";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(with.asFiles[i] == without.asFiles[i]) << apszFile[i] << " differs";
    // The stop came inside the zenkaku file: the two before it are whole,
    // and the stopped one is dropped (its name keeps no partial file).
    EXPECT_GT(with.asFiles[0].size(), 1000u);
    EXPECT_GT(with.asFiles[1].size(), 1000u);
    EXPECT_TRUE(with.asFiles[2].empty());
    // Nothing of the stopped look-ahead reaches the next run.
    const RunFiles ref = ConvertWith(0), next = ConvertWith(2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(next.asFiles[i] == ref.asFiles[i]) << apszFile[i] << " differs";
}

// Workers render the code points ahead of the run as they render its
// files' glyphs; the records are those of the run alone, at a small size
// and at one where glyphs reach out of narrow cells (cut ones drawn from
// the half-width font).
TEST_F(LookAheadTest, CodePointGlyphsAreTheSameWithWorkersAndWithout) {
    for (auto [nX, nY] : {std::pair{9, 18}, std::pair{12, 24}}) {
        SCOPED_TRACE(std::to_string(nX) + "x" + std::to_string(nY));
        const CodePointRun ref = CodePointsWith(0, nX, nY);
        ASSERT_GT(ref.asRecords[0].size(), 10000u);
        ASSERT_GT(ref.asRecords[1].size(), 100000u);
        const CodePointRun with = CodePointsWith(3, nX, nY);
        EXPECT_GT(with.nTaken, 1000) << "the workers rendered next to nothing";
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(with.asRecords[i] == ref.asRecords[i]) << (i ? "wide" : "narrow");
        EXPECT_EQ(with.sInkLost, ref.sInkLost);
    }
}

// Rendered while the run goes (behind its own glyphs) or after it, the code
// points give the same records; the files of the run stay the same.
TEST_F(LookAheadTest, CodePointGlyphsRenderedDuringTheRunAreThoseRenderedAfterIt) {
    for (auto [nX, nY] : {std::pair{9, 18}, std::pair{12, 24}}) {
        SCOPED_TRACE(std::to_string(nX) + "x" + std::to_string(nY));
        const CodePointRun ref = CodePointsWith(0, nX, nY);
        for (int nWorkers : {1, 3}) {
            SCOPED_TRACE(std::to_string(nWorkers) + " workers");
            const CodePointRun with = CodePointsWith(nWorkers, nX, nY, true);
            EXPECT_GT(with.nTaken, 1000) << "the workers rendered next to nothing";
            for (int i = 0; i < 2; ++i)
                EXPECT_TRUE(with.asRecords[i] == ref.asRecords[i]) << (i ? "wide" : "narrow");
            EXPECT_EQ(with.sInkLost, ref.sInkLost);
        }
    }
}

// A stop ends what renders ahead: the font is let go, and the next run
// starts it again.
TEST_F(LookAheadTest, AStopEndsTheCodePointsRenderedAhead) {
    gdi::DropRealisedFonts();
    gdi::SetLookAheadWorkers(3);
    TempDir dir;
    std::unique_ptr<DLGWORK> pWork = MakeIpaWork(dir.Dos());
    for (int nRun = 0; nRun < 2; ++nRun) {
        pWork->FontConvBegin();
        EXPECT_EQ(1, pWork->CodePointsAheadBegin());
        for (int nStep = 0; nStep < 50 && pWork->FontConvLoop(); ++nStep) {
        }
        pWork->FontConvStop();
        EXPECT_EQ(0, pWork->CodePointsAheadHeld());
    }
    pWork->fcwork.Cleanup();
}

// A second pass over the code points through the same realised font (the
// export after another run while a window still draws with that font) is
// rendered ahead as the first was, to the same records.
TEST_F(LookAheadTest, ASecondPassOverTheCodePointsIsRenderedAheadToo) {
    gdi::DropRealisedFonts();
    gdi::SetLookAheadWorkers(3);
    TempDir dir;
    std::unique_ptr<DLGWORK> pWork = MakeIpaWork(dir.Dos());
    RunToEnd(*pWork);
    const int anCodePage[3] = {1252, 932, 932};
    std::string asFirst[2];
    HDC hDC = 0;
    HFONT hFont = 0, hFontOld = 0;
    for (int nPass = 0; nPass < 2; ++nPass) {
        SCOPED_TRACE(nPass ? "second pass" : "first pass");
        if (nPass == 1) {
            // The font of the pass stays in use between the two.
            hDC = CreateCompatibleDC(0);
            hFont = CreateFontIndirect(&pWork->lf);
            hFontOld = (HFONT)SelectObject(hDC, hFont);
            TEXTMETRIC tm;
            ASSERT_TRUE(GetTextMetrics(hDC, &tm));  // realised
        }
        ExportRunBegin();  // the records of the last pass are dropped
        const long nTakenBefore = gdi::LookAheadGlyphsTaken();
        ASSERT_EQ(1, pWork->CodePointConv(anCodePage, 0));
        EXPECT_GT(gdi::LookAheadGlyphsTaken() - nTakenBefore, 1000) << "the workers rendered next to nothing";
        const fontexport::RUN_CODE_POINTS run = fontexport::RunCodePoints();
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(run.apRecords[i]);
            if (nPass == 0) asFirst[i] = *run.apRecords[i];
            else EXPECT_TRUE(asFirst[i] == *run.apRecords[i]) << (i ? "wide" : "narrow");
        }
    }
    pWork->fcwork.Cleanup();
    SelectObject(hDC, hFontOld);
    DeleteObject(hFont);
    DeleteDC(hDC);
}

}  // namespace
