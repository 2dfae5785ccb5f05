// The system menu's "Unicode files", "Narrow font..." and "Install fonts..."
// entries, used as a user would (Alt+Space and the entry's mnemonic): the
// check mark and its place in the settings file, the Unicode files after a
// complete run, the narrow font's box and what it changes, the install
// with its question and report.
#include "harness.h"

#include "user/input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using dlgtest::BoxTexts;

namespace {

using Texts = std::vector<std::string>;

bool Exists(const std::string& sPath) {
    struct stat st;
    return stat(sPath.c_str(), &st) == 0;
}

std::string TextOf(const std::string& sPath) {
    std::ifstream in(sPath);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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
            // The X server finds the fonts by fonts.dir: it lists every PCF file.
            std::string sIndex = TextOf(sDir + "/fonts.dir");
            int nPcf = 0;
            for (const char* psz : {"a", "r", "k", "u", "w"}) {
                const std::string sFile = "inst." + std::string(psz) + sHeight + ".pcf.gz";
                if (!Exists(sDir + "/" + sFile)) continue;
                ++nPcf;
                EXPECT_NE(std::string::npos, sIndex.find("\n" + sFile + " -")) << sIndex;
            }
            EXPECT_EQ(0u, sIndex.rfind(std::to_string(nPcf) + "\n", 0)) << sIndex;
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, nExit);
}

// Install fonts... on files that are not there, that are FIFOs, or that
// an earlier session left cut (a header without a final newline in each
// name): the first two are named before anything is asked (a FIFO never
// waited on); a cut one after the question, with the reader's reason, and
// the dialog goes on.
DIALOG_TEST(SystemMenuExport, InstallFontsNamesAMissingOrCutFile) {
    const struct {
        const char* pszText;  // null: no files; "": FIFOs
        const char* pszFirst;
        const char* pszLast;
    } aCase[] = {
        {nullptr, "", "There is no file 'out\\"},
        {"", "", "' is no font file of the program"},
        {"STARTFONT 2.1", "Install the fonts of 'inst'", "ENDFONT expected"},
    };
    std::string sHome = dlgtest::TestDir() + "home";
    ASSERT_EQ(0, mkdir(sHome.c_str(), 0755));
    ASSERT_EQ(0, mkdir((dlgtest::TestDir() + "out").c_str(), 0755));
    setenv("HOME", sHome.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    setenv("XDG_CONFIG_HOME", (sHome + "/.config").c_str(), 1);
    dlgtest::WriteSettings("[MAIN]\nOutDir=out\nFontName=inst\n");
    dlgtest::AnswerQuestions(IDYES, IDYES);
    std::vector<std::function<void()>> aSteps = {[] { headless::AdvanceClock(600); }};
    for (const auto& c : aCase) {
        aSteps.push_back([c] {
            headless::ClearMessageBoxes();
            if (c.pszText) {
                ASSERT_TRUE(dlgwork.MakeFileName(1));
                for (int i = 0; i < 3; i++) {
                    char szDos[300], szNative[300];
                    snprintf(szDos, sizeof(szDos), "%s%s", dlgwork.szOutDir, dlgwork.aszFileName[i]);
                    ASSERT_TRUE(DosNativePath(szDos, szNative, sizeof(szNative)));
                    unlink(szNative);
                    if (!c.pszText[0]) {
                        ASSERT_EQ(0, mkfifo(szNative, 0600));
                        continue;
                    }
                    FILE* pf = ::fopen(szNative, "wb");
                    ASSERT_NE(nullptr, pf);
                    fputs(c.pszText, pf);
                    ::fclose(pf);
                }
            }
            ASSERT_TRUE(headless::Key(VK_SPACE, user::MOD_ALT));
        });
        aSteps.push_back([] { ASSERT_TRUE(headless::Key('I')); });
        aSteps.push_back([c] {
            Texts aBoxes = BoxTexts();
            ASSERT_EQ(c.pszFirst[0] ? 2u : 1u, aBoxes.size());
            EXPECT_EQ(0u, aBoxes.front().find(c.pszFirst)) << aBoxes.front();
            EXPECT_NE(std::string::npos, aBoxes.back().find(c.pszLast)) << aBoxes.back();
            EXPECT_EQ(MB_ICONSTOP, headless::MessageBoxes().back().fuStyle & MB_ICONSTOP);
        });
    }
    aSteps.push_back([] { headless::Key(VK_ESCAPE); });
    EXPECT_EQ(0, dlgtest::RunProgram(aSteps));
}

namespace {

// The Narrow font box, once the system menu's entry opened it.
HWND NarrowFontBox() {
    HWND hBox = headless::TopLevelWindows().back();
    char sz[64] = "";
    GetWindowText(hBox, sz, sizeof sz);
    return std::string(sz) == "Narrow font" ? hBox : nullptr;
}

std::string ComboSelection(HWND hBox) {
    char sz[64] = "";
    const LRESULT iSel = SendDlgItemMessage(hBox, IDC_NARROW_LIST, CB_GETCURSEL, 0, 0);
    if (iSel >= 0) SendDlgItemMessage(hBox, IDC_NARROW_LIST, CB_GETLBTEXT, (WPARAM)iSel, (LPARAM)sz);
    return dlgtest::Utf8(sz);
}

int ComboRowOf(HWND hBox, const char* pszUtf8) {
    const std::string sCp932 = dlgtest::Cp932(pszUtf8);
    const LRESULT n = SendDlgItemMessage(hBox, IDC_NARROW_LIST, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char sz[64] = "";
        SendDlgItemMessage(hBox, IDC_NARROW_LIST, CB_GETLBTEXT, (WPARAM)i, (LPARAM)sz);
        if (sCp932 == sz) return i;
    }
    return -1;
}

// The glyph record of a code point in a BDF text ("" for none).
std::string RecordOf(const std::string& sText, unsigned uCode) {
    const std::string sEncoding = "\nENCODING " + std::to_string(uCode) + "\n";
    const size_t i = sText.find(sEncoding);
    if (i == std::string::npos) return "";
    return sText.substr(i, sText.find("ENDCHAR", i) - i);
}

const char kNarrowSettings[] =
    "[FONT]\nFontName=IPAゴシック (TrueType)\nX(dots)=9\nY(dots)=18\n"
    "[MAIN]\nOutDir=out\nFontName=nar\n[EXPORT]\nUnicodeFiles=1\n";

std::string s_sBefore;  // the normal Unicode file of the first run

std::string NormalFile() { return dlgtest::TestDir() + "out/nar.u18.bdf"; }

// The first steps of a test of the box: with IPA Gothic 9 x 18, the
// Unicode files and sMoreSettings in the settings file, a run (its normal
// file kept in s_sBefore), then Narrow font... from the system menu.
std::vector<std::function<void()>> RunAndOpenNarrowFontBox(const std::string& sMoreSettings) {
    EXPECT_EQ(0, mkdir((dlgtest::TestDir() + "out").c_str(), 0755));
    dlgtest::WriteSettings(kNarrowSettings + sMoreSettings);
    dlgtest::AnswerQuestions(IDYES, IDYES);
    return {
        [] { headless::AdvanceClock(600); },
        [] { ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_CONVERT)); },
        [] {
            s_sBefore = TextOf(NormalFile());
            ASSERT_NE("", RecordOf(s_sBefore, 0xD7));
            ASSERT_TRUE(headless::Key(VK_SPACE, user::MOD_ALT));
        },
        [] { ASSERT_TRUE(headless::Key('N')); },
    };
}

}  // namespace

