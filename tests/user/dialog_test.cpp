// The dialog manager: creation and destruction messages, modal dialogs,
// keyboard navigation and mnemonics, dialog units, item helpers.
#include "user/input.h"
#include "user_fixture.h"

using namespace user_test;

namespace {

// Adds nothing to UserTest; a class of its own gives these tests their suite name.
class Dialog : public UserTest {};

// No message is dispatched between creation and the checks, so WM_INITDIALOG and the first focus
// have to happen inside the creating call itself. The second half repeats the creation with
// g_bInitResult set to FALSE, the answer the test procedure then gives to WM_INITDIALOG.
TEST_F(Dialog, CreateSendsInitDialogInsideAndFocusesFirstTabStop) {
    HWND hDlg = MakeTestDialog();
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ(CountSeen(WM_INITDIALOG, hDlg), 1);
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDC_NAME));
    EXPECT_TRUE(IsWindowVisible(hDlg));  // WS_VISIBLE in the template
    char sz[64];
    GetWindowText(hDlg, sz, sizeof sz);
    EXPECT_STREQ(sz, "Test \"dialog\"");
    // WM_INITDIALOG answering FALSE leaves the focus alone.
    g_bInitResult = FALSE;
    // The first dialog still holds the focus here. Clearing it first means that a null focus after
    // the second creation proves creation set none.
    SetFocus(nullptr);
    HWND hSecond = MakeTestDialog();
    ASSERT_NE(hSecond, nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

// Children must outlive WM_DESTROY, because a procedure may still read its controls there. The
// edit's handle is fetched beforehand, since GetDlgItem finds nothing once the dialog is gone.
TEST_F(Dialog, DestroySendsDestroyInsideAndTakesChildren) {
    HWND hDlg = MakeTestDialog();
    HWND hEdit = GetDlgItem(hDlg, IDC_NAME);
    ASSERT_NE(hEdit, nullptr);
    bool bChildAliveAtDestroy = false;
    g_onMessage = [&](HWND, UINT u, WPARAM, LPARAM) -> BOOL {
        if (u == WM_DESTROY) bChildAliveAtDestroy = IsWindow(hEdit);
        return FALSE;
    };
    EXPECT_TRUE(DestroyWindow(hDlg));
    EXPECT_EQ(CountSeen(WM_DESTROY, hDlg), 1);
    EXPECT_TRUE(bChildAliveAtDestroy);
    EXPECT_FALSE(IsWindow(hDlg));
    EXPECT_FALSE(IsWindow(hEdit));
    // Stale handles fail harmlessly.
    EXPECT_FALSE(DestroyWindow(hDlg));
    EXPECT_EQ(GetDlgItem(hDlg, IDC_NAME), nullptr);
    SetWindowText(hDlg, "x");
    // Filled beforehand, so that the empty string checked below must have been written by the
    // failing call and is not just what the buffer held.
    char sz[8] = "abc";
    EXPECT_EQ(GetWindowText(hDlg, sz, sizeof sz), 0);
    EXPECT_STREQ(sz, "");
    EXPECT_EQ(SendMessage(hEdit, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(PostMessage(hDlg, WM_USER, 0, 0));
    InvalidateRect(hDlg, nullptr, TRUE);
    // Neither the refused post nor the invalidation of a dead window may leave anything in the
    // queue.
    EXPECT_EQ(headless::DispatchPending(), 0);
}

// A procedure that destroys its own window again from WM_DESTROY (a shared
// clean-up path) gets one WM_DESTROY, not an endless recursion.
TEST_F(Dialog, DestroyWindowFromItsOwnDestroyIsHarmless) {
    // The handler compares the handle, so only the dialog's own WM_DESTROY makes the nested call.
    // That call reports success although the outer one is still under way, and the outer one then
    // finishes the destruction.
    HWND hDlg = MakeTestDialog();
    BOOL bNested = FALSE;
    g_onMessage = [&](HWND h, UINT u, WPARAM, LPARAM) -> BOOL {
        if (u == WM_DESTROY && h == hDlg) bNested = DestroyWindow(h);
        return FALSE;
    };
    EXPECT_TRUE(DestroyWindow(hDlg));
    EXPECT_TRUE(bNested);
    EXPECT_EQ(CountSeen(WM_DESTROY, hDlg), 1);
    EXPECT_FALSE(IsWindow(hDlg));
    EXPECT_TRUE(headless::TopLevelWindows().empty());
}

// The button notifies its parent while it is still handling the mouse, so both the dialog and the
// button are gone when the command returns. The code that sent it must not touch either of them
// afterwards.
TEST_F(Dialog, CommandMayDestroyTheDialogThatSentIt) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    g_onMessage = [&](HWND h, UINT u, WPARAM w, LPARAM) -> BOOL {
        if (u == WM_COMMAND && w == IDC_GO) DestroyWindow(h);
        return FALSE;
    };
    ASSERT_TRUE(headless::Click(hDlg, IDC_GO));
    headless::DispatchPending();
    EXPECT_EQ(CountCommand(IDC_GO, BN_CLICKED), 1);
    EXPECT_FALSE(IsWindow(hDlg));
}

// Three answers to WM_CLOSE are tried on one dialog: unhandled, handled with TRUE, and destroyed
// with FALSE. The IDCANCEL count runs on over all three, so it has to stay at the 1 that the first
// one made.
TEST_F(Dialog, CloseBecomesCancelUnlessHandled) {
    HWND hDlg = MakeTestDialog();
    SendMessage(hDlg, WM_CLOSE, 0, 0);
    EXPECT_EQ(CountCommand(IDCANCEL), 1);
    g_onMessage = [&](HWND, UINT u, WPARAM, LPARAM) -> BOOL { return u == WM_CLOSE; };
    SendMessage(hDlg, WM_CLOSE, 0, 0);
    EXPECT_EQ(CountCommand(IDCANCEL), 1);
    // The procedure may destroy the dialog and still answer 0.
    g_onMessage = [&](HWND h, UINT u, WPARAM, LPARAM) -> BOOL {
        if (u == WM_CLOSE) DestroyWindow(h);
        return FALSE;
    };
    SendMessage(hDlg, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hDlg));
    EXPECT_EQ(CountCommand(IDCANCEL), 1);
}

TEST_F(Dialog, TabShiftTabArrowsAndEscape) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    auto focusId = [&] { return GetDlgCtrlID(GetFocus()); };
    ASSERT_EQ(focusId(), IDC_NAME);
    // Tab order: edit, check box, Go, OK, Cancel, list (the number edit has no tab stop).
    int aExpected[] = {IDC_FLAG, IDC_GO, IDOK, IDCANCEL, IDC_LIST, IDC_NAME};
    // Each Tab is dispatched before the next one, so every stop is checked and not just the last.
    // The closing IDC_NAME shows that Tab wraps from the last control to the first.
    for (int id : aExpected) {
        headless::Key(VK_TAB);
        headless::DispatchPending();
        EXPECT_EQ(focusId(), id);
    }
    // Goes backwards from the edit, the first stop, and so wraps round to the list.
    headless::Key(VK_TAB, user::MOD_SHIFT);
    headless::DispatchPending();
    EXPECT_EQ(focusId(), IDC_LIST);
    // Arrows stay inside the group Go, OK, Cancel.
    SetFocus(GetDlgItem(hDlg, IDC_GO));
    headless::Key(VK_RIGHT);
    headless::DispatchPending();
    EXPECT_EQ(focusId(), IDOK);
    // Two steps from OK: the first reaches Cancel, the second leaves the end of the group and
    // comes back to Go.
    headless::Key(VK_DOWN);
    headless::Key(VK_DOWN);
    headless::DispatchPending();
    EXPECT_EQ(focusId(), IDC_GO);  // wrapped
    // The same wrap in the other direction, from Go at the start of the group to Cancel at its
    // end.
    headless::Key(VK_UP);
    headless::DispatchPending();
    EXPECT_EQ(focusId(), IDCANCEL);
    headless::Key(VK_ESCAPE);
    headless::DispatchPending();
    // Exactly one command also shows that moving the focus onto Cancel earlier, by Tab or by
    // arrow, did not press it.
    EXPECT_EQ(CountCommand(IDCANCEL), 1);
}

