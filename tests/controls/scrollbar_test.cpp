// The controls' one scroll bar model: thumb geometry, the part under a
// point, a part's step, the thumb drag, and which parts repeat.
#include "user/controls/scrollbar.h"

#include <gtest/gtest.h>

namespace {

using namespace user::controls::scrollbar;

// A bar 16 x 116: arrows 16 high, a track of 84 from y 16 to 100. Twenty
// units, five shown: the thumb is 84 * 5 / 20 = 21 high, moving over 63.
Model Bar(int nTop, int nTotal = 20) {
    Model m;
    m.rcBar = RECT{0, 0, 16, 116};
    m.nTotal = nTotal;
    m.nVisible = 5;
    m.nTop = nTop;
    return m;
}

TEST(ScrollBar, ThumbFollowsTheFirstUnitAndVanishesWhenAllIsShown) {
    RECT rc = ThumbRect(Bar(0));
    EXPECT_EQ(rc.top, 16);
    EXPECT_EQ(rc.bottom, 37);
    rc = ThumbRect(Bar(15));  // the last view: the thumb at the track's end
    EXPECT_EQ(rc.top, 79);
    EXPECT_EQ(rc.bottom, 100);
    rc = ThumbRect(Bar(0, 5));
    EXPECT_TRUE(IsRectEmpty(&rc));
    EXPECT_EQ(MaxTop(Bar(0)), 15);
    EXPECT_EQ(MaxTop(Bar(0, 3)), 0);
}

struct HitCase {
    int nTop, x, y;
    Part part;
};

class ScrollBarHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(ScrollBarHit, PartUnderThePoint) {
    const HitCase& c = GetParam();
    EXPECT_EQ(HitTest(Bar(c.nTop), c.x, c.y), c.part) << "(" << c.x << ", " << c.y << ")";
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollBarHit,
                         ::testing::Values(HitCase{0, 5, 0, Part::Up}, HitCase{0, 5, 15, Part::Up},
                                           HitCase{0, 5, 16, Part::Thumb}, HitCase{0, 5, 36, Part::Thumb},
                                           HitCase{0, 5, 37, Part::PageDown}, HitCase{0, 5, 99, Part::PageDown},
                                           HitCase{0, 5, 100, Part::Down}, HitCase{0, 5, 115, Part::Down},
                                           HitCase{15, 5, 78, Part::PageUp}, HitCase{15, 5, 79, Part::Thumb},
                                           HitCase{0, 16, 50, Part::None}, HitCase{0, 5, 116, Part::None},
                                           HitCase{0, -1, 50, Part::None}));

TEST(ScrollBar, TrackWithoutAThumbIsNoPart) {
    EXPECT_EQ(HitTest(Bar(0, 5), 5, 50), Part::None);
    EXPECT_EQ(HitTest(Bar(0, 5), 5, 5), Part::Up);  // the arrows stay
}

TEST(ScrollBar, StepsAreClamped) {
    EXPECT_EQ(TopAfter(Bar(3), Part::Up), 2);
    EXPECT_EQ(TopAfter(Bar(3), Part::Down), 4);
    EXPECT_EQ(TopAfter(Bar(3), Part::PageUp), 0);
    EXPECT_EQ(TopAfter(Bar(3), Part::PageDown), 8);
    EXPECT_EQ(TopAfter(Bar(14), Part::PageDown), 15);
    EXPECT_EQ(TopAfter(Bar(0), Part::Up), 0);
    EXPECT_EQ(TopAfter(Bar(7), Part::Thumb), 7);
}

TEST(ScrollBar, DraggingTheThumbMapsTheTrackOntoTheUnits) {
    Model m = Bar(0);
    ScrollPress press = Press(m, 5, 20);
    ASSERT_EQ(press.part, Part::Thumb);
    EXPECT_EQ(TopWhileDragging(m, press, 20), 0);
    EXPECT_EQ(TopWhileDragging(m, press, 20 + 21), 5);  // a third of the 63 pixels
    EXPECT_EQ(TopWhileDragging(m, press, 20 + 63), 15);
    EXPECT_EQ(TopWhileDragging(m, press, 500), 15);
    EXPECT_EQ(TopWhileDragging(m, press, -500), 0);
    EXPECT_EQ(Press(m, 30, 20).part, Part::None);
}

TEST(ScrollBar, ArrowsAndPagesRepeatTheThumbDoesNot) {
    EXPECT_TRUE(Repeats(Part::Up));
    EXPECT_TRUE(Repeats(Part::PageDown));
    EXPECT_FALSE(Repeats(Part::Thumb));
    EXPECT_FALSE(Repeats(Part::None));
}

}  // namespace
