// The option tables and their four operations, and the font list, on the
// real dialog.
#include "harness.h"

#include <strings.h>

#include <algorithm>

using dlgtest::SelectedText;

namespace {

// Reads the rows back from the control, so that a test sees what the program really put there. The
// text stays in code page 932. CB_GETLBTEXT takes no buffer size, so a row must fit in 300 bytes
// with its terminator. If the box does not exist the count is CB_ERR (-1) and the result is empty.
std::vector<std::string> ComboRows(int idControl) {
    std::vector<std::string> a;
    LRESULT n = SendDlgItemMessage(dlgwork.hDlg, idControl, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char sz[300];
        SendDlgItemMessage(dlgwork.hDlg, idControl, CB_GETLBTEXT, i, (LPARAM)sz);
        a.push_back(sz);
    }
    return a;
}

// The tables carry no end mark: n must not exceed the table's rows. A smaller n is meaningful,
// since it describes a box that offers just the first n rows.
std::vector<std::string> TableStrings(const VAL_STR* p, int n) {
    std::vector<std::string> a;
    for (int i = 0; i < n; i++) a.push_back(p[i].pszString);
    return a;
}

// Gives CB_ERR (-1) when no row is selected.
LRESULT CurSel(int idControl) { return SendDlgItemMessage(dlgwork.hDlg, idControl, CB_GETCURSEL, 0, 0); }

}  // namespace

// Needs neither a dialog nor a process of its own, because it reads constant tables. Row positions
// are checked along with the values, since a box's row number is an index into its table.
TEST(OptionTables, ValuesAndStrings) {
    const short anWeights[] = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900};
    for (int i = 0; i < 10; i++) EXPECT_EQ(anWeights[i], aWeightList[i].nValue);
    EXPECT_STREQ("NORMAL(400)", aWeightList[4].pszString);
    // The value -1 must stay in the last row: a caller leaves (NONE) out by passing a count of 5
    // instead of 6.
    const short anCharSets[] = {0, 1, 2, 128, 255, -1};
    for (int i = 0; i < 6; i++) EXPECT_EQ(anCharSets[i], aCharSetList[i].nValue);
    const short anFamilies[] = {0x50, 0x00, 0x30, 0x10, 0x40, 0x20};
    for (int i = 0; i < 6; i++) EXPECT_EQ(anFamilies[i], aFamilyList[i].nValue);
    const short anOutPrec[] = {2, 0, 5, 6, 1, 3, 4, 7};
    for (int i = 0; i < 8; i++) EXPECT_EQ(anOutPrec[i], aOutPrecList[i].nValue);
    EXPECT_STREQ("TT_ONLY_PRECIS", aOutPrecList[7].pszString);
    for (int i = 0; i < 3; i++) EXPECT_EQ(i, aQualityList[i].nValue);
    for (int i = 0; i < 3; i++) EXPECT_EQ(i, aPitchList[i].nValue);

    // Samples: eight bytes each; rows 14 to 25 hold 0xA0 to 0xFF in order.
    for (int i = 0; i < 26; i++) {
        EXPECT_EQ(i, aSampleList[i].nValue);
        EXPECT_EQ(8u, strlen(aSampleList[i].pszString)) << "row " << i;
    }
    // The counter runs on across the rows: 12 rows of 8 bytes go from 0xA0 to 0xFF. The cast below
    // is needed where plain char is signed, as 0xA0 would then compare as -96.
    int nByte = 0xA0;
    for (int i = 14; i < 26; i++)
        for (int j = 0; j < 8; j++) EXPECT_EQ(nByte++, (unsigned char)aSampleList[i].pszString[j]);
    EXPECT_STREQ("\x60\x41\x42\x27\x2F\x74\x5C\x6E", aSampleList[4].pszString);
    // In code page 932 these characters take two bytes each, so four of them fill the eight bytes;
    // the half-width kana of row 5 take one byte each, so there are eight.
    EXPECT_EQ("漢字表示", dlgtest::Utf8(aSampleList[8].pszString));
    EXPECT_EQ("鴬頚遥凜", dlgtest::Utf8(aSampleList[9].pszString));
    EXPECT_EQ("ｱｲｳｴｵｶｷｸ", dlgtest::Utf8(aSampleList[5].pszString));
    EXPECT_EQ("＋＊（）", dlgtest::Utf8(aSampleList[13].pszString));
}

