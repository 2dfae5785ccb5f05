// The system menu's "Unicode files" and "Install fonts..." entries, used
// as a user would (Alt+Space and the entry's mnemonic): the check mark and
// its place in the settings file, the Unicode files after a complete run,
// the install with its question and report.
#include "harness.h"

#include "user/input.h"

#include <sys/stat.h>

#include <cstdlib>

using dlgtest::BoxTexts;

namespace {

using Texts = std::vector<std::string>;

bool Exists(const std::string& sPath) {
    struct stat st;
    return stat(sPath.c_str(), &st) == 0;
}

// The entry's check state, read back through CheckMenuItem (setting the
// state it reports leaves it as it was).
bool Checked() {
    HMENU hMenu = GetSystemMenu(dlgwork.hDlg, FALSE);
    DWORD dw = CheckMenuItem(hMenu, IDM_UNICODE, MF_CHECKED);
    CheckMenuItem(hMenu, IDM_UNICODE, dw == MF_CHECKED ? MF_CHECKED : MF_UNCHECKED);
    return dw == MF_CHECKED;
}

}  // namespace

DIALOG_TEST(SystemMenuExport, UnicodeFilesEntryIsCheckedKeptAndWritesTheFilesAfterARun) {
    ASSERT_EQ(0, mkdir((dlgtest::TestDir() + "out").c_str(), 0755));
    dlgtest::WriteSettings("[MAIN]\nOutDir=out\nFontName=uni\n");
    dlgtest::AnswerQuestions(IDYES, IDYES);
    int nExit = dlgtest::RunProgram({
        [] { headless::AdvanceClock(600); },
        [] {
            EXPECT_FALSE(Checked());
            ASSERT_TRUE(headless::Key(VK_SPACE, user::MOD_ALT));
        },
        [] { ASSERT_TRUE(headless::Key('U')); },
        [] {
            EXPECT_TRUE(Checked());
            EXPECT_EQ("1", dlgtest::SettingsValue("EXPORT", "UnicodeFiles"));
            headless::ClearMessageBoxes();
            ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_CONVERT));
        },
        [] {
            EXPECT_EQ((Texts{"Begin conversion ?", "End of font conversion"}), BoxTexts());
            std::string sOut = dlgtest::TestDir() + "out/";
            std::string sHeight = std::string(dlgwork.aszFileName[0]).substr(5);  // "uni.a" + HH
            // The dialog's defaults write the alphabet file only: no wide file.
            EXPECT_TRUE(Exists(sOut + "uni.u" + sHeight + ".bdf")) << sHeight;
            EXPECT_FALSE(Exists(sOut + "uni.w" + sHeight + ".bdf"));
            EXPECT_FALSE(Exists(sOut + "uni.a" + sHeight + ".pcf.gz"));
            // Off again: a second choice clears the mark and the setting.
            ASSERT_TRUE(headless::Key(VK_SPACE, user::MOD_ALT));
        },
        [] { ASSERT_TRUE(headless::Key('U')); },
        [] {
            EXPECT_FALSE(Checked());
            EXPECT_EQ("0", dlgtest::SettingsValue("EXPORT", "UnicodeFiles"));
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, nExit);
}

DIALOG_TEST(SystemMenuExport, TheSettingsFileChecksTheEntryAtStart) {
    dlgtest::WriteSettings("[EXPORT]\nUnicodeFiles=1\n");
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    EXPECT_TRUE(Checked());
}

DIALOG_TEST(SystemMenuExport, InstallFontsAsksInstallsAndReports) {
    std::string sHome = dlgtest::TestDir() + "home";
    ASSERT_EQ(0, mkdir(sHome.c_str(), 0755));
    ASSERT_EQ(0, mkdir((dlgtest::TestDir() + "out").c_str(), 0755));
    setenv("HOME", sHome.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
    setenv("XDG_CONFIG_HOME", (sHome + "/.config").c_str(), 1);
    dlgtest::WriteSettings("[MAIN]\nOutDir=out\nFontName=inst\n");
    dlgtest::AnswerQuestions(IDYES, IDYES);
    int nExit = dlgtest::RunProgram({
        [] { headless::AdvanceClock(600); },
        [] { ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_CONVERT)); },
        [] {
            headless::ClearMessageBoxes();
            ASSERT_TRUE(headless::Key(VK_SPACE, user::MOD_ALT));
        },
        [] { ASSERT_TRUE(headless::Key('I')); },
        [sHome] {
            Texts aBoxes = BoxTexts();
            ASSERT_EQ(2u, aBoxes.size());
            EXPECT_EQ("Install the fonts of 'inst' for this user (PCF, OTB and Unicode files) ?", aBoxes[0]);
            std::string sDir = sHome + "/.local/share/fonts/tobaxil";
            EXPECT_NE(std::string::npos, aBoxes[1].find("xset +fp " + sDir)) << aBoxes[1];
            EXPECT_EQ(MB_OK, headless::MessageBoxes()[1].fuStyle & (MB_ICONSTOP | MB_TYPEMASK));
            std::string sHeight = std::string(dlgwork.aszFileName[0]).substr(6);  // "inst.a" + HH
            EXPECT_TRUE(Exists(sDir + "/inst.a" + sHeight + ".pcf.gz"));
            EXPECT_TRUE(Exists(sDir + "/inst.u" + sHeight + ".pcf.gz"));
            EXPECT_TRUE(Exists(sDir + "/otb/inst.u" + sHeight + ".otb"));
            // The OpenType sanitizer accepts it.
            const std::string sOts = "ots-sanitize '" + sDir + "/otb/inst.u" + sHeight + ".otb' >/dev/null 2>&1";
            EXPECT_EQ(0, std::system(sOts.c_str()));
            EXPECT_TRUE(Exists(sHome + "/.config/fontconfig/conf.d/99-tobaxil.conf"));
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, nExit);
}
