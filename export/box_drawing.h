// box_drawing.h: the box-drawing characters (U+2500 to U+257F) and block
// elements (U+2580 to U+259F) drawn for the exact cell, as terminals draw
// them, instead of taken from the font: a font's lines stop short of the
// cell's edges or sit off its centre, so neighbouring cells would not join.
#pragma once
#include <vector>

namespace fontexport {

// True for the characters DrawBoxGlyph draws.
bool IsDrawnBoxChar(char32_t u);

// Draws u for a cell nW x nH pixels into aBits (nH rows of (nW + 7) / 8
// bytes, the leftmost pixel in the high bit). Lines run through the cell's
// centre and reach the edges they name, light, heavy and double in
// proportion to the cell's height (the same in a cell of one width and of
// two, so that the normal and the wide font join); arcs, diagonals, dashes,
// blocks, eighths, quadrants and shades as their names say. False, aBits
// untouched, for a character it does not draw or an empty cell.
bool DrawBoxGlyph(char32_t u, int nW, int nH, std::vector<unsigned char>& aBits);

}  // namespace fontexport
