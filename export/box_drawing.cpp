// box_drawing.cpp: lines, arcs, diagonals, dashes, blocks and shades drawn
// for the cell. A line is a stroke through the cell's centre from an edge to
// the centre, long enough to cover the strokes it meets there; double lines
// are two light strokes a light stroke apart, which turn corners inside and
// outside as the character's name says.
#include "export/box_drawing.h"

#include <algorithm>
#include <cmath>

namespace fontexport {
namespace {

enum { kNone = 0, kLight = 1, kHeavy = 2, kDouble = 3 };
enum { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };

// The weight of each arm of U+2500 to U+257F, two bits an arm: left, right,
// up, down from the low bits (0 for the dashes, arcs and diagonals, drawn
// apart). Made from the characters' names.
const unsigned char kArms[128] = {
    0x05, 0x0A, 0x50, 0xA0, 0x00, 0x00, 0x00, 0x00,  // U+2500
    0x00, 0x00, 0x00, 0x00, 0x44, 0x48, 0x84, 0x88,  // U+2508
    0x41, 0x42, 0x81, 0x82, 0x14, 0x18, 0x24, 0x28,  // U+2510
    0x11, 0x12, 0x21, 0x22, 0x54, 0x58, 0x64, 0x94,  // U+2518
    0xA4, 0x68, 0x98, 0xA8, 0x51, 0x52, 0x61, 0x91,  // U+2520
    0xA1, 0x62, 0x92, 0xA2, 0x45, 0x46, 0x49, 0x4A,  // U+2528
    0x85, 0x86, 0x89, 0x8A, 0x15, 0x16, 0x19, 0x1A,  // U+2530
    0x25, 0x26, 0x29, 0x2A, 0x55, 0x56, 0x59, 0x5A,  // U+2538
    0x65, 0x95, 0xA5, 0x66, 0x69, 0x96, 0x99, 0x6A,  // U+2540
    0x9A, 0xA6, 0xA9, 0xAA, 0x00, 0x00, 0x00, 0x00,  // U+2548
    0x0F, 0xF0, 0x4C, 0xC4, 0xCC, 0x43, 0xC1, 0xC3,  // U+2550
    0x1C, 0x34, 0x3C, 0x13, 0x31, 0x33, 0x5C, 0xF4,  // U+2558
    0xFC, 0x53, 0xF1, 0xF3, 0x4F, 0xC5, 0xCF, 0x1F,  // U+2560
    0x35, 0x3F, 0x5F, 0xF5, 0xFF, 0x00, 0x00, 0x00,  // U+2568
    0x00, 0x00, 0x00, 0x00, 0x01, 0x10, 0x04, 0x40,  // U+2570
    0x02, 0x20, 0x08, 0x80, 0x09, 0x90, 0x06, 0x60,  // U+2578
};

struct SPAN {
    int lo, hi;  // [lo, hi)
};

class CANVAS {
public:
    CANVAS(int w, int h, std::vector<unsigned char>& aBits) : m_w(w), m_h(h), m_nRow((w + 7) / 8), m_aBits(aBits) {
        m_aBits.assign((size_t)m_nRow * (size_t)h, 0);
    }
    int W() const { return m_w; }
    int H() const { return m_h; }
    void Fill(int x0, int y0, int x1, int y1) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, m_w), y1 = std::min(y1, m_h);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) m_aBits[(size_t)y * m_nRow + x / 8] |= (unsigned char)(0x80 >> (x % 8));
    }
    // A rectangle given along an arm's axis and across it.
    void FillArm(bool bHorizontal, SPAN along, SPAN across) {
        if (bHorizontal) Fill(along.lo, across.lo, along.hi, across.hi);
        else Fill(across.lo, along.lo, across.hi, along.hi);
    }

private:
    int m_w, m_h, m_nRow;
    std::vector<unsigned char>& m_aBits;
};

// Stroke widths by the cell's height alone, so that a cell of one width and
// one of two draw the same lines.
struct PEN {
    int t, th;  // light, heavy
    explicit PEN(int h) : t(std::max(1, (h + 8) / 17)), th(2 * std::max(1, (h + 8) / 17)) {}
    // The whole stroke of a weight about centre c (both lines of a double).
    SPAN Stroke(int nWeight, int c) const {
        int n = nWeight == kHeavy ? th : nWeight == kDouble ? 3 * t : t;
        return {c - n / 2, c - n / 2 + n};
    }
    // Line i (0: toward the lower coordinates) of a double stroke.
    SPAN DoubleLine(int c, int i) const {
        int lo = c - 3 * t / 2 + 2 * t * i;
        return {lo, lo + t};
    }
};

int ArmWeight(unsigned char arms, int nDir) { return (arms >> (2 * nDir)) & 3; }