TEST_F(Dialog, MnemonicsAndEnter) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    // The edit has the focus after creation, so it is moved away first; otherwise Alt+N would
    // prove nothing.
    SetFocus(GetDlgItem(hDlg, IDC_GO));
    headless::Key('N', user::MOD_ALT);  // the label "&Name" hands on to its edit
    headless::DispatchPending();
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDC_NAME));
    headless::Key('T', user::MOD_ALT);  // "&Text" hands on to the list
    headless::DispatchPending();
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDC_LIST));
    headless::Key('F', user::MOD_ALT);  // a check box's own mnemonic clicks it
    headless::DispatchPending();
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDC_FLAG));
    EXPECT_EQ(CountCommand(IDC_FLAG, BN_CLICKED), 1);
    // Besides clicking Go this leaves the focus on it, which the Enter that follows relies on: the
    // count goes from 1 to 2 without another SetFocus.
    headless::Key('G', user::MOD_ALT);
    headless::DispatchPending();
    EXPECT_EQ(CountCommand(IDC_GO, BN_CLICKED), 1);
    // Enter on a focused push button clicks it; elsewhere the default button.
    headless::Key(VK_RETURN);
    headless::DispatchPending();
    EXPECT_EQ(CountCommand(IDC_GO, BN_CLICKED), 2);
    // An edit is no push button, so the same key now goes to the default button, OK.
    SetFocus(GetDlgItem(hDlg, IDC_NAME));
    headless::Key(VK_RETURN);
    headless::DispatchPending();
    EXPECT_EQ(CountCommand(IDOK), 1);
}

