// Message boxes: the policy answers and records them, the owner is
// disabled meanwhile, other windows' messages go on, Escape answers.
#include "user/input.h"
#include "user_fixture.h"

using namespace user_test;

namespace {

// Calls MessageBox synchronously and answers it from inside the call, by one of two routes. A
// policy callback can return the answer while the box exists, or return 0 and leave the box to its
// modal loop, where SCRIPT steps supply the input. Because MessageBox returns only once answered,
// policies and scripts are installed first, and what they observe travels out through captured
// locals. The tests then compare the return value with the record kept in
// headless::MessageBoxes().
class MsgBox : public UserTest {};

TEST_F(MsgBox, DefaultPolicyAnswersAndRecords) {
    HWND hDlg = MakeTestDialog();
    EXPECT_EQ(MessageBox(hDlg, "Begin conversion ?", "tobaxil Ver. 0.2", MB_YESNO), IDYES);
    // An icon flag alone leaves the button bits at zero, which is MB_OK, so OK is the only
    // possible answer.
    EXPECT_EQ(MessageBox(hDlg, "Can't make window", "tobaxil Ver. 0.2", MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "\x95\x57\x8F\x80", "t", MB_OK | MB_ICONSTOP), IDOK);  // no owner, Japanese text
    const auto& a = headless::MessageBoxes();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].sText, "Begin conversion ?");
    EXPECT_EQ(a[0].sCaption, "tobaxil Ver. 0.2");
    EXPECT_EQ(a[0].fuStyle, (UINT)MB_YESNO);
    EXPECT_EQ(a[0].nAnswer, IDYES);
    EXPECT_EQ(a[0].hwndOwner, hDlg);
    // The handle in a record is usable only while its box is open, so tests needing it later must
    // copy it in time.
    EXPECT_EQ(a[0].hwndBox, nullptr);  // closed
    EXPECT_EQ(a[1].fuStyle, (UINT)MB_ICONEXCLAMATION);
    EXPECT_EQ(a[2].hwndOwner, nullptr);
    EXPECT_TRUE(IsWindowEnabled(hDlg));
    headless::ClearMessageBoxes();
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(MsgBox, OwnerDisabledAndItsTimerFiresWhileOpen) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    SetTimer(hDlg, 1, 500, nullptr);
    bool bOwnerDisabled = false, bBoxShown = false;
    int nTimersInside = 0;
    headless::SetMessageBoxPolicy([&](const headless::MESSAGE_BOX_RECORD& r) {
        bOwnerDisabled = !IsWindowEnabled(hDlg);
        bBoxShown = IsWindowVisible(r.hwndBox) != 0;
        // 600 ms passes the 500 ms period once but not twice, hence exactly one WM_TIMER,
        // dispatched here before the policy answers.
        headless::AdvanceClock(600);
        headless::DispatchPending();
        nTimersInside = CountSeen(WM_TIMER, hDlg);
        return IDNO;
    });
    EXPECT_EQ(MessageBox(hDlg, "Stop Conversion ?", "tobaxil Ver. 0.2", MB_YESNO), IDNO);
    EXPECT_TRUE(bOwnerDisabled);
    EXPECT_TRUE(bBoxShown);
    EXPECT_EQ(nTimersInside, 1);
    EXPECT_TRUE(IsWindowEnabled(hDlg));
    EXPECT_EQ(headless::MessageBoxes().back().nAnswer, IDNO);
}

