// The Unicode files of a run: what FreeType sees in them, the code point of
// every kind of code, the made back-slash, and the rules of their making on
// small fonts of our own.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <iconv.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "export/bdf_font.h"
#include "export/box_drawing.h"
#include "export/char_width.h"
#include "export/code_points.h"
#include "export/unicode_fonts.h"

namespace fs = std::filesystem;
using namespace fontexport;

namespace {

// mkdtemp writes the chosen name over the X's, so the template has to be a writable array. A
// failure gives an empty string; on success the caller owns the directory and removes it.
std::string MakeTempDir() {
    char sz[] = "/tmp/tobaxil-export-test.XXXXXX";
    return mkdtemp(sz) ? sz : "";
}

// One tobaxil-batch run on IPA Gothic, 9 x 18, with the Unicode files.
bool RunBatch(const std::string& sDir, const std::string& sExtra) {
    // Needs TOBAXIL_BINARY_DIR in the environment. The single quotes keep a path with spaces in
    // one piece, while sExtra goes in unquoted and may hold several options.
    std::string sCmd = std::string("'") + std::getenv("TOBAXIL_BINARY_DIR") +
                       "/tobaxil-batch' --quiet --font='IPA Gothic' -x 9 -y 18 --name=ipag --output-dir='" + sDir +
                       "' --unicode " + sExtra + " >/dev/null 2>&1";
    // The result is a wait status, not an exit code: -1 means no child was started, and a run
    // ended by a signal counts as a failure as well.
    int n = std::system(sCmd.c_str());
    return n != -1 && WIFEXITED(n) && WEXITSTATUS(n) == 0;
}

// Linear search that gives the first match, or null when the code is absent. The pointer leads
// into font.aGlyphs and lasts only until that vector changes.
const BDF_GLYPH* Find(const BDF_FONT& font, long nCode) {
    for (const BDF_GLYPH& g : font.aGlyphs)
        if (g.nCode == nCode) return &g;
    return nullptr;
}

// The cells xterm gives a character: none, one (the ambiguous ones too), two.
int Cells(long u) {
    const CELL_WIDTH w = CellWidthOf((char32_t)u);
    return w == CELL_WIDTH::NONE ? 0 : w == CELL_WIDTH::WIDE ? 2 : 1;
}

// The code points a font of the tests maps (IPA Gothic unless told), through
// FreeType in the test itself.
class FontMap {
public:
    explicit FontMap(const char* pszFile = "ipag.ttf") {
        const std::string sFile = std::string(std::getenv("TOBAXIL_BINARY_DIR")) + "/tests/fonts/" + pszFile;
        if (FT_Init_FreeType(&m_library) == 0 && FT_New_Face(m_library, sFile.c_str(), 0, &m_face) != 0)
            m_face = nullptr;
    }
    ~FontMap() {
        if (m_face) FT_Done_Face(m_face);
        if (m_library) FT_Done_FreeType(m_library);
    }
    bool Loaded() const { return m_face != nullptr; }
    bool Maps(long u) const { return m_face && FT_Get_Char_Index(m_face, (FT_ULong)u) != 0; }
    // True for a full-width design: an advance of the whole em.
    bool FullWidth(long u) const {
        return m_face && FT_Load_Char(m_face, (FT_ULong)u, FT_LOAD_NO_SCALE) == 0 &&
               m_face->glyph->advance.x >= m_face->units_per_EM;
    }
    std::vector<long> All() const {
        std::vector<long> a;
        FT_UInt gi = 0;
        for (FT_ULong u = FT_Get_First_Char(m_face, &gi); gi != 0; u = FT_Get_Next_Char(m_face, u, &gi))
            a.push_back((long)u);
        return a;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

std::string ReadWhole(const std::string& sPath) {
    std::ifstream in(sPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The two fonts the export makes of the sources' texts (null: no such
// file), through its one path; the texts it hands on are kept in
// psNormal and psWide when given.
// With pFacts (and sRunName), every source is of that realised font; with
// pRun, what the run rendered beyond its files.
void MakeFonts(const BDF_FONT* apSource[3], const int anCodePage[3], bool bBackSlash, bool bBackQuote, BDF_FONT& normal,
               BDF_FONT& wide, std::string* psWide = nullptr, const FONT_FACTS* pFacts = nullptr,
               const std::string& sRunName = "", const RUN_CODE_POINTS* pRun = nullptr) {
    UNICODE_REQUEST request;
    if (pRun) request.run = *pRun;
    const char* apszName[3] = {"/nowhere/f.a4", "/nowhere/f.r4", "/nowhere/f.k4"};
    for (int i = 0; i < 3; ++i)
        if (apSource[i])
            request.aSource[i] = {apszName[i], anCodePage[i], std::make_shared<std::string>(FormatBdf(*apSource[i])),
                                  pFacts ? *pFacts : FONT_FACTS()};
    request.sRunName = sRunName;
    request.bBackSlash = bBackSlash;
    request.bBackQuote = bBackQuote;
    normal = BDF_FONT();
    wide = BDF_FONT();
    std::string sError;
    bool bOk =
        MakeUnicodeFiles(request, sError, [&](const std::string&, const std::string& sPath, const std::shared_ptr<const std::string>& pText) {
            const std::string& sText = *pText;
            const bool bWide = sPath.find(".w") != std::string::npos;
            if (bWide && psWide) *psWide = sText;
            std::string sReadError;
            EXPECT_TRUE(ParseBdf(sText, sPath, bWide ? wide : normal, sReadError)) << sReadError;
            return true;
        });
    EXPECT_TRUE(bOk) << sError;
}

// The code point of bytes in a code page, by iconv in the test itself; -1
// for none.
long IconvCodePoint(const char* pszCodePage, const std::string& sBytes) {
    iconv_t cd = iconv_open("UTF-32LE", pszCodePage);
    if (cd == (iconv_t)-1) return -1;
    std::string sIn = sBytes;
    unsigned char aby[8];
    char* pIn = sIn.data();
    char* pOut = reinterpret_cast<char*>(aby);
    size_t nIn = sIn.size(), nOut = sizeof(aby);
    const bool bOk = iconv(cd, &pIn, &nIn, &pOut, &nOut) != (size_t)-1 && nIn == 0 && nOut == 4;
    iconv_close(cd);
    return bOk ? (long)aby[0] | (long)aby[1] << 8 | (long)aby[2] << 16 | (long)aby[3] << 24 : -1;
}

// The code point of a JIS X 0208 code as the tables give it: JIS X 0208
// through EUC-JP-MS (the table code page 932 follows) for rows up to 0x74;
// beyond them, where only code page 932 assigns (the NEC-selected IBM
// rows), its Shift-JIS pair, counted row by row.
long OracleOfJis(unsigned nJis) {
    const unsigned row = nJis >> 8, col = nJis & 0xFF;
    if (row <= 0x74) return IconvCodePoint("EUC-JP-MS", std::string{(char)(row | 0x80), (char)(col | 0x80)});
    const unsigned nPair = (row - 0x21) / 2;  // two rows a lead byte
    const unsigned lead = 0x81 + nPair + (0x81 + nPair >= 0xA0 ? 0x40 : 0);
    const unsigned k = (row - 0x21) % 2 * 94 + (col - 0x21);  // 188 trail bytes, 0x7F skipped
    const unsigned trail = 0x40 + k + (0x40 + k >= 0x7F ? 1 : 0);
    return IconvCodePoint("CP932", std::string{(char)lead, (char)trail});
}

// A table of the test copy of IPA Gothic, as FreeType reads it.
std::string IpaGothicTable(FT_ULong tag) {
    const char* pszBin = std::getenv("TOBAXIL_BINARY_DIR");
    const std::string sPath = std::string(pszBin ? pszBin : ".") + "/tests/fonts/ipag.ttf";
    FT_Library library;
    FT_Face face;
    std::string s;
    if (FT_Init_FreeType(&library) != 0) return s;
    FT_ULong cb = 0;
    if (FT_New_Face(library, sPath.c_str(), 0, &face) == 0) {
        if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &cb) == 0) {
            s.resize(cb);
            FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte*>(s.data()), &cb);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return s;
}

class UnicodeRun : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tests share one run of the tool and the five fonts
    // read from it. They must treat s_aFont as read-only, or the outcome would hang on their
    // order.
    static void SetUpTestSuite() {
        s_sDir = MakeTempDir();
        ASSERT_TRUE(RunBatch(s_sDir, "")) << "tobaxil-batch --unicode failed";
        std::string sError;
        // The order here fixes the indices the tests use: 0 to 2 are the source files, 3 and 4 the
        // Unicode files made from them.
        const char* apszName[5] = {"ipag.a18", "ipag.r18", "ipag.k18", "ipag.u18.bdf", "ipag.w18.bdf"};
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(ReadBdf(s_sDir + "/" + apszName[i], s_aFont[i], sError)) << sError;
    }
    static void TearDownTestSuite() {
        // With an error_code remove_all does not throw, so a failed clean-up cannot fail the
        // suite.
        std::error_code ec;
        fs::remove_all(s_sDir, ec);
    }
    static std::string s_sDir;
    static BDF_FONT s_aFont[5];  // alphabet, hankaku, zenkaku, normal, wide
};
std::string UnicodeRun::s_sDir;
BDF_FONT UnicodeRun::s_aFont[5];

TEST_F(UnicodeRun, FreeTypeFindsTheCharactersWithInkThroughAUnicodeCharmap) {
    FT_Library library;
    ASSERT_EQ(0, FT_Init_FreeType(&library));
    const struct {
        const char* pszFile;
        unsigned long uCode;
    } aCase[] = {
        {"ipag.w18.bdf", 0x65E5},  // 日
        {"ipag.u18.bdf", 0xFF71},  // ｱ
        {"ipag.u18.bdf", 0x00E9},  // é
    };
    for (const auto& c : aCase) {
        SCOPED_TRACE(std::string(c.pszFile) + " U+" + std::to_string(c.uCode));
        FT_Face face;
        ASSERT_EQ(0, FT_New_Face(library, (s_sDir + "/" + c.pszFile).c_str(), 0, &face));
        // FT_New_Face selects a Unicode charmap by itself when the face has one, which is why no
        // charmap is chosen here.
        ASSERT_NE(nullptr, face->charmap);
        EXPECT_EQ(FT_ENCODING_UNICODE, face->charmap->encoding);
        FT_UInt iGlyph = FT_Get_Char_Index(face, c.uCode);
        // FreeType answers 0, the missing glyph, for a code the charmap lacks.
        ASSERT_NE(0u, iGlyph);
        ASSERT_EQ(0, FT_Load_Glyph(face, iGlyph, FT_LOAD_RENDER | FT_LOAD_MONOCHROME));
        const FT_Bitmap& bm = face->glyph->bitmap;
        // The monochrome bitmap holds eight pixels a byte, so one byte other than zero proves ink.
        // The shape is left to the tests that compare glyph bits.
        bool bInk = false;
        for (unsigned r = 0; r < bm.rows; ++r)
            for (int b = 0; b < std::abs(bm.pitch); ++b) bInk = bInk || bm.buffer[r * bm.pitch + b] != 0;
        EXPECT_TRUE(bInk);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

// Each code of the three files at the code point code pages 1252 and 932
// give it, with the very glyph the file holds.
TEST_F(UnicodeRun, EveryCodeIsAtItsCodePointWithItsGlyph) {
    const struct {
        int iSource;
        long nCode;
        long uCode;
    } aCase[] = {
        // alphabet, code page 1252
        {0, 0x20, 0x0020},
        {0, 0x2F, 0x002F},
        {0, 0x41, 0x0041},
        {0, 0x7A, 0x007A},
        {0, 0x7E, 0x007E},
        {0, 0x80, 0x20AC},
        {0, 0x8A, 0x0160},
        {0, 0x9C, 0x0153},
        {0, 0xC0, 0x00C0},
        {0, 0xE9, 0x00E9},
        {0, 0xFF, 0x00FF},
        // hankaku, code page 932
        {1, 0xA1, 0xFF61},
        {1, 0xA5, 0xFF65},
        {1, 0xB1, 0xFF71},
        {1, 0xDE, 0xFF9E},
        {1, 0xDF, 0xFF9F},
        // zenkaku: JIS X 0208 through code page 932
        {2, 0x2121, 0x3000},
        {2, 0x2140, 0xFF3C},
        {2, 0x2141, 0xFF5E},
        {2, 0x2142, 0x2225},
        {2, 0x215D, 0xFF0D},
        {2, 0x2171, 0xFFE0},
        {2, 0x2172, 0xFFE1},
        {2, 0x224C, 0xFFE2},
        {2, 0x2330, 0xFF10},
        {2, 0x2341, 0xFF21},
        {2, 0x2422, 0x3042},
        {2, 0x2522, 0x30A2},
        {2, 0x2621, 0x0391},
        {2, 0x2721, 0x0410},
        {2, 0x2D21, 0x2460},
        {2, 0x3021, 0x4E9C},
        {2, 0x467C, 0x65E5},
        {2, 0x4B5C, 0x672C},
        {2, 0x7426, 0x7199},
    };
    for (const auto& c : aCase) {
        SCOPED_TRACE("code " + std::to_string(c.nCode) + " U+" + std::to_string(c.uCode));
        const BDF_GLYPH* pSource = Find(s_aFont[c.iSource], c.nCode);
        const BDF_GLYPH* pUnicode = Find(s_aFont[c.iSource == 2 ? 4 : 3], c.uCode);
        ASSERT_NE(nullptr, pSource);
        ASSERT_NE(nullptr, pUnicode);
        EXPECT_EQ(pSource->aBits, pUnicode->aBits);
        EXPECT_EQ(pSource->nDWidth, pUnicode->nDWidth);
        EXPECT_EQ(c.iSource == 2 ? 18 : 9, pUnicode->nDWidth);
    }
    // Characters the font lacks (™, Ÿ, ∑), codes without a code point,
    // and control characters are left out.
    EXPECT_EQ(nullptr, Find(s_aFont[3], 0x2122));
    EXPECT_EQ(nullptr, Find(s_aFont[3], 0x0178));
    EXPECT_EQ(nullptr, Find(s_aFont[4], 0x2211));
    ASSERT_NE(nullptr, Find(s_aFont[0], 0x99));
    EXPECT_EQ(nullptr, Find(s_aFont[3], 0x81));
    EXPECT_EQ(nullptr, Find(s_aFont[3], 0x0A));
    EXPECT_EQ(nullptr, Find(s_aFont[3], 0x85));  // a C1 control; code page 1252's 0x85 is U+2026
    EXPECT_NE(nullptr, Find(s_aFont[3], 0x2026));
}

// The columns of the cell's edges that hold ink: 1 the first, 2 the last.
int EdgeInk(const BDF_GLYPH& g) {
    bool bLeft = false, bRight = false;
    for (int y = 0; y < g.nH; ++y) bLeft = bLeft || g.Ink(0, y), bRight = bRight || g.Ink(g.nW - 1, y);
    return (bLeft ? 1 : 0) | (bRight ? 2 : 0);
}

// Every code of the three files against code points that iconv gives in
// the test itself, never the export's own mapping: the whole 94 x 94
// table to the wide font, and every byte of the alphabet (1252) and
// hankaku (932) files to the normal font, where the font maps the code
// point; of two codes of one code point the first stays. The normal font
// replaces the alphabet's glyphs that are cut at both sides by ones that
// are not; box drawing and blocks are drawn; the rest of the two fonts are
// the code points the font maps that no file holds.
TEST_F(UnicodeRun, EveryCodeIsWhereIconvPutsIt) {
    FontMap map;
    ASSERT_TRUE(map.Loaded());
    const struct { int iSource, iUnicode; } aFile[] = {{2, 4}, {0, 3}, {1, 3}};
    std::map<long, const BDF_GLYPH*> aWant[2];  // normal, wide: code point to source glyph
    size_t nUnmapped = 0;
    for (const auto& f : aFile) {
        for (const BDF_GLYPH& g : s_aFont[f.iSource].aGlyphs) {
            long u = f.iSource == 2
                         ? OracleOfJis((unsigned)g.nCode)
                         : IconvCodePoint(f.iSource == 0 ? "CP1252" : "CP932", std::string(1, (char)g.nCode));
            if (u < 0 || Cells(u) == 0 || (f.iSource != 2 && CellWidthOf((char32_t)u) == CELL_WIDTH::WIDE)) continue;
            if (f.iSource != 2 && (u == 0x5C || u == 0x60)) continue;  // the run's made glyphs
            if (u >= 0x2500 && u <= 0x259F) continue;                  // drawn
            if (!map.Maps(u)) {
                EXPECT_EQ(nullptr, Find(s_aFont[3 + (f.iSource == 2)], u))
                    << "U+" << std::hex << u << " is not in the font";
                ++nUnmapped;
                continue;
            }
            aWant[f.iSource == 2].emplace(u, &g);  // the first stays
        }
    }
    EXPECT_GT(nUnmapped, 0u);  // IPA Gothic lacks ™, Ÿ, ∑ ...
    EXPECT_EQ(8836u, s_aFont[2].aGlyphs.size());
    EXPECT_GT(aWant[1].size(), 7000u);
    for (int iWide = 0; iWide < 2; ++iWide) {
        const BDF_FONT& made = s_aFont[3 + iWide];
        size_t nFromFiles = 0, nUncut = 0;
        for (const BDF_GLYPH& g : made.aGlyphs) {
            if (!iWide && (g.nCode == 0x5C || g.nCode == 0x60)) continue;
            if (g.nCode >= 0x2500 && g.nCode <= 0x259F) continue;
            auto it = aWant[iWide].find(g.nCode);
            if (it == aWant[iWide].end()) {
                EXPECT_TRUE(map.Maps(g.nCode)) << "U+" << std::hex << g.nCode << " is not in the font";
                continue;
            }
            ++nFromFiles;
            EXPECT_EQ(it->second->nDWidth, g.nDWidth) << "U+" << std::hex << g.nCode;
            if (!iWide && it->second->aBits != g.aBits) {
                // Replaced only where a full-width design lost ink past
                // the cell's edges, by one that does not fill the cell.
                EXPECT_TRUE(map.FullWidth(g.nCode)) << "U+" << std::hex << g.nCode;
                EXPECT_NE(3, EdgeInk(g)) << "U+" << std::hex << g.nCode;
                ++nUncut;
                continue;
            }
            EXPECT_EQ(it->second->aBits, g.aBits) << "U+" << std::hex << g.nCode;
        }
        EXPECT_EQ(aWant[iWide].size(), nFromFiles) << (iWide ? "wide" : "normal");
        if (!iWide) {
            EXPECT_GT(nUncut, 0u);
            EXPECT_NE(Find(s_aFont[0], 0xD7)->aBits, Find(made, 0xD7)->aBits);  // ×: a full-width design in IPA fonts
        }
    }
}

// The whole pair against the C library's wcwidth: the normal font holds
// characters of one cell, the wide font those of two, the ambiguous ones
// and the JIS X 0208 repertoire; together they hold nearly every printable
// character the font maps, each at its width, and nothing it does not map
// but the drawn boxes and the made back-slash.
TEST_F(UnicodeRun, ThePairHoldsTheFontsRepertoireAtTheWidthsWcwidthGives) {
    FontMap map;
    ASSERT_TRUE(map.Loaded());
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    std::set<long> aJis;
    for (const BDF_GLYPH& g : s_aFont[2].aGlyphs) {
        const unsigned row = (unsigned)g.nCode >> 8, col = (unsigned)g.nCode & 0xFF;
        for (long u : {OracleOfJis((unsigned)g.nCode),
                       IconvCodePoint("EUC-JP", std::string{(char)(row | 0x80), (char)(col | 0x80)})})
            if (u >= 0) aJis.insert(u);
    }
    std::set<long> aHeld[2];
    for (int iWide = 0; iWide < 2; ++iWide) {
        for (const BDF_GLYPH& g : s_aFont[3 + iWide].aGlyphs) {
            const int n = wcwidth((wchar_t)g.nCode);
            aHeld[iWide].insert(g.nCode);
            if (!iWide) EXPECT_EQ(1, n) << "U+" << std::hex << g.nCode;
            else
                EXPECT_TRUE(n == 2 || CellWidthOf((char32_t)g.nCode) == CELL_WIDTH::AMBIGUOUS || aJis.count(g.nCode))
                    << "U+" << std::hex << g.nCode;
            EXPECT_TRUE(map.Maps(g.nCode) || (g.nCode >= 0x2500 && g.nCode <= 0x259F) || g.nCode == 0x5C)
                << "U+" << std::hex << g.nCode;
        }
    }
    size_t nPrintable = 0, nHeld = 0;
    for (long u : map.All()) {
        const int n = wcwidth((wchar_t)u);
        if (n < 1) continue;
        ++nPrintable;
        nHeld += aHeld[n - 1].count(u);
    }
    std::setlocale(LC_CTYPE, "C");
    EXPECT_GE(nHeld * 100, nPrintable * 98) << nHeld << " of " << nPrintable;
}

// With a narrow font, every character of the normal font that DejaVu Sans
// Mono maps comes from it, on IPA Gothic's baseline, and the one-cell
// characters only it has are added where the cell keeps their ink; the
// characters it lacks, the drawn
// boxes, the wide font and the three files stay as they were, and the
// one-file font takes the new narrow glyphs.
TEST_F(UnicodeRun, ANarrowFontDrawsTheNormalFontsCharactersItHas) {
    FontMap mono("DejaVuSansMono.ttf");
    ASSERT_TRUE(mono.Loaded());
    const std::string sDir = MakeTempDir();
    ASSERT_TRUE(RunBatch(sDir, "--narrow-font='DejaVu Sans Mono'"));
    for (const char* psz : {"ipag.a18", "ipag.r18", "ipag.k18", "ipag.w18.bdf"})
        EXPECT_EQ(ReadWhole(s_sDir + "/" + psz), ReadWhole(sDir + "/" + psz)) << psz;
    BDF_FONT normal, merged;
    std::string sError;
    ASSERT_TRUE(ReadBdf(sDir + "/ipag.u18.bdf", normal, sError)) << sError;
    ASSERT_TRUE(ReadBdf(sDir + "/ipag.m18.bdf", merged, sError)) << sError;
    const BDF_FONT& before = s_aFont[3];
    FontMap ipa;
    size_t nFromMono = 0, nChanged = 0, nAdded = 0;
    for (const BDF_GLYPH& g : normal.aGlyphs) {
        SCOPED_TRACE("U+" + std::to_string(g.nCode));
        const BDF_GLYPH* pMerged = Find(merged, g.nCode);
        ASSERT_NE(nullptr, pMerged);
        EXPECT_EQ(g.aBits, pMerged->aBits);
        EXPECT_EQ(9, g.nDWidth);
        EXPECT_EQ(18, g.nH);
        const BDF_GLYPH* pBefore = Find(before, g.nCode);
        if (!pBefore) {
            EXPECT_TRUE(mono.Maps(g.nCode) && !ipa.Maps(g.nCode));
            EXPECT_EQ(1, Cells(g.nCode));
            ++nAdded;
            continue;
        }
        EXPECT_EQ(pBefore->nY, g.nY);
        if (g.nCode == 0x5C || g.nCode == 0x60) continue;  // the run's made glyphs where it makes them
        if ((g.nCode >= 0x2500 && g.nCode <= 0x259F) || !mono.Maps(g.nCode)) {
            EXPECT_EQ(pBefore->aBits, g.aBits);
            continue;
        }
        ++nFromMono;
        nChanged += pBefore->aBits != g.aBits;
    }
    EXPECT_EQ(before.aGlyphs.size() + nAdded, normal.aGlyphs.size());
    EXPECT_NE(nullptr, Find(normal, 0x2122));  // ™, which IPA Gothic lacks
    // A character whose glyph in it the cell would cut stays IPA Gothic's
    // (‿ reaches below the rows), or is left out where IPA Gothic lacks
    // it: ἀ is there, Ἄ, whose accents reach above the rows, is not.
    ASSERT_TRUE(mono.Maps(0x203F) && Find(before, 0x203F) && Find(normal, 0x203F));
    EXPECT_EQ(Find(before, 0x203F)->aBits, Find(normal, 0x203F)->aBits);
    ASSERT_TRUE(mono.Maps(0x1F00) && mono.Maps(0x1F0C));
    EXPECT_NE(nullptr, Find(normal, 0x1F00));
    EXPECT_EQ(nullptr, Find(normal, 0x1F0C));
    EXPECT_GT(nFromMono, 500u);
    EXPECT_GT(nChanged * 10, nFromMono * 9);  // all but the blank ones and a few that agree
    EXPECT_FALSE(mono.Maps(0xFF71));          // the half-width kana stay IPA Gothic's
    // On the baseline (the row above the one FONT_ASCENT rows down): the
    // letters stand on it, descenders and the underscore go below it.
    const struct {
        long u;
        bool bBelow;
    } aCase[] = {{'A', false}, {'H', false}, {'x', false}, {'g', true}, {'_', true}, {0x3B1, false}};
    for (const auto& c : aCase) {
        const BDF_GLYPH* p = Find(normal, c.u);
        ASSERT_NE(nullptr, p);
        int yLast = -1;
        for (int y = 0; y < p->nH; ++y)
            for (int x = 0; x < p->nW; ++x)
                if (p->Ink(x, y)) yLast = y;
        const int yBaseline = p->nH + p->nY;  // the first row below it
        if (c.bBelow) EXPECT_GE(yLast, yBaseline) << "U+" << std::hex << c.u;
        else EXPECT_EQ(yBaseline - 1, yLast) << "U+" << std::hex << c.u;
    }
    // ×, full-width in IPA Gothic: DejaVu Sans Mono's, whole inside the cell.
    const BDF_GLYPH* pTimes = Find(normal, 0xD7);
    ASSERT_NE(nullptr, pTimes);
    EXPECT_NE(Find(before, 0xD7)->aBits, pTimes->aBits);
    EXPECT_NE(Find(s_aFont[0], 0xD7)->aBits, pTimes->aBits);
    EXPECT_EQ(0, EdgeInk(*pTimes));
    // The font's file, as --font takes one, is the same narrow font.
    const std::string sFileDir = MakeTempDir();
    ASSERT_TRUE(RunBatch(sFileDir, std::string("--narrow-font='") + std::getenv("TOBAXIL_BINARY_DIR") +
                                       "/tests/fonts/DejaVuSansMono.ttf'"));
    EXPECT_EQ(ReadWhole(sDir + "/ipag.u18.bdf"), ReadWhole(sFileDir + "/ipag.u18.bdf"));
    std::error_code ec;
    fs::remove_all(sDir, ec);
    fs::remove_all(sFileDir, ec);
}

// Where code page 932 and JIS X 0208 name different characters for a
// code, the wide font has a glyph at both: the font's own where it maps
// the JIS one, else the code's.
TEST_F(UnicodeRun, BothUnicodeFormsOfJisX0208) {
    FontMap map;
    const struct {
        long nJis, uCp932, uJis;
    } aCase[] = {
        {0x2141, 0xFF5E, 0x301C}, {0x215D, 0xFF0D, 0x2212}, {0x2142, 0x2225, 0x2016},
        {0x2171, 0xFFE0, 0x00A2}, {0x2172, 0xFFE1, 0x00A3}, {0x224C, 0xFFE2, 0x00AC},
    };
    for (const auto& c : aCase) {
        SCOPED_TRACE("JIS " + std::to_string(c.nJis));
        const BDF_GLYPH* pKanji = Find(s_aFont[2], c.nJis);
        const BDF_GLYPH* pCp932 = Find(s_aFont[4], c.uCp932);
        const BDF_GLYPH* pJis = Find(s_aFont[4], c.uJis);
        ASSERT_TRUE(pKanji && pCp932 && pJis);
        EXPECT_EQ(pKanji->aBits, pCp932->aBits);
        EXPECT_EQ(18, pJis->nDWidth);
        if (!map.Maps(c.uJis) || c.uJis < 0x100) { EXPECT_EQ(pKanji->aBits, pJis->aBits); }
    }
    EXPECT_EQ(nullptr, Find(s_aFont[2], 0x301C));  // the kanji file keeps its JIS codes
}

// The one-file font: the normal font's glyphs and the wide font's beyond
// them, each with its advance, a character-cell font that FreeType reads
// (u8g2's bdfconv, which Debian lacks, reads the same BDF).
TEST_F(UnicodeRun, TheOneFileFontHoldsBothWidthsAndFreeTypeReadsIt) {
    BDF_FONT merged;
    std::string sError;
    ASSERT_TRUE(ReadBdf(s_sDir + "/ipag.m18.bdf", merged, sError)) << sError;
    EXPECT_EQ("\"C\"", merged.Property("SPACING"));
    std::string sName = s_aFont[3].sFontName;  // the normal font's, with the average of both widths
    sName.replace(sName.find("-c-90-"), 6, "-c-" + merged.Property("AVERAGE_WIDTH") + "-");
    EXPECT_EQ(sName, merged.sFontName);
    EXPECT_EQ(s_aFont[3].Property("FAMILY_NAME"), merged.Property("FAMILY_NAME"));
    std::set<long> aCodes;
    for (int iWide = 0; iWide < 2; ++iWide)
        for (const BDF_GLYPH& g : s_aFont[3 + iWide].aGlyphs) {
            if (!aCodes.insert(g.nCode).second) continue;  // the normal font's stays
            const BDF_GLYPH* p = Find(merged, g.nCode);
            ASSERT_NE(nullptr, p) << "U+" << std::hex << g.nCode;
            EXPECT_EQ(g.aBits, p->aBits) << "U+" << std::hex << g.nCode;
            EXPECT_EQ(g.nDWidth, p->nDWidth) << "U+" << std::hex << g.nCode;
        }
    EXPECT_EQ(aCodes.size(), merged.aGlyphs.size());

    FT_Library library;
    ASSERT_EQ(0, FT_Init_FreeType(&library));
    FT_Face face;
    ASSERT_EQ(0, FT_New_Face(library, (s_sDir + "/ipag.m18.bdf").c_str(), 0, &face));
    const struct {
        unsigned long u;
        long nAdvance;
    } aCase[] = {{0x41, 9}, {0x03B1, 9}, {0x2500, 9}, {0x65E5, 18}, {0x3042, 18}, {0xFF71, 9}};
    for (const auto& c : aCase) {
        FT_UInt iGlyph = FT_Get_Char_Index(face, c.u);
        ASSERT_NE(0u, iGlyph) << std::hex << c.u;
        ASSERT_EQ(0, FT_Load_Glyph(face, iGlyph, FT_LOAD_DEFAULT));
        EXPECT_EQ(c.nAdvance, face->glyph->advance.x >> 6) << std::hex << c.u;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// A glyph the font has that reaches outside the cell is named after the
// run: FULLWIDTH MACRON's one row lies above IPA Gothic's realised ascent
// at 9 x 18. The run still succeeds, and its files stay as they are.
TEST(UnicodeRunReport, GlyphsThatLoseInkAreNamedOnStandardError) {
    const std::string sDir = MakeTempDir();
    const std::string sCmd = std::string("'") + std::getenv("TOBAXIL_BINARY_DIR") +
                             "/tobaxil-batch' --font='IPA Gothic' -x 9 -y 18 --name=ipag --output-dir='" + sDir +
                             "' --unicode >/dev/null 2>'" + sDir + "/err.txt'";
    const int n = std::system(sCmd.c_str());
    ASSERT_TRUE(n != -1 && WIFEXITED(n) && WEXITSTATUS(n) == 0);
    const std::string sErr = ReadWhole(sDir + "/err.txt");
    EXPECT_NE(std::string::npos, sErr.find("glyphs of the Unicode files reach outside the cell and lose ink there:"))
        << sErr;
    EXPECT_NE(std::string::npos, sErr.find(" U+FFE3")) << sErr;
    EXPECT_EQ(std::string::npos, sErr.find(" U+65E5")) << sErr;
    std::error_code ec;
    fs::remove_all(sDir, ec);
}

// Box drawing and blocks are the drawn ones, one cell in the normal font
// and two in the wide one, of the files' height.
TEST_F(UnicodeRun, BoxDrawingIsDrawnForTheCells) {
    for (char32_t u : {0x2500, 0x253C, 0x2551, 0x256D, 0x2588, 0x2592}) {
        for (int iWide = 0; iWide < 2; ++iWide) {
            SCOPED_TRACE("U+" + std::to_string((unsigned)u) + (iWide ? " wide" : " normal"));
            const BDF_GLYPH* p = Find(s_aFont[3 + iWide], (long)u);
            ASSERT_NE(nullptr, p);
            std::vector<unsigned char> aWant;
            ASSERT_TRUE(DrawBoxGlyph(u, iWide ? 18 : 9, 18, aWant));
            EXPECT_EQ(aWant, p->aBits);
            EXPECT_EQ(iWide ? 18 : 9, p->nDWidth);
            EXPECT_EQ(Find(s_aFont[3 + iWide], iWide ? 0x3000 : 0x20)->nY, p->nY);
        }
    }
}

// The zenkaku file (read in stretches side by side) whole and in order.
TEST_F(UnicodeRun, EveryRecordOfTheZenkakuFileIsReadInOrder) {
    const BDF_FONT& zenkaku = s_aFont[2];
    // 94 rows of 94 cells make 8836 records. Each index gives its code by division: i = 94 is row
    // 0x22, cell 0x21, so 0x2221. A stretch lost, doubled or joined out of turn shows at its first
    // wrong record.
    ASSERT_EQ(8836u, zenkaku.aGlyphs.size());
    for (size_t i = 0; i < zenkaku.aGlyphs.size(); ++i)
        ASSERT_EQ((long)((0x21 + i / 94) * 256 + 0x21 + i % 94), zenkaku.aGlyphs[i].nCode) << i;
}

// The wide file is made straight from the zenkaku file's text, its
// records formatted in stretches side by side: the text of the font made
// of the records read, and the file the run wrote, when made with the
// font's code points and the run's renderings of the characters beyond
// the zenkaku file (taken here from that file).
TEST_F(UnicodeRun, TheWideFileMadeInStretchesIsTheOneBuiltFromTheRecords) {
    const BDF_FONT* apSource[3] = {nullptr, nullptr, &s_aFont[2]};
    const int anCodePage[3] = {0, 0, 932};
    FontMap map;
    RUN_CODE_POINTS run;
    for (long u : map.All()) run.aMapped.emplace_back((char32_t)u, (char32_t)u);
    std::set<long> aZenkaku;
    for (const BDF_GLYPH& g : s_aFont[2].aGlyphs) aZenkaku.insert(CodePointOfJis(g.nCode));
    // The run renders on the rows of its files; the wide file moves every
    // glyph to the font's baseline.
    const int nShift = Find(s_aFont[4], 0x3000)->nY - Find(s_aFont[2], 0x2121)->nY;
    std::string sRecords;
    for (BDF_GLYPH g : s_aFont[4].aGlyphs) {
        if (aZenkaku.count(g.nCode) || IsDrawnBoxChar((char32_t)g.nCode)) continue;
        g.nY -= nShift;
        AppendBdfRecord(sRecords, g, g.nCode);
    }
    run.apRecords[1] = std::make_shared<const std::string>(sRecords);
    BDF_FONT normal, wide;
    std::string sText;
    const FONT_FACTS facts = FontFactsFromTables(15, IpaGothicTable(FT_MAKE_TAG('n', 'a', 'm', 'e')),
                                                 IpaGothicTable(FT_MAKE_TAG('O', 'S', '/', '2')));
    MakeFonts(apSource, anCodePage, false, false, normal, wide, &sText, &facts, "ipag", &run);
    EXPECT_EQ(FormatBdf(wide), sText);
    EXPECT_TRUE(ReadWhole(s_sDir + "/ipag.w18.bdf") == sText) << "ipag.w18.bdf differs from the text made";
}

TEST_F(UnicodeRun, NamesAndMetricsSuitXterm) {
    const BDF_FONT& normal = s_aFont[3];
    const BDF_FONT& wide = s_aFont[4];
    EXPECT_EQ("-ipa-IPAGothic-medium-r-normal--18-180-75-75-c-90-iso10646-1", normal.sFontName);
    EXPECT_EQ("-ipa-IPAGothic-medium-r-normal--18-180-75-75-c-180-iso10646-1", wide.sFontName);
    EXPECT_EQ("\"iso10646\"", normal.Property("CHARSET_REGISTRY"));
    EXPECT_EQ("\"1\"", wide.Property("CHARSET_ENCODING"));
    EXPECT_EQ("\"C\"", normal.Property("SPACING"));
    EXPECT_EQ("180", wide.Property("AVERAGE_WIDTH"));
    EXPECT_EQ(normal.Property("FONT_ASCENT"), wide.Property("FONT_ASCENT"));
    EXPECT_EQ(normal.nBoxH, wide.nBoxH);
    EXPECT_EQ("12288", wide.Property("DEFAULT_CHAR"));  // U+3000, from JIS 0x2121
    for (const BDF_GLYPH& g : normal.aGlyphs) ASSERT_EQ(9, g.nDWidth) << g.nCode;
    for (const BDF_GLYPH& g : wide.aGlyphs) ASSERT_EQ(18, g.nDWidth) << g.nCode;
}

// IPA Gothic at 9 x 18 has 15 rows above its baseline and 3 below: the
// Unicode files say so and move the glyphs' boxes to match, each glyph's
// rows as the three files hold them (which keep the cell on its bottom
// row); the names and the notice are the font's own.
TEST_F(UnicodeRun, BaselineNamesAndNoticeAreTheFontsOwn) {
    const BDF_FONT* apSource[2] = {&s_aFont[0], &s_aFont[2]};
    const BDF_FONT* apMade[2] = {&s_aFont[3], &s_aFont[4]};
    for (int i = 0; i < 2; ++i) {
        const BDF_FONT& source = *apSource[i];
        const BDF_FONT& made = *apMade[i];
        SCOPED_TRACE(made.sFontName);
        EXPECT_EQ("18", source.Property("FONT_ASCENT"));
        EXPECT_EQ("0", source.Property("FONT_DESCENT"));
        EXPECT_EQ("15", made.Property("FONT_ASCENT"));
        EXPECT_EQ("3", made.Property("FONT_DESCENT"));
        EXPECT_EQ(18, made.nBoxH);
        EXPECT_EQ(-3, made.nBoxY);
        EXPECT_EQ("\"ipa\"", made.Property("FOUNDRY"));
        EXPECT_EQ("\"IPAGothic ipag\"", made.Property("FAMILY_NAME"));
        EXPECT_EQ(
            "\"Copyright(c) Information-technology Promotion Agency, Japan (IPA), 2003-2011. You must accept "
            "\"\"http://ipafont.ipa.go.jp/ipa_font_license_v1.html\"\" to use this product.\"",
            made.Property("COPYRIGHT"));
        EXPECT_EQ("\"http://ipafont.ipa.go.jp/ipa_font_license_v1.html\"", made.Property("NOTICE"));
        EXPECT_EQ("\"depends on the original font\"", source.Property("COPYRIGHT"));
        const BDF_GLYPH* pFrom = Find(source, i == 0 ? 0x41 : 0x467C);  // A, 日
        const BDF_GLYPH* pTo = Find(made, i == 0 ? 0x41 : 0x65E5);
        ASSERT_TRUE(pFrom && pTo);
        EXPECT_EQ(0, pFrom->nY);
        EXPECT_EQ(-3, pTo->nY);
        EXPECT_EQ(pFrom->nH, pTo->nH);
        EXPECT_EQ(pFrom->aBits, pTo->aBits);
    }
}

// Mirror of the slash within its ink box, as the run makes 0x5C.
bool IsMirroredSlash(const BDF_GLYPH& slash, const BDF_GLYPH& backslash) {
    // The start values describe an empty ink box, so x2 is still -1 after the scan if the slash is
    // blank, and a blank slash never passes.
    int x1 = slash.nW, x2 = -1;
    for (int y = 0; y < slash.nH; ++y)
        for (int x = 0; x < slash.nW; ++x)
            if (slash.Ink(x, y)) x1 = std::min(x1, x), x2 = std::max(x2, x);
    if (x2 < 0) return false;
    for (int y = 0; y < slash.nH; ++y)
        for (int x = 0; x < slash.nW; ++x) {
            // Columns swap within the ink box only: with ink in columns 1 to 6, column 1 must show
            // column 6 and column 2 column 5. Columns outside the box must match the slash as they
            // are.
            bool bWant = x >= x1 && x <= x2 ? slash.Ink(x1 + x2 - x, y) : slash.Ink(x, y);
            if (backslash.Ink(x, y) != bWant) return false;
        }
    return true;
}

TEST_F(UnicodeRun, BackSlashOnGivesTheMadeGlyphAndOffTheFontsOwn) {
    const BDF_GLYPH* pSlash = Find(s_aFont[3], 0x2F);
    const BDF_GLYPH* pBackSlash = Find(s_aFont[3], 0x5C);
    const BDF_GLYPH* pAlpha5C = Find(s_aFont[0], 0x5C);
    ASSERT_TRUE(pSlash && pBackSlash && pAlpha5C);
    EXPECT_TRUE(IsMirroredSlash(*pSlash, *pBackSlash));
    // Both glyphs come from one run: the alphabet file holds another glyph at 0x5C than the
    // Unicode file, so the mirrored slash is not simply copied from it.
    EXPECT_NE(pAlpha5C->aBits, pBackSlash->aBits) << "IPA Gothic's own U+005C is a yen sign";

    // The second run writes the same file names, so it gets a directory of its own and leaves the
    // suite's files as they are.
    std::string sDir = MakeTempDir();
    ASSERT_TRUE(RunBatch(sDir, "--no-back-slash"));
    BDF_FONT normal, alphabet;
    std::string sError;
    ASSERT_TRUE(ReadBdf(sDir + "/ipag.u18.bdf", normal, sError)) << sError;
    ASSERT_TRUE(ReadBdf(sDir + "/ipag.a18", alphabet, sError)) << sError;
    ASSERT_TRUE(Find(normal, 0x5C) && Find(alphabet, 0x5C));
    EXPECT_EQ(Find(alphabet, 0x5C)->aBits, Find(normal, 0x5C)->aBits);
    std::error_code ec;
    fs::remove_all(sDir, ec);
}

// A glyph of a small font of our own: a w x h cell whose first row holds
// the byte nMark.
BDF_GLYPH Glyph(long nCode, int w, unsigned char nMark) {
    // The height is always 4 rows. Width and height are set before the bits, since RowBytes() and
    // nH give the size of the buffer. The highest bit of a byte is its leftmost pixel.
    BDF_GLYPH g;
    g.nCode = nCode;
    g.nDWidth = w;
    g.nW = w;
    g.nH = 4;
    g.aBits.assign((size_t)g.RowBytes() * g.nH, 0);
    g.aBits[0] = nMark;
    return g;
}

BDF_FONT Font(const char* pszName, std::initializer_list<BDF_GLYPH> glyphs) {
    BDF_FONT font;
    font.sFontName = pszName;
    // There is no SPACING property here, so the one a test finds in a built font was put there by
    // BuildUnicodeFonts.
    font.aProperties = {{"PIXEL_SIZE", "4"}, {"DEFAULT_CHAR", "32"}};
    font.aGlyphs = glyphs;
    return font;
}

TEST(UnicodeFonts, AlphabetWinsAndProportionalGlyphsGiveSpacingP) {
    BDF_FONT alphabet = Font("-a-b-medium-r-normal--4-40-75-75-c-40-iso8859-1",
                             {Glyph(0x41, 4, 0x80), Glyph(0x5C, 6, 0x10), Glyph(0x81, 4, 0xFF)});
    BDF_FONT hankaku = Font("-a-b-medium-r-normal--4-40-75-75-c-40-jisx0201.1976-0",
                            {Glyph(0x41, 4, 0x40), Glyph(0xB1, 4, 0x20), Glyph(0x0A, 4, 0x20)});
    const BDF_FONT* apSource[3] = {&alphabet, &hankaku, nullptr};
    const int anCodePage[3] = {1252, 932, 0};
    BDF_FONT normal, wide;
    MakeFonts(apSource, anCodePage, false, false, normal, wide);
    ASSERT_EQ(3u, normal.aGlyphs.size());  // U+0041, U+005C, U+FF71; not 0x81 or the line feed
    EXPECT_EQ(0x80, Find(normal, 0x41)->aBits[0]);
    EXPECT_EQ(0x20, Find(normal, 0xFF71)->aBits[0]);
    EXPECT_EQ("-a-b-medium-r-normal--4-40-75-75-p-47-iso10646-1", normal.sFontName);
    EXPECT_EQ("\"P\"", normal.Property("SPACING"));
    EXPECT_TRUE(wide.aGlyphs.empty());
}

// What the run tells and renders beyond its files, on fonts of our own:
// a code point the font does not map is left out, the run's renderings
// fill the gaps (and replace the alphabet's where the run says so), the
// zenkaku file's glyph wins in the wide font, the other JIS form gets the
// code's glyph, and box drawing is drawn for each font's cell.
TEST(UnicodeFonts, TheFontsCodePointsAndTheRunsRenderingsTakeTheirRanks) {
    BDF_FONT alphabet = Font("-a-b-medium-r-normal--4-40-75-75-c-40-iso8859-1",
                             {Glyph(0x20, 4, 0x00), Glyph(0x41, 4, 0x80), Glyph(0x99, 4, 0x40), Glyph(0xD7, 4, 0x20)});
    BDF_FONT zenkaku =
        Font("-a-b-medium-r-normal--4-40-75-75-c-80-jisx0208.1983-0",
             {Glyph(0x2121, 8, 0x01), Glyph(0x2141, 8, 0x02), Glyph(0x2171, 8, 0x03), Glyph(0x2821, 8, 0x04)});
    alphabet.nBoxH = zenkaku.nBoxH = 4;
    RUN_CODE_POINTS run;
    for (long u : {0x20, 0x41, 0xD7, 0x100, 0x3000, 0x4E00, 0xFF5E, 0xFFE0})
        run.aMapped.emplace_back((char32_t)u, (char32_t)u);
    std::string sNarrow, sWide;
    AppendBdfRecord(sNarrow, Glyph(0x100, 4, 0x11), 0x100);
    AppendBdfRecord(sNarrow, Glyph(0xD7, 4, 0x12), 0xD7);
    AppendBdfRecord(sWide, Glyph(0x4E00, 8, 0x21), 0x4E00);
    AppendBdfRecord(sWide, Glyph(0x3000, 8, 0x22), 0x3000);
    run.apRecords[0] = std::make_shared<const std::string>(sNarrow);
    run.apRecords[1] = std::make_shared<const std::string>(sWide);
    const BDF_FONT* apSource[3] = {&alphabet, nullptr, &zenkaku};
    const int anCodePage[3] = {1252, 0, 932};
    BDF_FONT normal, wide;
    MakeFonts(apSource, anCodePage, false, false, normal, wide, nullptr, nullptr, "", &run);

    const struct {
        bool bWide;
        long u;
        int nMark;  // the first row's byte; -1: left out
    } aCase[] = {
        {false, 0x41, 0x80},  {false, 0x2122, -1},  {false, 0xD7, 0x12},  {false, 0x100, 0x11},
        {true, 0x3000, 0x01}, {true, 0x4E00, 0x21}, {true, 0xFF5E, 0x02}, {true, 0x301C, 0x02},
        {true, 0xFFE0, 0x03}, {true, 0x00A2, 0x03}, {true, 0x0041, -1},   {true, 0x2016, -1},
    };
    for (const auto& c : aCase) {
        SCOPED_TRACE(std::string(c.bWide ? "wide" : "normal") + " U+" + std::to_string(c.u));
        const BDF_GLYPH* p = Find(c.bWide ? wide : normal, c.u);
        if (c.nMark < 0) {
            EXPECT_EQ(nullptr, p);
            continue;
        }
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(c.nMark, p->aBits[0]);
    }
    for (int iWide = 0; iWide < 2; ++iWide) {
        const BDF_GLYPH* p = Find(iWide ? wide : normal, 0x2500);
        ASSERT_NE(nullptr, p) << iWide;
        std::vector<unsigned char> aWant;
        ASSERT_TRUE(DrawBoxGlyph(0x2500, iWide ? 8 : 4, 4, aWant));
        EXPECT_EQ(aWant, p->aBits) << iWide;
    }
}

// bdftopcf refuses code points beyond the Basic Multilingual Plane (IPA
// Gothic has JIS X 0213 kanji there): the text it is given leaves them out.
TEST(UnicodeFonts, TheTextForBdftopcfKeepsTheBasicMultilingualPlane) {
    BDF_FONT font = Font("-a-b-medium-r-normal--4-40-75-75-c-80-iso10646-1",
                         {Glyph(0x4E00, 8, 0x01), Glyph(0x2000B, 8, 0x02), Glyph(0xFFFF, 8, 0x03)});
    const std::string sText = FormatBdf(font);
    BDF_FONT within;
    std::string sError;
    ASSERT_TRUE(ParseBdf(WithinBasicPlane(sText), "within", within, sError)) << sError;
    ASSERT_EQ(2u, within.aGlyphs.size());
    EXPECT_EQ(0x4E00, within.aGlyphs[0].nCode);
    EXPECT_EQ(0xFFFF, within.aGlyphs[1].nCode);
    EXPECT_NE(std::string::npos, WithinBasicPlane(sText).find("\nCHARS 2\n"));
    font.aGlyphs.erase(font.aGlyphs.begin() + 1);
    EXPECT_EQ(FormatBdf(font), WithinBasicPlane(sText));             // the same text but for that glyph
    EXPECT_EQ(FormatBdf(font), WithinBasicPlane(FormatBdf(font)));  // nothing to leave out
}

// The made back-quote: the apostrophe mirrored over its cell, then its ink
// rows turned upside down (half a turn), as the run makes 0x60.
TEST(UnicodeFonts, BackQuoteIsTheApostropheTurnedByHalfATurn) {
    BDF_GLYPH quote = Glyph(0x27, 6, 0);
    quote.aBits = {0x10, 0x10, 0x20, 0x00};  // ink at (3,0), (3,1), (2,2)
    BDF_FONT alphabet = Font("-a-b-medium-r-normal--4-40-75-75-c-60-iso8859-1", {quote, Glyph(0x60, 6, 0x04)});
    const BDF_FONT* apSource[3] = {&alphabet, nullptr, nullptr};
    const int anCodePage[3] = {1252, 0, 0};
    BDF_FONT normal, wide;
    MakeFonts(apSource, anCodePage, false, true, normal, wide);
    ASSERT_NE(nullptr, Find(normal, 0x60));
    // Cell mirror: (2,0), (2,1), (3,2); row flip: (3,0), (2,1), (2,2).
    EXPECT_EQ((std::vector<unsigned char>{0x10, 0x20, 0x20, 0x00}), Find(normal, 0x60)->aBits);
    MakeFonts(apSource, anCodePage, false, false, normal, wide);
    EXPECT_EQ(0x04, Find(normal, 0x60)->aBits[0]);  // off: the font's own glyph
}

TEST(UnicodeFonts, ReadingRefusesAFileAStoppedRunLeft) {
    std::string sDir = MakeTempDir();
    std::string sError;
    // The one glyph is complete and agrees with CHARS; only the ENDFONT line is absent. The second
    // file differs in that line alone, so the refusal can have no other cause.
    ASSERT_TRUE(WriteFileAtomically(sDir + "/cut.bdf",
                                    "STARTFONT 2.1\r\nFONT x\r\nCHARS 1\r\nSTARTCHAR a\r\nENCODING 65\r\n"
                                    "DWIDTH 8 0\r\nBBX 8 1 0 0\r\nBITMAP\r\nff\r\nENDCHAR\r\n",
                                    sError));
    BDF_FONT font;
    EXPECT_FALSE(ReadBdf(sDir + "/cut.bdf", font, sError));
    EXPECT_NE(std::string::npos, sError.find("ENDFONT")) << sError;
    ASSERT_TRUE(WriteFileAtomically(sDir + "/whole.bdf",
                                    "STARTFONT 2.1\r\nFONT x\r\nCHARS 1\r\nSTARTCHAR a\r\nENCODING 65\r\n"
                                    "DWIDTH 8 0\r\nBBX 8 1 0 0\r\nBITMAP\r\nff\r\nENDCHAR\r\nENDFONT\r\n",
                                    sError));
    ASSERT_TRUE(ReadBdf(sDir + "/whole.bdf", font, sError)) << sError;
    // The font was already passed to the refused read, so a count of one also shows that nothing
    // from that read is left in it.
    ASSERT_EQ(1u, font.aGlyphs.size());
    EXPECT_EQ(0xFF, font.aGlyphs[0].aBits[0]);
    std::error_code ec;
    fs::remove_all(sDir, ec);
}

TEST(CellWidth, FollowsEastAsianWidthAsXtermDoes) {
    const struct {
        long uCode;
        int nCells;
    } aCase[] = {
        {0x41, 1},   {0x0A, 0},   {0x85, 0},   {0xE9, 1},   {0xA7, 1},  // § is ambiguous: one cell
        {0x391, 1},  {0x2500, 1}, {0x25A0, 1}, {0x3000, 2}, {0x3042, 2}, {0x30FC, 2}, {0x4E00, 2}, {0x9FA0, 2},
        {0xFF01, 2}, {0xFF3C, 2}, {0xFF61, 1}, {0xFF71, 1}, {0xFF9F, 1}, {0xFFE0, 2}, {0xFFE5, 2}, {0xFFE8, 1},
    };
    for (const auto& c : aCase) EXPECT_EQ(c.nCells, Cells(c.uCode)) << "U+" << std::hex << c.uCode;
}

}  // namespace
