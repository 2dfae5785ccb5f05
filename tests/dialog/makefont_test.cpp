// Starting a conversion: MakeFont's checks and messages in their order, the
// question before the start, stopping a run ("Stop Conversion ?"), its end
// ("End of font conversion") and Escape during a run.
#include "harness.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using dlgtest::BoxTexts;
using dlgtest::SetItemText;

namespace {

using Texts = std::vector<std::string>;

// Selects a row of a per-file charset box without notifying the dialog.
void ChooseCharSet(int idControl, const char* pszName) {
    int nRow = dlgtest::FindComboRow(idControl, pszName);
    ASSERT_GE(nRow, 0) << pszName;
    SendDlgItemMessage(dlgwork.hDlg, idControl, CB_SETCURSEL, nRow, 0);
}

// Clicks CONVERT START/STOP and lets the dialog handle it; returns the boxes shown.
Texts ClickConvert() {
    headless::ClearMessageBoxes();
    EXPECT_TRUE(headless::Click(dlgwork.hDlg, IDC_CONVERT));
    dlgtest::Pump(0);
    return BoxTexts();
}

std::string FileText(const std::string& sPath) {
    std::ifstream in(sPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

size_t Count(const std::string& s, const std::string& sWhat) {
    size_t n = 0;
    for (size_t i = s.find(sWhat); i != std::string::npos; i = s.find(sWhat, i + 1)) n++;
    return n;
}

bool Exists(const std::string& sPath) {
    struct stat st;
    return stat(sPath.c_str(), &st) == 0;
}

// A dialog on the test's output directory "out", refreshed once.
void OpenOnOutputDirectory() {
    ASSERT_EQ(0, mkdir((dlgtest::TestDir() + "out").c_str(), 0755));
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    SetItemText(IDC_OUTDIR, "out");
    dlgtest::Advance(1000);
    ASSERT_EQ(1, dlgwork.bValid);
}

int ChangeQualitySilently() {
    int nValue = dlgwork.nQuality == 2 ? 1 : 2;
    SendDlgItemMessage(dlgwork.hDlg, IDC_QUALITY, CB_SETCURSEL, nValue, 0);
    return nValue;
}

// The controls that a run reads are disabled while it runs; the others stay.
void ExpectLocked(bool bLocked) {
    for (int id :
         {IDC_FONT, IDC_XDOTS, IDC_WEIGHT, IDC_ITALIC, IDC_SAMPLE, IDC_ALPHA_CHARSET, IDC_FIXEDPITCH, IDC_MYTOP, IDC_PH,
          IDC_DEFAULT, IDC_FONTNAME, IDC_OUTDIR, IDC_RESY, IDC_BACKSLASH, IDC_BACKQUOTE, IDC_XLFD_ZENKAKU})
        EXPECT_EQ(bLocked ? 0 : 1, IsWindowEnabled(GetDlgItem(dlgwork.hDlg, id)) ? 1 : 0) << "control " << id;
    for (int id : {IDC_CONVERT, IDC_END, IDC_VERBOSE, IDC_FONTINFO, IDC_FILE_ALPHA})
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlgwork.hDlg, id))) << "control " << id;
}

}  // namespace

