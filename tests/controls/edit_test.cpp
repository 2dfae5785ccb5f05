// Edit rules: the limit in code page 932 bytes (a double-byte character
// counts 2 and is never split), lower case, the fixed width without
// ES_AUTOHSCROLL, read-only, double-byte caret moves, change notifications.
#include "controls_harness.h"

#include "host/host.h"
#include "user/user_internal.h"

#include <gtest/gtest.h>

using namespace controls_test;

namespace {

// Shift-JIS: HIRAGANA A is 82 A0, KATAKANA A is 83 41 (a trail byte that
// looks like 'A').
const std::string kHiraganaA = "\x82\xA0";
const std::string kKatakanaA = "\x83\x41";

class Edit : public ::testing::Test {
protected:
    void SetUp() override {
        hDlg = CreateTestDialog();
        ASSERT_NE(hDlg, nullptr);
    }
    HWND Item(int id) { return GetDlgItem(hDlg, id); }
    DWORD Sel(int id) { return (DWORD)SendDlgItemMessage(hDlg, id, EM_GETSEL, 0, 0); }
    HWND hDlg = nullptr;
};

struct LIMIT_CASE {
    int nLimit;
    std::string sTyped;
    std::string sExpected;
};

TEST_F(Edit, LimitCountsCodePage932BytesAndNeverSplits) {
    const LIMIT_CASE aCases[] = {
        {4, "abcde", "abcd"},
        {3, "a" + kHiraganaA + kHiraganaA, "a" + kHiraganaA},  // 3 bytes; the next one is refused
        {2, "a" + kHiraganaA, "a"},                            // the pair does not fit: not half of it
        {4, kHiraganaA + "b" + kHiraganaA, kHiraganaA + "b"},
        {0, std::string(40, 'x'), std::string(40, 'x')},  // 0: the default, large limit
    };
    for (const LIMIT_CASE& c : aCases) {
        SetDlgItemText(hDlg, IDC_AUTOEDIT, "");
        SendDlgItemMessage(hDlg, IDC_AUTOEDIT, EM_LIMITTEXT, (WPARAM)c.nLimit, 0);
        TypeBytes(Item(IDC_AUTOEDIT), c.sTyped);
        EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT), c.sExpected) << "limit " << c.nLimit;
    }
    // EM_REPLACESEL is held to the limit too; WM_SETTEXT is not.
    SendDlgItemMessage(hDlg, IDC_AUTOEDIT, EM_LIMITTEXT, 3, 0);
    SetDlgItemText(hDlg, IDC_AUTOEDIT, "");
    SendDlgItemMessage(hDlg, IDC_AUTOEDIT, EM_REPLACESEL, 0, (LPARAM) "wxyz");
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT), "wxy");
    SetDlgItemText(hDlg, IDC_AUTOEDIT, "longer text");
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT), "longer text");
}

TEST_F(Edit, LowerCaseStyleLowersTypedAndSetTextButNotTrailBytes) {
    TypeBytes(Item(IDC_LOWEREDIT), "AbC");
    EXPECT_EQ(TextOf(hDlg, IDC_LOWEREDIT), "abc");
    SetDlgItemText(hDlg, IDC_LOWEREDIT, ("XyZ" + kKatakanaA).c_str());
    EXPECT_EQ(TextOf(hDlg, IDC_LOWEREDIT), "xyz" + kKatakanaA);
    // Without the style the case stays.
    TypeBytes(Item(IDC_AUTOEDIT), "AbC");
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT), "AbC");
}

TEST_F(Edit, FixedWidthTakesNoMoreThanFits) {
    TypeBytes(Item(IDC_LOWEREDIT), std::string(100, 'w'));
    std::string sFixed = TextOf(hDlg, IDC_LOWEREDIT);
    EXPECT_GT(sFixed.size(), 2u);
    EXPECT_LT(sFixed.size(), 100u);
    // Measured in the control's font, the text fits the control's width.
    HDC hdc = GetDC(Item(IDC_LOWEREDIT));
    user::Window* pWnd = user::FromHandle(Item(IDC_LOWEREDIT));
    ASSERT_NE(pWnd, nullptr);
    SelectObject(hdc, pWnd->hFont ? (HGDIOBJ)pWnd->hFont : GetStockObject(SYSTEM_FONT));
    int nWidth = LOWORD(GetTextExtent(hdc, sFixed.data(), (int)sFixed.size()));
    ReleaseDC(Item(IDC_LOWEREDIT), hdc);
    RECT rc;
    GetClientRect(Item(IDC_LOWEREDIT), &rc);
    EXPECT_LE(nWidth, rc.right - rc.left);
    // ES_AUTOHSCROLL scrolls instead.
    TypeBytes(Item(IDC_AUTOEDIT), std::string(100, 'w'));
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT).size(), 100u);
}

