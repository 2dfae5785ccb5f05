// The look: single pixels of bevels, frames, check marks and focus
// rectangles drawn into a surface.
#include "user/controls/style.h"
#include "user/user_internal.h"

#include <gtest/gtest.h>

namespace {

// Draws button, check box, focus rectangle and arrow into a 40 x 30 memory surface and compares
// chosen pixels with four flat colours. The fixture sizes the surface first, then makes a device
// context over it, and deletes the context after the test. Within a test the drawings go over one
// another, so a later check also proves that the new drawing replaced the old pixels. The mnemonic
// test needs no surface and compares strings only.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kGrey = 0x808080, kFace = 0xC0C0C0;

class Style : public ::testing::Test {
protected:
    void SetUp() override {
        surface.Resize(40, 30);
        RECT rcAll{0, 0, 40, 30};
        hdc = gdi::CreateSurfaceDC(&surface, 0, 0, rcAll);
        ASSERT_NE(hdc, nullptr);
    }
    void TearDown() override { DeleteDC(hdc); }
    // Pixels lie row after row, so (5, 2) is index 2 * 40 + 5 = 85. The mask drops the top byte,
    // which the colour constants leave at zero.
    uint32_t At(int x, int y) const { return surface.aPixels[(size_t)y * surface.nWidth + x] & 0xFFFFFF; }
    gdi::Surface surface;
    HDC hdc = nullptr;
};

TEST_F(Style, PushButtonHasClippedCornersFrameAndBevel) {
    RECT rc{0, 0, 30, 20};
    RECT rcFace = user::style::DrawPushButton(hdc, rc, false, false);
    EXPECT_EQ(At(0, 0), kFace);   // corner left out
    EXPECT_EQ(At(1, 0), kBlack);  // frame
    EXPECT_EQ(At(0, 10), kBlack);
    EXPECT_EQ(At(1, 1), kWhite);   // light edge top-left
    // The rectangle's right and bottom are exclusive: the frame is at column 29 and row 19, so
    // (28, 18) is the innermost corner of the bevel.
    EXPECT_EQ(At(28, 18), kGrey);  // shadow bottom-right
    EXPECT_EQ(At(15, 10), kFace);
    EXPECT_LT(rcFace.left, rcFace.right);
    // The default button's frame is two pixels thick.
    user::style::DrawPushButton(hdc, rc, false, true);
    EXPECT_EQ(At(1, 1), kBlack);
    EXPECT_EQ(At(2, 2), kWhite);
    // Pressed: shadow top-left, no light edge, the face moves by one.
    RECT rcPressed = user::style::DrawPushButton(hdc, rc, true, false);
    EXPECT_EQ(At(1, 1), kGrey);
    EXPECT_EQ(At(28, 18), kFace);
    EXPECT_EQ(rcPressed.left, rcFace.left + 1);
}

TEST_F(Style, CheckBoxCrossOnlyWhenChecked) {
    // The box covers 2 to 14 and its inside 3 to 13, so the diagonals from (3, 3) and (13, 3) meet
    // at (8, 8).
    RECT rcBox{2, 2, 15, 15};
    user::style::DrawCheckBox(hdc, rcBox, false, false, false);
    EXPECT_EQ(At(2, 2), kBlack);
    EXPECT_EQ(At(8, 8), kWhite);
    user::style::DrawCheckBox(hdc, rcBox, true, false, false);
    EXPECT_EQ(At(8, 8), kBlack);  // the crossing
    EXPECT_EQ(At(3, 3), kBlack);
    EXPECT_EQ(At(13, 3), kBlack);
    EXPECT_EQ(At(8, 3), kWhite);
    user::style::DrawCheckBox(hdc, rcBox, true, false, true);
    EXPECT_EQ(At(8, 8), kGrey);  // disabled ink
}

TEST_F(Style, FocusRectangleIsDotted) {
    user::style::FillSolid(hdc, RECT{0, 0, 40, 30}, kWhite);
    user::style::DrawFocusRect(hdc, RECT{4, 4, 20, 12});
    EXPECT_EQ(At(4, 4), kBlack);
    EXPECT_EQ(At(5, 4), kWhite);
    EXPECT_EQ(At(6, 4), kBlack);
    EXPECT_EQ(At(4, 6), kBlack);
    EXPECT_EQ(At(10, 8), kWhite);  // inside stays
}

TEST_F(Style, ArrowPointsTheWayAsked) {
    user::style::FillSolid(hdc, RECT{0, 0, 40, 30}, kFace);
    RECT rc{0, 0, 16, 16};
    user::style::DrawArrow(hdc, rc, user::style::Arrow::Down, false);
    // Down: widest row on top.
    int nTop = -1, nBottom = -1;
    for (int y = 0; y < 16; ++y)
        if (At(8, y) == kBlack) {
            if (nTop < 0) nTop = y;
            nBottom = y;
        }
    ASSERT_GE(nTop, 0);
    // On a triangle that widens by one pixel a side per row, the top row reaches as far left of
    // column 8 as the tip lies below it: with rows 6 to 9, to x = 5.
    EXPECT_EQ(At(8 - (nBottom - nTop), nTop), kBlack);
    EXPECT_EQ(At(7, nBottom), kFace);
}

TEST(StyleText, MnemonicMarksAreStripped) {
    EXPECT_EQ(user::style::StripMnemonic("&1 Font", true), "1 Font");
    EXPECT_EQ(user::style::StripMnemonic("A && B", true), "A & B");
    EXPECT_EQ(user::style::StripMnemonic("A && B", false), "A && B");
    // A mark with no character after it is dropped as well.
    EXPECT_EQ(user::style::StripMnemonic("end&", true), "end");
}

}  // namespace
