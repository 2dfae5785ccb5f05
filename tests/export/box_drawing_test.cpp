// Box drawing and block elements drawn for the cell: every line reaches the
// edges it names at the same rows or columns as every other line of its
// weight, so that neighbouring cells join; blocks and quadrants tile.
#include "export/box_drawing.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using fontexport::DrawBoxGlyph;

struct Cell {
    int w, h;
    std::vector<unsigned char> a;
    bool Ink(int x, int y) const { return (a[(size_t)y * ((w + 7) / 8) + x / 8] >> (7 - x % 8)) & 1; }
    // The ink along an edge: 'l', 'r' (columns), 'u', 'd' (rows).
    std::string Edge(char side) const {
        std::string s;
        bool bColumn = side == 'l' || side == 'r';
        int n = bColumn ? h : w;
        for (int i = 0; i < n; ++i) {
            int x = side == 'l' ? 0 : side == 'r' ? w - 1 : i;
            int y = side == 'u' ? 0 : side == 'd' ? h - 1 : i;
            s += Ink(x, y) ? '#' : '.';
        }
        return s;
    }
    int Count() const {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += Ink(x, y);
        return n;
    }
};

Cell Draw(char32_t u, int w, int h) {
    Cell c{w, h, {}};
    EXPECT_TRUE(DrawBoxGlyph(u, w, h, c.a)) << std::hex << (unsigned)u;
    return c;
}

// What an arm of each weight leaves on its edge: the straight lines'.
std::string Profile(int nWeight, char side, int w, int h) {
    static const char32_t kHorizontal[4] = {0, 0x2500, 0x2501, 0x2550};
    static const char32_t kVertical[4] = {0, 0x2502, 0x2503, 0x2551};
    bool bColumn = side == 'l' || side == 'r';
    if (nWeight == 0) return std::string(bColumn ? h : w, '.');
    return Draw(bColumn ? kHorizontal[nWeight] : kVertical[nWeight], w, h).Edge(side);
}

const int kSizes[][2] = {{8, 16}, {9, 18}, {12, 24}, {18, 18}, {16, 32}};

// Each character's arms, as its name gives them: left, right, up, down
// (0 none, 1 light, 2 heavy, 3 double).
struct Arms {
    char32_t u;
    int l, r, up, d;
};
const Arms kArms[] = {
    {0x2500, 1, 1, 0, 0}, {0x2503, 0, 0, 2, 2}, {0x250C, 0, 1, 0, 1}, {0x250D, 0, 2, 0, 1}, {0x2512, 1, 0, 0, 2},
    {0x251C, 0, 1, 1, 1}, {0x2521, 0, 2, 2, 1}, {0x252C, 1, 1, 0, 1}, {0x253C, 1, 1, 1, 1}, {0x254B, 2, 2, 2, 2},
    {0x2545, 2, 1, 1, 2}, {0x2550, 3, 3, 0, 0}, {0x2552, 0, 3, 0, 1}, {0x2554, 0, 3, 0, 3}, {0x255F, 0, 1, 3, 3},
    {0x2564, 3, 3, 0, 1}, {0x256A, 3, 3, 1, 1}, {0x256C, 3, 3, 3, 3}, {0x2574, 1, 0, 0, 0}, {0x257F, 0, 0, 2, 1},
    {0x256D, 0, 1, 0, 1}, {0x256E, 1, 0, 0, 1}, {0x256F, 1, 0, 1, 0}, {0x2570, 0, 1, 1, 0},
};

TEST(BoxDrawing, EveryArmMeetsItsEdgeAsItsWeightsStraightLine) {
    for (const auto& size : kSizes)
        for (const Arms& arms : kArms) {
            Cell c = Draw(arms.u, size[0], size[1]);
            SCOPED_TRACE(testing::Message() << std::hex << "U+" << (unsigned)arms.u << std::dec << " in " << size[0]
                                            << "x" << size[1]);
            EXPECT_EQ(c.Edge('l'), Profile(arms.l, 'l', size[0], size[1]));
            EXPECT_EQ(c.Edge('r'), Profile(arms.r, 'r', size[0], size[1]));
            EXPECT_EQ(c.Edge('u'), Profile(arms.up, 'u', size[0], size[1]));
            EXPECT_EQ(c.Edge('d'), Profile(arms.d, 'd', size[0], size[1]));
        }
}

