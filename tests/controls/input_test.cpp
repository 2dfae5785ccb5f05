// The controls driven as a user drives them, through the headless host:
// mouse clicks and drags at surface points, keys with modifiers, typed and
// input-method text.
#include "controls_harness.h"

#include "host/headless/headless.h"
#include "user/controls/combo.h"
#include "user/controls/control.h"
#include "user/input.h"
#include "user/user_internal.h"

#include <gtest/gtest.h>

using namespace controls_test;

namespace {

// Feeds mouse, key and text events to a fresh test dialog and checks what the controls made of
// them. Input goes in through the headless host or the user input functions, addressed to the
// dialog at surface points or to the focus, and takes effect once pending messages are dispatched.
// Results are then read with direct messages and from the harness's notification list. A test must
// therefore dispatch, or run the clock, between its input and its checks.
class Input : public ::testing::Test {
protected:
    void SetUp() override {
        hDlg = CreateTestDialog();
        ASSERT_NE(hDlg, nullptr);
    }
    // A point of a control in surface coordinates: dx, dy from its left
    // and top (negative: from its right and bottom).
    POINT At(int id, int dx, int dy) {
        RECT rc = user::SurfaceRect(GetDlgItem(hDlg, id));
        POINT pt;
        // Right and bottom are exclusive: with right at 100, a dx of -4 gives 96. A zero offset
        // counts from the left or top.
        pt.x = (short)(dx >= 0 ? rc.left + dx : rc.right + dx);
        pt.y = (short)(dy >= 0 ? rc.top + dy : rc.bottom + dy);
        return pt;
    }
    // A double click is a single press and release carrying a count of 2, not two pairs. Messages
    // are dispatched before returning, so callers can check at once.
    void ClickAt(POINT pt, int nClicks = 1) {
        headless::MouseButton(hDlg, pt.x, pt.y, 1, true, nClicks);
        headless::MouseButton(hDlg, pt.x, pt.y, 1, false, nClicks);
        headless::DispatchPending();
    }
    // Goes straight to the control and returns its answer, without passing through the input path
    // under test.
    LRESULT Send(int id, UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendDlgItemMessage(hDlg, id, uMsg, wParam, lParam);
    }
    HWND hDlg = nullptr;
};

TEST_F(Input, TypedAndInputMethodTextArrivesAsCodePage932) {
    ASSERT_TRUE(headless::Type(hDlg, IDC_AUTOEDIT,
                               "a\xE3\x81\x82"
                               "b"));  // a, HIRAGANA A, b
    headless::DispatchPending();
    // The literal is split before the last letter because b is a hex digit and would be read as
    // part of the \xA0 escape.
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT),
              "a\x82\xA0"
              "b");
    EXPECT_EQ(CountOf(IDC_AUTOEDIT, EN_CHANGE), 3);  // one per character
    // Text that code page 932 cannot hold is refused whole.
    EXPECT_FALSE(headless::Type(hDlg, IDC_AUTOEDIT, "x\xF0\x9F\x98\x80"));
    headless::DispatchPending();
    // Even the x, which would fit by itself, was not inserted.
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT),
              "a\x82\xA0"
              "b");
}

// A paste replaces the edit's text whole, through the clipboard: none of
// its bytes acts as a key (typed, a Backspace deletes the character before
// it), and the edit notifies one change.
TEST_F(Input, PasteReplacesTheTextAsTheClipboardHoldsIt) {
    ASSERT_TRUE(headless::Retype(hDlg, IDC_AUTOEDIT, "ab\bc"));
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT), "ac");
    const int nChanges = CountOf(IDC_AUTOEDIT, EN_CHANGE);
    ASSERT_TRUE(headless::Paste(hDlg, IDC_AUTOEDIT, "x\by\xE3\x81\x82"));
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT), "xy\x82\xA0");  // the edit drops the control byte
    EXPECT_EQ(CountOf(IDC_AUTOEDIT, EN_CHANGE), nChanges + 1);
    EXPECT_EQ(headless::ClipboardText(), "x\by\xE3\x81\x82");
    ASSERT_TRUE(headless::Paste(hDlg, IDC_AUTOEDIT, ""));
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT), "");
    // A disabled edit takes no paste.
    EnableWindow(GetDlgItem(hDlg, IDC_AUTOEDIT), FALSE);
    EXPECT_FALSE(headless::Paste(hDlg, IDC_AUTOEDIT, "z"));
    headless::DispatchPending();
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT), "");
}