TEST_F(MsgBox, LeftOpenTheBoxRunsItsModalLoop) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    SetTimer(hDlg, 1, 500, nullptr);
    // Zero is no button id: it declines to answer, so the box stays open and waits for input.
    headless::SetMessageBoxPolicy([](const headless::MESSAGE_BOX_RECORD&) { return 0; });
    HWND hBox = nullptr;
    SCRIPT script;
    script.Then([&] {
        // Copied while the box is open, because the record's handle is null after closing and
        // IsWindow below needs the old value.
        hBox = headless::MessageBoxes().back().hwndBox;
        // Makes the 500 ms timer due. The box's loop has to deliver it to the owner before the
        // next step presses Escape.
        headless::AdvanceClock(500);
    });
    script.Then([&] { headless::Key(VK_ESCAPE); });
    script.Install();
    EXPECT_EQ(MessageBox(hDlg, "Stop Conversion ?", "t", MB_YESNO), IDNO);  // Escape answers No
    EXPECT_EQ(CountSeen(WM_TIMER, hDlg), 1);
    EXPECT_FALSE(IsWindow(hBox));
    // An OK box closed by its button.
    SCRIPT script2;
    script2.Then([&] { headless::Click(headless::MessageBoxes().back().hwndBox, IDOK); });
    script2.Install();
    EXPECT_EQ(MessageBox(hDlg, "End of font conversion", "t", MB_OK), IDOK);
    // Nothing scripted: the run ends, and the box answers as Escape would.
    headless::SetIdleHandler(nullptr);
    EXPECT_EQ(MessageBox(hDlg, "x", "t", MB_YESNO), IDNO);
    EXPECT_TRUE(headless::IdleEnded());
    int nCode = 0;
    EXPECT_TRUE(headless::QuitPosted(&nCode));
    EXPECT_EQ(nCode, headless::kExitIdleNothingScripted);
}

TEST_F(MsgBox, PngOfTheOpenBox) {
    std::string sDir = getenv("TOBAXIL_BINARY_DIR") ? getenv("TOBAXIL_BINARY_DIR") : ".";
    bool bSaved = false;
    headless::SetMessageBoxPolicy([&](const headless::MESSAGE_BOX_RECORD& r) {
        bSaved = headless::SavePng(r.hwndBox, sDir + "/user_msgbox_test.png");
        // Without a surface the scan below is skipped, bRed stays false and the expectation fails
        // instead of dereferencing null.
        const gdi::Surface* s = headless::Surface(r.hwndBox);
        // The stop icon is drawn near the top-left corner: red inside.
        bool bRed = false;
        for (int y = 12; y < 44 && s; ++y)
            for (int x = 12; x < 44; ++x)
                if ((s->aPixels[y * s->nWidth + x] & 0xFFFFFF) == 0xFF0000) bRed = true;
        // EXPECT rather than ASSERT: a failing ASSERT does a plain return, which cannot compile in
        // a lambda that returns an int.
        EXPECT_TRUE(bRed);
        return IDOK;
    });
    MessageBox(nullptr, "Write error on FILE 'x'", "tobaxil Ver. 0.2", MB_OK | MB_ICONSTOP);
    EXPECT_TRUE(bSaved);
}

// A box is wide enough for the window manager to show its whole caption:
// the caption in a bold 14-pixel sans-serif (a title bar's font) beside five
// squares of a 22-pixel title bar (icon, buttons and the space between),
// whatever its short text; a long caption widens it further.
TEST_F(MsgBox, WideEnoughForItsCaptionInAWindowManagersTitleBar) {
    struct CAPTION_CASE {
        const char* pszText;
        const char* pszCaption;
    };
    static const CAPTION_CASE aCases[] = {
        {"Begin conversion ?", "tobaxil Ver. 0.2"},
        {"Font name is not valid", "tobaxil Ver. 0.2"},
        {"x", "A caption much longer than any text of the box"},
    };
    HDC hdc = GetDC(nullptr);
    ASSERT_NE(hdc, nullptr);
    LOGFONT lf{};
    lf.lfHeight = -14;
    lf.lfWeight = FW_BOLD;
    snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Sans");
    HFONT hBold = CreateFontIndirect(&lf);
    ASSERT_NE(hBold, nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hBold);
    for (const CAPTION_CASE& c : aCases) {
        SCOPED_TRACE(c.pszCaption);
        int nWidth = 0;
        headless::SetMessageBoxPolicy([&](const headless::MESSAGE_BOX_RECORD& r) {
            RECT rc;
            GetWindowRect(r.hwndBox, &rc);
            nWidth = rc.right - rc.left;
            return IDOK;
        });
        MessageBox(nullptr, c.pszText, c.pszCaption, MB_OK);
        const int nCaption = LOWORD(GetTextExtent(hdc, c.pszCaption, (int)strlen(c.pszCaption)));
        EXPECT_GE(nWidth, nCaption + 5 * 22);
    }
    SelectObject(hdc, hOld);
    DeleteObject(hBold);
    ReleaseDC(nullptr, hdc);
}

