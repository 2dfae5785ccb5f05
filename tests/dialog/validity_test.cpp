// Judging the dialog's values (bValid), the output base name and directory,
// and the output file names, on the real dialog.
#include "harness.h"

using dlgtest::ItemText;
using dlgtest::SetItemText;

namespace {

// The dialog's number edits back at the values of a fresh start.
void SetValidNumbers() {
    // All six edits are reset together, so a bad value left by one case cannot decide the next.
    // The height they give is ascent 18 plus descent 0.
    SetItemText(IDC_XDOTS, "9");
    SetItemText(IDC_YDOTS, "18");
    SetItemText(IDC_FIXEDPITCH_WIDTH, "9");
    SetItemText(IDC_MYTOP, "0");
    SetItemText(IDC_MYASCENT, "18");
    SetItemText(IDC_MYDESCENT, "0");
}

// One edit is given this text while the other five stay valid; bValid is expected both as the
// return value and in the record.
struct VALUE_CASE {
    int idControl;
    const char* pszText;
    int bValid;
};

}  // namespace

DIALOG_TEST(Validity, NumbersJudgedIntoBValid) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    // Width, height and pitch run from 1 to 255. The top may be any number, even -3 or 300, but
    // not empty. Ascent and descent may not be negative, and their sum is limited to 255: with
    // descent 0, an ascent of 255 passes and 256 does not.
    const VALUE_CASE aCases[] = {
        {IDC_XDOTS, "255", 1},
        {IDC_XDOTS, "256", 0},
        {IDC_XDOTS, "0", 0},
        {IDC_XDOTS, "", 0},
        {IDC_XDOTS, "1", 1},
        {IDC_XDOTS, "x", 0},
        {IDC_YDOTS, "255", 1},
        {IDC_YDOTS, "256", 0},
        {IDC_YDOTS, "", 0},
        {IDC_FIXEDPITCH_WIDTH, "0", 0},
        {IDC_FIXEDPITCH_WIDTH, "255", 1},
        {IDC_FIXEDPITCH_WIDTH, "256", 0},
        {IDC_MYTOP, "-3", 1},
        {IDC_MYTOP, "300", 1},
        {IDC_MYTOP, "", 0},
        {IDC_MYASCENT, "-3", 0},
        {IDC_MYASCENT, "", 0},
        {IDC_MYASCENT, "255", 1},
        {IDC_MYASCENT, "256", 0},
        {IDC_MYDESCENT, "-1", 0},
        {IDC_MYDESCENT, "x", 0},
    };
    for (const VALUE_CASE& c : aCases) {
        SetValidNumbers();
        // The starting values must be judged valid before each case, otherwise a 0 afterwards
        // could not be blamed on the one control changed.
        ASSERT_EQ(1, dlgwork.FromDlgBoxToDlgWork());
        SetItemText(c.idControl, c.pszText);
        EXPECT_EQ(c.bValid, dlgwork.FromDlgBoxToDlgWork())
            << "control " << c.idControl << " text '" << c.pszText << "'";
        EXPECT_EQ(c.bValid, dlgwork.bValid);
    }
    // An empty X(dots) stores 0; a negative top is stored as such.
    SetValidNumbers();
    SetItemText(IDC_XDOTS, "");
    SetItemText(IDC_MYTOP, "-3");
    dlgwork.FromDlgBoxToDlgWork();
    // An invalid verdict does not keep the values out of the record: both are stored although the
    // call judged them invalid.
    EXPECT_EQ(0, dlgwork.nWidth);
    EXPECT_EQ(-3, dlgwork.nMyTop);
}

