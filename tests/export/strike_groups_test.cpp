// Which sizes of a run share an OTB, and the names of the files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/strike_groups.h"

using namespace fontexport;

namespace {

struct GROUP_CASE {
    const char* pszWhat;
    std::vector<CELL_SHAPE> aCells;  // width, height, ascent
    std::vector<std::vector<size_t>> aGroups;
};

TEST(StrikeGroups, SizesOfOneShapeShareAFile) {
    const GROUP_CASE kCases[] = {
        {"no size", {}, {}},
        {"one size", {{9, 18, 15}}, {{0}}},
        {"one ratio, one baseline", {{8, 16, 12}, {16, 32, 24}}, {{0, 1}}},
        {"one ratio, the baseline elsewhere", {{8, 16, 13}, {9, 18, 15}}, {{0}, {1}}},
        {"one baseline, another ratio", {{8, 16, 12}, {10, 24, 18}}, {{0}, {1}}},
        {"in height order, whatever the order given",
         {{12, 24, 20}, {8, 16, 13}, {9, 18, 15}, {18, 36, 30}},
         {{1}, {2, 0, 3}}},
        {"wide cells of one shape", {{18, 18, 15}, {24, 24, 20}}, {{0, 1}}},
        // 127 and 128 need 16256 units per em; with 129 they would need more
        // than the format takes.
        {"units per em past the limit", {{129, 129, 129}, {128, 128, 128}, {127, 127, 127}}, {{2, 1}, {0}}},
    };
    for (const GROUP_CASE& c : kCases) EXPECT_EQ(GroupCells(c.aCells), c.aGroups) << c.pszWhat;
}

TEST(StrikeGroups, NamesAFileByTheSizesItHolds) {
    const struct {
        std::vector<std::string> aNames;
        const char* pszOtb;
    } kCases[] = {
        {{"ipag.u16.bdf"}, "ipag.u16.otb"},
        {{"ipag.u16.bdf", "ipag.u24.bdf"}, "ipag.u16-24.otb"},
        {{"ipag.w18.bdf", "ipag.w24.bdf", "ipag.wa0.bdf"}, "ipag.w18-a0.otb"},
    };
    for (const auto& c : kCases) EXPECT_EQ(GroupOtbName(c.aNames), c.pszOtb);
}

}  // namespace