// An automatic check box reached by its mnemonic changes its mark, as a
// click does, and notifies once.
TEST_F(Dialog, MnemonicOfAnAutomaticCheckBoxChangesItsMark) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    // Makes the box automatic at run time, so that it keeps its own check state and the procedure
    // need not set it; the last argument asks for no redraw.
    SendDlgItemMessage(hDlg, IDC_FLAG, BM_SETSTYLE, BS_AUTOCHECKBOX, 0);
    headless::Key('F', user::MOD_ALT);
    headless::DispatchPending();
    EXPECT_EQ(IsDlgButtonChecked(hDlg, IDC_FLAG), (UINT)BST_CHECKED);
    EXPECT_EQ(CountCommand(IDC_FLAG, BN_CLICKED), 1);
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDC_FLAG));
}

// Only labels and buttons have mnemonics: an "&" in an edit's text, in a
// drop-down list's selected entry or in a label with SS_NOPREFIX is plain text.
TEST_F(Dialog, MnemonicsOnlyOfLabelsAndButtons) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    SetDlgItemText(hDlg, IDC_NAME, "&Zed");
    SendDlgItemMessage(hDlg, IDC_LIST, CB_ADDSTRING, 0, (LPARAM) "&Wide");
    SendDlgItemMessage(hDlg, IDC_LIST, CB_SETCURSEL, 0, 0);
    // Sets the style bit in the window structure itself, which the mnemonic search must therefore
    // read at the time of the key.
    user::FromHandle(GetDlgItem(hDlg, IDC_TEXT))->dwStyle |= SS_NOPREFIX;
    HWND hGo = GetDlgItem(hDlg, IDC_GO);
    SetFocus(hGo);
    // Drops whatever the set-up above has sent, so that the check for no WM_COMMAND covers the
    // keys alone.
    g_aSeen.clear();
    // One letter for each kind of plain text: Z from the edit, W from the list's selected entry, T
    // from the label with SS_NOPREFIX.
    for (int vk : {'Z', 'W', 'T'}) {
        // Put back on each round, so that a letter which wrongly moved the focus does not upset
        // the rounds after it.
        SetFocus(hGo);
        headless::Key(vk, user::MOD_ALT);
        headless::DispatchPending();
        EXPECT_EQ(GetFocus(), hGo) << (char)vk;
    }
    // A character beyond a byte is no mnemonic, even when its low byte ("g") is one.
    PostMessage(hGo, WM_CHAR, 0x4167, 0);
    headless::DispatchPending();
    EXPECT_EQ(GetFocus(), hGo);
    EXPECT_EQ(CountSeen(WM_COMMAND), 0);
    // The counter-check: the search still works in this dialog, so the refusals above are not due
    // to mnemonics being dead altogether.
    headless::Key('N', user::MOD_ALT);  // the label "&Name" still hands on to its edit
    headless::DispatchPending();
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDC_NAME));
}