// Narrow font... opens a box with "(None)" and the fonts; the one chosen
// is kept in the settings file and draws the normal Unicode file's
// characters it has (A, ×), while those it lacks (the half-width kana)
// stay the run font's.
DIALOG_TEST(SystemMenuExport, NarrowFontBoxChoosesTheNormalFilesSecondFont) {
    std::vector<std::function<void()>> aSteps = RunAndOpenNarrowFontBox("");
    aSteps.insert(aSteps.end(), {
        [] {
            HWND hBox = NarrowFontBox();
            ASSERT_NE(nullptr, hBox);
            EXPECT_EQ("(None)", ComboSelection(hBox));
            const int iRow = ComboRowOf(hBox, "DejaVu Sans Mono (TrueType)");
            ASSERT_GT(iRow, 0);
            ASSERT_TRUE(headless::SelectComboRow(hBox, IDC_NARROW_LIST, iRow));
            ASSERT_TRUE(headless::Click(hBox, IDOK));
        },
        [] {
            EXPECT_EQ(nullptr, NarrowFontBox());
            EXPECT_EQ("DejaVu Sans Mono (TrueType)", dlgtest::SettingsValue("EXPORT", "NarrowFont"));
            headless::ClearMessageBoxes();
            ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_CONVERT));
        },
        [] {
            EXPECT_EQ((Texts{"Begin conversion ?", "End of font conversion"}), BoxTexts());
            const std::string sAfter = TextOf(NormalFile());
            for (unsigned u : {0x41u, 0xD7u}) EXPECT_NE(RecordOf(s_sBefore, u), RecordOf(sAfter, u)) << u;
            EXPECT_NE("", RecordOf(sAfter, 0xFF71));
            EXPECT_EQ(RecordOf(s_sBefore, 0xFF71), RecordOf(sAfter, 0xFF71));
            // The box shows the choice again.
            ASSERT_TRUE(headless::Key(VK_SPACE, user::MOD_ALT));
        },
        [] { ASSERT_TRUE(headless::Key('N')); },
        [] {
            HWND hBox = NarrowFontBox();
            ASSERT_NE(nullptr, hBox);
            EXPECT_EQ("DejaVu Sans Mono (TrueType)", ComboSelection(hBox));
            ASSERT_TRUE(headless::Click(hBox, IDCANCEL));
        },
        [] { headless::Key(VK_ESCAPE); },
    });
    EXPECT_EQ(0, dlgtest::RunProgram(aSteps));
}

// A narrow font the font box does not list (an edited or old settings
// file) is none: the box shows "(None)" and the files are the same.
DIALOG_TEST(SystemMenuExport, ANarrowFontThatIsNotThereIsNone) {
    std::vector<std::function<void()>> aSteps = RunAndOpenNarrowFontBox("NarrowFont=No Such Font (TrueType)\n");
    aSteps.insert(aSteps.end(), {
        [] {
            HWND hBox = NarrowFontBox();
            ASSERT_NE(nullptr, hBox);
            EXPECT_EQ("(None)", ComboSelection(hBox));
            ASSERT_TRUE(headless::Click(hBox, IDOK));
        },
        [] {
            EXPECT_EQ("", dlgtest::SettingsValue("EXPORT", "NarrowFont"));
            ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_CONVERT));
        },
        [] {
            EXPECT_EQ(s_sBefore, TextOf(NormalFile()));
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, dlgtest::RunProgram(aSteps));
}