// Draws the arm of direction nDir of a character whose arms are given.
void DrawArm(CANVAS& c, const PEN& pen, unsigned char arms, int nDir) {
    const int nWeight = ArmWeight(arms, nDir);
    if (nWeight == kNone) return;
    const bool bHorizontal = nDir == kLeft || nDir == kRight;
    const bool bPositive = nDir == kRight || nDir == kDown;
    const int nSize = bHorizontal ? c.W() : c.H();
    const int ca = nSize / 2, cp = (bHorizontal ? c.H() : c.W()) / 2;
    const int aPerp[2] = {ArmWeight(arms, bHorizontal ? kUp : kLeft), ArmWeight(arms, bHorizontal ? kDown : kRight)};
    const bool bOpposite = ArmWeight(arms, nDir ^ 1) != kNone;
    const SPAN dbl = pen.Stroke(kDouble, ca);
    // The arm reaches from its edge to the inner end of reach: its low end
    // for an arm toward the higher coordinates, its high end otherwise.
    auto Along = [&](SPAN reach) { return bPositive ? SPAN{reach.lo, nSize} : SPAN{0, reach.hi}; };
    const SPAN centre = {ca, ca};
    // The double line on the arm's side: its low end for an arm toward the
    // higher coordinates, its high end otherwise (as Along takes them).
    const SPAN nearLine = {dbl.lo + 2 * pen.t, dbl.lo + pen.t};
    if (nWeight != kDouble) {
        SPAN reach = centre;
        bool bAny = false;
        for (int k = 0; k < 2; ++k) {
            if (aPerp[k] == kNone) continue;
            SPAN s = pen.Stroke(aPerp[k], ca);
            reach = bAny ? SPAN{std::min(reach.lo, s.lo), std::max(reach.hi, s.hi)} : s;
            bAny = true;
        }
        // Below a double line that runs on both sides it stops at the near line.
        if (aPerp[0] == kDouble && aPerp[1] == kDouble && !bOpposite) reach = nearLine;
        c.FillArm(bHorizontal, Along(reach), pen.Stroke(nWeight, cp));
        return;
    }
    for (int i = 0; i < 2; ++i) {
        const int nToward = aPerp[i], nOther = aPerp[1 - i];
        SPAN reach = centre;
        if (nToward == kDouble) reach = nearLine;  // an inside corner
        else if (nToward != kNone) reach = pen.Stroke(nToward, ca);
        else if (nOther == kDouble) reach = dbl;  // an outside corner: to the far line
        else if (nOther != kNone) reach = pen.Stroke(nOther, ca);
        c.FillArm(bHorizontal, Along(reach), pen.DoubleLine(cp, i));
    }
}

// A light or heavy line broken into n dashes, which tile from cell to cell.
void DrawDashes(CANVAS& c, const PEN& pen, bool bHorizontal, int nWeight, int n) {
    const int nSize = bHorizontal ? c.W() : c.H();
    const SPAN across = pen.Stroke(nWeight, (bHorizontal ? c.H() : c.W()) / 2);
    for (int i = 0; i < n; ++i) {
        int a0 = i * nSize / n, a1 = (i + 1) * nSize / n;
        int nGap = std::max(1, (a1 - a0) / 3);
        c.FillArm(bHorizontal, {a0 + nGap / 2, a1 - (nGap - nGap / 2)}, across);
    }
}

// Marks a t x t square about each of the points of a path, so that a
// curve or a slanted line stays connected.
template <typename POINT_AT>
void DrawPath(CANVAS& c, int t, int nSteps, POINT_AT pointAt) {
    for (int k = 0; k <= nSteps; ++k) {
        double x, y;
        pointAt((double)k / nSteps, x, y);
        int x0 = (int)std::lround(x - t / 2.0), y0 = (int)std::lround(y - t / 2.0);
        c.Fill(x0, y0, x0 + t, y0 + t);
    }
}

// An arc joining two arms (sx, sy: the directions, +1 right or down, -1
// left or up) through a quarter circle, with straight lines to the edges.
void DrawArc(CANVAS& c, const PEN& pen, int sx, int sy) {
    const SPAN vx = pen.Stroke(kLight, c.W() / 2), hy = pen.Stroke(kLight, c.H() / 2);
    const double xc = (vx.lo + vx.hi) / 2.0, yc = (hy.lo + hy.hi) / 2.0;
    const double r = std::max(0.0, std::min(sx > 0 ? c.W() - xc : xc, sy > 0 ? c.H() - yc : yc) - pen.t / 2.0);
    const double ox = xc + sx * r, oy = yc + sy * r;  // the circle's centre
    DrawPath(c, pen.t, 64, [&](double f, double& x, double& y) {
        double a = f * M_PI / 2;
        x = ox - sx * r * std::cos(a);
        y = oy - sy * r * std::sin(a);
    });
    int yEnd = (int)std::lround(oy);  // the vertical line from the arc to its edge
    if (sy > 0) c.Fill(vx.lo, yEnd, vx.hi, c.H());
    else c.Fill(vx.lo, 0, vx.hi, yEnd + 1);
    int xEnd = (int)std::lround(ox);
    if (sx > 0) c.Fill(xEnd, hy.lo, c.W(), hy.hi);
    else c.Fill(0, hy.lo, xEnd + 1, hy.hi);
}

