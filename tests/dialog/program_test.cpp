// The program as a whole through its real WinMain on the headless host:
// placement from the settings file, showing, ending on Escape and on the
// window manager's close button with exit code 0, waiting instead of
// polling while idle (and polling while a run is in progress), and the
// keyboard: tab order and mnemonics of the real template.
#include "harness.h"

#include "user/input.h"
#include "user/wm.h"

#include <sys/stat.h>

#include <cstdio>

namespace {

HWND Item(int id) { return GetDlgItem(dlgwork.hDlg, id); }

}  // namespace

DIALOG_TEST(Program, PlacedFromTheSettingsShownAndEndedByEscape) {
    dlgtest::WriteSettings("[MAIN]\nxWinPos=120\nyWinPos=80\n");
    static RECT rcTemplate;
    int nExit = dlgtest::RunProgram({
        [] {
            ASSERT_NE(nullptr, hWndRoot);
            EXPECT_TRUE(IsWindowVisible(hWndRoot));
            RECT rc;
            GetWindowRect(hWndRoot, &rc);
            EXPECT_EQ(120, rc.left);
            EXPECT_EQ(80, rc.top);
            rcTemplate = rc;
            char sz[64];
            GetWindowText(hWndRoot, sz, sizeof(sz));
            EXPECT_STREQ("tobaxil Ver. 0.2", sz);
            EXPECT_NE(nullptr, hMainIcon);
            EXPECT_NE(nullptr, hCursorWait);
            EXPECT_EQ(0, bConvert);
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, nExit) << "WM_QUIT's code";
    EXPECT_FALSE(headless::IdleEnded()) << "the program ended by itself";
    EXPECT_EQ(nullptr, hWndRoot);
    EXPECT_EQ("120", dlgtest::SettingsValue("MAIN", "xWinPos"));
    EXPECT_EQ("80", dlgtest::SettingsValue("MAIN", "yWinPos"));

    // Without the settings file the window sits at (0, 0) with the same size.
    ASSERT_EQ(0, remove(dlgtest::SettingsPath().c_str()));
    nExit = dlgtest::RunProgram({
        [] {
            RECT rc;
            GetWindowRect(hWndRoot, &rc);
            EXPECT_EQ(0, rc.left);
            EXPECT_EQ(0, rc.top);
            EXPECT_EQ(rcTemplate.right - rcTemplate.left, rc.right - rc.left);
            EXPECT_EQ(rcTemplate.bottom - rcTemplate.top, rc.bottom - rc.top);
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, nExit);
}

DIALOG_TEST(Program, CloseButtonEndsAndSaves) {
    int nExit = dlgtest::RunProgram({
        [] { ASSERT_TRUE(dlgtest::Retype(IDC_FONTNAME, "closed")); },
        [] { ASSERT_TRUE(headless::CloseWindow(hWndRoot)); },
    });
    EXPECT_EQ(0, nExit);
    EXPECT_FALSE(headless::IdleEnded());
    EXPECT_EQ("closed", dlgtest::SettingsValue("MAIN", "FontName"));
}

DIALOG_TEST(Program, WaitsWhileIdleAndPollsDuringARun) {
    ASSERT_EQ(0, mkdir((dlgtest::TestDir() + "out").c_str(), 0755));
    dlgtest::WriteSettings("[MAIN]\nOutDir=out\n");
    dlgtest::AnswerQuestions(IDYES, IDYES);
    std::vector<std::function<void()>> aSteps;
    aSteps.push_back([] { headless::AdvanceClock(600); });
    aSteps.push_back([] { headless::ResetStats(); });
    // Twenty idle turns in which nothing happens.
    for (int i = 0; i < 20; i++) aSteps.push_back([] {});
    aSteps.push_back([] {
        headless::STATS s = headless::Stats();
        EXPECT_GE(s.nWaits, 20u);
        EXPECT_LE(s.nEmptyPolls, s.nWaits + 2) << "one look at the queue per wait: no spinning";
        headless::ResetStats();
        ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_CONVERT));
    });
    aSteps.push_back([] {
        // The run of 257 steps took one empty poll each and no wait of the
        // program's own loop.
        headless::STATS s = headless::Stats();
        EXPECT_GE(s.nEmptyPolls, 257u);
        EXPECT_LE(s.nWaits, 4u);
        EXPECT_EQ((std::vector<std::string>{"Begin conversion ?", "End of font conversion"}), dlgtest::BoxTexts());
        headless::Key(VK_ESCAPE);
    });
    EXPECT_EQ(0, dlgtest::RunProgram(aSteps));
}

DIALOG_TEST(Program, TabOrderAndMnemonics) {
    dlgtest::AnswerQuestions(IDNO, IDNO);
    int nExit = dlgtest::RunProgram({
        [] {
            EXPECT_EQ(Item(IDC_FONT), GetFocus()) << "the first control that takes the focus";
            headless::Key(VK_TAB);
        },
        [] {
            EXPECT_EQ(Item(IDC_DEFAULT), GetFocus());
            headless::Key(VK_TAB);
        },
        [] {
            EXPECT_EQ(Item(IDC_XDOTS), GetFocus());
            headless::Key(VK_TAB, user::MOD_SHIFT);
        },
        [] {
            EXPECT_EQ(Item(IDC_DEFAULT), GetFocus());
            headless::Key('4', user::MOD_ALT);
        },
        [] {
            EXPECT_EQ(Item(IDC_YDOTS), GetFocus()) << "a label hands the focus to the next control";
            headless::Key('K', user::MOD_ALT);
        },
        [] {
            EXPECT_EQ(Item(IDC_RESX), GetFocus());
            headless::Key('R', user::MOD_ALT);
        },
        [] {
            EXPECT_EQ(Item(IDC_XLFD_ZENKAKU), GetFocus());
            EXPECT_EQ(0, dlgwork.bItalic);
            headless::Key('A', user::MOD_ALT);
        },
        [] {
            EXPECT_EQ(1, dlgwork.bItalic) << "a check box's mnemonic clicks it";
            EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dlgwork.hDlg, IDC_ITALIC));
            headless::Key('S', user::MOD_ALT);
        },
        [] {
            EXPECT_EQ(0, dlgwork.bVerbose);
            headless::Key('U', user::MOD_ALT);
        },
        [] {
            EXPECT_EQ(std::vector<std::string>{"Begin conversion ?"}, dlgtest::BoxTexts());
            headless::Key('T', user::MOD_ALT);
        },
    });
    EXPECT_EQ(0, nExit) << "END ends the program";
    EXPECT_FALSE(headless::IdleEnded());
}