// A horizontal dialog unit is a quarter of the font's average character width, a vertical one an
// eighth of its height. The expected sizes are worked out from the metrics at run time, so the
// test holds for whatever font was realised.
TEST_F(Dialog, LaidOutInDialogUnitsOfItsFont) {
    HWND hDlg = MakeTestDialog();
    HWND hGo = GetDlgItem(hDlg, IDC_GO);
    // The realised font's metrics give the units.
    HDC hdc = GetDC(nullptr);
    user::Window* p = user::FromHandle(hDlg);
    ASSERT_NE(p, nullptr);
    // GetTextMetrics reports on the font selected in the device context, so the dialog's own has
    // to go in first.
    SelectObject(hdc, p->hFont);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    ReleaseDC(nullptr, hdc);
    RECT rcClient, rcGo;
    GetClientRect(hDlg, &rcClient);
    EXPECT_EQ(rcClient.right, (200 * tm.tmAveCharWidth + 2) / 4);
    EXPECT_EQ(rcClient.bottom, (120 * tm.tmHeight + 4) / 8);
    GetWindowRect(hGo, &rcGo);
    // GetWindowRect answers in screen coordinates, while the template places the button relative
    // to the client area; the corner is converted before it is compared.
    POINT pt{rcGo.left, rcGo.top};
    ScreenToClient(hDlg, &pt);
    EXPECT_EQ(pt.x, (4 * tm.tmAveCharWidth + 2) / 4);
    EXPECT_EQ(pt.y, (40 * tm.tmHeight + 4) / 8);
    // Half the divisor is added to round to the nearest pixel. With a font 13 high, 14 units are
    // 182 eighths, or 22.75 pixels: (182 + 4) / 8 gives 23, where plain division would give 22.
    EXPECT_EQ(rcGo.bottom - rcGo.top, (14 * tm.tmHeight + 4) / 8);
    // The window rectangle adds the frame and caption; MoveWindow takes it back.
    RECT rcWnd;
    GetWindowRect(hDlg, &rcWnd);
    EXPECT_GT(rcWnd.right - rcWnd.left, rcClient.right);
    EXPECT_GT(rcWnd.bottom - rcWnd.top, rcClient.bottom);
    // The size passed is the outer one just measured, frame and caption included. If MoveWindow
    // took it for the client size, the window would grow, and both the outer and the client width
    // checked below would differ.
    MoveWindow(hDlg, 100, 50, rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top, FALSE);
    RECT rcMoved;
    GetWindowRect(hDlg, &rcMoved);
    EXPECT_EQ(rcMoved.left, 100);
    EXPECT_EQ(rcMoved.top, 50);
    EXPECT_EQ(rcMoved.right - rcMoved.left, rcWnd.right - rcWnd.left);
    RECT rcAfter;
    GetClientRect(hDlg, &rcAfter);
    EXPECT_EQ(rcAfter.right, rcClient.right);
}

// Three ways a template can fall short: a face that is not available gives the fallback face, no
// font at all gives the stock system font, and a template that does not exist gives no window.
TEST_F(Dialog, MissingFaceUsesTheFallbackFace) {
    HWND hDlg = MakeTestDialog("Missing");
    ASSERT_NE(hDlg, nullptr);
    user::Window* p = user::FromHandle(hDlg);
    HDC hdc = GetDC(nullptr);
    SelectObject(hdc, p->hFont);
    char szFace[LF_FACESIZE] = "";
    // Asks for the face actually realised, not the one the template named.
    GetTextFace(hdc, sizeof szFace, szFace);
    ReleaseDC(nullptr, hdc);
    EXPECT_STREQ(szFace, gdi::DialogFallbackFace());
    HWND hNoFont = MakeTestDialog("NoFont");
    ASSERT_NE(hNoFont, nullptr);
    EXPECT_EQ(user::FromHandle(hNoFont)->hFont, (HFONT)GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(MakeTestDialog("NoSuchTemplate"), nullptr);
}

// One row for GetDlgItemInt: the control's text, the sign flag passed in, and the value and
// success flag expected back. A failed conversion expects the value 0, so only bOk tells it from a
// real "0".
struct INT_CASE {
    const char* pszText;
    BOOL bSigned;
    UINT uValue;
    BOOL bOk;
};

// Values are 16 bits wide: 0 to 65535 unsigned, -32768 to 32767 signed. Negative results come back
// as their 16-bit pattern, so -5 is 0x10000 - 5 = 0xFFFB. Blanks are allowed before the number but
// not after it, and a minus sign needs the signed form.
TEST_F(Dialog, GetDlgItemIntRanges) {
    HWND hDlg = MakeTestDialog();
    // Leading zeros and blanks count however many there are.
    const std::string sZeros = std::string(70, '0') + "5", sBlanks = std::string(70, ' ') + "-5";
    // Skipping any number of zeros must not skip the range check: the value behind them is still
    // one too large.
    const std::string sZerosTooBig = std::string(70, '0') + "65536";
    // The last rows point into the strings above, which must therefore stay alive and unchanged as
    // long as the table is used.
    const INT_CASE aCases[] = {
        {"0", FALSE, 0, TRUE},
        {"65535", FALSE, 65535, TRUE},
        {"65536", FALSE, 0, FALSE},
        {"-1", FALSE, 0, FALSE},
        {"-1", TRUE, 0xFFFF, TRUE},
        {"-32768", TRUE, 0x8000, TRUE},
        {"32767", TRUE, 32767, TRUE},
        {"32768", TRUE, 0, FALSE},
        {"-32769", TRUE, 0, FALSE},
        {"   12", FALSE, 12, TRUE},
        {"12 ", FALSE, 0, FALSE},
        {"12a", FALSE, 0, FALSE},
        {"", FALSE, 0, FALSE},
        {"-", TRUE, 0, FALSE},
        {"99999999999", FALSE, 0, FALSE},
        {"007", FALSE, 7, TRUE},
        {sZeros.c_str(), FALSE, 5, TRUE},
        {sBlanks.c_str(), TRUE, 0xFFFB, TRUE},
        {sZerosTooBig.c_str(), FALSE, 0, FALSE},
    };
    for (const INT_CASE& c : aCases) {
        SetDlgItemText(hDlg, IDC_NUMBER, c.pszText);
        // Neither TRUE nor FALSE, so a call that forgets to store its result fails whichever of
        // the two is expected.
        BOOL bOk = 99;
        UINT u = GetDlgItemInt(hDlg, IDC_NUMBER, &bOk, c.bSigned);
        EXPECT_EQ(u, c.uValue) << '"' << c.pszText << '"';
        EXPECT_EQ(bOk, c.bOk) << '"' << c.pszText << '"';
    }
    // Starts as TRUE, because here the call must actively store FALSE.
    BOOL bOk = TRUE;
    EXPECT_EQ(GetDlgItemInt(hDlg, 9999, &bOk, FALSE), 0u);  // no such control
    EXPECT_FALSE(bOk);
    // With the sign flag the value is written as a negative number; the next call, without it,
    // writes 65535 as it stands.
    SetDlgItemInt(hDlg, IDC_NUMBER, (UINT)-5, TRUE);
    char sz[16];
    GetDlgItemText(hDlg, IDC_NUMBER, sz, sizeof sz);
    EXPECT_STREQ(sz, "-5");
    SetDlgItemInt(hDlg, IDC_NUMBER, 65535, FALSE);
    // The success flag is optional: a null pointer is accepted.
    EXPECT_EQ(GetDlgItemInt(hDlg, IDC_NUMBER, nullptr, FALSE), 65535u);
}

TEST_F(Dialog, ItemTextIsCutToTheBuffer) {
    HWND hDlg = MakeTestDialog();
    SetDlgItemText(hDlg, IDC_NUMBER, "abcdef");
    char sz[4] = "xyz";
    // A buffer of 4 holds 3 characters and the terminator, and the result counts the characters
    // only.
    EXPECT_EQ(GetDlgItemText(hDlg, IDC_NUMBER, sz, sizeof sz), 3);
    EXPECT_STREQ(sz, "abc");
    EXPECT_EQ(GetDlgItemText(hDlg, IDC_NUMBER, sz, 0), 0);
    // For a control that does not exist the buffer is still emptied, so a caller that ignores the
    // result does not read stale text.
    EXPECT_EQ(GetDlgItemText(hDlg, 9999, sz, sizeof sz), 0);
    EXPECT_STREQ(sz, "");
    CheckDlgButton(hDlg, IDC_FLAG, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hDlg, IDC_FLAG), 1u);
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(hDlg, IDC_FLAG)), IDC_FLAG);
    EXPECT_EQ(SendDlgItemMessage(hDlg, 9999, WM_GETTEXTLENGTH, 0, 0), 0);
}