DIALOG_TEST(Validity, HeightRangeHoldsWithMyHeightAndFixedPitchOff) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    // Both options are on in a fresh dialog, so one click turns each off; the assertions after
    // Pump confirm it.
    ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_MYHEIGHT));
    ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_FIXEDPITCH));
    dlgtest::Pump();
    ASSERT_EQ(0, dlgwork.bMyHeight);
    ASSERT_EQ(0, dlgwork.bFixedPitch);
    SetValidNumbers();
    SetItemText(IDC_MYASCENT, "0");
    EXPECT_EQ(0, dlgwork.FromDlgBoxToDlgWork()) << "ascent 0 and descent 0 are invalid with My Height off";
    SetValidNumbers();
    // Each number is within 255 by itself; only the sum, 200 + 56 = 256, is one too many.
    SetItemText(IDC_MYASCENT, "200");
    SetItemText(IDC_MYDESCENT, "56");
    EXPECT_EQ(0, dlgwork.FromDlgBoxToDlgWork()) << "a height of 256";
    SetValidNumbers();
    SetItemText(IDC_FIXEDPITCH_WIDTH, "0");
    EXPECT_EQ(0, dlgwork.FromDlgBoxToDlgWork()) << "pitch 0 is invalid with Fixed Pitch off";
}

DIALOG_TEST(Validity, InvalidValuesEmptyTheNamesAndKeepTheRasterizer) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    dlgtest::Advance(600);
    ASSERT_EQ(1, dlgwork.bValid);
    // The letter after the dot tells the files apart (a, r, k), and the two characters after it
    // are the height, here 18.
    EXPECT_EQ("noname.a18", ItemText(IDC_FILE_ALPHA));
    EXPECT_EQ("noname.r18", ItemText(IDC_FILE_HANKAKU));
    EXPECT_EQ("noname.k18", ItemText(IDC_FILE_ZENKAKU));
    EXPECT_NE("", ItemText(IDC_XLFD_ALPHA));
    // Kept for comparison after the invalid entry, when the sample area must not have changed.
    RECT rcSample = dlgwork.rcSample;

    // Through the refresh, as a user would: type, then wait.
    ASSERT_TRUE(dlgtest::Retype(IDC_XDOTS, "256"));
    dlgtest::Advance(1000);
    EXPECT_EQ(0, dlgwork.bValid);
    // The record takes the invalid 256 while the rasterizer stays at 9, so the two widths differ
    // until the entry is corrected.
    EXPECT_EQ(256, dlgwork.nWidth);
    for (int id :
         {IDC_FILE_ALPHA, IDC_FILE_HANKAKU, IDC_FILE_ZENKAKU, IDC_XLFD_ALPHA, IDC_XLFD_HANKAKU, IDC_XLFD_ZENKAKU})
        EXPECT_EQ("", ItemText(id)) << "control " << id;
    EXPECT_EQ("", ItemText(IDC_FONTINFO));
    EXPECT_EQ(9, dlgwork.fcwork.lf.lfWidth) << "the rasterizer keeps the last valid setting";
    EXPECT_EQ(rcSample.right, dlgwork.rcSample.right);

    // Correcting the entry is enough: the next refresh fills the names again and passes 12 on to
    // the rasterizer.
    ASSERT_TRUE(dlgtest::Retype(IDC_XDOTS, "12"));
    dlgtest::Advance(1000);
    EXPECT_EQ(1, dlgwork.bValid);
    EXPECT_EQ(12, dlgwork.fcwork.lf.lfWidth);
    EXPECT_EQ("noname.a18", ItemText(IDC_FILE_ALPHA));
}

