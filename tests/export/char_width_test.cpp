// Cell widths: the same as the C library's wcwidth in a UTF-8 locale for
// every character it knows, the ambiguous ones narrow there.
#include "export/char_width.h"

#include <clocale>
#include <cwchar>
#include <gtest/gtest.h>

namespace {

using fontexport::CELL_WIDTH;
using fontexport::CellWidthOf;

TEST(CellWidthClass, AgreesWithWcwidthEverywhere) {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    int nChecked = 0;
    for (char32_t u = 0x20; u <= 0x10FFFF; ++u) {
        CELL_WIDTH w = CellWidthOf(u);
        int n = wcwidth((wchar_t)u);
        if (w == CELL_WIDTH::NONE || n < 0) continue;  // left out, or unknown to the C library
        ++nChecked;
        if (w == CELL_WIDTH::WIDE) EXPECT_EQ(n, 2) << std::hex << (unsigned)u;
        else if (w == CELL_WIDTH::NARROW) EXPECT_EQ(n, 1) << std::hex << (unsigned)u;
        else EXPECT_TRUE(n == 1 || n == 2) << std::hex << (unsigned)u;
    }
    EXPECT_GT(nChecked, 100000);
    std::setlocale(LC_CTYPE, "C");
}

TEST(CellWidthClass, ClassesOfTheCharactersTerminalsMeet) {
    const struct {
        char32_t u;
        CELL_WIDTH w;
    } kCases[] = {
        {U'A', CELL_WIDTH::NARROW},      {0xFF71, CELL_WIDTH::NARROW},    // ｱ
        {0x4E00, CELL_WIDTH::WIDE},      {0x3000, CELL_WIDTH::WIDE},      {0xFF21, CELL_WIDTH::WIDE},  // 一 　 Ａ
        {0x2500, CELL_WIDTH::AMBIGUOUS}, {0x03B1, CELL_WIDTH::AMBIGUOUS}, {0x0416, CELL_WIDTH::AMBIGUOUS},
        {0x2460, CELL_WIDTH::AMBIGUOUS}, {0x203B, CELL_WIDTH::AMBIGUOUS}, {0x00D7, CELL_WIDTH::AMBIGUOUS},
        {0x0301, CELL_WIDTH::NONE},      {0x0007, CELL_WIDTH::NONE},      {0x200B, CELL_WIDTH::NONE},
        {0xE000, CELL_WIDTH::NONE},      {0x1161, CELL_WIDTH::NONE},      {0x0378, CELL_WIDTH::NONE},
        {0x110000, CELL_WIDTH::NONE},
    };
    for (const auto& c : kCases) EXPECT_EQ(CellWidthOf(c.u), c.w) << std::hex << (unsigned)c.u;
}

}  // namespace
