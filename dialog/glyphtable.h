// glyphtable.h: the glyph table of a file of the last run (export/glyph_picture.h
// opens it): one page of 256 codes, 16 by 16 cells, each with its code in
// hexadecimal, the glyph at 1:1 and at x2, and the baseline marked. One
// drawing serves the system menu's Glyph table window and tobaxil-batch's
// --specimen, so that both show the same pixels.
#pragma once
#include "win16.h"

// Where everything of a page lies, in pixels of the page's bitmap.
typedef struct tagGLYPHTABLE_LAYOUT {
    int nBoxW, nBoxH;        // the file's cell: FONTBOUNDINGBOX width, ascent + descent rows
    int nAscent;             // rows above the baseline
    int xOrigin;             // the glyphs' origin column in the cell
    int nCellW, nCellH;      // a table cell with its grid line on the right and below
    int xLabel, yLabel;      // in a cell: the code's top left
    int xBox1, xBox2, yBox;  // in a cell: the top left of the 1:1 box and the x2 box
    int nHeaderH;            // the line above the grid: name, page, the page's ranges
    int cxPage, cyPage;      // the whole page
} GLYPHTABLE_LAYOUT;

// The colours: a glyph's ink and the rest of its box; the baseline ticks
// (two pixels left of each box, on the lowest row above the baseline: the
// row a glyph with BBX y offset 0 stands on); a code without a glyph has
// both boxes hatched in the two greys; the cells' surround and grid.
#define GLYPHTABLE_INK RGB(0, 0, 0)
#define GLYPHTABLE_PAPER RGB(255, 255, 255)
#define GLYPHTABLE_BASELINE RGB(224, 0, 0)
#define GLYPHTABLE_ABSENT_LIGHT RGB(200, 200, 200)
#define GLYPHTABLE_ABSENT_DARK RGB(128, 128, 128)
#define GLYPHTABLE_SURROUND RGB(232, 236, 244)
#define GLYPHTABLE_GRID RGB(96, 96, 128)

// The layout of the open file's pages.
void GLYPHTABLE_Layout(GLYPHTABLE_LAYOUT* pLayout);
// The top left of cell iCell (0 to 255, row by row) in the page.
void GLYPHTABLE_CellOrigin(const GLYPHTABLE_LAYOUT* pLayout, int iCell, int* px, int* py);
// Page iPage (0 on) of the open file drawn into a new colour bitmap of
// cxPage x cyPage; 0 for a page the file has not, or one too large for a
// bitmap (more than 32 million pixels).
HBITMAP GLYPHTABLE_Render(int iPage);
