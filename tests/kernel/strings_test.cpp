// lstr* string functions and procedure instances.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "win16.h"

// Checks copying, appending, measuring and comparing with the lstr functions, and that a procedure
// instance is the function itself. Comparisons come from a table of string pairs and are judged by
// sign alone, with and without regard to case. Separate tests pin down what null arguments give.
TEST(Lstr, CopyAppendLength) {
    char sz[32];
    EXPECT_EQ(lstrcpy(sz, "abc"), sz);
    EXPECT_STREQ(sz, "abc");
    EXPECT_EQ(lstrcat(sz, "def"), sz);
    EXPECT_STREQ(sz, "abcdef");
    EXPECT_EQ(lstrlen(sz), 6);
    EXPECT_EQ(lstrlen(""), 0);
    EXPECT_EQ(lstrlen(nullptr), 0);
    lstrcpy(sz, "\x95\x57\x8F\x80");  // Shift-JIS bytes pass unchanged
    // The length counts bytes, not characters: two double-byte characters give 4.
    EXPECT_EQ(lstrlen(sz), 4);
}

struct CompareCase {
    const char* a;
    const char* b;
    int nExact;   // sign of lstrcmp
    int nNoCase;  // sign of lstrcmpi
};
// Names the case in test lists and ctest.
void PrintTo(const CompareCase& c, std::ostream* os) { *os << '"' << c.a << "\" vs \"" << c.b << '"'; }

class LstrCompare : public ::testing::TestWithParam<CompareCase> {};

static int Sign(int n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); }

TEST_P(LstrCompare, SignOfDifference) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(Sign(lstrcmp(c.a, c.b)), c.nExact) << c.a << " / " << c.b;
    // Swapping the arguments must turn the sign round, and equal strings must stay at 0.
    EXPECT_EQ(Sign(lstrcmp(c.b, c.a)), -c.nExact);
    EXPECT_EQ(Sign(lstrcmpi(c.a, c.b)), c.nNoCase);
    EXPECT_EQ(Sign(lstrcmpi(c.b, c.a)), -c.nNoCase);
}

// "Font" against "FONT" first differs at 'o' (0x6F) and 'O' (0x4F), so the exact result is 1 and
// the one without case is 0.
INSTANTIATE_TEST_SUITE_P(Table, LstrCompare,
                         ::testing::Values(CompareCase{"abc", "abc", 0, 0}, CompareCase{"abc", "abd", -1, -1},
                                           CompareCase{"ab", "abc", -1, -1}, CompareCase{"", "", 0, 0},
                                           CompareCase{"", "a", -1, -1}, CompareCase{"ABC", "abc", -1, 0},
                                           CompareCase{"Font", "FONT", 1, 0},
                                           // bytes compare unsigned: 0x95 is above 'z'
                                           CompareCase{"\x95\x57", "z", 1, 1},
                                           // a trail byte that looks like a letter keeps its case
                                           CompareCase{"\x83\x41", "\x83\x61", -1, -1},
                                           CompareCase{"\x83\x41x", "\x83\x41X", 1, 0}));

TEST(Lstr, NullArguments) {
    EXPECT_EQ(lstrcpy(nullptr, "x"), nullptr);
    char sz[4] = "ab";
    // Appending null leaves the destination as it was and still returns it.
    EXPECT_EQ(lstrcat(sz, nullptr), sz);
    EXPECT_STREQ(sz, "ab");
    // Null compares as an empty string: equal to "" and below "a".
    EXPECT_EQ(lstrcmp(nullptr, ""), 0);
    EXPECT_LT(lstrcmp(nullptr, "a"), 0);
}

static void Probe() {}

TEST(ProcInstance, ReturnsItsArgument) {
    FARPROC p = MakeProcInstance(Probe, nullptr);
    EXPECT_EQ(p, &Probe);
    FreeProcInstance(p);
}
