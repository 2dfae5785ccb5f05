// tobaxil-batch --specimen: the picture of a 9 x 18 run's files compared
// pixel for pixel with the files' own bitmaps, cell by cell of whole pages
// (the alphabet file, page 2 of the zenkaku file, the first page of the
// Unicode file): a glyph's ink lies where its BBX puts it relative to the
// red baseline tick, at 1:1 and at x2; a code without a glyph is hatched,
// a blank glyph white. Bad picture names and choices fail at once with a
// message and leave no file.
#include <gtest/gtest.h>

#include "batch_support.h"
#include "dialog/glyphtable.h"
#include "export/bdf_font.h"
#include "export/glyph_picture.h"
#include "gdi/gdi_surface.h"

#include <unistd.h>

#include <map>

using batchtest::RESULT;
using batchtest::RunBatch;
using batchtest::TempDir;
namespace fs = std::filesystem;

namespace {

const uint32_t kInk = 0x000000, kPaper = 0xFFFFFF, kBaseline = 0xE00000;
const uint32_t kAbsentLight = 0xC8C8C8, kAbsentDark = 0x808080;

// The page's pixel at (x, y).
uint32_t At(const gdi::Surface& s, int x, int y) { return s.aPixels[(size_t)y * s.nWidth + x] & 0xFFFFFF; }

struct CELL_CHECK {
    int nGlyphs = 0, nBlank = 0, nAbsent = 0;
};

// Checks every cell of the picture of page iPage of the font (whose text is
// sText) and counts what it found.
void CheckPage(const gdi::Surface& png, const std::string& sText, int iPage, CELL_CHECK& found) {
    fontexport::BDF_FONT font;
    std::string sError;
    ASSERT_TRUE(fontexport::ParseBdf(sText, "font", font, sError)) << sError;
    std::map<long, const fontexport::BDF_GLYPH*> glyphs;
    for (const fontexport::BDF_GLYPH& g : font.aGlyphs) glyphs.emplace(g.nCode, &g);
    char szError[200];
    ASSERT_TRUE(SpecimenOpenText(sText.data(), sText.size(), "font", szError, sizeof szError)) << szError;
    GLYPHTABLE_LAYOUT layout;
    GLYPHTABLE_Layout(&layout);
    ASSERT_EQ(layout.cxPage, png.nWidth);
    ASSERT_EQ(layout.cyPage, png.nHeight);
    const int nW = font.nBoxW, nH = layout.nBoxH, xOrigin = -font.nBoxX;
    const long nFirst = SpecimenPageFirst(iPage);
    for (int iCell = 0; iCell < 256; ++iCell) {
        const long nCode = nFirst + iCell;
        SCOPED_TRACE(testing::Message() << "code " << std::hex << nCode);
        int xCell, yCell;
        GLYPHTABLE_CellOrigin(&layout, iCell, &xCell, &yCell);
        const int x1 = xCell + layout.xBox1, x2 = xCell + layout.xBox2, y0 = yCell + layout.yBox;
        // The baseline: the one red row left of the 1:1 box, two left of the x2 box.
        std::vector<int> aTick1, aTick2;
        for (int y = 0; y < 2 * nH; ++y) {
            if (y < nH && At(png, x1 - 1, y0 + y) == kBaseline) aTick1.push_back(y);
            if (At(png, x2 - 1, y0 + y) == kBaseline) aTick2.push_back(y);
        }
        ASSERT_EQ(1u, aTick1.size());
        const int yBase = aTick1[0];
        ASSERT_EQ((std::vector<int>{2 * yBase, 2 * yBase + 1}), aTick2);
        auto it = glyphs.find(nCode);
        if (it == glyphs.end()) {
            int nLight = 0, nDark = 0;
            for (int y = 0; y < 2 * nH; ++y)
                for (int x = 0; x < 2 * nW; ++x) {
                    for (uint32_t c :
                         {y < nH && x < nW ? At(png, x1 + x, y0 + y) : kAbsentLight, At(png, x2 + x, y0 + y)}) {
                        ASSERT_TRUE(c == kAbsentLight || c == kAbsentDark) << x << "," << y << ": " << std::hex << c;
                        (c == kAbsentLight ? nLight : nDark)++;
                    }
                }
            EXPECT_GT(nDark, 0);
            ++found.nAbsent;
            continue;
        }
        const fontexport::BDF_GLYPH& g = *it->second;
        int nInk = 0;
        for (int y = 0; y < nH; ++y)
            for (int x = 0; x < nW; ++x) {
                // Box row y lies yBase - y rows above the row the glyph's BBX y 0 stands on.
                const int gx = x - xOrigin - g.nX, gy = g.nH - 1 - (yBase - y - g.nY);
                const bool bInk = g.Ink(gx, gy);
                nInk += bInk;
                const uint32_t c = bInk ? kInk : kPaper;
                ASSERT_EQ(c, At(png, x1 + x, y0 + y)) << "1:1 at " << x << "," << y;
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(c, At(png, x2 + 2 * x + k % 2, y0 + 2 * y + k / 2)) << "x2 at " << x << "," << y;
            }
        ++(nInk ? found.nGlyphs : found.nBlank);
    }
}

struct PAGE_CASE {
    const char* pszKind;
    int nPage;
    std::string sFile;
    int nMinGlyphs, nMinBlank, nMinAbsent;
};

}  // namespace

