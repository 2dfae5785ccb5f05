// The system menu's Glyph table window, used as a user would (Alt+Space and
// the entry's mnemonic, the file box, Page Down, Page Up, Escape): before
// a run it says there is nothing to show; after one it offers the run's
// files, pages the zenkaku file and shows the very pixels that
// tobaxil-batch --specimen writes, and closes without ending the dialog.
#include "harness.h"

#include "dialog/glyphtable.h"
#include "dialog/glyphwindow.h"
#include "export/glyph_picture.h"
#include "user/input.h"

#include <sys/stat.h>

namespace {

std::string TableText(int idControl) {
    char sz[300] = "";
    GetDlgItemText(GLYPHWINDOW_Window(), idControl, sz, sizeof(sz));
    return dlgtest::Utf8(sz);
}

using Steps = std::vector<std::function<void()>>;

// The steps that open the window from the system menu.
void AddOpening(Steps& aSteps) {
    aSteps.push_back([] { ASSERT_TRUE(headless::Key(VK_SPACE, user::MOD_ALT)); });
    aSteps.push_back([] { ASSERT_TRUE(headless::Key('G')); });
    aSteps.push_back([] { ASSERT_NE(nullptr, GLYPHWINDOW_Window()); });
}

// The row of the window's surface from which on it shows page iPage's
// picture, as far as the window reaches, from the picture's point (xFrom,
// yFrom) on; -1 when it is not shown.
int PageRowInWindow(int iPage, int xFrom = 0, int yFrom = 0) {
    HBITMAP hbm = GLYPHTABLE_Render(iPage);
    BITMAP bm;
    if (!hbm || !GetObject(hbm, sizeof(bm), &bm)) return -1;
    std::vector<uint32_t> aPage((size_t)bm.bmWidth * bm.bmHeight);
    GetBitmapBits(hbm, (LONG)(aPage.size() * 4), aPage.data());
    DeleteObject(hbm);
    const gdi::Surface* s = headless::Surface(GLYPHWINDOW_Window());
    if (!s) return -1;
    const int cx = std::min(s->nWidth, bm.bmWidth - xFrom);
    for (int y0 = 0; y0 + 200 <= s->nHeight; ++y0) {
        const int cy = std::min(s->nHeight - y0, bm.bmHeight - yFrom);
        bool bSame = true;
        for (int y = 0; y < cy && bSame; ++y)
            for (int x = 0; x < cx && bSame; ++x)
                bSame = (s->aPixels[(size_t)(y0 + y) * s->nWidth + x] & 0xFFFFFF) ==
                        (aPage[(size_t)(yFrom + y) * bm.bmWidth + xFrom + x] & 0xFFFFFF);
        if (bSame) return y0;
    }
    return -1;
}

}  // namespace

DIALOG_TEST(GlyphTable, BeforeARunTheWindowSaysSoAndEscapeClosesIt) {
    Steps aSteps = {[] { headless::AdvanceClock(600); }};
    AddOpening(aSteps);
    aSteps.push_back([] {
        EXPECT_EQ("The last run wrote no files: convert a font first", TableText(IDC_GT_RANGES));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(GLYPHWINDOW_Window(), IDC_GT_FILE)));
        // A dialog of the main window: the main dialog is its owner.
        EXPECT_EQ(hWndRoot, GetParent(GLYPHWINDOW_Window()));
        ASSERT_TRUE(headless::Key(VK_ESCAPE));
    });
    aSteps.push_back([] {
        EXPECT_EQ(nullptr, GLYPHWINDOW_Window());
        ASSERT_TRUE(IsWindow(hWndRoot));
        headless::Key(VK_ESCAPE);
    });
    EXPECT_EQ(0, dlgtest::RunProgram(aSteps));
}

