// strike_groups.h: which sizes of a run share one OTB. An OTB has one set
// of font-wide values for all its strikes (advances in font units, ascent,
// descent, units per em), so sizes share a file only when these are whole
// pixels at each of them: cells of one width-to-height ratio whose
// baseline lies at the same place in the cell, and whose heights have a
// least common multiple the format takes as its units per em.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace fontexport {

// One size as the OTB sees it: the narrow cell's advance, the cell's
// height (the strike's pixels per em) and its rows above the baseline.
struct CELL_SHAPE {
    int nWidth = 0;
    int nHeight = 0;
    int nAscent = 0;
};

// The sizes in groups that can share a file: indices into aCells, each
// group in ascending height, the groups in the order of their lowest
// height. A size joins the first group of its shape whose units per em
// stay within the format's limit; otherwise it starts one of its own.
std::vector<std::vector<size_t>> GroupCells(const std::vector<CELL_SHAPE>& aCells);

// The OTB of a group, from the names of its Unicode files (ascending
// height, "ipag.u16.bdf", "ipag.u24.bdf"): one size keeps its name as a
// single run gives it ("ipag.u16.otb"); several are named by the lowest
// and the highest ("ipag.u16-24.otb"), which no other group shares since
// no two sizes of a run have one height.
std::string GroupOtbName(const std::vector<std::string>& aUnicodeNames);

}  // namespace fontexport