TEST(Specimen, EveryCellOfAPageShowsTheFilesBitmaps) {
    TempDir dir;
    const std::string sOut = dir.Path().string();
    const PAGE_CASE kCases[] = {
        {"a", 1, "ipag.a18", 150, 1, 0},       // the space (and others) blank
        {"k", 2, "ipag.k18", 40, 10, 162},     // 2221-227E held, the rest of the page none
        {"u", 1, "ipag.u18.bdf", 150, 1, 32},  // U+0000-001F none
    };
    for (const PAGE_CASE& c : kCases) {
        SCOPED_TRACE(c.sFile);
        const fs::path png = dir.Path() / (std::string(c.pszKind) + ".png");
        RESULT r = RunBatch({"--font=IPA Gothic", "-x", "9", "-y", "18", "--name=ipag", "--output-dir=" + sOut,
                             "--unicode", "--specimen=" + png.string(), std::string("--specimen-of=") + c.pszKind,
                             "--specimen-page=" + std::to_string(c.nPage)});
        ASSERT_EQ(0, r.nExit) << r.sErr;
        EXPECT_NE(std::string::npos, r.sOut.find("glyph table of " + c.sFile + ", page " + std::to_string(c.nPage)))
            << r.sOut;
        gdi::Surface surface;
        ASSERT_TRUE(gdi::LoadPng(png.string(), surface));
        CELL_CHECK found;
        CheckPage(surface, batchtest::ReadAll(dir.Path() / c.sFile), c.nPage - 1, found);
        EXPECT_GE(found.nGlyphs, c.nMinGlyphs);
        EXPECT_GE(found.nBlank, c.nMinBlank);
        EXPECT_GE(found.nAbsent, c.nMinAbsent);
        EXPECT_EQ(256, found.nGlyphs + found.nBlank + found.nAbsent);
    }
}

TEST(Specimen, AUnicodeFileNamesItsRanges) {
    TempDir dir;
    RESULT r =
        RunBatch({"--font=IPA Gothic", "-x", "9", "-y", "18", "--name=ipag", "--output-dir=" + dir.Path().string(),
                  "--unicode", "--specimen=" + (dir.Path() / "w.png").string(), "--specimen-of=w"});
    ASSERT_EQ(0, r.nExit) << r.sErr;
    // The wide file's first page: the symbols of JIS X 0208 from U+00A1 on.
    EXPECT_NE(std::string::npos, r.sOut.find("glyph table of ipag.w18.bdf, page 1 of ")) << r.sOut;
    EXPECT_NE(std::string::npos, r.sOut.find(" (U+0000-00FF), in " + (dir.Path() / "w.png").string() +
                                             "; it holds U+00A1-00A4 U+00A7-00A8 "))
        << r.sOut;
    EXPECT_NE(std::string::npos, r.sOut.find(" U+FF01-FF60 U+FFE0-FFE5 ")) << r.sOut;
    EXPECT_NE(std::string::npos, r.sOut.find(" U+2A6B2\n")) << r.sOut;  // beyond the Basic Multilingual Plane
}

