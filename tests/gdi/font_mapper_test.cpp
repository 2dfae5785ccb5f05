// The font mapper on the IPA and DejaVu fonts of the test configuration:
// names, character sets, sizes, synthesis and pitch.
#include "gdi_fixture.h"
#include "gdi/gdi_surface.h"

#include <map>
#include <string>

using namespace gditest;

namespace {

// Asks the mapper for fonts by LOGFONT and checks what comes back: the text metrics, the face name
// and the em size in pixels. Tests that need only those values call RealiseIn, which selects the
// font into a memory DC, copies the results and tears everything down. Tests that measure or draw
// text keep the font selected in a MonoDc. Face names are compared byte for byte in code page 932,
// so the Japanese names are spelt as byte escapes and do not depend on the encoding of the source.
const char kIpaGothicJa[] = "IPA\x83\x53\x83\x56\x83\x62\x83\x4E";     // IPAゴシック
const char kIpaPGothicJa[] = "IPA P\x83\x53\x83\x56\x83\x62\x83\x4E";  // IPA Pゴシック
const char kIpaMinchoJa[] = "IPA\x96\xBE\x92\xA9";                     // IPA明朝

// Holds copies only, so it stays valid after the font and the DC it was read from are gone.
struct Realised {
    TEXTMETRIC tm{};
    std::string sFace;
    int nEm = 0;
};

// Everything is read while the font is selected, since all three queries go through the DC. The
// old font goes back before DeleteObject, which refuses an object that is still selected.
Realised RealiseIn(const LOGFONT& lf) {
    HDC hdc = CreateCompatibleDC(nullptr);
    HFONT hf = CreateFontIndirect(&lf);
    HGDIOBJ hOld = SelectObject(hdc, hf);
    Realised r;
    GetTextMetrics(hdc, &r.tm);
    char sz[LF_FACESIZE];
    GetTextFace(hdc, sizeof sz, sz);
    r.sFace = sz;
    r.nEm = gdi::RealisedEmPixels(hdc);
    SelectObject(hdc, hOld);
    DeleteObject(hf);
    DeleteDC(hdc);
    return r;
}

TEST(FontMapper, FamiliesEnumeratedWithJapaneseNames) {
    struct Seen {
        int nType;
        TEXTMETRIC tm;
        int nCalls;
    };
    std::map<std::string, Seen> seen;
    // The lambda captures nothing, so that it converts to a plain callback pointer; the map
    // reaches it through the LPARAM instead.
    auto proc = [](const LOGFONT* plf, const TEXTMETRIC* ptm, int nType, LPARAM l) -> int {
        // Indexing creates a missing entry with all members zero, so nCalls counts from 0.
        Seen& s = (*(std::map<std::string, Seen>*)(intptr_t)l)[plf->lfFaceName];
        s.nType = nType;
        s.tm = *ptm;
        ++s.nCalls;
        return 1;
    };
    HDC hdc = gdi::CreateDisplayDC();
    // The result is the callback's last return value, here the 1 that also keeps the enumeration
    // going.
    EXPECT_EQ(EnumFontFamilies(hdc, nullptr, proc, (LPARAM)(intptr_t)&seen), 1);
    for (const char* name :
         {kIpaGothicJa, kIpaPGothicJa, kIpaMinchoJa, "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"}) {
        // Checked before seen[name] is used, as indexing would insert an empty entry for a missing
        // family.
        ASSERT_TRUE(seen.count(name)) << name;
        EXPECT_EQ(seen[name].nType, TRUETYPE_FONTTYPE) << name;
    }
    EXPECT_EQ(seen[kIpaGothicJa].tm.tmCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(seen["DejaVu Sans"].tm.tmCharSet, ANSI_CHARSET);
    // DejaVu Sans and its bold face are one family.
    EXPECT_EQ(seen["DejaVu Sans"].nCalls, 1);
    DeleteDC(hdc);
}

TEST(FontMapper, CallbackZeroStopsAndFamilyListsItsStyles) {
    int nCalls = 0;
    auto stop = [](const LOGFONT*, const TEXTMETRIC*, int, LPARAM l) -> int {
        ++*(int*)(intptr_t)l;
        return 0;
    };
    HDC hdc = gdi::CreateDisplayDC();
    // With no family name the callback runs once per family; its 0 ends the run after the first
    // and is handed back as the result.
    EXPECT_EQ(EnumFontFamilies(hdc, nullptr, stop, (LPARAM)(intptr_t)&nCalls), 0);
    EXPECT_EQ(nCalls, 1);
    std::map<int, int> weights;
    auto styles = [](const LOGFONT* plf, const TEXTMETRIC*, int, LPARAM l) -> int {
        ++(*(std::map<int, int>*)(intptr_t)l)[plf->lfWeight];
        return 1;
    };
    // With a family name the callback runs once per style, so the regular and the bold face arrive
    // as two weights.
    EnumFontFamilies(hdc, "DejaVu Sans", styles, (LPARAM)(intptr_t)&weights);
    // The size is taken before weights[FW_BOLD] is read, because that access could itself add an
    // entry.
    EXPECT_EQ(weights.size(), 2u);
    EXPECT_EQ(weights[FW_BOLD], 1);
    DeleteDC(hdc);
}

TEST(FontMapper, FaceNameMatchesAnyNameWithoutCase) {
    for (const char* name : {"IPAGothic", "ipagothic", kIpaGothicJa}) {
        Realised r = RealiseIn(MakeLogFont(name, 16));
        // Whichever name was asked for, GetTextFace reports the Japanese one.
        EXPECT_EQ(r.sFace, kIpaGothicJa) << name;
    }
    EXPECT_EQ(RealiseIn(MakeLogFont("dejavu sans mono", 16)).sFace, "DejaVu Sans Mono");
}

// A supported character set is realised as asked. DEFAULT_CHARSET or an unsupported one gives the
// font's own: SYMBOL_CHARSET on IPAGothic becomes SHIFTJIS_CHARSET, and SHIFTJIS_CHARSET on DejaVu
// Sans becomes ANSI_CHARSET.
TEST(FontMapper, CharacterSetRealisedOnlyWhenSupported) {
    struct Case {
        const char* pszFace;
        int nAsk;
        int nGot;
    } aCases[] = {
        {"IPAGothic", ANSI_CHARSET, ANSI_CHARSET},        {"IPAGothic", SHIFTJIS_CHARSET, SHIFTJIS_CHARSET},
        {"IPAGothic", DEFAULT_CHARSET, SHIFTJIS_CHARSET}, {"IPAGothic", SYMBOL_CHARSET, SHIFTJIS_CHARSET},
        {"DejaVu Sans", ANSI_CHARSET, ANSI_CHARSET},      {"DejaVu Sans", SHIFTJIS_CHARSET, ANSI_CHARSET},
        {"DejaVu Sans", DEFAULT_CHARSET, ANSI_CHARSET},   {"TbxFixture", SHIFTJIS_CHARSET, ANSI_CHARSET},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(RealiseIn(MakeLogFont(c.pszFace, 16, c.nAsk)).tm.tmCharSet, c.nGot) << c.pszFace << " " << c.nAsk;
}

TEST(FontMapper, UnknownFaceTakesASubstituteByCharSetPitchAndFamily) {
    LOGFONT lf = MakeLogFont("No Such Face", 16, SHIFTJIS_CHARSET);
    EXPECT_EQ(RealiseIn(lf).tm.tmCharSet, SHIFTJIS_CHARSET);
    lf = MakeLogFont("No Such Face", 16, ANSI_CHARSET);
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    EXPECT_EQ(RealiseIn(lf).sFace, "DejaVu Serif");
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    Realised r = RealiseIn(lf);
    // TMPF_FIXED_PITCH has an inverted sense: the bit is set for variable pitch and clear for
    // fixed pitch.
    EXPECT_EQ(r.tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << r.sFace;
}

TEST(FontMapper, CellHeightAndEmHeight) {
    // Positive: the cell (usWinAscent + usWinDescent) is the height asked for.
    Realised cell = RealiseIn(MakeLogFont("IPAGothic", 18, SHIFTJIS_CHARSET));
    EXPECT_EQ(cell.tm.tmHeight, 18);
    EXPECT_EQ(cell.tm.tmAscent + cell.tm.tmDescent, 18);
    EXPECT_LT(cell.nEm, 18);
    // Internal leading is the part of the cell beyond the em, in both sizing modes.
    EXPECT_EQ(cell.tm.tmInternalLeading, 18 - cell.nEm);
    // Negative: the em is the height asked for; the cell is larger.
    Realised em = RealiseIn(MakeLogFont("IPAGothic", -16, SHIFTJIS_CHARSET));
    EXPECT_EQ(em.nEm, 16);
    EXPECT_GT(em.tm.tmHeight, 16);
    EXPECT_EQ(em.tm.tmHeight, em.tm.tmAscent + em.tm.tmDescent);
    EXPECT_EQ(em.tm.tmInternalLeading, em.tm.tmHeight - 16);
    // Zero: a default size.
    EXPECT_GT(RealiseIn(MakeLogFont("DejaVu Sans", 0)).tm.tmHeight, 0);
}

// A non-zero lfWidth stretches the glyphs sideways until the average width matches, while the
// height stays at 16.
TEST(FontMapper, WidthScalesToTheAverageWidth) {
    for (const char* name : {"IPAGothic", "DejaVu Sans"}) {
        for (int w : {5, 12, 20}) {
            LOGFONT lf = MakeLogFont(name, 16, DEFAULT_CHARSET, FW_NORMAL, false, w);
            MonoDc wide(256, 16, &lf);
            TEXTMETRIC tm;
            GetTextMetrics(wide.hdc, &tm);
            EXPECT_EQ(tm.tmAveCharWidth, w) << name;
            EXPECT_EQ(tm.tmHeight, 16) << name;
        }
        LOGFONT lfNarrow = MakeLogFont(name, 16, DEFAULT_CHARSET, FW_NORMAL, false, 5);
        LOGFONT lfWide = MakeLogFont(name, 16, DEFAULT_CHARSET, FW_NORMAL, false, 20);
        MonoDc narrow(256, 16, &lfNarrow), wide(256, 16, &lfWide);
        // Average widths of 20 and 5 give a ratio of 4; asking only for more than 3 leaves room
        // for advances rounded to whole pixels.
        EXPECT_GT(LOWORD(GetTextExtent(wide.hdc, "MMMM", 4)), 3 * LOWORD(GetTextExtent(narrow.hdc, "MMMM", 4))) << name;
    }
}

TEST(FontMapper, BoldAndItalicSynthesisedWhenTheFamilyLacksThem) {
    LOGFONT lfRegular = MakeLogFont("IPAGothic", 16, ANSI_CHARSET);
    LOGFONT lfBold = MakeLogFont("IPAGothic", 16, ANSI_CHARSET, FW_BOLD);
    LOGFONT lfItalic = MakeLogFont("IPAGothic", 16, ANSI_CHARSET, FW_NORMAL, true);
    MonoDc regular(64, 16, &lfRegular), bold(64, 16, &lfBold), italic(64, 16, &lfItalic);
    TEXTMETRIC tmR, tmB, tmI;
    GetTextMetrics(regular.hdc, &tmR);
    GetTextMetrics(bold.hdc, &tmB);
    GetTextMetrics(italic.hdc, &tmI);
    EXPECT_EQ(tmR.tmWeight, FW_NORMAL);
    EXPECT_EQ(tmR.tmOverhang, 0);
    EXPECT_EQ(tmB.tmWeight, FW_BOLD);
    EXPECT_EQ(tmB.tmOverhang, 1);
    EXPECT_EQ(tmI.tmItalic, 1);
    // The factor is a 16.16 fraction of about 0.21, so 16 rows lean by 3.4 pixels; adding 0xFFFF
    // before the shift rounds that up to 4.
    EXPECT_EQ(tmI.tmOverhang, (16 * 0x366A + 0xFFFF) >> 16);
    // The extent counts the overhang once; the pen advances stay.
    EXPECT_EQ(LOWORD(GetTextExtent(bold.hdc, "Hi", 2)), LOWORD(GetTextExtent(regular.hdc, "Hi", 2)) + 1);
    TextOut(regular.hdc, 0, 0, "H", 1);
    TextOut(bold.hdc, 0, 0, "H", 1);
    EXPECT_GT(bold.CountInk(0, 0, 64, 16), regular.CountInk(0, 0, 64, 16));
    // Emboldening widens to the right: the left edge stays.
    auto firstInk = [](const MonoDc& dc, int y) {
        for (int x = 0; x < 64; ++x)
            if (dc.Ink(x, y)) return x;
        // No column of this row has ink.
        return -1;
    };
    // Text is drawn from the top of its cell, so the baseline lies at row tmAscent and three rows
    // above it crosses the stems of the H. Each font's own ascent is used, to compare the same
    // part of the glyph.
    EXPECT_EQ(firstInk(bold, tmB.tmAscent - 3), firstInk(regular, tmR.tmAscent - 3));
    // The slant moves the top of a stem right of its foot.
    TextOut(italic.hdc, 0, 0, "l", 1);
    // A value of -1 means not found yet, so each variable keeps the leftmost ink column of its
    // row.
    int xTop = -1, xFoot = -1;
    for (int x = 0; x < 16; ++x) {
        // The two rows lie 9 apart, which at a slant of about 0.21 moves the stem by nearly 2
        // pixels.
        if (xTop < 0 && italic.Ink(x, tmI.tmAscent - 10)) xTop = x;
        if (xFoot < 0 && italic.Ink(x, tmI.tmAscent - 1)) xFoot = x;
    }
    EXPECT_GT(xTop, xFoot);
    // A family with a bold face uses it: nothing synthesised.
    Realised dejaBold = RealiseIn(MakeLogFont("DejaVu Sans", 16, ANSI_CHARSET, FW_BOLD));
    EXPECT_EQ(dejaBold.tm.tmWeight, FW_BOLD);
    EXPECT_EQ(dejaBold.tm.tmOverhang, 0);
}

TEST(FontMapper, PitchAndFamilyBits) {
    Realised gothic = RealiseIn(MakeLogFont("IPAGothic", 16));
    Realised pgothic = RealiseIn(MakeLogFont("IPAPGothic", 16));
    Realised mono = RealiseIn(MakeLogFont("DejaVu Sans Mono", 16));
    Realised serif = RealiseIn(MakeLogFont("DejaVu Serif", 16));
    // The low four bits describe the pitch and technology, the high four the family. A missing
    // TMPF_FIXED_PITCH here means that the font is fixed pitch.
    EXPECT_EQ(gothic.tm.tmPitchAndFamily & 0x0F, TMPF_VECTOR | TMPF_TRUETYPE);
    EXPECT_EQ(pgothic.tm.tmPitchAndFamily & 0x0F, TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE);
    EXPECT_EQ(gothic.tm.tmPitchAndFamily & 0xF0, FF_MODERN);
    EXPECT_EQ(pgothic.tm.tmPitchAndFamily & 0xF0, FF_SWISS);
    // The mask 0xF1 keeps the family and the pitch bit and drops the vector and TrueType bits.
    EXPECT_EQ(mono.tm.tmPitchAndFamily & 0xF1, FF_MODERN);
    EXPECT_EQ(serif.tm.tmPitchAndFamily & 0xF1, FF_ROMAN | TMPF_FIXED_PITCH);
    EXPECT_EQ(gothic.tm.tmDigitizedAspectX, 96);
}

TEST(FontMapper, FallbackFaceAndSystemFont) {
    EXPECT_STREQ(gdi::DialogFallbackFace(), kIpaGothicJa);
    LOGFONT lf{};
    // GetObject returns the number of bytes it stored, so a full LOGFONT gives its size.
    EXPECT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), (int)sizeof lf);
    // Positive, hence a cell height, which is why tmHeight below is 16 as well.
    EXPECT_EQ(lf.lfHeight, 16);
    HDC hdc = CreateCompatibleDC(nullptr);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(hdc, &tm));  // the system font is selected by default
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 96);
    DeleteDC(hdc);
}

}  // namespace