// DialogBox returns only when the box has ended, so all that happens meanwhile is prepared as
// script steps, which run from inside the call. They find the box through GetActiveWindow, as its
// handle is not returned anywhere.
TEST_F(Dialog, DialogBoxRunsModallyAndDisablesItsOwner) {
    HWND hMain = MakeTestDialog();
    headless::DispatchPending();
    // The timer is due at 100 ms and a step below moves the clock on by 150, so it fires exactly
    // once, and the owner hears it although it is disabled.
    SetTimer(hMain, 9, 100, nullptr);
    bool bOwnerDisabled = false;
    HWND hModal = nullptr;
    SCRIPT script;
    script.Then([&] {
        hModal = GetActiveWindow();
        bOwnerDisabled = !IsWindowEnabled(hMain);
        headless::AdvanceClock(150);  // the owner's timer fires meanwhile
    });
    script.Then([&] { headless::Click(hMain, IDC_GO); });  // refused: the owner is disabled
    script.Then([&] { headless::Click(hModal, IDOK); });
    script.Install();
    static int s_nModalSeen;
    s_nModalSeen = 0;
    int n = DialogBox((HINSTANCE)1, "Modal", hMain, [](HWND h, UINT u, WPARAM w, LPARAM) -> BOOL {
        ++s_nModalSeen;
        if (u == WM_INITDIALOG) return TRUE;
        if (u == WM_COMMAND && (w == IDOK || w == IDCANCEL)) {
            // The value given here becomes the result of DialogBox: 42 for OK, 0 for Cancel.
            EndDialog(h, w == IDOK ? 42 : 0);
            return TRUE;
        }
        return FALSE;
    });
    EXPECT_EQ(n, 42);
    EXPECT_TRUE(bOwnerDisabled);
    EXPECT_NE(hModal, hMain);
    EXPECT_FALSE(IsWindow(hModal));
    EXPECT_TRUE(IsWindowEnabled(hMain));
    EXPECT_EQ(CountSeen(WM_TIMER, hMain), 1);
    EXPECT_EQ(CountCommand(IDC_GO), 0);
    EXPECT_EQ(user::GetTopLevel(GetFocus()), hMain);  // the focus came back
    // No box was made, which -1 tells apart from any result used above.
    EXPECT_EQ(DialogBox((HINSTANCE)1, "NoSuchTemplate", hMain, TESTDLGPROC), -1);
}