DIALOG_TEST(MakeFont, MessagesInTheirOrder) {
    OpenOnOutputDirectory();
    dlgtest::AnswerQuestions(IDNO, IDNO);

    // Invalid font parameters come first.
    ASSERT_TRUE(dlgtest::Retype(IDC_XDOTS, "0"));
    dlgtest::Advance(1000);
    ASSERT_EQ(0, dlgwork.bValid);
    EXPECT_EQ(Texts{"Font parameters are not valid"}, ClickConvert());
    ASSERT_TRUE(dlgtest::Retype(IDC_XDOTS, "9"));
    dlgtest::Advance(1000);
    ASSERT_EQ(1, dlgwork.bValid);

    // Then the used files' XLFD names, alphabet first; base name and
    // directory are bad too but not reported.
    ChooseCharSet(IDC_ALPHA_CHARSET, "ANSI");
    ChooseCharSet(IDC_HANKAKU_CHARSET, "SHIFTJIS");
    ChooseCharSet(IDC_ZENKAKU_CHARSET, "OEM");
    SetItemText(IDC_XLFD_ALPHA, "-ms-gothic");
    SetItemText(IDC_XLFD_HANKAKU, "bad");
    SetItemText(IDC_XLFD_ZENKAKU, "");
    SetItemText(IDC_FONTNAME, "a.b");
    SetItemText(IDC_OUTDIR, "c:\\a*b");
    EXPECT_EQ(Texts{"XLFD for alphabet font is not valid"}, ClickConvert());
    EXPECT_EQ(0, dlgwork.nAlphaCharSet);
    EXPECT_EQ(128, dlgwork.nHankakuCharSet);
    EXPECT_EQ(255, dlgwork.nZenkakuCharSet);
    EXPECT_STREQ("-ms-gothic", dlgwork.xlfd[0].szXlfd);
    EXPECT_STREQ("ms", dlgwork.xlfd[0].szFoundry) << "what Split stored stays";
    EXPECT_STREQ("gothic", dlgwork.xlfd[0].szFamily);
    EXPECT_STREQ("bad", dlgwork.xlfd[1].szXlfd) << "all three texts are read";

    ChooseCharSet(IDC_ALPHA_CHARSET, "(NONE)");
    EXPECT_EQ(Texts{"XLFD for HANKAKU-KANA font is not valid"}, ClickConvert());
    EXPECT_EQ(-1, dlgwork.nAlphaCharSet);
    ChooseCharSet(IDC_HANKAKU_CHARSET, "(NONE)");
    EXPECT_EQ(Texts{"XLFD for ZENKAKU font is not valid"}, ClickConvert());

    // With no file chosen no name is split; the base name comes next, then
    // the directory.
    ChooseCharSet(IDC_ZENKAKU_CHARSET, "(NONE)");
    EXPECT_EQ(Texts{"Font name is not valid"}, ClickConvert());
    SetItemText(IDC_FONTNAME, "Test");
    EXPECT_EQ(Texts{"Output directory name is not valid"}, ClickConvert());
    EXPECT_STREQ("test", dlgwork.szFontName);

    // All checks pass: the question; No starts nothing.
    SetItemText(IDC_OUTDIR, "out");
    EXPECT_EQ(Texts{"Begin conversion ?"}, ClickConvert());
    EXPECT_EQ(0, bConvert);
    EXPECT_EQ(1, dlgwork.MakeFont()) << "1 also after No";
    EXPECT_EQ(0, bConvert);
    for (const auto& r : headless::MessageBoxes()) {
        EXPECT_EQ("tobaxil Ver. 0.2", r.sCaption);
        EXPECT_EQ(dlgwork.hDlg, r.hwndOwner);
    }
    ExpectLocked(false);
}