DIALOG_TEST(OptionTables, BoxesHoldTheTablesInRowOrder) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    EXPECT_EQ(TableStrings(aWeightList, 10), ComboRows(IDC_WEIGHT));
    EXPECT_EQ(TableStrings(aCharSetList, 5), ComboRows(IDC_CHARSET)) << "no (NONE) for the preview";
    EXPECT_EQ(TableStrings(aPitchList, 3), ComboRows(IDC_PITCH));
    EXPECT_EQ(TableStrings(aFamilyList, 6), ComboRows(IDC_FAMILY)) << "not sorted";
    EXPECT_EQ(TableStrings(aOutPrecList, 8), ComboRows(IDC_OUTPREC));
    EXPECT_EQ(TableStrings(aQualityList, 3), ComboRows(IDC_QUALITY));
    EXPECT_EQ(TableStrings(aSampleList, 26), ComboRows(IDC_SAMPLE));
    // The per-file boxes take all six rows, because a file can be left out of the run with (NONE).
    for (int id : {IDC_ALPHA_CHARSET, IDC_HANKAKU_CHARSET, IDC_ZENKAKU_CHARSET})
        EXPECT_EQ(TableStrings(aCharSetList, 6), ComboRows(id));
    EXPECT_EQ(0, CurSel(IDC_SAMPLE));
    EXPECT_EQ("ABCDEFGH", dlgtest::ItemText(IDC_SAMPLE));
}

DIALOG_TEST(OptionTables, SelectSelectedAndToStr) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    // A value no row carries leaves the box without selection; it reads 0.
    dlgwork.VAL_STR_Select(aWeightList, 10, IDC_WEIGHT, 550);
    EXPECT_EQ(CB_ERR, CurSel(IDC_WEIGHT));
    EXPECT_EQ(0, dlgwork.VAL_STR_Selected(aWeightList, 10, IDC_WEIGHT));
    // The same 0 reaches the record when the whole dialog is read. Row 0 of the weights also has
    // the value 0, so the record cannot tell a missing selection from that row.
    dlgwork.FromDlgBoxToDlgWork();
    EXPECT_EQ(0, dlgwork.nWeight);

    // The family table is not in numeric order.
    dlgwork.VAL_STR_Select(aFamilyList, 6, IDC_FAMILY, 0x00);
    // The value is searched for, not used as a row number: 0x00 stands in row 1, and row 0 reads
    // back as 0x50.
    EXPECT_EQ(1, CurSel(IDC_FAMILY));
    SendDlgItemMessage(dlgwork.hDlg, IDC_FAMILY, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(0x50, dlgwork.VAL_STR_Selected(aFamilyList, 6, IDC_FAMILY));

    // A per-file box without selection reads ANSI, not (NONE).
    SendDlgItemMessage(dlgwork.hDlg, IDC_ALPHA_CHARSET, CB_SETCURSEL, (WPARAM)-1, 0);
    EXPECT_EQ(0, dlgwork.VAL_STR_Selected(aCharSetList, 6, IDC_ALPHA_CHARSET));
    dlgwork.VAL_STR_Select(aCharSetList, 6, IDC_ALPHA_CHARSET, -1);
    EXPECT_EQ(5, CurSel(IDC_ALPHA_CHARSET));
    // Here -1 is the value of row 5 and no error code; a missing selection gave 0 above.
    EXPECT_EQ(-1, dlgwork.VAL_STR_Selected(aCharSetList, 6, IDC_ALPHA_CHARSET));

    // The count limits the search: -1 stands in row 5, so five rows miss it and six find it.
    EXPECT_STREQ("? ? ? ?", dlgwork.VAL_STR_ToStr(aCharSetList, 5, -1));
    EXPECT_STREQ("(NONE)", dlgwork.VAL_STR_ToStr(aCharSetList, 6, -1));
    EXPECT_STREQ("? ? ? ?", dlgwork.VAL_STR_ToStr(aCharSetList, 5, 77));
    EXPECT_STREQ("SHIFTJIS", dlgwork.VAL_STR_ToStr(aCharSetList, 5, 128));
    EXPECT_STREQ("? ? ? ?", dlgwork.VAL_STR_ToStr(aPitchList, 3, 3));
    EXPECT_STREQ("BLACK(900)", dlgwork.VAL_STR_ToStr(aWeightList, 10, 900));
}