DIALOG_TEST(Validity, BaseNamesAndDirectories) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    // The two "After" columns are what the record holds after the call. nResult is 1 only if both
    // name and directory are accepted.
    struct NAME_CASE {
        const char* pszName;
        const char* pszDir;
        int nResult;
        const char* pszNameAfter;
        const char* pszDirAfter;
        const char* pszFileAlpha;
    };
    // Leading blanks and tabs are skipped and the entry ends at the next blank: "c:\my fonts"
    // becomes "c:\my" and then "c:\my\". No back-slash is added to an empty directory, after a
    // colon, or to a refused one such as "c:\a*b". An empty name or one with a dot, an asterisk or
    // kanji is refused, yet the file name is still shown, as in "a.b.a18".
    const NAME_CASE aCases[] = {
        {"  MyFont", "C:\\FONTS", 1, "myfont", "c:\\fonts\\", "myfont.a18"},
        {"abc def", "c:", 1, "abc", "c:", "abc.a18"},
        {"abc", "", 1, "abc", "", "abc.a18"},
        {"abc", "c:\\my fonts", 1, "abc", "c:\\my\\", "abc.a18"},
        {"abc", "c:\\a*b", 0, "abc", "c:\\a*b", "abc.a18"},
        {"a.b", "c:\\", 0, "a.b", "c:\\", "a.b.a18"},
        {"", "c:\\", 0, "", "c:\\", ".a18"},
        {"漢字", "c:\\", 0, "漢字", "c:\\", "漢字.a18"},
        {"ab*", "c:\\", 0, "ab*", "c:\\", "ab*.a18"},
        {"12345678", "\tout", 1, "12345678", "out\\", "12345678.a18"},
        {"$&#%'-@_", "^(){}~!", 1, "$&#%'-@_", "^(){}~!\\", "$&#%'-@_.a18"},
    };
    for (const NAME_CASE& c : aCases) {
        SetItemText(IDC_FONTNAME, c.pszName);
        SetItemText(IDC_OUTDIR, c.pszDir);
        // With 0 the verdict is only returned; with 1, as in the next test, a refusal also raises
        // a message box.
        EXPECT_EQ(c.nResult, dlgwork.MakeFileName(0)) << c.pszName << " / " << c.pszDir;
        EXPECT_EQ(c.pszNameAfter, dlgtest::Utf8(dlgwork.szFontName)) << c.pszName;
        EXPECT_EQ(c.pszDirAfter, dlgtest::Utf8(dlgwork.szOutDir)) << c.pszDir;
        EXPECT_EQ(c.pszFileAlpha, ItemText(IDC_FILE_ALPHA)) << c.pszName;
        // The cleaned entries are not written back into the edits (which
        // hold their text in lower case).
        std::string sDir = c.pszDir;
        // The cast matters because tolower is undefined for negative char values.
        for (char& ch : sDir) ch = (char)tolower((unsigned char)ch);
        EXPECT_EQ(sDir, ItemText(IDC_OUTDIR));
    }
}

DIALOG_TEST(Validity, LongDirectoriesStayWithinTheField) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    SetItemText(IDC_FONTNAME, "noname");
    // 254 characters and the added back-slash make 255, the longest directory that is accepted.
    std::string s254(254, 'a');
    SetItemText(IDC_OUTDIR, s254.c_str());
    EXPECT_EQ(1, dlgwork.MakeFileName(0));
    EXPECT_EQ(s254 + "\\", dlgwork.szOutDir);

    std::string s255(255, 'a');
    SetItemText(IDC_OUTDIR, s255.c_str());
    EXPECT_EQ(0, dlgwork.MakeFileName(0)) << "the back-slash would not fit";
    EXPECT_EQ(255u, strlen(dlgwork.szOutDir));
    // Cleared so that the list holds only the box raised by the call with 1.
    headless::ClearMessageBoxes();
    EXPECT_EQ(0, dlgwork.MakeFileName(1));
    EXPECT_EQ(std::vector<std::string>{"Output directory name is not valid"}, dlgtest::BoxTexts());

    // Also 255 characters, but the last one is already a back-slash, so nothing has to be added
    // and the entry is accepted.
    std::string s255Slash(254, 'a');
    s255Slash += '\\';
    SetItemText(IDC_OUTDIR, s255Slash.c_str());
    EXPECT_EQ(1, dlgwork.MakeFileName(0));
    EXPECT_EQ(s255Slash, dlgwork.szOutDir);

    // A longer entry is read up to 255 characters.
    std::string s300(300, 'b');
    // Cut to 255 characters, none of them a back-slash, this entry is refused like the 255 letters
    // above.
    SetItemText(IDC_OUTDIR, s300.c_str());
    EXPECT_EQ(0, dlgwork.MakeFileName(0));
    EXPECT_EQ(std::string(255, 'b'), dlgwork.szOutDir);
}

