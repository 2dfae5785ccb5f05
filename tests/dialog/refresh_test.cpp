// The delayed refresh of the main dialog, driven through the real WinMain:
// 1000 ms after typing, 500 ms after a choice or a click, none after
// Verbose, and none once a start has killed the pending one.
#include "harness.h"

using dlgtest::RunProgram;

namespace {

// Selects another quality row without notifying the dialog: only a re-read
// of the dialog brings the new value into the record. Returns it.
int ChangeQualitySilently() {
    // The value picked always differs from the record's: 2 becomes 1, and anything else becomes 2.
    // Control and record then disagree until the dialog is read again, which is what the tests
    // watch for.
    int nValue = dlgwork.nQuality == 2 ? 1 : 2;  // quality rows hold their own index as value
    // CB_SETCURSEL sends the parent no CBN_SELCHANGE, so this change cannot arm the refresh timer
    // itself.
    SendDlgItemMessage(dlgwork.hDlg, IDC_QUALITY, CB_SETCURSEL, nValue, 0);
    return nValue;
}

}  // namespace

DIALOG_TEST(Refresh, TwoKeystrokesGiveOneRefreshAfterTheSecond) {
    // The clock is moved at the end of a step and the result checked in the next one, so that the
    // program's own loop can handle the timer in between.
    int nExit = RunProgram({
        [] { headless::AdvanceClock(600); },  // the first refresh, 500 ms after start
        [] {
            EXPECT_EQ(9, dlgwork.nWidth);
            ASSERT_TRUE(dlgtest::Retype(IDC_XDOTS, "1"));
        },
        [] { headless::AdvanceClock(500); },
        [] {
            EXPECT_EQ(9, dlgwork.nWidth) << "no refresh 500 ms after a keystroke";
            // Typed 500 ms after the "1" and appended to it. The 999 ms that follow end 1499 ms
            // after the first key, past its deadline of 1000 but 1 ms short of the second's.
            ASSERT_TRUE(headless::Type(dlgwork.hDlg, IDC_XDOTS, "2"));
        },
        [] { headless::AdvanceClock(999); },
        [] {
            EXPECT_EQ("12", dlgtest::ItemText(IDC_XDOTS));
            EXPECT_EQ(9, dlgwork.nWidth) << "the first keystroke's refresh was started over";
            headless::AdvanceClock(1);
        },
        [] {
            EXPECT_EQ(12, dlgwork.nWidth) << "one refresh 1000 ms after the second keystroke";
            EXPECT_EQ("noname.a18", dlgtest::ItemText(IDC_FILE_ALPHA));
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, nExit);
    EXPECT_FALSE(headless::IdleEnded());
}

DIALOG_TEST(Refresh, WeightChangeReReadsAtOnceAndRefreshesAfter500) {
    // Static, so that the lambdas can share it without a capture: one step stores the value and
    // later ones compare with it.
    static int nQuality = 0;
    int nExit = RunProgram({
        [] { headless::AdvanceClock(600); },
        [] {
            int nRow = dlgtest::FindComboRow(IDC_WEIGHT, "BOLD(700)");
            ASSERT_EQ(7, nRow);
            ASSERT_TRUE(headless::SelectComboRow(dlgwork.hDlg, IDC_WEIGHT, nRow));
            EXPECT_EQ(700, dlgwork.nWeight) << "the weight is read at once";
            // Done after the choice has read the weight, so a changed nQuality can come only from
            // the timed refresh. The 499 ms and then 1 ms pin that to exactly 500.
            nQuality = ChangeQualitySilently();
            headless::AdvanceClock(499);
        },
        [] {
            EXPECT_NE(nQuality, dlgwork.nQuality) << "no refresh before 500 ms";
            headless::AdvanceClock(1);
        },
        [] {
            EXPECT_EQ(nQuality, dlgwork.nQuality) << "the refresh 500 ms after the choice";
            EXPECT_EQ(700, dlgwork.lf.lfWeight);
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, nExit);
}

DIALOG_TEST(Refresh, VerboseTogglesWithoutRefresh) {
    static int nQuality = 0;
    int nExit = RunProgram({
        [] { headless::AdvanceClock(600); },
        [] {
            EXPECT_EQ(1, dlgwork.bVerbose);
            // Set before the click, so that a re-read at once or by timer would show up in
            // nQuality.
            nQuality = ChangeQualitySilently();
            ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_VERBOSE));
        },
        [] {
            EXPECT_EQ(0, dlgwork.bVerbose);
            EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dlgwork.hDlg, IDC_VERBOSE));
            // Longer than both delays in use, 500 and 1000 ms.
            headless::AdvanceClock(5000);
        },
        [] {
            EXPECT_NE(nQuality, dlgwork.nQuality) << "Verbose caused a refresh";
            // A click on Fixed Pitch does refresh, 500 ms later.
            ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_FIXEDPITCH));
        },
        [] {
            EXPECT_EQ(0, dlgwork.bFixedPitch);
            headless::AdvanceClock(500);
        },
        [] {
            // The row set before the Verbose click is picked up only now, which shows that a
            // refresh would have been noticed earlier.
            EXPECT_EQ(nQuality, dlgwork.nQuality);
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, nExit);
}

