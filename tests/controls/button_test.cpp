// Buttons: the non-automatic check box only notifies, a click needs press
// and release inside, Space clicks, BM_SETCHECK is silent.
#include "controls_harness.h"

#include "host/headless/headless.h"

#include <gtest/gtest.h>

using namespace controls_test;

namespace {

// The framework builds a new fixture for each test, so each starts with its own dialog. The counts
// asserted are running totals within a test, not the effect of the last message alone.
class Button : public ::testing::Test {
protected:
    void SetUp() override {
        hDlg = CreateTestDialog();
        // A fatal failure here makes the framework skip the test body, so no test runs on a null
        // dialog.
        ASSERT_NE(hDlg, nullptr);
        hCheck = GetDlgItem(hDlg, IDC_CHECK);
    }
    HWND hDlg = nullptr;
    HWND hCheck = nullptr;
};

TEST_F(Button, CheckBoxClickOnlyNotifies) {
    SendMessage(hCheck, WM_LBUTTONDOWN, 0, MAKELONG(3, 3));
    SendMessage(hCheck, WM_LBUTTONUP, 0, MAKELONG(3, 3));
    EXPECT_EQ(CountOf(IDC_CHECK, BN_CLICKED), 1);
    EXPECT_EQ(SendMessage(hCheck, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessage(hCheck, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessage(hCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hDlg, IDC_CHECK), 1u);
    EXPECT_EQ(CountOf(IDC_CHECK, BN_CLICKED), 1);  // setting the mark is silent
}

TEST_F(Button, ReleaseOutsideIsNoClick) {
    SendMessage(hCheck, WM_LBUTTONDOWN, 0, MAKELONG(3, 3));
    EXPECT_NE(SendMessage(hCheck, BM_GETSTATE, 0, 0) & 0x0004, 0);  // drawn pressed
    // Only x changes, from 3 to 500, which is outside the control; the move alone must lift the
    // pressed look, before any release.
    SendMessage(hCheck, WM_MOUSEMOVE, 0, MAKELONG(500, 3));
    EXPECT_EQ(SendMessage(hCheck, BM_GETSTATE, 0, 0) & 0x0004, 0);
    SendMessage(hCheck, WM_LBUTTONUP, 0, MAKELONG(500, 3));
    EXPECT_EQ(CountOf(IDC_CHECK, BN_CLICKED), 0);
}

TEST_F(Button, SpaceKeyClicksOnRelease) {
    HWND hPush = GetDlgItem(hDlg, IDC_BUTTON);
    SendMessage(hPush, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(CountOf(IDC_BUTTON, BN_CLICKED), 0);
    SendMessage(hPush, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(CountOf(IDC_BUTTON, BN_CLICKED), 1);
    // The first release used up the press, so the total must stay at 1 rather than reach 2.
    SendMessage(hPush, WM_KEYUP, VK_SPACE, 0);  // a release without a press
    EXPECT_EQ(CountOf(IDC_BUTTON, BN_CLICKED), 1);
}

TEST_F(Button, HeadlessClickReachesTheDialog) {
    ASSERT_TRUE(headless::Click(hDlg, IDC_CHECK));
    // Handles whatever the click left queued before the notifications are counted.
    headless::DispatchPending();
    EXPECT_EQ(CountOf(IDC_CHECK, BN_CLICKED), 1);
    EXPECT_EQ(SendMessage(hCheck, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

}  // namespace
