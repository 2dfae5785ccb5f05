// The input method's composition in an edit: drawn at the caret, the text
// unchanged until committed; the input method's window asked to open at
// the caret.
#include "controls_harness.h"

#include "gdi/gdi_surface.h"
#include "host/headless/headless.h"
#include "user/controls/control.h"
#include "user/user_internal.h"

#include <gtest/gtest.h>

using namespace controls_test;

namespace {

std::vector<uint32_t> Pixels(HWND hDlg, HWND hCtrl) {
    RECT rc = user::SurfaceRect(hCtrl);
    const gdi::Surface* p = headless::Surface(hDlg);
    std::vector<uint32_t> a;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) a.push_back(p->aPixels[y * p->nWidth + x] & 0xFFFFFF);
    return a;
}

TEST(Composition, ShownAtTheCaretUntilCommitted) {
    HWND hDlg = CreateTestDialog();
    ASSERT_NE(nullptr, hDlg);
    HWND hEdit = GetDlgItem(hDlg, IDC_AUTOEDIT);
    ASSERT_TRUE(headless::Type(hDlg, IDC_AUTOEDIT, "ab"));
    headless::DispatchPending();
    ASSERT_EQ("ab", TextOf(hDlg, IDC_AUTOEDIT));
    RECT rcEdit = user::SurfaceRect(hEdit);
    int xCaret = 0;
    {
        HDC hdc = GetDC(hEdit);
        SelectObject(hdc, user::FromHandle(hEdit)->hFont ? (HGDIOBJ)user::FromHandle(hEdit)->hFont
                                                         : GetStockObject(SYSTEM_FONT));
        xCaret = user::controls::TextWidth(hdc, "ab");
        ReleaseDC(hEdit, hdc);
    }
    // The input method's window goes to the caret, after "ab".
    RECT rcIme = headless::TextInputRect();
    EXPECT_TRUE(headless::TextInputOn());
    EXPECT_EQ(rcEdit.left + 1 + 2 + xCaret, rcIme.left);  // border, margin, text
    EXPECT_EQ(1, rcIme.right - rcIme.left);
    EXPECT_EQ(rcEdit.top, rcIme.top) << "the input method's window goes below the edit, not over it";
    EXPECT_EQ(rcEdit.bottom, rcIme.bottom);
    std::vector<uint32_t> aBefore = Pixels(hDlg, hEdit);

    // にほ composing: drawn from the caret on, the text itself unchanged.
    ASSERT_TRUE(headless::Compose("\xE3\x81\xAB\xE3\x81\xBB"));
    headless::DispatchPending();
    EXPECT_EQ("ab", TextOf(hDlg, IDC_AUTOEDIT));
    std::vector<uint32_t> aComposing = Pixels(hDlg, hEdit);
    int w = rcEdit.right - rcEdit.left, xFirst = w, nUnderline = 0;
    for (size_t i = 0; i < aBefore.size(); ++i)
        if (aBefore[i] != aComposing[i]) xFirst = std::min(xFirst, (int)(i % w));
    EXPECT_EQ(1 + 2 + xCaret, xFirst) << "the composition starts at the caret";
    // Underlined: a row of black pixels under it.
    for (int y = 0; y < rcEdit.bottom - rcEdit.top; ++y) {
        int n = 0;
        for (int x = xFirst + 1; x < xFirst + 20 && x < w; ++x) n += aComposing[y * w + x] == 0x000000;
        if (n >= 18) ++nUnderline;
    }
    EXPECT_GE(nUnderline, 1) << "no underline";

    // Ending the composition gives the old picture back.
    ASSERT_TRUE(headless::Compose(""));
    headless::DispatchPending();
    EXPECT_EQ(aBefore, Pixels(hDlg, hEdit));
    // Composing again, then committing: the text takes it as code page 932.
    ASSERT_TRUE(headless::Compose("\xE3\x81\xAB"));
    ASSERT_TRUE(headless::Type(hDlg, IDC_AUTOEDIT, "\xE3\x81\xAB\xE3\x81\xBB"));
    headless::DispatchPending();
    EXPECT_EQ("ab\x82\xC9\x82\xD9", TextOf(hDlg, IDC_AUTOEDIT));
    EXPECT_NE(aBefore, Pixels(hDlg, hEdit));
    EXPECT_GT(headless::TextInputRect().left, rcIme.left) << "the input method's window follows the caret";
}

}  // namespace