DIALOG_TEST(Refresh, PitchAndHeightRefreshThroughTheEditsNotifications) {
    static int nQuality = 0;
    int nExit = RunProgram({
        [] { headless::AdvanceClock(600); },
        [] {
            // All four edits are made without moving the clock, so a single advance of 1000 ms
            // covers them.
            ASSERT_TRUE(dlgtest::Retype(IDC_FIXEDPITCH_WIDTH, "5"));
            ASSERT_TRUE(dlgtest::Retype(IDC_MYASCENT, "12"));
            ASSERT_TRUE(dlgtest::Retype(IDC_MYDESCENT, "3"));
            ASSERT_TRUE(dlgtest::Retype(IDC_MYTOP, "-2"));
        },
        [] { headless::AdvanceClock(1000); },
        [] {
            EXPECT_EQ(5, dlgwork.nFixedPitch);
            // Ascent 12 plus descent 3; the top of -2 does not count towards the height.
            EXPECT_EQ(15, dlgwork.nMyHeight);
            EXPECT_EQ(-2, dlgwork.nMyTop);
            nQuality = ChangeQualitySilently();
            ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_PH));
        },
        [] {
            EXPECT_EQ("9", dlgtest::ItemText(IDC_FIXEDPITCH_WIDTH));
            EXPECT_EQ("0", dlgtest::ItemText(IDC_MYTOP));
            EXPECT_EQ("18", dlgtest::ItemText(IDC_MYASCENT));
            EXPECT_EQ("0", dlgtest::ItemText(IDC_MYDESCENT));
            // The record already holds the new pitch and height (18 + 0) although the clock has
            // not moved since the click.
            EXPECT_EQ(9, dlgwork.nFixedPitch);
            EXPECT_EQ(18, dlgwork.nMyHeight);
            headless::AdvanceClock(999);
        },
        [] {
            // P/H fills edit fields, so its refresh takes the 1000 ms of typing and not the 500 ms
            // of other clicks.
            EXPECT_NE(nQuality, dlgwork.nQuality) << "P/H refreshed before 1000 ms";
            headless::AdvanceClock(1);
        },
        [] {
            EXPECT_EQ(nQuality, dlgwork.nQuality) << "no refresh 1000 ms after P/H";
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, nExit);
}

DIALOG_TEST(Refresh, StartKillsThePendingRefresh) {
    // Answering No keeps the run from starting, so bConvert stays 0 and only the start's effect on
    // the timer is left to see.
    dlgtest::AnswerQuestions(IDNO, IDNO);
    int nExit = RunProgram({
        [] { headless::AdvanceClock(600); },
        [] {
            // Arms a refresh due in 1000 ms; the click on the next line comes before the clock
            // moves, while it is still pending.
            ASSERT_TRUE(dlgtest::Retype(IDC_XDOTS, "12"));
            ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_CONVERT));
        },
        [] {
            EXPECT_EQ(std::vector<std::string>{"Begin conversion ?"}, dlgtest::BoxTexts());
            EXPECT_EQ(0, bConvert);
            EXPECT_EQ(9, dlgwork.nWidth) << "the start used the record of the last refresh";
            headless::AdvanceClock(5000);
        },
        [] {
            EXPECT_EQ(9, dlgwork.nWidth) << "the pending refresh was not killed";
            // The next change arms the timer again, and the counter was left
            // as it was, so the refresh comes.
            ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_BACKSLASH));
        },
        [] { headless::AdvanceClock(500); },
        [] {
            // The refresh reads the whole dialog, so the click on another control also brings in
            // the 12 typed before the start.
            EXPECT_EQ(12, dlgwork.nWidth);
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, nExit);
}