TEST_F(Input, ShiftArrowsSelectAndClipboardKeysWork) {
    SetDlgItemText(hDlg, IDC_AUTOEDIT, "abcdef");
    SetFocus(GetDlgItem(hDlg, IDC_AUTOEDIT));
    headless::Key(VK_END);
    // From the end at 6, two steps left put the caret at 4 while the anchor stays at 6. EM_GETSEL
    // still reports the lower position first.
    headless::Key(VK_LEFT, user::MOD_SHIFT);
    headless::Key(VK_LEFT, user::MOD_SHIFT);
    headless::DispatchPending();
    EXPECT_EQ((DWORD)Send(IDC_AUTOEDIT, EM_GETSEL), (DWORD)MAKELONG(4, 6));
    headless::Key('X', user::MOD_CTRL);  // cut
    headless::Key(VK_HOME);
    headless::Key('V', user::MOD_CTRL);  // paste
    headless::DispatchPending();
    // The cut took "ef" and left "abcd"; Home moved the caret to 0, where the paste put "ef" back.
    EXPECT_EQ(TextOf(hDlg, IDC_AUTOEDIT), "efabcd");
}

TEST_F(Input, MouseDragSelectsAndDoubleClickTakesTheWord) {
    SetDlgItemText(hDlg, IDC_AUTOEDIT, "one two");
    POINT ptStart = At(IDC_AUTOEDIT, 3, 6), ptEnd = At(IDC_AUTOEDIT, -3, 6);
    headless::MouseButton(hDlg, ptStart.x, ptStart.y, 1, true);
    // The move has to come between press and release, since only movement with the button down
    // extends the selection. It ends to the right of the short text, which gives position 7.
    headless::MouseMove(hDlg, ptEnd.x, ptEnd.y);
    headless::MouseButton(hDlg, ptEnd.x, ptEnd.y, 1, false);
    headless::DispatchPending();
    EXPECT_EQ((DWORD)Send(IDC_AUTOEDIT, EM_GETSEL), (DWORD)MAKELONG(0, 7));
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDC_AUTOEDIT));
    ClickAt(At(IDC_AUTOEDIT, 4, 6), 2);
    // The word is "one", positions 0 to 3, without the space after it.
    EXPECT_EQ((DWORD)Send(IDC_AUTOEDIT, EM_GETSEL), (DWORD)MAKELONG(0, 3));
    // Shift+click extends from the anchor.
    headless::Key(VK_HOME);
    // Home is carried out before Shift goes down, so that anchor and caret both stand at 0 for the
    // click that follows.
    headless::DispatchPending();
    // Shift is pressed and released as separate key events because it must stay down across the
    // mouse click; the modifier argument of headless::Key goes with one key only.
    user::InputKey(user::FromHandle(hDlg)->idWindow, VK_SHIFT, true, user::MOD_SHIFT);
    headless::MouseButton(hDlg, ptEnd.x, ptEnd.y, 1, true);
    headless::MouseButton(hDlg, ptEnd.x, ptEnd.y, 1, false);
    user::InputKey(user::FromHandle(hDlg)->idWindow, VK_SHIFT, false, 0);
    headless::DispatchPending();
    EXPECT_EQ((DWORD)Send(IDC_AUTOEDIT, EM_GETSEL), (DWORD)MAKELONG(0, 7));
}

TEST_F(Input, ClickingTheListChoosesAnEntry) {
    for (const char* psz : {"zero", "one", "two", "three"}) Send(IDC_LIST, CB_ADDSTRING, 0, (LPARAM)psz);
    ClickAt(At(IDC_LIST, -4, 4));  // the drop-down button
    ASSERT_EQ(Send(IDC_LIST, CB_GETDROPPEDSTATE), 1);
    EXPECT_EQ(CountOf(IDC_LIST, CBN_DROPDOWN), 1);
    // The list lies below the field, one entry per line of the font.
    int nItem = user::controls::FontLineHeight(GetDlgItem(hDlg, IDC_LIST));
    POINT pt = At(IDC_LIST, 10, 0);
    // Skips the list's 1-pixel border and two whole entries, then half an entry, to hit the middle
    // of entry 2. With an entry height of 16 that is 1 + 32 + 8 = 41 pixels below the field.
    pt.y = (short)(user::SurfaceRect(GetDlgItem(hDlg, IDC_LIST)).bottom + 1 + 2 * nItem + nItem / 2);
    ClickAt(pt);
    EXPECT_EQ(Send(IDC_LIST, CB_GETDROPPEDSTATE), 0);
    EXPECT_EQ(Send(IDC_LIST, CB_GETCURSEL), 2);
    EXPECT_EQ(CountOf(IDC_LIST, CBN_SELCHANGE), 1);
    EXPECT_EQ(CountOf(IDC_LIST, CBN_CLOSEUP), 1);
    // A click outside the open list closes it and chooses nothing.
    ClickAt(At(IDC_LIST, -4, 4));
    ASSERT_EQ(Send(IDC_LIST, CB_GETDROPPEDSTATE), 1);
    ClickAt(At(IDC_BUTTON, 4, 4));
    EXPECT_EQ(Send(IDC_LIST, CB_GETDROPPEDSTATE), 0);
    EXPECT_EQ(Send(IDC_LIST, CB_GETCURSEL), 2);
    // Still the one notification from the earlier choice.
    EXPECT_EQ(CountOf(IDC_LIST, CBN_SELCHANGE), 1);
    // The click that closes the list is used up by it, so the button under the pointer does not
    // see a click.
    EXPECT_EQ(CountOf(IDC_BUTTON, BN_CLICKED), 0);
}

