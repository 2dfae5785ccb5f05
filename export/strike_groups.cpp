// strike_groups.cpp: the sizes that share an OTB (strike_groups.h).
#include "export/strike_groups.h"

#include "export/sfnt_writer.h"

#include <algorithm>
#include <numeric>

namespace fontexport {

namespace {

// The same width-to-height ratio and the baseline at the same place.
bool SameShape(const CELL_SHAPE& a, const CELL_SHAPE& b) {
    // Multiplying crosswise compares the ratios without rounding: 8 x 16 and 12 x 24 both give
    // 192, and ascents of 14 and 21 both give 336.
    return (long)a.nWidth * b.nHeight == (long)b.nWidth * a.nHeight &&
           (long)a.nAscent * b.nHeight == (long)b.nAscent * a.nHeight;
}

}  // namespace

std::vector<std::vector<size_t>> GroupCells(const std::vector<CELL_SHAPE>& aCells) {
    std::vector<size_t> aOrder(aCells.size());
    std::iota(aOrder.begin(), aOrder.end(), 0);
    // Taking the cells by height puts each group, and the groups themselves, in ascending order
    // without a later sort; equal heights keep their input order.
    std::stable_sort(aOrder.begin(), aOrder.end(),
                     [&](size_t a, size_t b) { return aCells[a].nHeight < aCells[b].nHeight; });
    std::vector<std::vector<size_t>> aGroups;
    std::vector<long> aUnits;  // each group's least common multiple of heights
    for (size_t i : aOrder) {
        const CELL_SHAPE& cell = aCells[i];
        size_t iGroup = 0;
        for (; iGroup < aGroups.size(); ++iGroup) {
            if (!SameShape(aCells[aGroups[iGroup].front()], cell) || cell.nHeight <= 0) continue;
            const long nUnits = std::lcm(aUnits[iGroup], (long)cell.nHeight);
            // Past the limit the group stays as it was and the search goes on, so one shape can
            // have several groups. Heights 16 and 24 need 48 units.
            if (nUnits <= kOtbMaxUnitsPerEm) {
                aUnits[iGroup] = nUnits;
                break;
            }
        }
        if (iGroup == aGroups.size()) {
            aGroups.emplace_back();
            // At least 1, so that a height of 0 or less leaves no zero or negative multiple.
            aUnits.push_back(std::max(cell.nHeight, 1));
        }
        aGroups[iGroup].push_back(i);
    }
    return aGroups;
}

std::string GroupOtbName(const std::vector<std::string>& aUnicodeNames) {
    // Drops the last four characters, taken to be ".bdf" without a look.
    auto Stem = [](const std::string& s) { return s.size() > 4 ? s.substr(0, s.size() - 4) : s; };
    if (aUnicodeNames.empty()) return std::string();
    const std::string sFirst = Stem(aUnicodeNames.front());
    if (aUnicodeNames.size() == 1) return sFirst + ".otb";
    // "ipag.u24" gives its height's two characters after the kind letter.
    const std::string sLast = Stem(aUnicodeNames.back());
    const size_t iDot = sLast.rfind('.');
    // Skips the dot and the letter after it: "ipag.u24" adds "24". A name without a dot is added
    // whole.
    return sFirst + "-" + sLast.substr(iDot == std::string::npos ? 0 : iDot + 2) + ".otb";
}

}  // namespace fontexport
