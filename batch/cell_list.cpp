// The list of --cells (batch_options.h).
#include "batch/batch_options.h"

#include <algorithm>
#include <string>

namespace batch {

namespace {

// Splits the comma-separated list in one pass and keeps the cells in their order; the first bad
// cell or repeated height empties aCells and leaves the message in sError.
constexpr long kMaxDots = 255;  // X(dots) and Y(dots) of the dialog

// A dimension: 1 to 3 digits, from 1 to kMaxDots.
bool ReadDots(const std::string& s, int& n) {
    // At least one and at most three digits reach std::stoi, so it cannot throw.
    if (s.empty() || s.size() > 3 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    n = std::stoi(s);
    return n >= 1 && n <= kMaxDots;
}

}  // namespace

bool ParseCells(const std::string& sList, std::vector<CELL_SIZE>& aCells, std::string& sError) {
    aCells.clear();
    if (sList.empty()) {
        sError = "--cells needs cells WIDTHxHEIGHT separated by commas (e.g. 8x16,9x18), not ''";
        return false;
    }
    size_t i = 0;
    for (;;) {
        // Without another comma, npos is cut to the list's size: "8x16,9x18" gives iEnd 4, then 9.
        const size_t iEnd = std::min(sList.find(',', i), sList.size());
        const std::string sCell = sList.substr(i, iEnd - i);
        const size_t iX = sCell.find('x');
        CELL_SIZE cell;
        // Only the first x splits, so "8x16x2" fails on the height "16x2".
        if (iX == std::string::npos || !ReadDots(sCell.substr(0, iX), cell.nWidth) ||
            !ReadDots(sCell.substr(iX + 1), cell.nHeight)) {
            sError = "--cells: '" + sCell + "' is no cell WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxDots) +
                     " (e.g. 9x18)";
            aCells.clear();
            return false;
        }
        for (const CELL_SIZE& other : aCells) {
            // Widths play no part: 8x16,9x16 is refused.
            if (other.nHeight != cell.nHeight) continue;
            sError = "--cells: " + std::to_string(other.nWidth) + "x" + std::to_string(other.nHeight) + " and " +
                     sCell + " have one height, and so the same file names";
            aCells.clear();
            return false;
        }
        aCells.push_back(cell);
        // A trailing comma leads to one more round, where the empty cell is refused.
        if (iEnd == sList.size()) return true;
        i = iEnd + 1;
    }
}

}  // namespace batch