// The window stays open while the dialog converts, and then shows the run's file.
DIALOG_TEST(GlyphTable, ARunWhileTheWindowIsOpenIsShownWhenItEnds) {
    ASSERT_EQ(0, mkdir((dlgtest::TestDir() + "out").c_str(), 0755));
    dlgtest::WriteSettings("[MAIN]\nOutDir=out\nFontName=open\n");
    dlgtest::AnswerQuestions(IDYES, IDYES);
    Steps aSteps = {[] { headless::AdvanceClock(600); }};
    AddOpening(aSteps);
    aSteps.push_back([] {
        ASSERT_EQ(0, (int)SendDlgItemMessage(GLYPHWINDOW_Window(), IDC_GT_FILE, CB_GETCOUNT, 0, 0));
        headless::ClearMessageBoxes();
        ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_CONVERT));
    });
    aSteps.push_back([] {
        ASSERT_EQ((std::vector<std::string>{"Begin conversion ?", "End of font conversion"}), dlgtest::BoxTexts());
        HWND hTable = GLYPHWINDOW_Window();
        ASSERT_NE(nullptr, hTable);
        ASSERT_EQ(1, (int)SendDlgItemMessage(hTable, IDC_GT_FILE, CB_GETCOUNT, 0, 0));
        EXPECT_EQ(std::string(dlgwork.aszFileName[0]), SpecimenName());
        EXPECT_EQ("Page 1 of 1 (00-FF); Page Up, Page Down", TableText(IDC_GT_PAGE));
        ASSERT_TRUE(headless::CloseWindow(hTable));
    });
    aSteps.push_back([] {
        EXPECT_EQ(nullptr, GLYPHWINDOW_Window());
        ASSERT_TRUE(IsWindow(hWndRoot));
        headless::Key(VK_ESCAPE);
    });
    EXPECT_EQ(0, dlgtest::RunProgram(aSteps));
}

DIALOG_TEST(GlyphTable, AfterARunItPagesTheFilesAndShowsTheTablesPixels) {
    ASSERT_EQ(0, mkdir((dlgtest::TestDir() + "out").c_str(), 0755));
    dlgtest::WriteSettings("[MAIN]\nOutDir=out\nFontName=gt\n");
    dlgtest::AnswerQuestions(IDYES, IDYES);
    static HWND hTable = 0;
    static int yPage = -1;
    Steps aSteps = {
        [] { headless::AdvanceClock(600); },
        [] {
            ASSERT_TRUE(
                headless::SelectComboRow(dlgwork.hDlg, IDC_FONT, dlgtest::FindComboRow(IDC_FONT, dlgtest::kIpaGothic)));
        },
        [] { headless::AdvanceClock(600); },
        [] { ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_DEFAULT)); },  // the three files in the font's sets
        [] { headless::AdvanceClock(600); },
        [] {
            headless::ClearMessageBoxes();
            ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_CONVERT));
        },
        [] {
            ASSERT_EQ(0, bConvert);
            ASSERT_EQ((std::vector<std::string>{"Begin conversion ?", "End of font conversion"}), dlgtest::BoxTexts());
        },
    };
    AddOpening(aSteps);
    aSteps.push_back([] {
        hTable = GLYPHWINDOW_Window();
        ASSERT_EQ(3, (int)SendDlgItemMessage(hTable, IDC_GT_FILE, CB_GETCOUNT, 0, 0));
        EXPECT_EQ("Page 1 of 1 (00-FF); Page Up, Page Down", TableText(IDC_GT_PAGE));
        EXPECT_EQ(dlgtest::Utf8(dlgwork.aszFileName[0]) + " holds 00-FF", TableText(IDC_GT_RANGES));
        ASSERT_TRUE(headless::SelectComboRow(hTable, IDC_GT_FILE, 2));
    });
    aSteps.push_back([] {
        EXPECT_EQ(std::string(dlgwork.aszFileName[2]), SpecimenName());
        EXPECT_EQ("Page 1 of 94 (2100-21FF); Page Up, Page Down", TableText(IDC_GT_PAGE));
        yPage = PageRowInWindow(0);
        EXPECT_GT(yPage, 0) << "page 1 is not shown as --specimen draws it";
        ASSERT_TRUE(headless::Key(VK_NEXT));
    });
    aSteps.push_back([] {
        EXPECT_EQ("Page 2 of 94 (2200-22FF); Page Up, Page Down", TableText(IDC_GT_PAGE));
        EXPECT_EQ(yPage, PageRowInWindow(1)) << "page 2 is not shown as --specimen draws it";
        EXPECT_LT(PageRowInWindow(0), 0);
        // A page taller than the window scrolls by a row of cells.
        ASSERT_TRUE(headless::Key(VK_DOWN));
    });
    aSteps.push_back([] {
        GLYPHTABLE_LAYOUT layout;
        GLYPHTABLE_Layout(&layout);
        EXPECT_EQ(yPage, PageRowInWindow(1, 0, layout.nCellH));
        ASSERT_TRUE(headless::Key(VK_PRIOR));
    });
    aSteps.push_back([] { ASSERT_TRUE(headless::Key(VK_PRIOR)); });  // no page before the first
    aSteps.push_back([] {
        EXPECT_EQ("Page 1 of 94 (2100-21FF); Page Up, Page Down", TableText(IDC_GT_PAGE));
        ASSERT_TRUE(headless::Key(VK_HOME));
    });
    aSteps.push_back([] {
        EXPECT_EQ(yPage, PageRowInWindow(0));
        ASSERT_TRUE(headless::Key(VK_TAB));
    });
    // In the field of ranges the arrow keys are the field's.
    aSteps.push_back([] {
        ASSERT_EQ(GetDlgItem(hTable, IDC_GT_RANGES), GetFocus());
        ASSERT_TRUE(headless::Key(VK_DOWN));
    });
    aSteps.push_back([] {
        EXPECT_EQ(yPage, PageRowInWindow(0));
        // Escape closes the window; the dialog goes on.
        ASSERT_TRUE(headless::Key(VK_ESCAPE));
    });
    aSteps.push_back([] {
        EXPECT_EQ(nullptr, GLYPHWINDOW_Window());
        EXPECT_FALSE(IsWindow(hTable));
        ASSERT_TRUE(IsWindow(hWndRoot));
        headless::Key(VK_ESCAPE);
    });
    EXPECT_EQ(0, dlgtest::RunProgram(aSteps));
}