DIALOG_TEST(Program, MinimisedItDrawsOnlyTheIcon) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    dlgtest::Advance(600);
    user::InputMinimized(user::IdOf(hWndRoot), true);
    dlgtest::Pump();
    ASSERT_TRUE(IsIconic(hWndRoot));
    InvalidateRect(hWndRoot, nullptr, TRUE);
    dlgtest::Pump();
    const gdi::Surface* p = headless::Surface(hWndRoot);
    ASSERT_NE(nullptr, p);
    ASSERT_GE(p->nWidth, 34);
    ASSERT_GE(p->nHeight, 34);
    // The icon's navy tile at (2, 2): its pixel (16, 20) is navy, its
    // transparent corner (0, 0) is not drawn.
    EXPECT_EQ(0x000080u, p->aPixels[(size_t)(2 + 20) * p->nWidth + 2 + 16] & 0xFFFFFF);
    EXPECT_EQ(0xFFFFFFu, p->aPixels[(size_t)(2 + 4) * p->nWidth + 2 + 7] & 0xFFFFFF) << "the A's white";
}

// A remembered position that puts the caption off every screen (another
// monitor's, or one that wrapped to 16 bits) is moved onto the nearest
// screen when the window is shown, and that visible position is saved.
DIALOG_TEST(Program, PositionOffEveryScreenIsMovedOntoOne) {
    struct CASE {
        const char* pszSettings;
        int xExpected, yExpected;  // -1: at the nearest screen's right edge
    } aCases[] = {
        {"[MAIN]\nxWinPos=30000\nyWinPos=80\n", -1, 80},
        {"[MAIN]\nxWinPos=99999\nyWinPos=99999\n", 0, 0},    // -31073 both
        {"[MAIN]\nxWinPos=120\nyWinPos=-15\n", 120, 0},      // the caption above the top
        {"[MAIN]\nxWinPos=2000\nyWinPos=900\n", 2000, 900},  // on the second screen
        {"[MAIN]\nxWinPos=-20\nyWinPos=-10\n", 0, 0},
    };
    static RECT rcShown;
    for (const CASE& c : aCases) {
        SCOPED_TRACE(c.pszSettings);
        dlgtest::WriteSettings(c.pszSettings);
        headless::SetScreens({RECT{0, 0, 1600, 1200}, RECT{1600, 0, 2880, 1024}});
        int nExit = dlgtest::RunProgram({
            [] {
                GetWindowRect(hWndRoot, &rcShown);
                headless::Key(VK_ESCAPE);
            },
        });
        EXPECT_EQ(0, nExit);
        int w = rcShown.right - rcShown.left;
        EXPECT_EQ(c.xExpected < 0 ? 2880 - w : c.xExpected, rcShown.left);
        EXPECT_EQ(c.yExpected, rcShown.top);
        EXPECT_EQ(std::to_string(rcShown.left), dlgtest::SettingsValue("MAIN", "xWinPos"));
        EXPECT_EQ(std::to_string(rcShown.top), dlgtest::SettingsValue("MAIN", "yWinPos"));
        headless::SetScreens({});
    }
}