// The owner hears WM_ENABLE when a modal box disables it; destroying the
// box there ends DialogBox with -1 and leaves the owner enabled.
TEST_F(Dialog, DialogBoxDestroyedByItsOwnerBeforeItShows) {
    HWND hMain = MakeTestDialog();
    headless::DispatchPending();
    // The message also comes when the owner is enabled again, with w not 0, so only the disabling
    // is acted on. The test does not know the box's handle yet, and so destroys every top-level
    // window except the owner.
    g_onMessage = [&](HWND h, UINT u, WPARAM w, LPARAM) -> BOOL {
        if (u == WM_ENABLE && h == hMain && w == 0)
            for (HWND hTop : headless::TopLevelWindows())
                if (hTop != hMain) DestroyWindow(hTop);
        return FALSE;
    };
    EXPECT_EQ(DialogBox((HINSTANCE)1, "Modal", hMain, TESTDLGPROC), -1);
    EXPECT_TRUE(IsWindowEnabled(hMain));
    std::vector<HWND> aExpected{hMain};
    EXPECT_EQ(headless::TopLevelWindows(), aExpected);
}

// An open menu runs inside DispatchPending, so the keys meant for it are installed as script steps
// before the key or click that opens it. Three rounds on one dialog pick an added entry, Close and
// Minimize; the WM_SYSCOMMAND count runs on through them.
TEST_F(Dialog, SystemMenuByKeyboardAndRightClick) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    HMENU hMenu = GetSystemMenu(hDlg, FALSE);
    ASSERT_NE(hMenu, nullptr);
    EXPECT_TRUE(AppendMenu(hMenu, MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(AppendMenu(hMenu, MF_STRING, IDM_EXTRA, "&About..."));
    SCRIPT script;
    script.Then([&] { headless::Key(VK_UP); });  // wraps to the last entry
    script.Then([&] { headless::Key(VK_RETURN); });
    script.Install();
    headless::Key(VK_SPACE, user::MOD_ALT);
    headless::DispatchPending();
    ASSERT_EQ(CountSeen(WM_SYSCOMMAND), 1);
    for (const RECORD& r : g_aSeen) {
        if (r.uMsg == WM_SYSCOMMAND) { EXPECT_EQ(r.wParam, IDM_EXTRA); }
    }
    // A right click on the background, then Close chosen by its mnemonic.
    SCRIPT script2;
    script2.Then([&] { headless::Key('C'); });
    script2.Install();
    // The last argument is the mouse button, 3 being the right one.
    headless::ClickAt(hDlg, 2, 150, 3);
    headless::DispatchPending();
    EXPECT_EQ(CountSeen(WM_SYSCOMMAND), 2);
    EXPECT_EQ(CountCommand(IDCANCEL), 1);  // SC_CLOSE -> WM_CLOSE -> IDCANCEL
    // Minimize by the menu.
    SCRIPT script3;
    script3.Then([&] { headless::Key('N'); });
    script3.Install();
    headless::Key(VK_SPACE, user::MOD_ALT);
    headless::DispatchPending();
    EXPECT_TRUE(IsIconic(hDlg));
}

// The key that picks a system-menu entry types nothing into the focused
// control: neither its character queued behind it (SDL reports the text
// right after the key) nor one that comes only after the menu has closed
// (an input method's); the next key types again.
TEST_F(Dialog, SystemMenuKeyTypesNothingIntoTheFocus) {
    // One round of the test below, run with a fresh dialog each time.
    struct KEY_CASE {
        const char* pszName;
        bool bTextWithKey;  // the text is queued with the key, else after the menu closed
    };
    static const KEY_CASE aCases[] = {{"text with the key", true}, {"text after the menu", false}};
    for (const KEY_CASE& c : aCases) {
        SCOPED_TRACE(c.pszName);
        g_aSeen.clear();
        HWND hDlg = MakeTestDialog();
        headless::DispatchPending();
        HMENU hMenu = GetSystemMenu(hDlg, FALSE);
        ASSERT_TRUE(AppendMenu(hMenu, MF_STRING, IDM_EXTRA, "&Unicode files"));
        HWND hEdit = GetDlgItem(hDlg, IDC_NAME);
        SetDlgItemText(hDlg, IDC_NAME, "ipam");
        SetFocus(hEdit);
        // Puts the caret behind the four characters of "ipam" with nothing selected, so a stray
        // "u" would show up as "ipamu" and not replace the text.
        SendMessage(hEdit, EM_SETSEL, 0, MAKELPARAM(4, 4));
        // Host input is addressed by this number instead of by the handle, and the script's step
        // needs it too.
        const uint32_t id = user::IdOf(hDlg);
        SCRIPT script;
        script.Then([&] {
            // U is the mnemonic of the added entry, so this key press closes the menu.
            user::InputKey(id, 'U', true, 0);
            if (c.bTextWithKey) {
                user::InputText(id, "u");
                user::InputKey(id, 'U', false, 0);
            }
        });
        script.Install();
        headless::Key(VK_SPACE, user::MOD_ALT);
        headless::DispatchPending();
        EXPECT_EQ(1, CountSeen(WM_SYSCOMMAND));
        // The late form: the menu is already closed and its command delivered when the character
        // and the key's release arrive.
        if (!c.bTextWithKey) {
            user::InputText(id, "u");
            user::InputKey(id, 'U', false, 0);
            headless::DispatchPending();
        }
        char sz[32] = "";
        GetDlgItemText(hDlg, IDC_NAME, sz, sizeof sz);
        EXPECT_STREQ("ipam", sz);
        EXPECT_EQ(hEdit, GetFocus());
        SendMessage(hEdit, EM_SETSEL, 0, MAKELPARAM(4, 4));
        // A complete new key press, which has to end the suppression; if it lasted longer, the
        // user's next character would be lost.
        user::InputKey(id, 'X', true, 0);
        user::InputText(id, "x");
        user::InputKey(id, 'X', false, 0);
        headless::DispatchPending();
        GetDlgItemText(hDlg, IDC_NAME, sz, sizeof sz);
        EXPECT_STREQ("ipamx", sz) << "the next key typed nothing";
        DestroyWindow(hDlg);
        headless::DispatchPending();
    }
}

// CheckMenuItem: the previous state, -1 for an entry the menu lacks, and a
// tick in the entry's left margin when the menu opens.
TEST_F(Dialog, SystemMenuEntryIsCheckedAndDrawnWithATick) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    HMENU hMenu = GetSystemMenu(hDlg, FALSE);
    ASSERT_TRUE(AppendMenu(hMenu, MF_STRING | MF_CHECKED, IDM_EXTRA, "&Unicode files"));
    // The entry was added checked, so this reports MF_CHECKED while clearing it. The same call
    // again reports MF_UNCHECKED, which proves the change was stored.
    EXPECT_EQ((DWORD)MF_CHECKED, CheckMenuItem(hMenu, IDM_EXTRA, MF_UNCHECKED));
    EXPECT_EQ((DWORD)MF_UNCHECKED, CheckMenuItem(hMenu, IDM_EXTRA, MF_UNCHECKED));
    EXPECT_EQ((DWORD)-1, CheckMenuItem(hMenu, IDM_EXTRA + 1, MF_CHECKED));
    EXPECT_EQ((DWORD)-1, CheckMenuItem(nullptr, IDM_EXTRA, MF_CHECKED));
    // The surfaces while the menu is open, unchecked then checked.
    auto Shot = [&] {
        // Shot opens the menu, copies the pixels of every top-level window that has a surface
        // while it is open, and closes it with Escape. Copies are needed because both pictures are
        // compared later, when the menu has gone.
        std::vector<std::vector<uint32_t>> aShots;
        SCRIPT script;
        script.Then([&] {
            for (HWND h : headless::TopLevelWindows())
                if (const gdi::Surface* p = headless::Surface(h)) aShots.push_back(p->aPixels);
            headless::Key(VK_ESCAPE);
        });
        script.Install();
        headless::Key(VK_SPACE, user::MOD_ALT);
        headless::DispatchPending();
        return aShots;
    };
    auto aUnchecked = Shot();
    CheckMenuItem(hMenu, IDM_EXTRA, MF_CHECKED);
    auto aChecked = Shot();
    // The pictures are compared pair by pair, so both runs must have found the same number of
    // surfaces.
    ASSERT_EQ(aUnchecked.size(), aChecked.size());
    // Turns an index into a column: in a surface 400 wide, pixel 805 lies in column 805 % 400 = 5.
    // This is the dialog's width, so the column test below is made for the first surface only.
    int nWidth = headless::Surface(hDlg)->nWidth;
    int nDiffer = 0, nOutside = 0;
    for (size_t i = 0; i < aChecked.size(); ++i) {
        ASSERT_EQ(aUnchecked[i].size(), aChecked[i].size());
        for (size_t k = 0; k < aChecked[i].size(); ++k)
            if (aUnchecked[i][k] != aChecked[i][k]) {
                ++nDiffer;
                if (i == 0 && (int)(k % nWidth) >= 16) ++nOutside;  // the menu opens at the left edge
            }
    }
    EXPECT_GT(nDiffer, 6);   // the tick
    EXPECT_EQ(0, nOutside);  // and nothing else
}