namespace {

// A font whose glyph of 0x41 reaches far beyond its 4 x 6 cell on both
// sides, with a second glyph of 0x41 (readers take the first), one at a
// negative code (no reader's) and one beyond U+FFFF.
const char kCraftedFont[] =
    "STARTFONT 2.1\nFONT crafted\nSIZE 6 75 75\nFONTBOUNDINGBOX 4 6 0 -1\n"
    "STARTPROPERTIES 2\nFONT_ASCENT 5\nFONT_DESCENT 1\nENDPROPERTIES\nCHARS 4\n"
    "STARTCHAR wide\nENCODING 65\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 40 2 -18 0\nBITMAP\n"
    "FFFFFFFFFF\nFFFFFFFFFF\nENDCHAR\n"
    "STARTCHAR again\nENCODING 65\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 4 6 0 -1\nBITMAP\n"
    "00\n00\n00\n00\n00\n00\nENDCHAR\n"
    "STARTCHAR none\nENCODING -1\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 4 6 0 -1\nBITMAP\n"
    "F0\nF0\nF0\nF0\nF0\nF0\nENDCHAR\n"
    "STARTCHAR far\nENCODING 173746\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 1 1 0 0\nBITMAP\n"
    "80\nENDCHAR\nENDFONT\n";

}  // namespace