TEST_F(Edit, ReadOnlyRefusesEditsButSelectsAndCopies) {
    SetDlgItemText(hDlg, IDC_READONLY, "fixed");
    HWND hEdit = Item(IDC_READONLY);
    TypeBytes(hEdit, "xy");
    SendMessage(hEdit, WM_CHAR, VK_BACK, 0);
    SendMessage(hEdit, WM_KEYDOWN, VK_DELETE, 0);
    SendMessage(hEdit, WM_PASTE, 0, 0);
    SendMessage(hEdit, WM_CUT, 0, 0);
    EXPECT_EQ(TextOf(hDlg, IDC_READONLY), "fixed");
    SendMessage(hEdit, EM_SETSEL, 0, MAKELONG(1, 4));
    EXPECT_EQ(Sel(IDC_READONLY), (DWORD)MAKELONG(1, 4));
    SendMessage(hEdit, WM_COPY, 0, 0);
    std::string sClip;
    ASSERT_TRUE(user::GetClipboardText(sClip));
    EXPECT_EQ(sClip, "ixe");
    // Pasted into an ordinary edit.
    SendDlgItemMessage(hDlg, IDC_AUTOEDIT, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT), "ixe");
}

TEST_F(Edit, PasteTakesCodePage932TextAndRefusesOtherTextWhole) {
    const host::Driver* pDriver = host::GetDriver();
    ASSERT_TRUE(pDriver && pDriver->SetClipboardText);
    pDriver->SetClipboardText("ok \xE3\x81\x82\r\nsecond line");  // UTF-8 HIRAGANA A, then a line break
    SendDlgItemMessage(hDlg, IDC_AUTOEDIT, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT), "ok " + kHiraganaA);  // one line only
    EXPECT_EQ(CountOf(IDC_AUTOEDIT, EN_CHANGE), 1);
    pDriver->SetClipboardText("x\xF0\x9F\x98\x80");  // an emoji: no code page 932 form
    SendDlgItemMessage(hDlg, IDC_AUTOEDIT, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT), "ok " + kHiraganaA);
    EXPECT_EQ(CountOf(IDC_AUTOEDIT, EN_CHANGE), 1);
    // Pasted upper case is lowered by ES_LOWERCASE.
    pDriver->SetClipboardText("DIR");
    SendDlgItemMessage(hDlg, IDC_LOWEREDIT, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(hDlg, IDC_LOWEREDIT), "dir");
}

TEST_F(Edit, DoubleByteCharacterIsOneCaretStepAndOneDeletion) {
    HWND hEdit = Item(IDC_AUTOEDIT);
    TypeBytes(hEdit, "a" + kHiraganaA + "b");
    EXPECT_EQ(Sel(IDC_AUTOEDIT), (DWORD)MAKELONG(4, 4));
    SendMessage(hEdit, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(Sel(IDC_AUTOEDIT), (DWORD)MAKELONG(3, 3));
    SendMessage(hEdit, WM_KEYDOWN, VK_LEFT, 0);  // over the pair at once
    EXPECT_EQ(Sel(IDC_AUTOEDIT), (DWORD)MAKELONG(1, 1));
    SendMessage(hEdit, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT), "ab");
    // A selection asked to end inside a pair ends before it.
    SetDlgItemText(hDlg, IDC_AUTOEDIT, (kHiraganaA + kHiraganaA).c_str());
    SendMessage(hEdit, EM_SETSEL, 0, MAKELONG(0, 3));
    EXPECT_EQ(Sel(IDC_AUTOEDIT), (DWORD)MAKELONG(0, 2));
    SendMessage(hEdit, WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT), kHiraganaA);
}

