// Combo box rules: prefix search with case ignored and wrap-around, an
// index past the end, sorted insertion, and which changes notify.
#include "controls_harness.h"
#include "host/headless/headless.h"
#include "user/wm.h"

#include <gtest/gtest.h>

using namespace controls_test;

namespace {

class ComboBox : public ::testing::Test {
protected:
    void SetUp() override {
        hDlg = CreateTestDialog();
        ASSERT_NE(hDlg, nullptr);
    }
    void Add(int id, std::initializer_list<const char*> aTexts) {
        for (const char* psz : aTexts) SendDlgItemMessage(hDlg, id, CB_ADDSTRING, 0, (LPARAM)psz);
    }
    std::string Entry(int id, int n) {
        char sz[256] = "";
        LRESULT cb = SendDlgItemMessage(hDlg, id, CB_GETLBTEXT, (WPARAM)n, (LPARAM)sz);
        return cb == CB_ERR ? "<CB_ERR>" : sz;
    }
    HWND hDlg = nullptr;
};

struct FIND_CASE {
    int nStart;
    const char* pszText;
    int nExpected;
};

TEST_F(ComboBox, FindStringTakesFirstPrefixAfterStartAndWraps) {
    Add(IDC_LIST, {"Alpha", "beta", "Beta2", "gamma", "alphabet"});
    const FIND_CASE aCases[] = {
        {-1, "al", 0},                                  // from the start
        {0, "al", 4},                                   // after entry 0
        {4, "AL", 0},                                   // after the last entry: wraps to entry 0
        {-1, "BETA", 1},                                // case ignored
        {1, "beta", 2},     {2, "beta", 1},             // wraps past the end to entry 1
        {3, "gamma", 3},                                // the start entry itself comes last
        {-1, "zz", CB_ERR}, {-1, "alphabets", CB_ERR},  // longer than every entry
        {99, "gam", 3},                                 // a start past the end searches everything
        {-1, "", 0},                                    // the empty prefix matches the first entry
    };
    for (const FIND_CASE& c : aCases)
        EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_FINDSTRING, (WPARAM)c.nStart, (LPARAM)c.pszText), c.nExpected)
            << "start " << c.nStart << " text '" << c.pszText << "'";
}

TEST_F(ComboBox, SelectStringSelectsOrLeavesSelection) {
    Add(IDC_LIST, {"Alpha", "beta", "Beta2", "gamma"});
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_SELECTSTRING, 0, (LPARAM) "BE"), 1);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(TextOf(hDlg, IDC_LIST), "beta");
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_SELECTSTRING, 0, (LPARAM) "delta"), CB_ERR);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_GETCURSEL, 0, 0), 1);  // unchanged
    // Searching after index 0 finds entry 0 last.
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_SELECTSTRING, 0, (LPARAM) "alpha"), 0);
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(ComboBox, SetCurSelPastTheEndClearsSelection) {
    Add(IDC_LIST, {"one", "two", "three"});
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_GETCURSEL, 0, 0), CB_ERR);  // none at first
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(TextOf(hDlg, IDC_LIST), "three");
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_SETCURSEL, 3, 0), CB_ERR);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(TextOf(hDlg, IDC_LIST), "");
    SendDlgItemMessage(hDlg, IDC_LIST, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_SETCURSEL, (WPARAM)-1, 0), CB_ERR);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(ComboBox, SortedInsertionIgnoresCaseAndReturnsIndex) {
    struct {
        const char* psz;
        int nIndex;
    } aAdds[] = {
        {"delta", 0}, {"Alpha", 0}, {"charlie", 1}, {"bravo", 1}, {"ALPHA2", 1}, {"alpha", 1}, {"Echo", 6},
    };
    for (const auto& a : aAdds)
        EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_SORTED, CB_ADDSTRING, 0, (LPARAM)a.psz), a.nIndex) << a.psz;
    const char* aOrder[] = {"Alpha", "alpha", "ALPHA2", "bravo", "charlie", "delta", "Echo"};
    ASSERT_EQ(SendDlgItemMessage(hDlg, IDC_SORTED, CB_GETCOUNT, 0, 0), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Entry(IDC_SORTED, i), aOrder[i]);
    // An unsorted box keeps the order added; CB_INSERTSTRING places exactly.
    Add(IDC_LIST, {"b", "a"});
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_INSERTSTRING, 1, (LPARAM) "c"), 1);
    EXPECT_EQ(Entry(IDC_LIST, 0) + Entry(IDC_LIST, 1) + Entry(IDC_LIST, 2), "bca");
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_INSERTSTRING, 9, (LPARAM) "x"), CB_ERR);
}

