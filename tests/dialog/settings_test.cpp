// The settings file TOBAXIL.INI next to the executable: the defaults
// without one, what the program reads at start and writes when its window
// is destroyed, and that the values written come back at the next start.
#include "harness.h"

using dlgtest::ItemText;
using dlgtest::SelectedText;
using dlgtest::SettingsValue;

namespace {

// The rectangle is read afresh from hWndRoot on each call, so a value taken before a move is stale
// and the window has to exist: the tests call this inside a program step.
RECT WindowRect() {
    RECT rc;
    GetWindowRect(hWndRoot, &rc);
    return rc;
}

}  // namespace

DIALOG_TEST(Settings, PathIsNextToTheExecutable) {
    // RunProgram is not used here, so the test supplies an instance handle itself before it has
    // the name built.
    hInstance = (HINSTANCE)(uintptr_t)1;
    MakeIniFileName();
    std::string s = szIniFileName;
    // "\TOBAXIL.INI" is 12 characters long. A longer string is required because size() - 12 would
    // wrap around for a shorter one, and s[1] below needs a drive letter in front.
    ASSERT_GT(s.size(), 12u);
    EXPECT_EQ("\\TOBAXIL.INI", s.substr(s.size() - 12));
    EXPECT_EQ(':', s[1]);
    // The kernel's mapping of that DOS path is this test's directory.
    WritePrivateProfileString("MAIN", "probe", "1", szIniFileName);
    EXPECT_NE(std::string::npos, dlgtest::ReadSettings().find("probe=1"));
}

