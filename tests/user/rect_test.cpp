// The rectangle functions: half-open rectangles, the edges of PtInRect,
// empty overlaps, and null arguments failing harmlessly.
#include "win16.h"

#include <gtest/gtest.h>

namespace {

struct PointCase {
    short x, y;
    BOOL bInside;
};

class RectPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(RectPoint, LeftAndTopInsideRightAndBottomOutside) {
    RECT rc{10, 20, 30, 40};
    const PointCase& c = GetParam();
    // Compares with TRUE itself, so another non-zero answer would fail.
    EXPECT_EQ(PtInRect(&rc, POINT{c.x, c.y}), c.bInside) << "(" << c.x << ", " << c.y << ")";
}

// 29 and 39 are the last column and row inside. The next four points each break just one bound:
// right, bottom, left, top.
INSTANTIATE_TEST_SUITE_P(Table, RectPoint,
                         ::testing::Values(PointCase{10, 20, TRUE}, PointCase{29, 39, TRUE}, PointCase{30, 25, FALSE},
                                           PointCase{15, 40, FALSE}, PointCase{9, 25, FALSE}, PointCase{15, 19, FALSE},
                                           PointCase{-5, -5, FALSE}));

TEST(Rect, IntersectOffsetInflateAndNulls) {
    RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, r{1, 1, 1, 1};
    EXPECT_TRUE(IntersectRect(&r, &a, &b));
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.bottom, 10);
    RECT c{10, 0, 20, 10};  // touches a only along an edge
    EXPECT_FALSE(IntersectRect(&r, &a, &c));
    EXPECT_TRUE(IsRectEmpty(&r));
    // r still held 5, 5, 10, 10 from the first call, so a 0 here shows that an empty overlap
    // overwrites the result.
    EXPECT_EQ(r.right, 0);
    EXPECT_TRUE(OffsetRect(&a, 3, -2));
    EXPECT_EQ(a.left, 3);
    EXPECT_EQ(a.top, -2);
    // Both calls change a in place: the offset made it 3, -2, 13, 8, and this makes it 2, -4, 14,
    // 10.
    EXPECT_TRUE(InflateRect(&a, 1, 2));
    EXPECT_EQ(a.left, 2);
    EXPECT_EQ(a.bottom, 10);
    EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
    EXPECT_FALSE(IntersectRect(nullptr, &a, &b));
    EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
    // A null rectangle counts as empty.
    EXPECT_TRUE(IsRectEmpty(nullptr));
}

}  // namespace