TEST_F(Dialog, IconsDecodeAndDraw) {
    HICON hIcon = LoadIcon((HINSTANCE)1, "TestIcon");
    ASSERT_NE(hIcon, nullptr);
    EXPECT_EQ(LoadIcon((HINSTANCE)1, "NoIcon"), nullptr);
    HWND hDlg = MakeTestDialog("NoFont");
    ShowWindow(hDlg, SW_SHOW);
    headless::DispatchPending();
    HDC hdc = GetDC(hDlg);
    ASSERT_TRUE(DrawIcon(hdc, 0, 0, hIcon));
    ReleaseDC(hDlg, hdc);
    const gdi::Surface* s = headless::Surface(hDlg);
    ASSERT_NE(s, nullptr);
    // Pixels lie row by row, so (20, 20) is at 20 * width + 20; the mask drops the top byte, which
    // is no part of the colour.
    EXPECT_EQ(s->aPixels[20 * s->nWidth + 20] & 0xFFFFFF, 0xFF0000u);  // red, opaque
    EXPECT_EQ(s->aPixels[2 * s->nWidth + 2] & 0xFFFFFF, 0xC0C0C0u);    // transparent: the face shows
    EXPECT_NE(LoadCursor(nullptr, IDC_WAIT), nullptr);
    HCURSOR hOld = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    EXPECT_EQ(hOld, LoadCursor(nullptr, IDC_ARROW));
    SetCursor(hOld);
    // One entry for each SetCursor call above: 1 for the wait cursor, then 0 for the arrow put
    // back. Loading a cursor adds none.
    std::vector<int> aCursors = {1, 0};
    EXPECT_EQ(headless::CursorsSet(), aCursors);
    std::string sPath =
        std::string(getenv("TOBAXIL_BINARY_DIR") ? getenv("TOBAXIL_BINARY_DIR") : ".") + "/user_icon_test.png";
    EXPECT_TRUE(headless::SavePng(hDlg, sPath));
}