// Ctrl+C and Ctrl+Insert in a box copy its caption, text and buttons, laid
// out as the platform does; the box stays open until it is answered.
TEST_F(MsgBox, CtrlCCopiesTheBoxsText) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    headless::SetMessageBoxPolicy([](const headless::MESSAGE_BOX_RECORD&) { return 0; });
    const std::string sRule = "---------------------------\r\n";
    const std::string sExpected = sRule + "tobaxil Ver. 0.2\r\n" + sRule +
                                  "xset +fp /home/u/fonts\r\nxset fp rehash\r\n" + sRule + "Yes   No   \r\n" + sRule;
    std::vector<std::string> aCopied;
    SCRIPT script;
    script.Then([&] { headless::Key('C', user::MOD_CTRL); });
    script.Then([&] {
        aCopied.push_back(headless::ClipboardText());
        headless::Key(VK_INSERT, user::MOD_CTRL);
    });
    script.Then([&] {
        aCopied.push_back(headless::ClipboardText());
        headless::Key(VK_ESCAPE);
    });
    script.Install();
    EXPECT_EQ(MessageBox(hDlg, "xset +fp /home/u/fonts\nxset fp rehash", "tobaxil Ver. 0.2", MB_YESNO), IDNO);
    ASSERT_EQ(aCopied.size(), 2u);
    EXPECT_EQ(aCopied[0], sExpected);
    EXPECT_EQ(aCopied[1], sExpected);
}

TEST_F(MsgBox, LongTextWrapsInsideTheBox) {
    std::string sText = "can't open '";
    // Thirty pieces of 15 characters give 450, with spaces where lines can break.
    for (int i = 0; i < 30; ++i) sText += "very/long/path ";
    sText += "'";
    int nWidth = 0, nHeight = 0;
    headless::SetMessageBoxPolicy([&](const headless::MESSAGE_BOX_RECORD& r) {
        RECT rc;
        GetClientRect(r.hwndBox, &rc);
        // A client rectangle starts at (0, 0), so right and bottom are the width and height.
        nWidth = rc.right;
        nHeight = rc.bottom;
        return IDOK;
    });
    EXPECT_EQ(MessageBox(nullptr, sText.c_str(), "t", MB_OK | MB_ICONSTOP), IDOK);
    // The bound comes to 548 pixels, however long the text is.
    EXPECT_LE(nWidth, 480 + 32 + 3 * 12);
    EXPECT_GT(nHeight, 100);                                  // several lines
    EXPECT_EQ(headless::MessageBoxes().back().sText, sText);  // recorded as given
}

TEST_F(MsgBox, KeysForTheDisabledOwnerReachTheBox) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    headless::SetMessageBoxPolicy([](const headless::MESSAGE_BOX_RECORD&) { return 0; });
    SCRIPT script;
    script.Then([&] {
        user::InputKey(user::IdOf(hDlg), VK_ESCAPE, true, 0);  // the host's focus stayed on the owner
        user::InputKey(user::IdOf(hDlg), VK_ESCAPE, false, 0);
    });
    script.Then([&] {
        user::InputKey(user::IdOf(hDlg), VK_RETURN, true, 0);  // Yes, the default button
        user::InputKey(user::IdOf(hDlg), VK_RETURN, false, 0);
    });
    // One script serves both boxes: the first takes only the Escape step, leaving the Enter step
    // for the second.
    script.Install();
    EXPECT_EQ(MessageBox(hDlg, "Stop Conversion ?", "t", MB_YESNO), IDNO);
    // Had the keys been lost, the box would have ended when the script ran
    // out (with IDNO too): the Enter of the next box tells them apart.
    EXPECT_EQ(script.Left(), 1u);
    EXPECT_FALSE(headless::IdleEnded());
    EXPECT_EQ(MessageBox(hDlg, "Stop Conversion ?", "t", MB_YESNO), IDYES);
    EXPECT_EQ(script.Left(), 0u);
    EXPECT_FALSE(headless::IdleEnded());
    // A dialog turns Escape into IDCANCEL and Enter into IDOK, so either count would rise had a
    // key reached the owner.
    EXPECT_EQ(CountCommand(IDCANCEL), 0);  // the owner saw nothing
    EXPECT_EQ(CountCommand(IDOK), 0);
}

}  // namespace
