// A run's text kept in blocks reads back as the bytes appended, whatever
// pieces they came in and wherever the blocks' ends fall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/block_text.h"

using fontexport::BlockText;

namespace {

constexpr size_t kMiB = 1 << 20;

// Text of cb bytes that differs at every offset a block could end on.
std::string Pattern(size_t cb, char chFirst) {
    std::string s(cb, '\0');
    for (size_t i = 0; i < cb; ++i) s[i] = (char)(chFirst + i % 251 + i / 4093);
    return s;
}

}  // namespace

TEST(BlockText, ReadsBackTheBytesAppended) {
    struct CASE {
        const char* pszWhat;
        std::vector<size_t> acbPieces;
    };
    const CASE aCase[] = {
        {"nothing", {}},
        {"one empty piece", {0}},
        {"a record", {37}},
        {"a block exactly", {kMiB}},
        {"a block and a byte", {kMiB, 1}},
        {"a byte short, then across the end", {kMiB - 1, 2}},
        {"one piece of three blocks and more", {3 * kMiB + 5}},
        {"records across several blocks", std::vector<size_t>(700, 8413)},
    };
    for (const CASE& c : aCase) {
        BlockText text;
        std::string sExpected;
        char ch = 'A';
        for (size_t cb : c.acbPieces) {
            const std::string s = Pattern(cb, ch++);
            text.Append(s.data(), s.size());
            sExpected += s;
        }
        EXPECT_EQ(text.Size(), sExpected.size()) << c.pszWhat;
        EXPECT_EQ(text.Empty(), sExpected.empty()) << c.pszWhat;
        EXPECT_TRUE(text.Joined() == sExpected) << c.pszWhat;
    }
}
