// Host input: text as code page 932 bytes, translation, mouse routing,
// presents, nested destruction.
#include "user/input.h"
#include "user_fixture.h"

using namespace user_test;

namespace {

class Input : public UserTest {};

std::vector<WPARAM> CharsSeen(HWND hwnd) {
    std::vector<WPARAM> a;
    for (const RECORD& r : g_aSeen)
        if (r.uMsg == WM_CHAR && r.hwnd == hwnd) a.push_back(r.wParam);
    return a;
}

TEST_F(Input, TextArrivesAsCodePage932BytesLeadThenTrail) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    // The dialog keeps the focus itself instead of handing it to a control.
    g_onMessage = [](HWND, UINT u, WPARAM, LPARAM) -> BOOL { return u == WM_SETFOCUS; };
    SetFocus(hDlg);
    ASSERT_EQ(GetFocus(), hDlg);
    user::InputText(user::IdOf(hDlg),
                    "\xE6\x97\xA5\xE6\x9C\xAC"
                    "1");  // 日本1
    headless::DispatchPending();
    std::vector<WPARAM> aExpected = {0x93, 0xFA, 0x96, 0x7B, '1'};
    EXPECT_EQ(CharsSeen(hDlg), aExpected);
    // Text that code page 932 cannot hold is refused whole.
    user::InputText(user::IdOf(hDlg), "a\xF0\x9F\x98\x80");
    headless::DispatchPending();
    EXPECT_EQ(CharsSeen(hDlg).size(), aExpected.size());
    EXPECT_FALSE(headless::Type(hDlg, IDC_NAME, "a\xF0\x9F\x98\x80"));
    EXPECT_FALSE(headless::Type(hDlg, 9999, "a"));
}

// Text typed into a control that takes no input (disabled, or in a dialog
// that a modal box disabled) reaches nothing, as a user's typing would not,
// and the caller is told.
TEST_F(Input, TypingIntoAControlThatTakesNoInputFails) {
    struct Case {
        const char* pszWhat;
        bool bDisableDialog;
        bool (*type)(HWND hDlg, int idCtrl, const char* pszUtf8);
    } aCases[] = {
        {"Type into a disabled edit", false, headless::Type},
        {"Retype over a disabled edit", false, headless::Retype},
        {"Type into an edit of a disabled dialog", true, headless::Type},
        {"Retype over an edit of a disabled dialog", true, headless::Retype},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        headless::Reset();
        g_aSeen.clear();
        HWND hDlg = MakeTestDialog();
        headless::DispatchPending();
        HWND hName = GetDlgItem(hDlg, IDC_NAME), hNumber = GetDlgItem(hDlg, IDC_NUMBER);
        SetWindowText(hName, "kept");
        SetFocus(hNumber);
        headless::DispatchPending();
        EnableWindow(c.bDisableDialog ? hDlg : hName, FALSE);
        EXPECT_FALSE(c.type(hDlg, IDC_NAME, "typed"));
        headless::DispatchPending();
        char sz[32] = "";
        GetWindowText(hName, sz, sizeof sz);
        EXPECT_STREQ(sz, "kept");
        GetWindowText(hNumber, sz, sizeof sz);
        EXPECT_STREQ(sz, "");  // nor does the text go to the control that had the focus
        EXPECT_NE(GetFocus(), hName);
    }
}

TEST_F(Input, TranslateAddsCharactersOnlyForKeysWithoutText) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    // The dialog keeps the focus itself instead of handing it to a control.
    g_onMessage = [](HWND, UINT u, WPARAM, LPARAM) -> BOOL { return u == WM_SETFOCUS; };
    SetFocus(hDlg);
    ASSERT_EQ(GetFocus(), hDlg);
    user::InputKey(user::IdOf(hDlg), 'C', true, user::MOD_CTRL);
    user::InputKey(user::IdOf(hDlg), 'A', true, 0);  // a letter's text comes as text input
    user::InputKey(user::IdOf(hDlg), VK_BACK, true, 0);
    headless::DispatchPending();
    std::vector<WPARAM> aExpected = {3, VK_BACK};
    EXPECT_EQ(CharsSeen(hDlg), aExpected);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);  // the last input held no Ctrl
}