TEST_F(Input, DropDownListScrollsByWheelAndThumb) {
    for (int i = 0; i < 20; ++i) Send(IDC_LIST, CB_ADDSTRING, 0, (LPARAM)("item " + std::to_string(i)).c_str());
    HWND hCombo = GetDlgItem(hDlg, IDC_LIST);
    Send(IDC_LIST, CB_SHOWDROPDOWN, TRUE);
    headless::DispatchPending();
    user::controls::ComboState* pst = user::controls::ComboStateOf(hCombo);
    ASSERT_NE(pst, nullptr);
    // The open list is a window of its own, so its rectangle is taken from the combo's state and
    // not from the control.
    ASSERT_NE(pst->hwndList, nullptr);
    RECT rcList = user::SurfaceRect(pst->hwndList);
    int nItem = user::controls::ComboItemHeight(hCombo);
    int nRows = user::controls::ComboListRows(hCombo);
    EXPECT_EQ((rcList.bottom - rcList.top - 2) / nItem, nRows);  // the template's list height, whole rows
    // With room for all 20 entries there would be nothing to scroll, and the steps below would
    // prove nothing.
    ASSERT_LT(nRows, 20);
    // The wheel scrolls three entries; a click on the first row shown takes entry 3.
    user::InputWheel(user::FromHandle(hDlg)->idWindow, rcList.left + 10, rcList.top + 5, -1);
    headless::DispatchPending();
    headless::MouseButton(hDlg, rcList.left + 10, rcList.top + 1 + nItem / 2, 1, true);
    headless::MouseButton(hDlg, rcList.left + 10, rcList.top + 1 + nItem / 2, 1, false);
    headless::DispatchPending();
    EXPECT_EQ(Send(IDC_LIST, CB_GETCURSEL), 3);
    EXPECT_EQ(Send(IDC_LIST, CB_GETDROPPEDSTATE), 0);
    // Dragging the thumb to the bottom shows the last entries.
    Send(IDC_LIST, CB_SETCURSEL, 0);
    Send(IDC_LIST, CB_SHOWDROPDOWN, TRUE);
    headless::DispatchPending();
    // State and rectangle are read again, because the list was closed and reopened since they were
    // last taken.
    pst = user::controls::ComboStateOf(hCombo);
    rcList = user::SurfaceRect(pst->hwndList);
    int xBar = rcList.right - 5;
    // 1 pixel of border, 16 of arrow and 2 more into the thumb, which is at the top while the list
    // shows its first entries.
    int yThumb = rcList.top + 1 + 16 + 2;  // just below the up arrow
    headless::MouseButton(hDlg, xBar, yThumb, 1, true);
    // Goes 40 pixels past the list's bottom edge, so the thumb is pulled to its limit whatever its
    // size.
    headless::MouseMove(hDlg, xBar, rcList.bottom + 40);
    headless::MouseButton(hDlg, xBar, rcList.bottom + 40, 1, false);
    headless::DispatchPending();
    // Letting go outside the list after a drag that began on the thumb must not close it, unlike a
    // fresh click outside.
    ASSERT_EQ(Send(IDC_LIST, CB_GETDROPPEDSTATE), 1);
    headless::MouseButton(hDlg, rcList.left + 10, rcList.bottom - 2 - nItem / 2, 1, true);
    headless::MouseButton(hDlg, rcList.left + 10, rcList.bottom - 2 - nItem / 2, 1, false);
    headless::DispatchPending();
    // The lowest row now shows the last of the 20 entries, index 19.
    EXPECT_EQ(Send(IDC_LIST, CB_GETCURSEL), 19);
}