TEST(Specimen, BadNamesAndChoicesFailAtOnceAndLeaveNoFile) {
    TempDir dir;
    const std::string sOut = dir.Path().string();
    fs::create_directory(dir.Path() / "adir");
    fs::create_directory(dir.Path() / "closed");
    fs::permissions(dir.Path() / "closed", fs::perms::owner_read | fs::perms::owner_exec);
    const std::string kBad = "tobaxil-batch: ";
    const struct {
        std::vector<std::string> aArgs;
        int nExit;
        std::string sError;
    } kCases[] = {
        {{"--specimen=" + sOut + "/adir"}, 2, kBad + "--specimen: '" + sOut + "/adir' is a directory"},
        {{"--specimen=" + sOut + "/none/t.png"},
         2,
         kBad + "--specimen: there is no directory '" + sOut + "/none' to write '" + sOut + "/none/t.png' in"},
        {{"--specimen=" + sOut + "/closed/t.png"},
         2,
         kBad + "--specimen: cannot write in '" + sOut + "/closed': Permission denied"},
        {{"--specimen="}, 2, kBad + "--specimen needs a file name"},
        {{"--specimen-of=k"}, 2, kBad + "--specimen-of needs --specimen=FILE.png"},
        {{"--specimen=" + sOut + "/t.png", "--specimen-of=x"},
         2,
         kBad + "--specimen-of takes a, r, k, u or w, not 'x'"},
        {{"--specimen=" + sOut + "/t.png", "--specimen-page=0"},
         2,
         kBad + "--specimen-page takes a page number from 1, not '0'"},
        {{"--specimen=" + sOut + "/t.png", "--specimen-page=2"},
         1,
         kBad + "--specimen-page=2: ipag.a18 has 1 page with glyphs"},
        {{"--specimen=" + sOut + "/t.png", "--specimen-of=u"},
         1,
         kBad + "--specimen-of=u: the run wrote no Unicode normal file (add --unicode)"},
        {{"--specimen=" + sOut + "/t.png", "--list-fonts"},
         2,
         kBad + "--specimen shows the files of a conversion, and this command makes none"},
    };
    const bool bRoot = geteuid() == 0;  // root writes in any directory
    for (const auto& c : kCases) {
        if (bRoot && c.sError.find("Permission denied") != std::string::npos) continue;
        std::vector<std::string> aArgs = {"--font=IPA Gothic",   "-x", "9", "-y", "18", "--name=ipag",
                                          "--output-dir=" + sOut};
        aArgs.insert(aArgs.end(), c.aArgs.begin(), c.aArgs.end());
        RESULT r = RunBatch(aArgs);
        SCOPED_TRACE(c.aArgs.back());
        EXPECT_EQ(c.nExit, r.nExit);
        EXPECT_EQ(0u, r.sErr.rfind(c.sError + "\n", 0)) << r.sErr;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".png")) << entry.path();
        EXPECT_FALSE(fs::exists(dir.Path() / "adir" / "t.png"));
    }
    fs::permissions(dir.Path() / "closed", fs::perms::owner_all);

    // Cells of 120 x 240 dots make a page of more pixels than a picture holds.
    RESULT r = RunBatch({"--font=IPA Gothic", "-x", "120", "-y", "240", "--name=big", "--hankaku-charset=NONE",
                         "--zenkaku-charset=NONE", "--output-dir=" + sOut, "--specimen=" + sOut + "/t.png"});
    EXPECT_EQ(1, r.nExit);
    EXPECT_EQ(kBad + "--specimen: a page of big.ao0 (5921 x 7952 pixels) is too large for a picture\n", r.sErr);
    EXPECT_FALSE(fs::exists(dir.Path() / "t.png"));
}