// Names that parse but that no BDF file could carry are refused with the
// name's message: a control character would break the FONT line or a
// property, a zero or negative size or resolution makes a file that its
// readers reject.
DIALOG_TEST(MakeFont, NamesAFileCannotCarryAreRefused) {
    OpenOnOutputDirectory();
    dlgtest::AnswerQuestions(IDNO, IDNO);
    ChooseCharSet(IDC_HANKAKU_CHARSET, "(NONE)");
    ChooseCharSet(IDC_ZENKAKU_CHARSET, "(NONE)");
    const std::string sTail = "-iso8859-1";
    const struct {
        std::string sXlfd;
        bool bAccepted;
    } aCases[] = {
        {"-ms-gothic-medium-r-normal--16-160-75-75-c-80" + sTail, true},
        {"-ms-gothic-medium-r-normal--16-10-75-75-c-80" + sTail, true},  // SIZE 1
        {"-ms-got\nhic-medium-r-normal--16-160-75-75-c-80" + sTail, false},
        {"-ms-gothic-medium-r-normal--16-160-75-75-c-80-iso8859-1\r", false},
        {"-ms-gothic-medium-r-normal-\t-16-160-75-75-c-80" + sTail, false},
        {"-ms-gothic-medium-\x7f-normal--16-160-75-75-c-80" + sTail, false},
        {"-ms-gothic-medium-r-normal--16-9-75-75-c-80" + sTail, false},  // SIZE 0
        {"-ms-gothic-medium-r-normal----75-75-c-80" + sTail, false},
        {"-ms-gothic-medium-r-normal--0-160-75-75-c-80" + sTail, false},
        {"-ms-gothic-medium-r-normal--16-160-0-75-c-80" + sTail, false},
        {"-ms-gothic-medium-r-normal--16-160-75-40000-c-80" + sTail, false},  // wraps below 0
        {"--------------------", false},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.sXlfd);
        SetItemText(IDC_XLFD_ALPHA, c.sXlfd.c_str());
        EXPECT_EQ(Texts{c.bAccepted ? "Begin conversion ?" : "XLFD for alphabet font is not valid"}, ClickConvert());
        EXPECT_EQ(0, bConvert);
    }
    // A zero vertical resolution in the dialog reaches the default name.
    ASSERT_TRUE(dlgtest::Retype(IDC_RESY, "0"));
    dlgtest::Advance(1000);
    EXPECT_EQ(Texts{"XLFD for alphabet font is not valid"}, ClickConvert());
}

DIALOG_TEST(MakeFont, ErrorBoxesHaveTheStopIconQuestionsNone) {
    OpenOnOutputDirectory();
    dlgtest::AnswerQuestions(IDNO, IDNO);
    SetItemText(IDC_FONTNAME, "a.b");
    ClickConvert();
    ASSERT_EQ(1u, headless::MessageBoxes().size());
    EXPECT_EQ((UINT)(MB_ICONSTOP | MB_OK), headless::MessageBoxes()[0].fuStyle);
    SetItemText(IDC_FONTNAME, "ok");
    ClickConvert();
    ASSERT_EQ(1u, headless::MessageBoxes().size());
    EXPECT_EQ((UINT)MB_YESNO, headless::MessageBoxes()[0].fuStyle);
}

DIALOG_TEST(MakeFont, RunStartedStoppedAndEnded) {
    OpenOnOutputDirectory();
    const std::string sAlpha = dlgtest::TestDir() + "out/noname.a18";
    const std::string sEarlier = "STARTFONT 2.1\r\nCOMMENT an earlier run\r\nENDFONT\r\n";
    std::ofstream(sAlpha, std::ios::binary) << sEarlier;
    dlgtest::AnswerQuestions(IDYES, IDNO);

    EXPECT_EQ(Texts{"Begin conversion ?"}, ClickConvert());
    ASSERT_EQ(1, bConvert);
    ExpectLocked(true);
    EXPECT_EQ(10, dlgtest::Pump(10));

    // No to the stop question: the run goes on.
    EXPECT_EQ(Texts{"Stop Conversion ?"}, ClickConvert());
    EXPECT_EQ(1, bConvert);
    EXPECT_EQ(10, dlgtest::Pump(10));

    // Yes: the file is dropped where it stands; the name keeps the earlier
    // file, and no temporary file is left beside it.
    EXPECT_EQ(19, dlgwork.wCol) << "one glyph per step";
    dlgtest::AnswerQuestions(IDYES, IDYES);
    EXPECT_EQ(Texts{"Stop Conversion ?"}, ClickConvert());
    EXPECT_EQ(0, bConvert);
    EXPECT_EQ(nullptr, dlgwork.fp);
    ExpectLocked(false);
    EXPECT_EQ(sEarlier, FileText(sAlpha));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dlgtest::TestDir() + "out"),
                               std::filesystem::directory_iterator()));
    EXPECT_EQ(0, dlgtest::Pump()) << "no step after the stop";

    // The refresh works again: 500 ms after the stop.
    int nQuality = ChangeQualitySilently();
    dlgtest::Advance(500);
    EXPECT_EQ(nQuality, dlgwork.nQuality);

    // A whole run: 256 glyphs in 257 steps, then the end message.
    EXPECT_EQ(Texts{"Begin conversion ?"}, ClickConvert());
    EXPECT_EQ(257, dlgtest::Pump());
    EXPECT_EQ(0, bConvert);
    EXPECT_EQ((Texts{"Begin conversion ?", "End of font conversion"}), BoxTexts());
    EXPECT_EQ((UINT)MB_OK, headless::MessageBoxes().back().fuStyle);
    ExpectLocked(false);
    std::string sText = FileText(sAlpha);
    EXPECT_EQ(256u, Count(sText, "STARTCHAR "));
    EXPECT_EQ(1u, Count(sText, "ENDFONT"));
    EXPECT_FALSE(Exists(dlgtest::TestDir() + "out/noname.r18"));
    nQuality = ChangeQualitySilently();
    dlgtest::Advance(500);
    EXPECT_EQ(nQuality, dlgwork.nQuality) << "the refresh after the end of the run";
}