TEST_F(Input, AltDownOpensAndEscapeClosesWithoutLeavingTheDialog) {
    for (const char* psz : {"zero", "one"}) Send(IDC_LIST, CB_ADDSTRING, 0, (LPARAM)psz);
    SetFocus(GetDlgItem(hDlg, IDC_LIST));
    headless::Key(VK_DOWN, user::MOD_ALT);
    headless::DispatchPending();
    EXPECT_EQ(Send(IDC_LIST, CB_GETDROPPEDSTATE), 1);
    headless::Key(VK_DOWN);
    headless::Key(VK_ESCAPE);
    headless::DispatchPending();
    EXPECT_EQ(Send(IDC_LIST, CB_GETDROPPEDSTATE), 0);
    // Alt+Down only opened the list. Had it also chosen an entry, the plain Down after it would
    // have reached entry 1 instead of 0.
    EXPECT_EQ(Send(IDC_LIST, CB_GETCURSEL), 0);
    EXPECT_EQ(CountOf(IDC_LIST, CBN_SELCHANGE), 1);
    // The dialog manager turns an Escape it gets itself into a command with IDCANCEL; none may
    // arrive here.
    EXPECT_EQ(CountOf(IDCANCEL, BN_CLICKED), 0);  // the Escape was the list's
}

TEST_F(Input, TabIntoDropDownComboThenTypeNotifiesEditChange) {
    SetFocus(GetDlgItem(hDlg, IDC_LIST));
    headless::Key(VK_TAB);
    headless::DispatchPending();
    HWND hFocus = GetFocus();
    ASSERT_NE(hFocus, nullptr);
    // The combo follows the list box in tab order, and the focus lands in its edit child, so the
    // parent is compared.
    EXPECT_EQ(GetParent(hFocus), GetDlgItem(hDlg, IDC_COMBO));
    ASSERT_TRUE(headless::Type(hDlg, IDC_COMBO, "Ab"));
    headless::DispatchPending();
    EXPECT_EQ(TextOf(hDlg, IDC_COMBO), "Ab");
    EXPECT_EQ(CountOf(IDC_COMBO, CBN_EDITCHANGE), 2);
}

TEST_F(Input, CheckBoxClickedWithMouseAndSpaceKeepsItsMark) {
    ClickAt(At(IDC_CHECK, 5, 5));
    EXPECT_EQ(CountOf(IDC_CHECK, BN_CLICKED), 1);
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDC_CHECK));
    headless::Key(VK_SPACE);
    headless::DispatchPending();
    EXPECT_EQ(CountOf(IDC_CHECK, BN_CLICKED), 2);
    // BS_CHECKBOX reports clicks and leaves the mark to the dialog procedure, which here only
    // records the command.
    EXPECT_EQ(Send(IDC_CHECK, BM_GETCHECK), BST_UNCHECKED);
}

TEST_F(Input, WheelScrollsTheInformationField) {
    std::string sText;
    for (int i = 0; i < 30; ++i) sText += "row\r\n";
    SetDlgItemText(hDlg, IDC_INFO, sText.c_str());
    POINT pt = At(IDC_INFO, 10, 10);
    user::InputWheel(user::FromHandle(hDlg)->idWindow, pt.x, pt.y, -1);
    headless::DispatchPending();
    // One wheel notch moves three lines, from 0 to 3.
    EXPECT_EQ(Send(IDC_INFO, EM_GETFIRSTVISIBLELINE), 3);
    ClickAt(At(IDC_INFO, -4, -4));  // the scroll bar's down arrow
    EXPECT_EQ(Send(IDC_INFO, EM_GETFIRSTVISIBLELINE), 4);
    // Held down, the arrow repeats: after 400 ms, then every 50 ms.
    POINT ptArrow = At(IDC_INFO, -4, -4);
    // Pressed without ClickAt, which would release the button at once and leave nothing to repeat.
    headless::MouseButton(hDlg, ptArrow.x, ptArrow.y, 1, true);
    headless::RunFor(350);
    // The press itself scrolls one line, from 4 to 5; at 350 ms the first repeat is not yet due.
    EXPECT_EQ(Send(IDC_INFO, EM_GETFIRSTVISIBLELINE), 5);
    headless::RunFor(200);
    // At 550 ms in all, repeats were due at 400, 450 and 500 ms, which makes 5 + 3 = 8. One more
    // may fall at 550, hence a lower bound.
    EXPECT_GE(Send(IDC_INFO, EM_GETFIRSTVISIBLELINE), 8);
    headless::MouseButton(hDlg, ptArrow.x, ptArrow.y, 1, false);
    headless::DispatchPending();
    LRESULT nAtRelease = Send(IDC_INFO, EM_GETFIRSTVISIBLELINE);
    headless::RunFor(500);
    // Release must stop the repeat: another 500 ms would otherwise scroll about ten more lines.
    EXPECT_EQ(Send(IDC_INFO, EM_GETFIRSTVISIBLELINE), nAtRelease);
}

}  // namespace
