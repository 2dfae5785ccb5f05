// Changes during a run: the controls whose settings the run reads are
// disabled and their commands refused, their enabled states come back when
// the run ends; a start right after a change of font cannot bypass the
// checks of the values; closing during a run stops it.
#include "harness.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace {

void OpenOnOutputDirectory() {
    ASSERT_EQ(0, mkdir((dlgtest::TestDir() + "out").c_str(), 0755));
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    dlgtest::SetItemText(IDC_OUTDIR, "out");
    dlgtest::Advance(1000);
    ASSERT_EQ(1, dlgwork.bValid);
}

void Command(int id, WORD wNotify) {
    SendMessage(dlgwork.hDlg, WM_COMMAND, (WPARAM)id,
                MAKELPARAM(LOWORD((uintptr_t)GetDlgItem(dlgwork.hDlg, id)), wNotify));
}

}  // namespace

DIALOG_TEST(Locked, CommandsDuringARunAreRefused) {
    OpenOnOutputDirectory();
    dlgtest::AnswerQuestions(IDYES, IDYES);
    // A control the program keeps disabled stays so after the run.
    EnableWindow(GetDlgItem(dlgwork.hDlg, IDC_PH), FALSE);
    ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_CONVERT));
    dlgtest::Pump(0);
    ASSERT_EQ(1, bConvert);
    EXPECT_EQ(3, dlgtest::Pump(3));

    BOOL bFixedPitch = dlgwork.bFixedPitch, bMyHeight = dlgwork.bMyHeight, bItalic = dlgwork.bItalic;
    BOOL bBackSlash = dlgwork.bBackSlash;
    short nFixedPitch = dlgwork.nFixedPitch;
    Command(IDC_FIXEDPITCH, BN_CLICKED);
    Command(IDC_MYHEIGHT, BN_CLICKED);
    Command(IDC_ITALIC, BN_CLICKED);
    Command(IDC_BACKSLASH, BN_CLICKED);
    dlgtest::SetItemText(IDC_FIXEDPITCH_WIDTH, "3");
    Command(IDC_PH, BN_CLICKED);
    Command(IDC_WEIGHT, CBN_SELCHANGE);
    EXPECT_EQ(bFixedPitch, dlgwork.bFixedPitch);
    EXPECT_EQ(bMyHeight, dlgwork.bMyHeight);
    EXPECT_EQ(bItalic, dlgwork.bItalic);
    EXPECT_EQ(bBackSlash, dlgwork.bBackSlash);
    EXPECT_EQ(nFixedPitch, dlgwork.nFixedPitch);
    // Verbose stays usable.
    Command(IDC_VERBOSE, BN_CLICKED);
    EXPECT_EQ(0, dlgwork.bVerbose);
    // A timer that fires during the run refreshes nothing.
    SendMessage(dlgwork.hDlg, WM_TIMER, IDT_REFRESH, 0);
    EXPECT_EQ(nFixedPitch, dlgwork.nFixedPitch);
    EXPECT_EQ(1, bConvert);

    EXPECT_GT(dlgtest::Pump(), 200);
    EXPECT_EQ(0, bConvert);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlgwork.hDlg, IDC_PH)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlgwork.hDlg, IDC_FIXEDPITCH)));
    std::ifstream in(dlgtest::TestDir() + "out/noname.a18", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(std::string::npos, ss.str().find("ENDFONT"));
    // After the run the commands work again.
    dlgtest::Advance(500);
    Command(IDC_FIXEDPITCH, BN_CLICKED);
    EXPECT_NE(bFixedPitch, dlgwork.bFixedPitch);
}

DIALOG_TEST(Locked, StartRightAfterAFontChangeChecksTheValues) {
    OpenOnOutputDirectory();
    dlgtest::AnswerQuestions(IDYES, IDYES);
    ASSERT_TRUE(dlgtest::Retype(IDC_FIXEDPITCH_WIDTH, "0"));
    dlgtest::Advance(1000);
    ASSERT_EQ(0, dlgwork.bValid);
    // The font change marks the record valid again before the refresh.
    int nRow = dlgtest::FindComboRow(IDC_FONT, dlgtest::kIpaGothic);
    ASSERT_TRUE(headless::SelectComboRow(dlgwork.hDlg, IDC_FONT, nRow));
    dlgtest::Pump();
    ASSERT_EQ(1, dlgwork.bValid);
    headless::ClearMessageBoxes();
    ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_CONVERT));
    dlgtest::Pump();
    EXPECT_EQ(std::vector<std::string>{"Font parameters are not valid"}, dlgtest::BoxTexts());
    EXPECT_EQ(0, bConvert);
}

DIALOG_TEST(Locked, CloseDuringARunStopsItAndSaves) {
    OpenOnOutputDirectory();
    dlgtest::AnswerQuestions(IDYES, IDYES);
    dlgtest::SetItemText(IDC_FONTNAME, "closing");
    ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_CONVERT));
    dlgtest::Pump(0);
    EXPECT_EQ(4, dlgtest::Pump(4));
    ASSERT_TRUE(headless::CloseWindow(hWndRoot));
    bool bQuit = false;
    EXPECT_EQ(0, dlgtest::Pump(1 << 30, &bQuit));
    EXPECT_TRUE(bQuit);
    EXPECT_EQ(0, bConvert);
    EXPECT_EQ(nullptr, dlgwork.fp);
    EXPECT_EQ("closing", dlgtest::SettingsValue("MAIN", "FontName"));
}

namespace {

// Pixels of the surface inside a rectangle of the client area that are not
// the dialog's background colour (the colour at the client's bottom-left).
int InkPixels(const RECT& rc) {
    const gdi::Surface* p = headless::Surface(hWndRoot);
    if (!p) return -1;
    uint32_t crGround = p->aPixels[(size_t)(p->nHeight - 1) * p->nWidth];
    int n = 0;
    for (int y = rc.top; y < rc.bottom && y < p->nHeight; y++)
        for (int x = rc.left; x < rc.right && x < p->nWidth; x++)
            if ((p->aPixels[(size_t)y * p->nWidth + x] & 0xFFFFFF) != (crGround & 0xFFFFFF)) n++;
    return n;
}

}  // namespace

DIALOG_TEST(Locked, PaintDuringARunShowsOnlyTheConvertedGlyphWithVerbose) {
    OpenOnOutputDirectory();
    dlgtest::AnswerQuestions(IDYES, IDYES);
    EXPECT_GT(InkPixels(dlgwork.rcMesh), 0) << "the enlarged view before the run";
    std::string sInfo = dlgtest::ItemText(IDC_FONTINFO);

    // Verbose off: the preview area is erased and nothing is drawn there.
    ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_VERBOSE));
    dlgtest::Pump();
    ASSERT_EQ(0, dlgwork.bVerbose);
    ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_CONVERT));
    dlgtest::Pump(0);
    ASSERT_EQ(1, bConvert);
    dlgtest::Pump(70);
    EXPECT_EQ(0, InkPixels(dlgwork.rcInvalid));
    EXPECT_EQ(sInfo, dlgtest::ItemText(IDC_FONTINFO)) << "the information keeps its last text";

    // Verbose on: each glyph shows in the real-size area; the enlarged view stays blank.
    ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_VERBOSE));
    dlgtest::Pump(0);
    ASSERT_EQ(1, dlgwork.bVerbose);
    dlgtest::Pump(2);  // 'H', 'I': glyphs with ink
    EXPECT_GT(InkPixels(dlgwork.rcSample), 0);
    EXPECT_EQ(0, InkPixels(dlgwork.rcMesh));
    dlgwork.FontConvStop();
}