TEST(BoxDrawing, LinesRunThroughTheCentreAndCornersClose) {
    for (const auto& size : kSizes) {
        const int w = size[0], h = size[1];
        Cell light = Draw(0x2500, w, h);
        EXPECT_TRUE(light.Ink(0, h / 2) && light.Ink(w - 1, h / 2) && light.Ink(w / 2, h / 2));
        EXPECT_EQ(light.Count(), w * ((h + 8) / 17));  // one unbroken stroke
        // A light corner is one connected stroke: the centre is inked.
        Cell corner = Draw(0x250C, w, h);
        EXPECT_TRUE(corner.Ink(w / 2, h / 2));
        // A double cross leaves the centre open, a double corner its inside.
        Cell cross = Draw(0x256C, w, h);
        EXPECT_FALSE(cross.Ink(w / 2, h / 2));
        Cell dbl = Draw(0x2554, w, h);
        EXPECT_FALSE(dbl.Ink(w - 1, h / 2)) << "between the two lines";
        EXPECT_TRUE(dbl.Ink(w / 2 - 1, h / 2 - 1) || dbl.Ink(w / 2 - 2, h / 2 - 2)) << "outside corner";
    }
}

TEST(BoxDrawing, BlocksAndQuadrantsTile) {
    for (const auto& size : kSizes) {
        const int w = size[0], h = size[1];
        const int nAll = w * h;
        EXPECT_EQ(Draw(0x2588, w, h).Count(), nAll);
        // Halves and their complements: upper and lower, left and right.
        EXPECT_EQ(Draw(0x2580, w, h).Count() + Draw(0x2584, w, h).Count(), nAll);
        EXPECT_EQ(Draw(0x258C, w, h).Count() + Draw(0x2590, w, h).Count(), nAll);
        Cell upper = Draw(0x2580, w, h), lower = Draw(0x2584, w, h);
        for (int y = 0; y < h; ++y) EXPECT_NE(upper.Ink(0, y), lower.Ink(0, y));
        // The four quadrants make the full block; the three-quarter ones
        // are the full block less one.
        int nQuadrants = 0;
        for (char32_t u : {0x2596, 0x2597, 0x2598, 0x259D}) nQuadrants += Draw(u, w, h).Count();
        EXPECT_EQ(nQuadrants, nAll);
        EXPECT_EQ(Draw(0x2599, w, h).Count() + Draw(0x259D, w, h).Count(), nAll);
        EXPECT_EQ(Draw(0x259F, w, h).Count() + Draw(0x2598, w, h).Count(), nAll);
        EXPECT_EQ(Draw(0x259A, w, h).Count() + Draw(0x259E, w, h).Count(), nAll);
        // Eighths grow by the eighth.
        for (char32_t u = 0x2581; u < 0x2588; ++u) EXPECT_LT(Draw(u, w, h).Count(), Draw(u + 1, w, h).Count());
        EXPECT_NEAR(Draw(0x2592, w, h).Count(), nAll / 2, 1);
    }
}

TEST(BoxDrawing, DashesAndDiagonalsReachTheirEdges) {
    for (const auto& size : kSizes) {
        const int w = size[0], h = size[1];
        for (char32_t u : {0x2504, 0x2508, 0x254C}) {
            Cell c = Draw(u, w, h);
            EXPECT_LT(c.Count(), Draw(0x2500, w, h).Count()) << "broken";
            EXPECT_GT(c.Count(), 0);
        }
        Cell rising = Draw(0x2571, w, h), falling = Draw(0x2572, w, h);
        EXPECT_TRUE(rising.Ink(w - 1, 0) && rising.Ink(0, h - 1));
        EXPECT_TRUE(falling.Ink(0, 0) && falling.Ink(w - 1, h - 1));
        // Connected: every row of a diagonal holds ink.
        for (int y = 0; y < h; ++y) {
            int nRow = 0;
            for (int x = 0; x < w; ++x) nRow += rising.Ink(x, y);
            EXPECT_GT(nRow, 0) << "row " << y;
        }
    }
}

TEST(BoxDrawing, OtherCharactersAndEmptyCellsAreNotDrawn) {
    std::vector<unsigned char> a{1, 2, 3};
    EXPECT_FALSE(DrawBoxGlyph(U'A', 9, 18, a));
    EXPECT_FALSE(DrawBoxGlyph(0x25A0, 9, 18, a));
    EXPECT_FALSE(DrawBoxGlyph(0x2500, 0, 18, a));
    EXPECT_EQ(a.size(), 3u);
}

}  // namespace