DIALOG_TEST(MakeFont, NoFileChosenEndsAtOnce) {
    OpenOnOutputDirectory();
    dlgtest::AnswerQuestions(IDYES, IDYES);
    ChooseCharSet(IDC_ALPHA_CHARSET, "(NONE)");
    EXPECT_EQ(Texts{"Begin conversion ?"}, ClickConvert());
    EXPECT_EQ(1, dlgtest::Pump());
    EXPECT_EQ((Texts{"Begin conversion ?", "End of font conversion"}), BoxTexts());
    EXPECT_EQ(0, bConvert);
    EXPECT_FALSE(Exists(dlgtest::TestDir() + "out/noname.a18"));
}

DIALOG_TEST(MakeFont, EscapeDuringARunStopsSavesAndQuits) {
    OpenOnOutputDirectory();
    dlgtest::AnswerQuestions(IDYES, IDYES);
    SetItemText(IDC_FONTNAME, "esc");
    EXPECT_EQ(Texts{"Begin conversion ?"}, ClickConvert());
    EXPECT_EQ(5, dlgtest::Pump(5));
    headless::ClearMessageBoxes();
    ASSERT_TRUE(headless::Key(VK_ESCAPE));
    bool bQuit = false;
    EXPECT_EQ(0, dlgtest::Pump(1 << 30, &bQuit));
    EXPECT_TRUE(bQuit);
    EXPECT_EQ(0, bConvert);
    EXPECT_EQ(nullptr, hWndRoot);
    EXPECT_EQ(Texts{}, BoxTexts()) << "nothing is asked";
    // The stopped file is dropped.
    EXPECT_FALSE(Exists(dlgtest::TestDir() + "out/esc.a18"));
    EXPECT_TRUE(std::filesystem::is_empty(dlgtest::TestDir() + "out"));
    EXPECT_EQ("esc", dlgtest::SettingsValue("MAIN", "FontName"));
    EXPECT_EQ("out\\", dlgtest::SettingsValue("MAIN", "OutDir"));
}

DIALOG_TEST(MakeFont, WholeRunThroughTheProgramsOwnLoop) {
    ASSERT_EQ(0, mkdir((dlgtest::TestDir() + "out").c_str(), 0755));
    dlgtest::WriteSettings("[MAIN]\nOutDir=out\nFontName=loop\n");
    dlgtest::AnswerQuestions(IDYES, IDYES);
    int nExit = dlgtest::RunProgram({
        [] { headless::AdvanceClock(600); },
        [] {
            headless::ClearMessageBoxes();
            ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_CONVERT));
        },
        [] {
            // The run went on while no message waited, then posted its end.
            EXPECT_EQ((Texts{"Begin conversion ?", "End of font conversion"}), BoxTexts());
            EXPECT_EQ(0, bConvert);
            std::string sText = FileText(dlgtest::TestDir() + "out/loop.a18");
            EXPECT_EQ(256u, Count(sText, "STARTCHAR "));
            EXPECT_EQ(1u, Count(sText, "ENDFONT"));
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, nExit);
}