void DrawDiagonal(CANVAS& c, const PEN& pen, bool bRising) {
    const double w = c.W(), h = c.H();
    DrawPath(c, pen.t, 2 * (c.W() + c.H()), [&](double f, double& x, double& y) {
        x = bRising ? w - f * w : f * w;
        y = f * h;
    });
}

// Eighths of a side, rounded, so that complementary blocks meet.
int Eighths(int nSize, int n) { return (nSize * n + 4) / 8; }

void DrawBlock(CANVAS& c, char32_t u) {
    const int w = c.W(), h = c.H(), xm = Eighths(w, 4), ym = Eighths(h, 4);
    if (u == 0x2580) c.Fill(0, 0, w, ym);
    else if (u >= 0x2581 && u <= 0x2588) c.Fill(0, h - Eighths(h, (int)(u - 0x2580)), w, h);
    else if (u >= 0x2589 && u <= 0x258F) c.Fill(0, 0, Eighths(w, (int)(0x2590 - u)), h);
    else if (u == 0x2590) c.Fill(xm, 0, w, h);
    else if (u >= 0x2591 && u <= 0x2593) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool bLight = x % 2 == 0 && y % 2 == 0, bMedium = (x + y) % 2 == 0;
                bool bInk = u == 0x2591 ? bLight : u == 0x2592 ? bMedium : !(x % 2 == 1 && y % 2 == 1);
                if (bInk) c.Fill(x, y, x + 1, y + 1);
            }
    } else if (u == 0x2594) c.Fill(0, 0, w, Eighths(h, 1));
    else if (u == 0x2595) c.Fill(w - Eighths(w, 1), 0, w, h);
    else {
        // Quadrants, bits: upper left, upper right, lower left, lower right.
        static const unsigned char kQuadrants[10] = {0x4, 0x8, 0x1, 0xD, 0x9, 0x7, 0xB, 0x2, 0x6, 0xE};
        unsigned char q = kQuadrants[u - 0x2596];
        if (q & 1) c.Fill(0, 0, xm, ym);
        if (q & 2) c.Fill(xm, 0, w, ym);
        if (q & 4) c.Fill(0, ym, xm, h);
        if (q & 8) c.Fill(xm, ym, w, h);
    }
}

}  // namespace

bool IsDrawnBoxChar(char32_t u) { return u >= 0x2500 && u <= 0x259F; }

bool DrawBoxGlyph(char32_t u, int nW, int nH, std::vector<unsigned char>& aBits) {
    if (!IsDrawnBoxChar(u) || nW <= 0 || nH <= 0) return false;
    CANVAS c(nW, nH, aBits);
    const PEN pen(nH);
    if (u >= 0x2580) {
        DrawBlock(c, u);
        return true;
    }
    switch (u) {
    case 0x2504: case 0x2505: DrawDashes(c, pen, true, u == 0x2504 ? kLight : kHeavy, 3); return true;
    case 0x2506: case 0x2507: DrawDashes(c, pen, false, u == 0x2506 ? kLight : kHeavy, 3); return true;
    case 0x2508: case 0x2509: DrawDashes(c, pen, true, u == 0x2508 ? kLight : kHeavy, 4); return true;
    case 0x250A: case 0x250B: DrawDashes(c, pen, false, u == 0x250A ? kLight : kHeavy, 4); return true;
    case 0x254C: case 0x254D: DrawDashes(c, pen, true, u == 0x254C ? kLight : kHeavy, 2); return true;
    case 0x254E: case 0x254F: DrawDashes(c, pen, false, u == 0x254E ? kLight : kHeavy, 2); return true;
    case 0x256D: DrawArc(c, pen, 1, 1); return true;
    case 0x256E: DrawArc(c, pen, -1, 1); return true;
    case 0x256F: DrawArc(c, pen, -1, -1); return true;
    case 0x2570: DrawArc(c, pen, 1, -1); return true;
    case 0x2571: DrawDiagonal(c, pen, true); return true;
    case 0x2572: DrawDiagonal(c, pen, false); return true;
    case 0x2573: DrawDiagonal(c, pen, true), DrawDiagonal(c, pen, false); return true;
    default: break;
    }
    const unsigned char arms = kArms[u - 0x2500];
    for (int nDir = kLeft; nDir <= kDown; ++nDir) DrawArm(c, pen, arms, nDir);
    return true;
}

}  // namespace fontexport