TEST(GlyphTableDrawing, AGlyphBeyondItsCellIsCutAtTheCellAndTheFirstOfACodeIsShown) {
    char szError[200];
    ASSERT_TRUE(SpecimenOpenText(kCraftedFont, sizeof(kCraftedFont) - 1, "dir/crafted.bdf", szError, sizeof szError))
        << szError;
    EXPECT_STREQ("crafted.bdf", SpecimenName());
    ASSERT_EQ(2, SpecimenPages());
    EXPECT_EQ(0x2A600, SpecimenPageFirst(1));
    char szRanges[100];
    SpecimenRanges(szRanges, sizeof szRanges);
    EXPECT_STREQ("000041 02A6B2", szRanges);

    GLYPHTABLE_LAYOUT layout;
    GLYPHTABLE_Layout(&layout);
    HBITMAP hbm = GLYPHTABLE_Render(0);
    ASSERT_NE(nullptr, hbm);
    std::vector<uint32_t> aPixels((size_t)layout.cxPage * layout.cyPage);
    ASSERT_EQ((LONG)(aPixels.size() * 4), GetBitmapBits(hbm, (LONG)(aPixels.size() * 4), aPixels.data()));
    DeleteObject(hbm);
    EXPECT_EQ(nullptr, GLYPHTABLE_Render(2));  // no such page

    int xCell, yCell;
    GLYPHTABLE_CellOrigin(&layout, 0x41, &xCell, &yCell);
    // The two rows standing on the baseline (rows 3 and 4 of the 6) are
    // inked across the whole cell, and nothing else.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint32_t c = aPixels[(size_t)(yCell + layout.yBox + y) * layout.cxPage + xCell + layout.xBox1 + x];
            EXPECT_EQ(y == 3 || y == 4 ? 0x000000u : 0xFFFFFFu, c & 0xFFFFFF) << x << "," << y;
        }
}

TEST(GlyphTableDrawing, TextThatIsNoCompleteFontIsRefusedWithItsLine) {
    char szError[200];
    const std::string sCut(kCraftedFont, std::string(kCraftedFont).find("STARTCHAR far"));
    EXPECT_FALSE(SpecimenOpenText(sCut.data(), sCut.size(), "cut.bdf", szError, sizeof szError));
    EXPECT_NE(nullptr, strstr(szError, "cut.bdf: line ")) << szError;
    EXPECT_EQ(0, SpecimenPages());
    EXPECT_EQ(nullptr, GLYPHTABLE_Render(0));
}

// Cells and properties no run writes: each file opens, and its page is
// drawn at the size of its layout (or refused as too large), never past it.
TEST(GlyphTableDrawing, OddCellsAreDrawnWithinThePageOrRefused) {
    const struct {
        const char* pszHeader;
        bool bDrawn;
    } kCases[] = {
        {"FONTBOUNDINGBOX 0 0 0 0\nSTARTPROPERTIES 0\n", true},
        {"FONTBOUNDINGBOX 4 6 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT 65535\nFONT_DESCENT 0\n", false},
        {"FONTBOUNDINGBOX 4 6 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT -3\nFONT_DESCENT x\n", true},
        {"FONTBOUNDINGBOX 5000 5000 -9000 9000\nSTARTPROPERTIES 0\n", false},
        {"FONTBOUNDINGBOX 4 6 9000 -9000\nSTARTPROPERTIES 0\n", false},  // 9000 rows below the baseline
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszHeader);
        const std::string sText = std::string("STARTFONT 2.1\nFONT odd\nSIZE 6 75 75\n") + c.pszHeader +
                                  "ENDPROPERTIES\nCHARS 1\n"
                                  "STARTCHAR a\nENCODING 97\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 3 3 -100 -100\nBITMAP\n"
                                  "E0\nE0\nE0\nENDCHAR\nENDFONT\n";
        char szError[200];
        ASSERT_TRUE(SpecimenOpenText(sText.data(), sText.size(), "odd", szError, sizeof szError)) << szError;
        GLYPHTABLE_LAYOUT layout;
        GLYPHTABLE_Layout(&layout);
        HBITMAP hbm = GLYPHTABLE_Render(0);
        EXPECT_EQ(c.bDrawn, hbm != nullptr) << layout.cxPage << " x " << layout.cyPage;
        if (!hbm) continue;
        BITMAP bm;
        ASSERT_TRUE(GetObject(hbm, sizeof bm, &bm));
        EXPECT_EQ(layout.cxPage, bm.bmWidth);
        EXPECT_EQ(layout.cyPage, bm.bmHeight);
        DeleteObject(hbm);
    }
}
