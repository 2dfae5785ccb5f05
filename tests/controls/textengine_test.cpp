// The edit controls' text engine: character boundaries of code page 932,
// words, lines, and insertion under a limit and a fit test.
#include "user/controls/textengine.h"

#include <gtest/gtest.h>

namespace {

using user::TextEngine;

const std::string kA = "\x82\xA0";  // HIRAGANA A (two bytes)

TEST(TextEngine, StepsOverDoubleByteCharactersWhole) {
    TextEngine eng;
    eng.SetText("x" + kA +
                "\x83\x5C"
                "y");  // 0x5C as a trail byte is no back-slash
    EXPECT_EQ(eng.Next(0), 1u);
    EXPECT_EQ(eng.Next(1), 3u);
    EXPECT_EQ(eng.Next(3), 5u);
    EXPECT_EQ(eng.Prev(5), 3u);
    EXPECT_EQ(eng.Prev(2), 1u);  // from inside a pair
    EXPECT_FALSE(eng.IsBoundary(2));
    EXPECT_FALSE(eng.IsBoundary(4));
    eng.MoveTo(4, false);  // snapped back to the pair's start
    EXPECT_EQ(eng.Caret(), 3u);
    // A lead byte without its trail byte is dropped.
    eng.SetText("ab\x82");
    EXPECT_EQ(eng.Text(), "ab");
}

TEST(TextEngine, WordsAndLines) {
    TextEngine eng;
    eng.SetText("one  two" + kA + kA + ".");
    size_t nStart = 0, nEnd = 0;
    eng.WordAt(1, &nStart, &nEnd);
    EXPECT_EQ(nStart, 0u);
    EXPECT_EQ(nEnd, 3u);
    eng.WordAt(6, &nStart, &nEnd);  // double-byte characters join the word
    EXPECT_EQ(nStart, 5u);
    EXPECT_EQ(nEnd, 12u);
    EXPECT_EQ(eng.NextWord(0), 5u);
    EXPECT_EQ(eng.PrevWord(12), 5u);

    TextEngine ml(TextEngine::Mode::MultiLine);
    ml.SetText("a\r\nbc\nd\r\n");
    std::vector<TextEngine::Line> aLines = ml.Lines();
    ASSERT_EQ(aLines.size(), 4u);
    EXPECT_EQ(aLines[1].nStart, 3u);
    EXPECT_EQ(aLines[1].nLength, 2u);
    EXPECT_EQ(aLines[2].nStart, 6u);
    EXPECT_EQ(aLines[3].nLength, 0u);  // after the last CR LF
}

TEST(TextEngine, WrapsAtBlanksOrBetweenCharacters) {
    TextEngine eng(TextEngine::Mode::MultiLine);
    eng.SetText("aaa bbb cccccccc d\r\nshort\r\n" + kA + kA + kA);
    auto widthOf = [](size_t, size_t nLength) { return (int)nLength * 10; };
    std::vector<std::string> aShown;
    for (const TextEngine::Line& line : eng.WrappedLines(widthOf, 50))
        aShown.push_back(eng.Text().substr(line.nStart, line.nLength));
    const std::vector<std::string> aExpected = {"aaa", "bbb", "ccccc", "ccc d", "short", kA + kA, kA};
    EXPECT_EQ(aShown, aExpected);  // a pair is never split across lines
}

TEST(TextEngine, InsertionTakesWholeCharactersUnderLimitAndFit) {
    TextEngine eng;
    eng.SetLimit(5);
    bool bChanged = false;
    EXPECT_FALSE(eng.ReplaceSelection("ab" + kA + kA, nullptr, &bChanged));
    EXPECT_TRUE(bChanged);
    EXPECT_EQ(eng.Text(), "ab" + kA);
    // A single line ends at a line break.
    eng.SetLimit(0);
    eng.SetText("");
    EXPECT_FALSE(eng.ReplaceSelection("12\r\n34", nullptr, &bChanged));
    EXPECT_EQ(eng.Text(), "12");
    // The fit test refuses what would not be shown.
    eng.SetText("");
    auto fits = [](const std::string& s) { return s.size() <= 3; };
    EXPECT_FALSE(eng.ReplaceSelection("wxyz", fits, &bChanged));
    EXPECT_EQ(eng.Text(), "wxy");
    EXPECT_FALSE(eng.ReplaceSelection("q", fits, &bChanged));
    EXPECT_FALSE(bChanged);
    // Lower case touches single-byte letters only.
    eng.SetLowerCase(true);
    eng.SetText("AB\x83\x41");
    EXPECT_EQ(eng.Text(), "ab\x83\x41");
}

}  // namespace