DIALOG_TEST(Validity, FileNameHeightCharacters) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    SetItemText(IDC_FONTNAME, "noname");
    const struct {
        const char* pszHeight;
        const char* pszChars;
    } aCases[] = {{"8", "08"}, {"16", "16"}, {"99", "99"}, {"100", "a0"}, {"123", "c3"}, {"255", "p5"}};
    // Heights below 100 are written as two digits. From 100 on the tens become a letter, a for 10,
    // so 123 gives 12 tens, c, and 3, while 255 gives 25 tens, p, and 5. The extension thus stays
    // at three characters.
    for (const auto& c : aCases) {
        SetItemText(IDC_MYASCENT, c.pszHeight);
        SetItemText(IDC_MYDESCENT, "0");
        ASSERT_EQ(1, dlgwork.FromDlgBoxToDlgWork()) << c.pszHeight;
        EXPECT_EQ(std::string("noname.a") + c.pszChars, ItemText(IDC_FILE_ALPHA));
        EXPECT_EQ(std::string("noname.r") + c.pszChars, ItemText(IDC_FILE_HANKAKU));
        EXPECT_EQ(std::string("noname.k") + c.pszChars, ItemText(IDC_FILE_ZENKAKU));
        EXPECT_EQ(std::string("noname.a") + c.pszChars, dlgwork.aszFileName[0]);
    }
    // Without My Height the realised font's height names the files.
    ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_MYHEIGHT));
    dlgtest::Pump();
    ASSERT_EQ(1, dlgwork.FromDlgBoxToDlgWork());
    char szExpected[16];
    // "%02d" agrees with the naming rule only below height 100, where the tens are still a digit.
    snprintf(szExpected, sizeof(szExpected), "noname.a%02d", dlgwork.fcwork.tm.tmHeight);
    EXPECT_EQ(szExpected, ItemText(IDC_FILE_ALPHA));
}

DIALOG_TEST(Validity, TypingLimitsOfTheNameAndTheSample) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    // Ten letters are typed and the last two are dropped.
    ASSERT_TRUE(dlgtest::Retype(IDC_FONTNAME, "ABCDEFGHIJ"));
    dlgtest::Pump();
    EXPECT_EQ("abcdefgh", ItemText(IDC_FONTNAME)) << "8 characters, lower case";
    ASSERT_TRUE(dlgtest::Retype(IDC_OUTDIR, "C:\\OUT"));
    dlgtest::Pump();
    EXPECT_EQ("c:\\out", ItemText(IDC_OUTDIR));
    ASSERT_TRUE(dlgtest::Retype(IDC_XLFD_ALPHA, "-MS-X"));
    dlgtest::Pump();
    EXPECT_EQ("-MS-X", ItemText(IDC_XLFD_ALPHA)) << "XLFD edits keep the case typed";

    std::string s300(300, 'x');
    HWND hSample = GetDlgItem(dlgwork.hDlg, IDC_SAMPLE);
    SetFocus(hSample);
    // A selection from 0 to 0xFFFF covers the whole text, so the typing replaces the old sample
    // instead of adding to it.
    SendMessage(hSample, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
    ASSERT_TRUE(headless::Type(dlgwork.hDlg, IDC_SAMPLE, s300.c_str()));
    dlgtest::Advance(500);
    // Of the 300 characters typed 256 are kept, one more than for the directory.
    EXPECT_EQ(256u, strlen(dlgwork.szSample));
    EXPECT_EQ(1, dlgwork.bValid);
}