TEST_F(Input, MouseOnADisabledControlGoesToTheDialog) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    HWND hGo = GetDlgItem(hDlg, IDC_GO);
    EnableWindow(hGo, FALSE);
    EXPECT_FALSE(IsWindowEnabled(hGo));
    EXPECT_FALSE(headless::Click(hDlg, 9999));
    ASSERT_TRUE(headless::Click(hDlg, IDC_GO));
    headless::DispatchPending();
    EXPECT_EQ(CountCommand(IDC_GO), 0);
    ASSERT_EQ(CountSeen(WM_LBUTTONDOWN, hDlg), 1);
    RECT rc;
    GetWindowRect(hGo, &rc);
    POINT pt{(short)((rc.left + rc.right) / 2), (short)((rc.top + rc.bottom) / 2)};
    ScreenToClient(hDlg, &pt);
    for (const RECORD& r : g_aSeen) {
        if (r.uMsg == WM_LBUTTONDOWN) {
            EXPECT_EQ((short)LOWORD(r.lParam), pt.x);  // client coordinates of the dialog
            EXPECT_EQ((short)HIWORD(r.lParam), pt.y);
        }
    }
    EnableWindow(hGo, TRUE);
    headless::Click(hDlg, IDC_GO);
    headless::DispatchPending();
    EXPECT_EQ(CountCommand(IDC_GO, BN_CLICKED), 1);
}

TEST_F(Input, PaintingPresentsAndHiddenWindowsWait) {
    HWND hDlg = CreateDialog((HINSTANCE)1, "Modal", nullptr, TESTDLGPROC);  // created hidden
    ASSERT_NE(hDlg, nullptr);
    headless::DispatchPending();
    EXPECT_EQ(CountSeen(WM_PAINT, hDlg), 0);
    headless::ResetStats();
    ShowWindow(hDlg, SW_SHOW);
    headless::DispatchPending();
    EXPECT_EQ(CountSeen(WM_PAINT, hDlg), 1);
    EXPECT_GE(headless::Stats().nPresents, 1u);
    ShowWindow(hDlg, SW_HIDE);
    InvalidateRect(hDlg, nullptr, TRUE);
    headless::DispatchPending();
    EXPECT_EQ(CountSeen(WM_PAINT, hDlg), 1);
    ShowWindow(hDlg, SW_SHOW);
    UpdateWindow(hDlg);  // paints at once
    EXPECT_EQ(CountSeen(WM_PAINT, hDlg), 2);
}

TEST_F(Input, DestroyInsideDestroyAndCloseButton) {
    HWND hA = MakeTestDialog();
    HWND hB = MakeTestDialog();
    g_onMessage = [&](HWND h, UINT u, WPARAM, LPARAM) -> BOOL {
        if (u == WM_DESTROY && h == hA) DestroyWindow(hB);
        return FALSE;
    };
    EXPECT_TRUE(DestroyWindow(hA));
    EXPECT_FALSE(IsWindow(hA));
    EXPECT_FALSE(IsWindow(hB));
    EXPECT_TRUE(headless::TopLevelWindows().empty());
    HWND hC = MakeTestDialog();
    ASSERT_TRUE(headless::CloseWindow(hC));
    headless::DispatchPending();
    EXPECT_EQ(CountCommand(IDCANCEL), 1);  // close -> WM_CLOSE -> IDCANCEL
    headless::Key(VK_F4, user::MOD_ALT);
    headless::DispatchPending();
    EXPECT_EQ(CountCommand(IDCANCEL), 2);
}

TEST_F(Input, OwnedDialogIsPlacedFromTheOwnersClientArea) {
    HWND hMain = MakeTestDialog();
    MoveWindow(hMain, 100, 100, 400, 300, FALSE);
    HWND hOwned = MakeTestDialog("Modal", hMain);
    ASSERT_NE(hOwned, nullptr);
    POINT ptOwner{0, 0};
    ClientToScreen(hMain, &ptOwner);
    RECT rc;
    GetWindowRect(hOwned, &rc);
    EXPECT_GT(rc.left, ptOwner.x);  // (4, 4) dialog units inside the owner's client area
    EXPECT_GT(rc.top, ptOwner.y);
    EXPECT_LT(rc.left, ptOwner.x + 20);
    EXPECT_EQ(GetParent(hOwned), hMain);
}

TEST_F(Input, SelectComboRowNotifiesAsAChoice) {
    HWND hDlg = MakeTestDialog();
    for (const char* psz : {"alpha", "beta", "gamma"})
        SendDlgItemMessage(hDlg, IDC_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
    ASSERT_TRUE(headless::SelectComboRow(hDlg, IDC_LIST, 1));
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(CountCommand(IDC_LIST, CBN_SELCHANGE), 1);
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDC_LIST));
    EXPECT_FALSE(headless::SelectComboRow(hDlg, IDC_LIST, 3));
    EXPECT_FALSE(headless::SelectComboRow(hDlg, IDC_LIST, -1));
    EXPECT_EQ(CountCommand(IDC_LIST, CBN_SELCHANGE), 1);
}