// Indices travel in a signed 16-bit WPARAM: a box that is full refuses
// more entries, wherever a sorted one would place them.
TEST_F(ComboBox, FullBoxRefusesEntriesWhereverTheySort) {
    for (int i = 0; i <= 0x7FFF; ++i) {
        char sz[16];
        snprintf(sz, sizeof sz, "m%05d", i);
        ASSERT_GE(SendDlgItemMessage(hDlg, IDC_SORTED, CB_ADDSTRING, 0, (LPARAM)sz), 0) << i;
    }
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_SORTED, CB_ADDSTRING, 0, (LPARAM) "a-first"), CB_ERRSPACE);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_SORTED, CB_INSERTSTRING, 0, (LPARAM) "a-first"), CB_ERRSPACE);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_SORTED, CB_GETCOUNT, 0, 0), 0x8000);
    EXPECT_EQ(Entry(IDC_SORTED, 0), "m00000");
    EXPECT_EQ(Entry(IDC_SORTED, 0x7FFF), "m32767");
}

TEST_F(ComboBox, EntryMessagesAndSelectionFollowDeletion) {
    Add(IDC_LIST, {"one", "two", "three"});
    SendDlgItemMessage(hDlg, IDC_LIST, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_GETLBTEXTLEN, 2, 0), 5);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_GETLBTEXTLEN, 3, 0), CB_ERR);
    EXPECT_EQ(Entry(IDC_LIST, 3), "<CB_ERR>");
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_GETCURSEL, 0, 0), 1);  // still "three"
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_DELETESTRING, 1, 0), 1);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboBox, KeyboardSelectionNotifiesOnlyOnChange) {
    HWND hList = GetDlgItem(hDlg, IDC_LIST);
    Add(IDC_LIST, {"apple", "banana", "blueberry", "cherry"});
    SendMessage(hList, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(SendMessage(hList, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(CountOf(IDC_LIST, CBN_SELCHANGE), 1);
    SendMessage(hList, WM_CHAR, 'b', 0);  // next entry beginning with b
    EXPECT_EQ(SendMessage(hList, CB_GETCURSEL, 0, 0), 1);
    SendMessage(hList, WM_CHAR, 'B', 0);
    EXPECT_EQ(SendMessage(hList, CB_GETCURSEL, 0, 0), 2);
    SendMessage(hList, WM_CHAR, 'b', 0);  // wraps to the first b
    EXPECT_EQ(SendMessage(hList, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(CountOf(IDC_LIST, CBN_SELCHANGE), 4);
    SendMessage(hList, WM_KEYDOWN, VK_END, 0);
    SendMessage(hList, WM_KEYDOWN, VK_DOWN, 0);  // already at the end: nothing
    EXPECT_EQ(SendMessage(hList, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(CountOf(IDC_LIST, CBN_SELCHANGE), 5);
}

TEST_F(ComboBox, DropDownOpensAndClosesWithNotifications) {
    HWND hList = GetDlgItem(hDlg, IDC_LIST);
    Add(IDC_LIST, {"one", "two"});
    SendMessage(hList, WM_KEYDOWN, VK_F4, 0);
    EXPECT_EQ(SendMessage(hList, CB_GETDROPPEDSTATE, 0, 0), 1);
    EXPECT_EQ(CountOf(IDC_LIST, CBN_DROPDOWN), 1);
    EXPECT_NE(SendMessage(hList, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);  // Enter and Escape are its own
    SendMessage(hList, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(SendMessage(hList, CB_GETDROPPEDSTATE, 0, 0), 0);
    EXPECT_EQ(CountOf(IDC_LIST, CBN_CLOSEUP), 1);
    SendMessage(hList, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(SendMessage(hList, CB_GETDROPPEDSTATE, 0, 0), 1);
    SendMessage(hList, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(SendMessage(hList, CB_GETDROPPEDSTATE, 0, 0), 0);
}

// The open list tells where each row is drawn (LB_GETITEMRECT), also for
// rows scrolled out of sight, and a click there chooses that row; the box's
// kind is in its style (GetWindowLong).
TEST_F(ComboBox, OpenListTellsWhereItsRowsAre) {
    HWND hCombo = GetDlgItem(hDlg, IDC_LIST);
    for (int i = 0; i < 30; ++i) {
        std::string s = "row" + std::to_string(100 + i);
        SendMessage(hCombo, CB_ADDSTRING, 0, (LPARAM)s.c_str());
    }
    EXPECT_EQ(GetWindowLong(hCombo, GWL_STYLE) & 0x0F, CBS_DROPDOWNLIST);
    EXPECT_EQ(GetWindowLong(GetDlgItem(hDlg, IDC_COMBO), GWL_STYLE) & 0x0F, CBS_DROPDOWN);
    EXPECT_EQ(GetWindowLong(hCombo, 0), 0);
    EXPECT_EQ(GetWindowLong(nullptr, GWL_STYLE), 0);
    SendMessage(hCombo, CB_SETCURSEL, 29, 0);  // the list opens scrolled to its end
    SendMessage(hCombo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND hTop = user::GetTopLevel(hCombo), hList = nullptr;
    for (HWND h : user::ShownPopups(hTop))
        if (GetParent(h) == hCombo) hList = h;
    ASSERT_NE(hList, nullptr);
    RECT rcClient, rcLast, rcBefore, rcFirst;
    GetClientRect(hList, &rcClient);
    ASSERT_EQ(SendMessage(hList, LB_GETITEMRECT, 29, (LPARAM)&rcLast), 1);
    ASSERT_EQ(SendMessage(hList, LB_GETITEMRECT, 28, (LPARAM)&rcBefore), 1);
    ASSERT_EQ(SendMessage(hList, LB_GETITEMRECT, 0, (LPARAM)&rcFirst), 1);
    const int nItem = rcLast.bottom - rcLast.top;
    EXPECT_GT(nItem, 1);
    EXPECT_EQ(rcBefore.bottom, rcLast.top);
    EXPECT_LE(rcLast.bottom, rcClient.bottom);
    EXPECT_GT(rcLast.bottom + nItem, rcClient.bottom - 1);  // the last row shown is the last one
    EXPECT_EQ(rcFirst.top, rcLast.top - 29 * nItem);        // scrolled out above the list
    EXPECT_LT(rcFirst.bottom, 0);
    EXPECT_EQ(SendMessage(hList, LB_GETITEMRECT, 30, (LPARAM)&rcFirst), LB_ERR);
    EXPECT_EQ(SendMessage(hList, LB_GETITEMRECT, -1, (LPARAM)&rcFirst), LB_ERR);
    EXPECT_EQ(SendMessage(hList, LB_GETITEMRECT, 0, 0), LB_ERR);
    // A click in the middle of row 28 chooses it.
    POINT pt = {(short)((rcBefore.left + rcBefore.right) / 2), (short)((rcBefore.top + rcBefore.bottom) / 2)};
    ClientToScreen(hList, &pt);
    ScreenToClient(hTop, &pt);
    ASSERT_TRUE(headless::ClickAt(hTop, pt.x, pt.y));
    headless::DispatchPending();
    EXPECT_EQ(SendMessage(hCombo, CB_GETCURSEL, 0, 0), 28);
    EXPECT_EQ(SendMessage(hCombo, CB_GETDROPPEDSTATE, 0, 0), 0);
}

// Tab with the list open moves the focus on and closes the list, for the
// drop-down list and for the drop-down combo's edit field alike.
TEST_F(ComboBox, TabWithTheListOpenMovesOnAndClosesIt) {
    for (int id : {IDC_LIST, IDC_COMBO}) {
        HWND hCombo = GetDlgItem(hDlg, id);
        Add(id, {"one", "two"});
        SetFocus(hCombo);
        headless::Key(VK_F4);
        headless::DispatchPending();
        ASSERT_EQ(SendMessage(hCombo, CB_GETDROPPEDSTATE, 0, 0), 1) << id;
        headless::Key(VK_TAB);
        headless::DispatchPending();
        EXPECT_EQ(SendMessage(hCombo, CB_GETDROPPEDSTATE, 0, 0), 0) << id;
        EXPECT_EQ(CountOf(id, CBN_CLOSEUP), 1) << id;
        HWND hFocus = GetFocus();
        EXPECT_TRUE(hFocus && hFocus != hCombo && !IsChild(hCombo, hFocus)) << id;
    }
}

TEST_F(ComboBox, DropDownComboEditNotifiesOnlyUserEdits) {
    HWND hCombo = GetDlgItem(hDlg, IDC_COMBO);
    Add(IDC_COMBO, {"Sample one", "Sample two"});
    SetDlgItemText(hDlg, IDC_COMBO, "typed");
    EXPECT_EQ(TextOf(hDlg, IDC_COMBO), "typed");
    SendMessage(hCombo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(TextOf(hDlg, IDC_COMBO), "Sample two");
    EXPECT_TRUE(Notifications().empty());  // neither WM_SETTEXT nor CB_SETCURSEL notifies
    // The user's typing into the edit field does.
    SetFocus(hCombo);
    HWND hEdit = GetFocus();
    ASSERT_NE(hEdit, hCombo);  // the focus sits in the edit field
    Notifications().clear();
    SendMessage(hEdit, WM_KEYDOWN, VK_END, 0);
    TypeBytes(hEdit, "!");
    EXPECT_EQ(TextOf(hDlg, IDC_COMBO), "Sample two!");
    EXPECT_EQ(CountOf(IDC_COMBO, CBN_EDITCHANGE), 1);
    // The limit of the edit field.
    EXPECT_EQ(SendMessage(hCombo, CB_LIMITTEXT, 12, 0), TRUE);
    TypeBytes(hEdit, "abc");
    EXPECT_EQ(TextOf(hDlg, IDC_COMBO), "Sample two!a");
    // Arrow keys in the edit field choose entries.
    Notifications().clear();
    SendMessage(hEdit, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(SendMessage(hCombo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(TextOf(hDlg, IDC_COMBO), "Sample one");
    EXPECT_EQ(CountOf(IDC_COMBO, CBN_SELCHANGE), 1);
    EXPECT_EQ(CountOf(IDC_COMBO, CBN_EDITCHANGE), 0);
}

}  // namespace