DIALOG_TEST(FontList, DisplayNamesAndRecords) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    std::vector<std::string> aRows;
    for (const std::string& s : ComboRows(IDC_FONT)) aRows.push_back(dlgtest::Utf8(s));
    EXPECT_NE(aRows.end(), std::find(aRows.begin(), aRows.end(), dlgtest::kIpaGothic));
    EXPECT_NE(aRows.end(), std::find(aRows.begin(), aRows.end(), "TbxFixture")) << "a raster family has no suffix";
    // The order ignores case. The comparison must be strictly "less than", as std::is_sorted
    // requires; equal neighbours still pass.
    EXPECT_TRUE(std::is_sorted(aRows.begin(), aRows.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }));
    int nRecords = 0;
    // Walks the linked list to its null end and counts the records, which must match the rows of
    // the box one for one.
    for (FONT_ITEM* p = dlgwork.pFontList; p; p = p->pNext, nRecords++) {
        std::string sExpected = p->lf.lfFaceName;
        if (p->nFontType & TRUETYPE_FONTTYPE) sExpected += " (TrueType)";
        EXPECT_EQ(sExpected, p->szName);
    }
    EXPECT_EQ((int)aRows.size(), nRecords);

    int nRow = dlgtest::FindComboRow(IDC_FONT, dlgtest::kIpaGothic);
    SendDlgItemMessage(dlgwork.hDlg, IDC_FONT, CB_SETCURSEL, nRow, 0);
    FONT_ITEM* pItem = dlgwork.FONT_LIST_GetCurSel();
    ASSERT_NE(nullptr, pItem);
    // The record keeps the bare face name for creating the font; the suffix belongs to the
    // displayed name alone.
    EXPECT_EQ("IPAゴシック", dlgtest::Utf8(pItem->lf.lfFaceName));
    EXPECT_EQ(1, dlgwork.GetFont());
    // The current font is the list's own record, not a copy of it.
    EXPECT_EQ(pItem, dlgwork.pFont);
}

DIALOG_TEST(FontList, NoSelectionIsReportedByEveryUser) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    // Lets the timers that are due run first. Nothing is pumped after the selection is removed, so
    // the boxes counted below come from the direct calls alone.
    dlgtest::Advance(600);
    SendDlgItemMessage(dlgwork.hDlg, IDC_FONT, CB_SETCURSEL, (WPARAM)-1, 0);
    headless::ClearMessageBoxes();
    EXPECT_EQ(nullptr, dlgwork.FONT_LIST_GetCurSel());
    EXPECT_EQ(0, dlgwork.GetFont());
    EXPECT_EQ(0, dlgwork.bValid);
    EXPECT_EQ(nullptr, dlgwork.pFont);
    EXPECT_EQ(0, dlgwork.Default());
    EXPECT_EQ(0, dlgwork.DefaultSize());
    EXPECT_EQ(0, dlgwork.FromDlgBoxToDlgWork());
    // Four boxes for five calls: FONT_LIST_GetCurSel returns null silently, and its four users
    // each report once.
    EXPECT_EQ(std::vector<std::string>(4, "Font is NOT selected !"), dlgtest::BoxTexts());
    EXPECT_EQ((UINT)(MB_ICONSTOP | MB_OK), headless::MessageBoxes()[0].fuStyle);
    EXPECT_EQ("tobaxil Ver. 0.2", headless::MessageBoxes()[0].sCaption);
}

