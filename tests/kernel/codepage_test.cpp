// KERNEL's code-page rule (kernel/codepage.h) and the Win16 call made of it
// (AnsiNext), against the table of tests/support.
#include "kernel/codepage.h"
#include "support/codepage_cases.h"
#include "win16.h"

#include <gtest/gtest.h>

namespace {

using codepage_cases::Case;

class CodePageRule : public ::testing::TestWithParam<Case> {};

TEST_P(CodePageRule, CharLengthAndAnsiNextSplitAlike) {
    const Case& c = GetParam();
    std::vector<int> aByLength, aByAnsiNext;
    for (size_t i = 0; i < c.sBytes.size(); i += kernel::CharLength(c.sBytes, i))
        aByLength.push_back((int)kernel::CharLength(c.sBytes, i));
    for (const char* p = c.sBytes.c_str(); *p; p = AnsiNext(p)) aByAnsiNext.push_back((int)(AnsiNext(p) - p));
    EXPECT_EQ(aByLength, c.aLengths);
    EXPECT_EQ(aByAnsiNext, c.aLengths);
}

INSTANTIATE_TEST_SUITE_P(Table, CodePageRule, ::testing::ValuesIn(codepage_cases::Cases()),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST(CodePage, LeadBytesAndTheEnds) {
    EXPECT_TRUE(kernel::IsLeadByte(0x81));
    EXPECT_TRUE(kernel::IsLeadByte(0xFC));
    EXPECT_FALSE(kernel::IsLeadByte(0xA0));
    EXPECT_FALSE(kernel::IsLeadByte(0xFD));
    const char* psz = "";
    EXPECT_EQ(AnsiNext(psz), psz);  // stays at the terminator
    EXPECT_EQ(AnsiNext(nullptr), nullptr);
    EXPECT_EQ(kernel::CharLength("\x82\xA0", 1), 1u);  // the trail byte lies beyond the text
    EXPECT_EQ(kernel::CharLength("", 0), 0u);
}

TEST(CodePage, ShiftJisPairsToJisRowAndColumn) {
    struct {
        unsigned char lead, trail;
        uint16_t jis;
    } aCases[] = {
        {0x81, 0x40, 0x2121}, {0x81, 0x7E, 0x215F}, {0x81, 0x80, 0x2160}, {0x81, 0x9E, 0x217E},
        {0x81, 0x9F, 0x2221}, {0x88, 0x9F, 0x3021}, {0xE0, 0x40, 0x5F21}, {0xEF, 0xFC, 0x7E7E},
        {0xF0, 0x40, 0},      {0x81, 0x7F, 0},      {0x81, 0x3F, 0},      {0x41, 0x41, 0},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(kernel::ShiftJisToJis(c.lead, c.trail), c.jis) << std::hex << (int)c.lead << " " << (int)c.trail;
}

// JisToShiftJis, the Win16 call, is the other way of ShiftJisToJis over
// the whole 94 x 94 square: every code a valid pair, each its own; codes
// outside the square have none.
TEST(CodePage, JisToShiftJisIsTheInverseOverTheWholeSquare) {
    for (unsigned row = 0x21; row <= 0x7E; ++row) {
        for (unsigned col = 0x21; col <= 0x7E; ++col) {
            const WORD wJis = (WORD)(row << 8 | col);
            const WORD wSjis = JisToShiftJis(wJis);
            const char ach[3] = {(char)(wSjis >> 8), (char)(wSjis & 0xFF), 0};
            ASSERT_TRUE(kernel::IsPair(ach)) << std::hex << wJis;
            ASSERT_EQ(wJis, kernel::ShiftJisToJis((unsigned char)(wSjis >> 8), (unsigned char)wSjis)) << std::hex << wJis;
        }
    }
    for (WORD wJis : {0x0000, 0x2120, 0x217F, 0x2021, 0x7F21, 0x7E7F, 0xFFFF}) EXPECT_EQ(0, JisToShiftJis(wJis)) << wJis;
}

TEST(CodePage, ConversionsRefuseWholeAndLeaveTheOutputEmpty) {
    std::string s = "old";
    EXPECT_FALSE(
        kernel::Cp932ToUtf8("a\x82"
                            "1",
                            s));  // a lone lead byte is no character
    EXPECT_EQ(s, "");
    s = "old";
    EXPECT_FALSE(kernel::Utf8ToCp932("a\U0001F600", s));
    EXPECT_EQ(s, "");
    EXPECT_TRUE(kernel::Utf8ToCp932("\xE8\xA1\xA8", s));  // 表
    EXPECT_EQ(s, "\x95\x5C");
    uint32_t u = 0;
    EXPECT_TRUE(kernel::Cp932CharToUnicode("\x95\x5C", 2, u));
    EXPECT_EQ(u, 0x8868u);
    EXPECT_FALSE(kernel::Cp932CharToUnicode("\x82", 1, u));
    EXPECT_FALSE(
        kernel::Cp932CharToUnicode("\x82"
                                   "1",
                                   2, u));  // no pair
}

// Every pair's character, from the table a lead byte's pairs are converted
// into at once, is the one the pair alone converts to (through UTF-8 here).
TEST(CodePage, EveryPairConvertsAsItDoesAlone) {
    int nAssigned = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!kernel::IsLeadByte((unsigned char)lead)) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (!kernel::IsTrailByte((unsigned char)trail)) continue;
            const char aPair[2] = {(char)lead, (char)trail};
            std::string sUtf8;
            uint32_t uAlone = 0;
            bool bAlone = kernel::Cp932ToUtf8(std::string_view(aPair, 2), sUtf8) && !sUtf8.empty();
            if (bAlone) {
                // One UTF-8 character, decoded by hand.
                const unsigned char* p = (const unsigned char*)sUtf8.data();
                size_t n = p[0] < 0x80 ? 1 : p[0] < 0xE0 ? 2 : p[0] < 0xF0 ? 3 : 4;
                bAlone = sUtf8.size() == n;
                uAlone = n == 1 ? p[0] : (p[0] & (0x7F >> n));
                for (size_t i = 1; i < n && bAlone; ++i) uAlone = uAlone << 6 | (p[i] & 0x3F);
            }
            uint32_t u = 0;
            bool b = kernel::Cp932CharToUnicode(aPair, 2, u);
            ASSERT_EQ(b, bAlone) << std::hex << lead << " " << trail;
            if (b) {
                ASSERT_EQ(u, uAlone) << std::hex << lead << " " << trail;
                ++nAssigned;
            }
        }
    }
    EXPECT_GT(nAssigned, 7000);  // JIS X 0208 and the code page's additions
}

}  // namespace
