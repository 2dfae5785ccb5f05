// Benchmark (prints figures, asserts no timing): the zenkaku file's 8836
// codes drawn at Y 18 the way the rasterizer draws them, a first pass that
// rasterises and a second that finds every glyph in the cache, beside
// otf2bdf converting the same face at the same em when it is installed.
#include "gdi_fixture.h"
#include "gdi/gdi_surface.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace gditest;

namespace {

// Returns the ink of all the codes together, a sum by which two passes can be compared. nWidth
// must be a multiple of 16, because GetBitmapBits gives rows of whole 16-bit words.
long DrawZenkaku(HDC hdc, HBITMAP hbm, int nWidth, int nHeight, int nCell) {
    std::vector<BYTE> aBits((size_t)nWidth / 8 * nHeight);
    long nInk = 0;
    for (int row = 0x21; row <= 0x7E; ++row)
        for (int col = 0x21; col <= 0x7E; ++col) {
            // JIS to Shift-JIS: two rows share a lead byte, the odd one taking the lower trail
            // bytes. 0x2121 becomes 0x81 0x40, and 0x467C becomes 0x93 0xFA. Leads jump from 0x9F
            // to 0xE0 after row 0x5E, and trails skip 0x7F from column 0x60 on.
            int lead = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
            int trail = col + ((row & 1) ? (col >= 0x60 ? 0x20 : 0x1F) : 0x7E);
            char sz[3] = {(char)lead, (char)trail, 0};
            // Without this the ink of the code before would be counted again.
            PatBlt(hdc, 0, 0, nWidth, nHeight, BLACKNESS);
            SetTextJustification(hdc, 0, 0);
            int w = LOWORD(GetTextExtent(hdc, sz, 2));
            TextOut(hdc, (2 * nCell - w) / 2, 0, sz, 2);
            GetBitmapBits(hbm, (LONG)aBits.size(), aBits.data());
            for (BYTE b : aBits) nInk += __builtin_popcount(b);
        }
    return nInk;
}

double Ms(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

TEST(Benchmark, ZenkakuFileAtY18) {
    LOGFONT lf = MakeLogFont("IPAGothic", 18, SHIFTJIS_CHARSET);
    lf.lfWidth = 9;
    HDC hdc = CreateCompatibleDC(nullptr);
    HFONT hf = CreateFontIndirect(&lf);
    HGDIOBJ hFontOld = SelectObject(hdc, hf);
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    // Rounds up to whole 16-bit words: a sum of 36 gives 48.
    int nWidth = (2 * tm.tmMaxCharWidth + tm.tmOverhang + 15) / 16 * 16;
    HBITMAP hbm = CreateBitmap(nWidth, tm.tmHeight, 1, 1, nullptr);
    HGDIOBJ hbmOld = SelectObject(hdc, hbm);
    // White text on black makes the set bits the ink, which is what DrawZenkaku counts.
    SetBkColor(hdc, 0);
    SetTextColor(hdc, 0xFFFFFF);
    auto t0 = std::chrono::steady_clock::now();
    long nFirst = DrawZenkaku(hdc, hbm, nWidth, tm.tmHeight, 9);
    double msFirst = Ms(t0);
    t0 = std::chrono::steady_clock::now();
    long nSecond = DrawZenkaku(hdc, hbm, nWidth, tm.tmHeight, 9);
    double msSecond = Ms(t0);
    EXPECT_EQ(nFirst, nSecond);
    EXPECT_GT(nFirst, 0);
    printf("[ figures  ] 8836 zenkaku codes at Y 18 (em %d): first pass %.1f ms, cached pass %.1f ms\n",
           gdi::RealisedEmPixels(hdc), msFirst, msSecond);
    const char* pszBin = getenv("TOBAXIL_BINARY_DIR");
    std::string sOut = std::string(pszBin ? pszBin : ".") + "/gdi_benchmark_otf2bdf.bdf";
    // At 72 dots per inch a point is a pixel, so -p takes the em in pixels directly.
    std::string sCmd = "otf2bdf -p " + std::to_string(gdi::RealisedEmPixels(hdc)) + " -r 72 -l '12288_40959' -o " +
                       sOut + " /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf >/dev/null 2>&1";
    // As the exit status is not used, the output file is the only sign of success, and one left by
    // an earlier run would pass for a result.
    remove(sOut.c_str());
    t0 = std::chrono::steady_clock::now();
    (void)!system(sCmd.c_str());  // otf2bdf's exit status is not 0 even when it succeeds
    double msOtf = Ms(t0);
    // No file means otf2bdf gave nothing, for instance because it is not installed; its line is
    // then left out and the test still passes.
    if (FILE* fp = fopen(sOut.c_str(), "r")) {
        char szLine[256];
        int nGlyphs = 0;
        while (fgets(szLine, sizeof szLine, fp))
            if (strncmp(szLine, "STARTCHAR", 9) == 0) ++nGlyphs;
        fclose(fp);
        printf("[ figures  ] otf2bdf at the same em, U+3000-U+9FFF: %d glyphs in %.1f ms (%.1f us each; ours %.1f)\n",
               nGlyphs, msOtf, nGlyphs ? 1000 * msOtf / nGlyphs : 0.0, 1000 * msFirst / 8836);
        remove(sOut.c_str());
    }
    // The old objects go back first, since a font or bitmap should not be deleted while it is
    // selected into a DC.
    SelectObject(hdc, hbmOld);
    SelectObject(hdc, hFontOld);
    DeleteObject(hbm);
    DeleteObject(hf);
    DeleteDC(hdc);
}

}  // namespace