DIALOG_TEST(Settings, DefaultsWithoutAFileAndAllSevenKeysWritten) {
    // The checks made while the window lives stand in the step; those on saved values come after
    // RunProgram returns, since the file is written only as the window is destroyed.
    int nExit = dlgtest::RunProgram({
        [] {
            RECT rc = WindowRect();
            EXPECT_EQ(0, rc.left);
            EXPECT_EQ(0, rc.top);
            // No family begins with "標準ゴシック": the first in sorted order.
            EXPECT_EQ("DejaVu Sans (TrueType)", SelectedText(IDC_FONT));
            EXPECT_EQ("9", ItemText(IDC_XDOTS));
            EXPECT_EQ("18", ItemText(IDC_YDOTS));
            EXPECT_EQ("noname", ItemText(IDC_FONTNAME));
            EXPECT_EQ("c:\\", ItemText(IDC_OUTDIR));
            EXPECT_EQ("75", ItemText(IDC_RESX));
            EXPECT_EQ("75", ItemText(IDC_RESY));
            EXPECT_EQ("", dlgtest::ReadSettings()) << "nothing is written before the end";
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, nExit);
    // FontName occurs in both sections with different meanings: under FONT it is the typeface as
    // listed in the combo box, under MAIN the base name of the output files.
    EXPECT_EQ("0", SettingsValue("MAIN", "xWinPos"));
    EXPECT_EQ("0", SettingsValue("MAIN", "yWinPos"));
    EXPECT_EQ("DejaVu Sans (TrueType)", SettingsValue("FONT", "FontName"));
    EXPECT_EQ("9", SettingsValue("FONT", "X(dots)"));
    EXPECT_EQ("18", SettingsValue("FONT", "Y(dots)"));
    EXPECT_EQ("noname", SettingsValue("MAIN", "FontName"));
    EXPECT_EQ("c:\\", SettingsValue("MAIN", "OutDir"));
}

DIALOG_TEST(Settings, WrittenValuesComeBackAtTheNextStart) {
    // The file has to be in place before RunProgram, which reads it at start. All seven values
    // differ from the defaults, so a default cannot pass for a value read.
    dlgtest::WriteSettings(
        "[MAIN]\nxWinPos=40\nyWinPos=30\nFontName=first\nOutDir=c:\\first\\\n"
        "[FONT]\nFontName=IPAゴシック (TrueType)\nX(dots)=8\nY(dots)=16\n");
    int nExit = dlgtest::RunProgram({
        [] {
            RECT rc = WindowRect();
            EXPECT_EQ(40, rc.left);
            EXPECT_EQ(30, rc.top);
            EXPECT_EQ(dlgtest::kIpaGothic, SelectedText(IDC_FONT));
            // lfFaceName holds code page 932 bytes, so the UTF-8 literal is converted before the
            // comparison.
            EXPECT_STREQ(dlgtest::Cp932("IPAゴシック").c_str(), dlgwork.lf.lfFaceName)
                << "the LOGFONT carries the face name without the suffix";
            EXPECT_EQ("8", ItemText(IDC_XDOTS));
            EXPECT_EQ("16", ItemText(IDC_YDOTS));
            EXPECT_EQ("first", ItemText(IDC_FONTNAME));
            EXPECT_EQ("c:\\first\\", ItemText(IDC_OUTDIR));

            // Changes a user makes before closing.
            RECT rcNow = WindowRect();
            // MoveWindow takes a width and a height, hence the differences. The negative position
            // checks that the sign survives being written as text and read back.
            MoveWindow(hWndRoot, -20, -10, rcNow.right - rcNow.left, rcNow.bottom - rcNow.top, TRUE);
            int nRow = dlgtest::FindComboRow(IDC_FONT, "DejaVu Sans Mono (TrueType)");
            ASSERT_GE(nRow, 0);
            ASSERT_TRUE(headless::SelectComboRow(dlgwork.hDlg, IDC_FONT, nRow));
            ASSERT_TRUE(dlgtest::Retype(IDC_XDOTS, "300"));
            ASSERT_TRUE(dlgtest::Retype(IDC_FONTNAME, "NewName"));
            ASSERT_TRUE(dlgtest::Retype(IDC_OUTDIR, "C:\\Fonts"));
        },
        [] { headless::Key(VK_ESCAPE); },
    });
    EXPECT_EQ(0, nExit);
    EXPECT_EQ("-20", SettingsValue("MAIN", "xWinPos"));
    EXPECT_EQ("-10", SettingsValue("MAIN", "yWinPos"));
    EXPECT_EQ("DejaVu Sans Mono (TrueType)", SettingsValue("FONT", "FontName"));
    EXPECT_EQ("300", SettingsValue("FONT", "X(dots)")) << "saved as typed, though invalid";
    EXPECT_EQ("16", SettingsValue("FONT", "Y(dots)"));
    EXPECT_EQ("newname", SettingsValue("MAIN", "FontName"));
    // "C:\Fonts" is put in lower case by the edit and gets its closing back-slash from the name
    // check, so the checked directory is saved and not the text of the edit.
    EXPECT_EQ("c:\\fonts\\", SettingsValue("MAIN", "OutDir")) << "as the output-name check left it";

    // No settings are written in between: this second start reads what the first run left behind.
    nExit = dlgtest::RunProgram({
        [] {
            RECT rc = WindowRect();
            EXPECT_EQ(-20, rc.left);
            EXPECT_EQ(-10, rc.top);
            EXPECT_EQ("DejaVu Sans Mono (TrueType)", SelectedText(IDC_FONT));
            EXPECT_EQ("300", ItemText(IDC_XDOTS));
            EXPECT_EQ("newname", ItemText(IDC_FONTNAME));
            EXPECT_EQ("c:\\fonts\\", ItemText(IDC_OUTDIR));
            // The values are judged by the timed refresh, so the clock moves on here and the
            // verdict is read in the next step.
            headless::AdvanceClock(600);
        },
        [] {
            EXPECT_EQ(0, dlgwork.bValid) << "invalid until corrected";
            EXPECT_EQ("", ItemText(IDC_FILE_ALPHA));
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, nExit);
}

DIALOG_TEST(Settings, NoFontSelectedSavesAnEmptyFontName) {
    dlgtest::WriteSettings("[MAIN]\nFontName=keep\n[FONT]\nX(dots)=7\n");
    int nExit = dlgtest::RunProgram({
        [] { headless::AdvanceClock(600); },
        [] {
            // By now the record holds 7 and "keep" from the file. These edits change only the
            // dialog; with no font selected they never reach the record, so closing saves 7 and
            // not 12.
            dlgtest::SetItemText(IDC_XDOTS, "12");
            dlgtest::SetItemText(IDC_FONTNAME, "changed");
            SendDlgItemMessage(dlgwork.hDlg, IDC_FONT, CB_SETCURSEL, (WPARAM)-1, 0);
            // Earlier boxes are dropped so that the list compared below holds just those raised by
            // closing.
            headless::ClearMessageBoxes();
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, nExit);
    EXPECT_EQ(std::vector<std::string>{"Font is NOT selected !"}, dlgtest::BoxTexts());
    EXPECT_EQ("", SettingsValue("FONT", "FontName"));
    EXPECT_EQ("7", SettingsValue("FONT", "X(dots)")) << "the record's earlier width";
    EXPECT_EQ("keep", SettingsValue("MAIN", "FontName"));
}