// The box is ended before DialogBox starts to wait, so the call must notice that, skip showing the
// box and return the 7 at once. The owner must be enabled again on this path too.
TEST_F(Dialog, EndDialogInsideInitDialogIsNeverShown) {
    HWND hMain = MakeTestDialog();
    // The procedure is a lambda without captures, as it has to convert to a plain function
    // pointer, so it can count only in a static. A static outlives the test, hence the reset
    // before use.
    static int s_nPaints;
    s_nPaints = 0;
    int n = DialogBox((HINSTANCE)1, "Modal", hMain, [](HWND h, UINT u, WPARAM, LPARAM) -> BOOL {
        if (u == WM_INITDIALOG) EndDialog(h, 7);
        if (u == WM_PAINT) ++s_nPaints;
        return FALSE;
    });
    EXPECT_EQ(n, 7);
    EXPECT_EQ(s_nPaints, 0);
    EXPECT_TRUE(IsWindowEnabled(hMain));
    EXPECT_FALSE(headless::IdleEnded());  // no wait happened
}

// Choosing Move starts a mode in which arrow keys shift the window until Enter accepts the place.
// Each script step answers one stage: the menu, the arrows, the end of the move.
TEST_F(Dialog, SystemMenuMoveTakesArrowKeys) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    RECT rcBefore, rcAfter;
    GetWindowRect(hDlg, &rcBefore);
    SCRIPT script;
    script.Then([&] { headless::Key('M'); });  // Move
    script.Then([&] {
        headless::Key(VK_RIGHT);
        headless::Key(VK_DOWN);
        headless::Key(VK_DOWN);
    });
    script.Then([&] { headless::Key(VK_RETURN); });
    script.Install();
    headless::Key(VK_SPACE, user::MOD_ALT);
    headless::DispatchPending();
    GetWindowRect(hDlg, &rcAfter);
    // Each arrow key moves by 8 pixels: one Right gives 8, two Downs give 16.
    EXPECT_EQ(rcAfter.left, rcBefore.left + 8);
    EXPECT_EQ(rcAfter.top, rcBefore.top + 16);
    EXPECT_EQ(rcAfter.right - rcAfter.left, rcBefore.right - rcBefore.left);
    // All steps were used up, so the move lasted until its Enter and did not end early.
    EXPECT_EQ(script.Left(), 0u);
}

}  // namespace