// The choice is made by input only: the box itself notifies, once per
// change of selection, and not at all for the row already selected.
TEST_F(Input, SelectComboRowIsInputOnly) {
    HWND hDlg = MakeTestDialog();
    for (int i = 0; i < 40; ++i) {
        std::string s = "row" + std::to_string(100 + i);
        SendDlgItemMessage(hDlg, IDC_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    ASSERT_TRUE(headless::SelectComboRow(hDlg, IDC_LIST, 2));  // shown in the open list: one click
    EXPECT_EQ(CountCommand(IDC_LIST, CBN_SELCHANGE), 1);
    ASSERT_TRUE(headless::SelectComboRow(hDlg, IDC_LIST, 2));  // the same row again
    EXPECT_EQ(CountCommand(IDC_LIST, CBN_SELCHANGE), 1);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_GETDROPPEDSTATE, 0, 0), 0);
    ASSERT_TRUE(headless::SelectComboRow(hDlg, IDC_LIST, 36));  // far below: End, then arrows up
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_GETCURSEL, 0, 0), 36);
    EXPECT_EQ(CountCommand(IDC_LIST, CBN_SELCHANGE), 1 + 1 + 3);
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_GETDROPPEDSTATE, 0, 0), 0);
    EnableWindow(GetDlgItem(hDlg, IDC_LIST), FALSE);
    EXPECT_FALSE(headless::SelectComboRow(hDlg, IDC_LIST, 3));
    EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_LIST, CB_GETCURSEL, 0, 0), 36);
}

TEST_F(Input, SystemMenuEntryChosenWithTheMouse) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    HMENU hMenu = GetSystemMenu(hDlg, FALSE);
    AppendMenu(hMenu, MF_STRING, IDM_EXTRA, "&About...");
    const int nEntries = 6;  // Restore, Move, Minimize, separator, Close, About
    SCRIPT script;
    script.Then([&] {
        std::vector<HWND> a = user::ShownPopups(hDlg);
        ASSERT_EQ(a.size(), 1u);
        RECT rc = user::FromHandle(a[0])->rc;
        int nItemH = (rc.bottom - rc.top - 4) / nEntries;
        headless::ClickAt(hDlg, rc.left + 10, rc.top + 2 + 5 * nItemH + nItemH / 2);
    });
    script.Install();
    headless::ClickAt(hDlg, 3, 3, 3);  // right click on the background
    headless::DispatchPending();
    ASSERT_EQ(CountSeen(WM_SYSCOMMAND), 1);
    for (const RECORD& r : g_aSeen) {
        if (r.uMsg == WM_SYSCOMMAND) { EXPECT_EQ(r.wParam, IDM_EXTRA); }
    }
    EXPECT_TRUE(user::ShownPopups(hDlg).empty());
    // A click outside closes the menu without a command.
    SCRIPT script2;
    script2.Then([&] { headless::ClickAt(hDlg, 300, 200); });
    script2.Install();
    headless::ClickAt(hDlg, 3, 3, 3);
    headless::DispatchPending();
    EXPECT_EQ(CountSeen(WM_SYSCOMMAND), 1);
    EXPECT_TRUE(IsWindow(hDlg));
}

TEST_F(Input, ChildrenPaintOverTheirParentsPaintedArea) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    HWND hGo = GetDlgItem(hDlg, IDC_GO);
    RECT rcGo = user::SurfaceRect(hGo);
    HDC hdc = GetDC(hDlg);
    FillRect(hdc, &rcGo, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(hDlg, hdc);
    InvalidateRect(hDlg, &rcGo, TRUE);  // the dialog's own area: the button lies in it
    headless::DispatchPending();
    const gdi::Surface* s = headless::Surface(hDlg);
    ASSERT_NE(s, nullptr);
    int nBlack = 0, nOther = 0;
    for (int y = rcGo.top; y < rcGo.bottom; ++y)
        for (int x = rcGo.left; x < rcGo.right; ++x) {
            uint32_t c = s->aPixels[y * s->nWidth + x] & 0xFFFFFF;
            if (c == 0) ++nBlack;
            else if (c != 0xC0C0C0) ++nOther;
        }
    int nArea = (rcGo.right - rcGo.left) * (rcGo.bottom - rcGo.top);
    EXPECT_LT(nBlack, nArea / 2);   // erased and painted again
    EXPECT_GT(nBlack + nOther, 0);  // the button's frame and text are back on top
}

}  // namespace