DIALOG_TEST(FontList, EmptyRememberedNameSelectsTheSecondEntry) {
    // The settings must be written before OpenDialog, which reads them at the start.
    dlgtest::WriteSettings("[FONT]\nFontName=\n");
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    // An empty name is a prefix of any row, so a search that begins after row 0 stops at row 1.
    EXPECT_EQ(1, CurSel(IDC_FONT));
}

DIALOG_TEST(FontList, RememberedNameIsAPrefixIgnoringCase) {
    dlgtest::WriteSettings("[FONT]\nFontName=ipa\n");
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    EXPECT_EQ("IPA Pゴシック (TrueType)", SelectedText(IDC_FONT))
        << "the first entry after entry 0 that begins with it";
}

DIALOG_TEST(FontList, UnknownRememberedNameSelectsTheFirstEntry) {
    dlgtest::WriteSettings("[FONT]\nFontName=No Such Family\n");
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    // Without a match the selection falls back to row 0, unlike the empty name, which gives row 1.
    EXPECT_EQ(0, CurSel(IDC_FONT));
}

DIALOG_TEST(Defaults, FontChangeRunsDefaultOnlyAndDefaultValueResets) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    dlgtest::Advance(600);
    ASSERT_EQ("DejaVu Sans (TrueType)", SelectedText(IDC_FONT));
    EXPECT_EQ("ANSI", SelectedText(IDC_ALPHA_CHARSET));
    EXPECT_EQ("(NONE)", SelectedText(IDC_HANKAKU_CHARSET));

    int nRow = dlgtest::FindComboRow(IDC_FONT, dlgtest::kIpaGothic);
    // Acts as a user does, so the dialog is notified and changes its font. A bare CB_SETCURSEL
    // sends no notification.
    ASSERT_TRUE(headless::SelectComboRow(dlgwork.hDlg, IDC_FONT, nRow));
    dlgtest::Pump();
    // The clock has not moved since the selection: the font, weight and charset follow at once,
    // while the work font waits for the refresh.
    FONT_ITEM* pIpa = dlgwork.pFont;
    ASSERT_NE(nullptr, pIpa);
    EXPECT_EQ(dlgtest::kIpaGothic, dlgtest::Utf8(pIpa->szName));
    EXPECT_EQ(pIpa->lf.lfWeight, dlgwork.nWeight);
    EXPECT_EQ(pIpa->lf.lfCharSet, dlgwork.nCharSet);
    EXPECT_EQ("(NONE)", SelectedText(IDC_HANKAKU_CHARSET)) << "still the previous font's charset tests";
    EXPECT_EQ("9", dlgtest::ItemText(IDC_XDOTS)) << "Default leaves the size alone";

    // The refresh must come before the click on the default button, because the per-file charsets
    // chosen there depend on tests of the newly loaded font.
    dlgtest::Advance(500);
    EXPECT_EQ(dlgtest::Cp932("IPAゴシック"), dlgwork.fcwork.lf.lfFaceName);
    ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_DEFAULT));
    dlgtest::Pump();
    EXPECT_EQ("SHIFTJIS", SelectedText(IDC_HANKAKU_CHARSET));
    EXPECT_EQ("SHIFTJIS", SelectedText(IDC_ZENKAKU_CHARSET));
    // The sizes come from the metrics stored in the font's record. The full height goes to the
    // ascent, so top and descent are 0.
    EXPECT_EQ(std::to_string(pIpa->tm.tmAveCharWidth), dlgtest::ItemText(IDC_XDOTS));
    EXPECT_EQ(std::to_string(pIpa->tm.tmHeight), dlgtest::ItemText(IDC_YDOTS));
    EXPECT_EQ(std::to_string(pIpa->tm.tmAveCharWidth), dlgtest::ItemText(IDC_FIXEDPITCH_WIDTH));
    EXPECT_EQ(std::to_string(pIpa->tm.tmHeight), dlgtest::ItemText(IDC_MYASCENT));
    EXPECT_EQ("0", dlgtest::ItemText(IDC_MYTOP));
    EXPECT_EQ("0", dlgtest::ItemText(IDC_MYDESCENT));
}