TEST_F(Edit, ChangeNotificationFollowsEveryChangeOfText) {
    HWND hEdit = Item(IDC_AUTOEDIT);
    SetDlgItemText(hDlg, IDC_AUTOEDIT, "12");
    EXPECT_EQ(CountOf(IDC_AUTOEDIT, EN_CHANGE), 1);
    SendMessage(hEdit, WM_KEYDOWN, VK_END, 0);
    TypeBytes(hEdit, "34");
    EXPECT_EQ(CountOf(IDC_AUTOEDIT, EN_CHANGE), 3);
    SendMessage(hEdit, WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(CountOf(IDC_AUTOEDIT, EN_CHANGE), 4);
    SendMessage(hEdit, WM_KEYDOWN, VK_HOME, 0);  // moving the caret changes nothing
    SendMessage(hEdit, WM_CHAR, VK_BACK, 0);     // nothing before the caret
    EXPECT_EQ(CountOf(IDC_AUTOEDIT, EN_CHANGE), 4);
    SendMessage(hEdit, EM_LIMITTEXT, 3, 0);
    SendMessage(hEdit, WM_KEYDOWN, VK_END, 0);
    TypeBytes(hEdit, "9");  // refused by the limit
    EXPECT_EQ(CountOf(IDC_AUTOEDIT, EN_CHANGE), 4);
    SetDlgItemInt(hDlg, IDC_AUTOEDIT, 255, FALSE);
    EXPECT_EQ(CountOf(IDC_AUTOEDIT, EN_CHANGE), 5);
    // Check marks never notify.
    SendDlgItemMessage(hDlg, IDC_CHECK, BM_SETCHECK, 1, 0);
    EXPECT_EQ(CountOf(IDC_CHECK, BN_CLICKED), 0);
}

TEST_F(Edit, TypingReplacesTheSelection) {
    HWND hEdit = Item(IDC_AUTOEDIT);
    SetDlgItemText(hDlg, IDC_AUTOEDIT, "one two");
    SendMessage(hEdit, EM_SETSEL, 0, MAKELONG(7, 4));  // anchor 7, caret 4
    EXPECT_EQ(Sel(IDC_AUTOEDIT), (DWORD)MAKELONG(4, 7));
    SendMessage(hEdit, WM_CHAR, 'X', 0);
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT), "one X");
}

TEST_F(Edit, DialogCodes) {
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_AUTOEDIT, WM_GETDLGCODE, 0, 0),
              DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LABEL, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_BUTTON, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_DEFBUTTON, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_CHECK, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

TEST_F(Edit, MultiLineSplitsLinesAndScrolls) {
    std::string sText;
    for (int i = 0; i < 20; ++i) sText += "line " + std::to_string(i) + "\r\n";
    sText += "last";
    HWND hInfo = Item(IDC_INFO);
    SetDlgItemText(hDlg, IDC_INFO, sText.c_str());
    EXPECT_EQ(SendMessage(hInfo, EM_GETLINECOUNT, 0, 0), 21);
    EXPECT_EQ(SendMessage(hInfo, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessage(hInfo, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(SendMessage(hInfo, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    SendMessage(hInfo, WM_MOUSEWHEEL, (WPARAM)(short)-120, 0);
    EXPECT_EQ(SendMessage(hInfo, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
    SendMessage(hInfo, WM_VSCROLL, 7 /* SB_BOTTOM */, 0);
    int nLast = (int)SendMessage(hInfo, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(nLast, 4);
    EXPECT_LT(nLast, 21);
    SendMessage(hInfo, WM_KEYDOWN, VK_DOWN, 0);  // no further than the last page
    EXPECT_EQ(SendMessage(hInfo, EM_GETFIRSTVISIBLELINE, 0, 0), nLast);
    SendMessage(hInfo, WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_LT(SendMessage(hInfo, EM_GETFIRSTVISIBLELINE, 0, 0), nLast);
    TypeBytes(hInfo, "x");  // read-only
    EXPECT_EQ(TextOf(hDlg, IDC_INFO), sText);
}

}  // namespace
