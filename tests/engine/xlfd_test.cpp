// The XLFD record: splitting names, merging defaults from a font.
#include "xlfd/xlfd.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A record with recognisable previous contents in every field.
XLFD MakeFilled() {
    XLFD x;
    // Clearing the record first leaves szXlfd empty and puts zeros behind each string, so a later
    // comparison depends only on the marker values set here and on what Split stores.
    memset(&x, 0, sizeof(x));
    strcpy(x.szFoundry, "oldfoundry");
    strcpy(x.szFamily, "oldfamily");
    strcpy(x.szWeight, "oldweight");
    x.cSlant = 'o';
    strcpy(x.szSetWidth, "oldwidth");
    strcpy(x.szAddStyle, "oldstyle");
    x.nPixelSize = 11;
    x.nPointSize = 22;
    x.nResolutionX = 33;
    x.nResolutionY = 44;
    x.cSpacing = 'o';
    x.nAverageWidth = 55;
    strcpy(x.szCharSetRegistry, "oldreg");
    strcpy(x.szCharSetEncoding, "oldenc");
    return x;
}

// Split parses the text found in szXlfd, so the name is copied there first. The copy has no bound:
// callers keep the text within 255 characters. The record comes back by value and Split's result
// through pnResult, so a test can look at the fields of a refused name too.
XLFD SplitText(const std::string& sText, int* pnResult) {
    XLFD x = MakeFilled();
    strcpy(x.szXlfd, sText.c_str());
    *pnResult = x.Split();
    return x;
}

}  // namespace

// The cases are an empty text, a first character other than a hyphen, a slant of no or two
// characters, and names that end before the average width has a value. A name that ends right
// after the average width is accepted, as AcceptedVariants shows.
TEST(XlfdSplit, RefusedNames) {
    const char* apsz[] = {
        "",
        "ms-gothic-medium-r-normal--16-160-75-75-c-80-iso8859-1",
        "-ms-gothic-medium--normal--16-160-75-75-c-80-iso8859-1",
        "-ms-gothic-medium-ri-normal--16-160-75-75-c-80-iso8859-1",
        " -ms-gothic-medium-r-normal--16-160-75-75-c-80-iso8859-1",
        "-ms-gothic-medium-r-normal--16-160-75-75-c",
        "-ms-gothic-medium-r-normal--16-160-75-75-c-",
        "-ms-gothic-medium-r-normal--16-160-75-75-",
    };
    for (const char* psz : apsz) {
        // Starting from -1, a value Split never returns here, makes sure that the 0 checked below
        // came from the call.
        int nResult = -1;
        XLFD x = SplitText(psz, &nResult);
        EXPECT_EQ(nResult, 0) << psz;
        // Numeric fields stay as they were on refusal.
        EXPECT_EQ(x.nPixelSize, 11) << psz;
        // Several of these names carry a readable 16 and 160 before the place where they fail, yet
        // 11 and 22 remain: numbers reach the record only once the whole name is accepted.
        EXPECT_EQ(x.nPointSize, 22) << psz;
        EXPECT_EQ(x.nAverageWidth, 55) << psz;
    }
}

TEST(XlfdSplit, RefusedNameKeepsTheTextFieldsStoredSoFar) {
    int nResult = -1;
    // The text ends inside the second field. Foundry and family are already overwritten by then
    // and are not rolled back, while the weight still has its marker.
    XLFD x = SplitText("-ms-gothic", &nResult);
    EXPECT_EQ(nResult, 0);
    EXPECT_STREQ(x.szFoundry, "ms");
    EXPECT_STREQ(x.szFamily, "gothic");
    EXPECT_STREQ(x.szWeight, "oldweight");
    EXPECT_EQ(x.nPixelSize, 11);

    // The empty slant takes the hyphen; the slant is stored, then the scan ends.
    x = SplitText("-ms-gothic-medium--normal--16-160-75-75-c-80-iso8859-1", &nResult);
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(x.cSlant, '-');
    // With the second hyphen of "medium--normal" taken as the slant, the next character is the 'n'
    // of "normal" where a separator is due, so the set width is never reached.
    EXPECT_STREQ(x.szSetWidth, "oldwidth");
}

TEST(XlfdSplit, AcceptedFullName) {
    int nResult = 0;
    XLFD x = SplitText("-ms-gothic-medium-r-normal--16-160-75-75-c-80-jisx0208.1983-0", &nResult);
    ASSERT_EQ(nResult, 1);
    EXPECT_STREQ(x.szFoundry, "ms");
    EXPECT_STREQ(x.szFamily, "gothic");
    EXPECT_STREQ(x.szWeight, "medium");
    EXPECT_EQ(x.cSlant, 'r');
    EXPECT_STREQ(x.szSetWidth, "normal");
    // The two adjacent hyphens after "normal" are an empty field, which is stored as an empty
    // string and replaces "oldstyle". This differs from a field missing at the end of a name,
    // which keeps its old contents.
    EXPECT_STREQ(x.szAddStyle, "");
    EXPECT_EQ(x.nPixelSize, 16);
    EXPECT_EQ(x.nPointSize, 160);
    EXPECT_EQ(x.nResolutionX, 75);
    EXPECT_EQ(x.nResolutionY, 75);
    EXPECT_EQ(x.cSpacing, 'c');
    EXPECT_EQ(x.nAverageWidth, 80);
    EXPECT_STREQ(x.szCharSetRegistry, "jisx0208.1983");
    EXPECT_STREQ(x.szCharSetEncoding, "0");
    EXPECT_STREQ(x.szXlfd, "-ms-gothic-medium-r-normal--16-160-75-75-c-80-jisx0208.1983-0");
}

// Everything after the average width is optional, and text after the encoding is ignored. An empty
// number counts as 0, and a number stops at its first non-digit, so "16x" gives 16.
TEST(XlfdSplit, AcceptedVariants) {
    struct CASE {
        const char* pszText;
        // The numbers are kept in 16 bits. In the last case 65536 becomes 0, 65535 becomes -1 and
        // 70000 becomes 70000 - 65536 = 4464.
        short nPixel, nPoint, nResX, nResY, nAverage;
        const char* pszFamily;
        // "oldreg" and "oldenc" in the table are the markers of MakeFilled: they say that Split
        // must leave the field untouched.
        const char* pszRegistry;
        const char* pszEncoding;
    } aCase[] = {
        {"-ms-gothic-medium-r-normal----75-75-c-80-iso8859-1", 0, 0, 75, 75, 80, "gothic", "iso8859", "1"},
        {"-ms-gothic-medium-r-normal--16-160-75-75-c-80", 16, 160, 75, 75, 80, "gothic", "oldreg", "oldenc"},
        {"-ms-gothic-medium-r-normal--16-160-75-75-c-80-iso8859", 16, 160, 75, 75, 80, "gothic", "iso8859", "oldenc"},
        {"-ms-gothic-medium-r-normal--16-160-75-75-c-80-iso8859-1-extra", 16, 160, 75, 75, 80, "gothic", "iso8859",
         "1"},
        {"-ms-MS Gothic-medium-r-normal--16-160-75-75-c-80-iso8859-1", 16, 160, 75, 75, 80, "MS Gothic", "iso8859",
         "1"},
        {"-ms-gothic-medium-r-normal--16x-160-75-75-c-80-iso8859-1", 16, 160, 75, 75, 80, "gothic", "iso8859", "1"},
        // Numbers: leading white space and a plus sign, no digits, 16-bit wrap.
        {"-a-b-c-r-d-- \t+12-abc-65536-65535-p-70000-r-e", 12, 0, 0, -1, 4464, "b", "r", "e"},
    };
    for (const CASE& c : aCase) {
        int nResult = 0;
        XLFD x = SplitText(c.pszText, &nResult);
        ASSERT_EQ(nResult, 1) << c.pszText;
        EXPECT_EQ(x.nPixelSize, c.nPixel) << c.pszText;
        EXPECT_EQ(x.nPointSize, c.nPoint) << c.pszText;
        EXPECT_EQ(x.nResolutionX, c.nResX) << c.pszText;
        EXPECT_EQ(x.nResolutionY, c.nResY) << c.pszText;
        EXPECT_EQ(x.nAverageWidth, c.nAverage) << c.pszText;
        EXPECT_STREQ(x.szFamily, c.pszFamily) << c.pszText;
        EXPECT_STREQ(x.szCharSetRegistry, c.pszRegistry) << c.pszText;
        EXPECT_STREQ(x.szCharSetEncoding, c.pszEncoding) << c.pszText;
        EXPECT_STREQ(x.szXlfd, c.pszText);  // never re-merged
    }
}

TEST(XlfdSplit, SlantAndSpacingTakeAnyOneCharacter) {
    int nResult = 0;
    XLFD x = SplitText("-ms-gothic-medium- -normal--16-160-75-75---80-iso8859-1", &nResult);
    ASSERT_EQ(nResult, 1);
    EXPECT_EQ(x.cSlant, ' ');
    // In "75---80" the first hyphen ends the vertical resolution, the second is the spacing itself
    // and the third separates it from 80.
    EXPECT_EQ(x.cSpacing, '-');
}

// Fields longer than their destination refuse the name; nothing is written
// past any field, and the fields after it keep their contents.
TEST(XlfdSplit, OverlongFieldsAreRefusedWithoutOverflow) {
    // Fields 4 and 11 are not in the table because slant and spacing hold a single character. The
    // numeric fields have a limit of 31 characters as well, although their values end up in short
    // integers.
    struct CASE {
        int nField;  // 1-based XLFD field that gets the long text
        int cchMax;  // its capacity
    } aCase[] = {{1, 63}, {2, 63}, {3, 31},  {5, 31},  {6, 31},  {7, 31},
                 {8, 31}, {9, 31}, {10, 31}, {12, 31}, {13, 31}, {14, 31}};
    // Entry 0 is a placeholder, so that the index equals the 1-based field number.
    const char* apszField[15] = {0,     "ms", "gothic", "medium", "r",  "normal",  "", "16",
                                 "160", "75", "75",     "c",      "80", "iso8859", "1"};
    for (const CASE& c : aCase) {
        // One length exactly at the capacity, which must pass, one just above it and one far above
        // it.
        for (int cch : {c.cchMax, c.cchMax + 1, 200}) {
            // Fields 7 to 10 and 12 are numbers and get digits. For 31 sevens only the acceptance
            // is checked, not the value stored.
            bool bNumeric = c.nField >= 7 && c.nField != 11 && c.nField <= 12;
            std::string sLong(cch, bNumeric ? '7' : 'x');
            std::string sText;
            for (int i = 1; i <= 14; i++)
                sText += std::string("-") + (i == c.nField ? sLong : std::string(apszField[i]));
            // SplitText copies without a bound, so the text has to fit. The plain name has 55
            // characters; the longest case puts 200 into the empty field 6 and reaches exactly
            // 255.
            ASSERT_LE(sText.size(), 255u);
            int nResult = -1;
            XLFD x = SplitText(sText, &nResult);
            EXPECT_EQ(nResult, cch <= c.cchMax ? 1 : 0) << "field " << c.nField << " length " << cch;
            // The field following the long one in the record is intact.
            if (cch > c.cchMax) {
                EXPECT_EQ(x.nPixelSize, 11);
                // When field 14 is the long one, the registry before it has already been stored as
                // "iso8859", so the old registry is expected only if the scan stopped earlier. The
                // encoding comes last and keeps its marker on each of these refusals.
                if (c.nField < 13) { EXPECT_STREQ(x.szCharSetRegistry, "oldreg"); }
                EXPECT_STREQ(x.szCharSetEncoding, "oldenc");
            }
        }
    }
    // The whole 255-character text as one family field.
    int nResult = -1;
    // 4 + 251 = 255 characters with no further hyphen. The overlong family is not stored in a
    // shortened form either: the old one stays.
    XLFD x = SplitText("-ms-" + std::string(251, 'f'), &nResult);
    EXPECT_EQ(nResult, 0);
    EXPECT_STREQ(x.szFamily, "oldfamily");
    EXPECT_STREQ(x.szWeight, "oldweight");
}

TEST(XlfdSplit, FamilyAtCapacityIsKept) {
    int nResult = 0;
    std::string sFamily(63, 'g');
    XLFD x = SplitText("-ms-" + sFamily + "-medium-r-normal--16-160-75-75-c-80-iso8859-1", &nResult);
    ASSERT_EQ(nResult, 1);
    EXPECT_EQ(std::string(x.szFamily), sFamily);
}

// ---------------------------------------------------------------------------

namespace {

// The copy stops one byte short of the array and the record was zeroed, so the name always ends in
// a NUL; a longer one is cut.
LOGFONT FaceNamed(const char* pszFace) {
    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    strncpy(lf.lfFaceName, pszFace, sizeof(lf.lfFaceName) - 1);
    return lf;
}

TEXTMETRIC Metrics(int nWeight, int bItalic) {
    TEXTMETRIC tm;
    memset(&tm, 0, sizeof(tm));
    tm.tmWeight = (short)nWeight;
    tm.tmItalic = (BYTE)bItalic;
    return tm;
}

// Builds a complete default name the way a caller does. The resolutions must be in the record
// before MakeDefault, which takes them as input: the point size is derived from nResolutionY, and
// both appear in the merged name.
std::string DefaultName(XLFD_CHARSET n, const char* pszFace, int nWeight, int bItalic, int bFixed, int nCharWidth,
                        int nPixelHeight, int nResY = 75) {
    XLFD x;
    memset(&x, 0, sizeof(x));
    x.nResolutionX = 75;
    x.nResolutionY = (short)nResY;
    LOGFONT lf = FaceNamed(pszFace);
    TEXTMETRIC tm = Metrics(nWeight, bItalic);
    x.MakeDefault(n, &lf, &tm, bFixed, nCharWidth, nPixelHeight);
    return x.szXlfd;
}

const char* const pszHyoujunGothic = "\x95\x57\x8F\x80\x83\x53\x83\x56\x83\x62\x83\x4E";

}  // namespace

TEST(XlfdDefault, WorkedExamples) {
    EXPECT_EQ(DefaultName(XLFD_CHARSET_ALPHA, pszHyoujunGothic, 400, 0, 1, 8, 16),
              "-ms-gothic-medium-r-normal--16-160-75-75-c-80-iso8859-1");
    EXPECT_EQ(DefaultName(XLFD_CHARSET_HANKAKU, pszHyoujunGothic, 400, 0, 1, 8, 16),
              "-ms-gothic-medium-r-normal--16-160-75-75-c-80-jisx0201.1976-0");
    // The average width is in tenths of a pixel, and a zenkaku character is two cells wide: 8 * 2
    // * 10 = 160, against 80 for the other two files.
    EXPECT_EQ(DefaultName(XLFD_CHARSET_ZENKAKU, pszHyoujunGothic, 400, 0, 1, 8, 16),
              "-ms-gothic-medium-r-normal--16-160-75-75-c-160-jisx0208.1983-0");
    EXPECT_EQ(DefaultName(XLFD_CHARSET_ALPHA, "Times New Roman", 700, 1, 0, 7, 16),
              "-ms-TimesNewRoman-bold-i-normal--16-160-75-75-p-70-iso8859-1");
}

TEST(XlfdDefault, FamilyTable) {
    // The order of the keys matters. The first face ends in the very bytes of the third, so the
    // longer key has to be tried before the plain "minchou". A key also counts in the middle of a
    // name: the face starting with "IPA" gives "gothic", not "IPA".
    struct CASE {
        const char* pszFace;
        const char* pszFamily;
    } aCase[] = {
        {"\x91\xBE\x96\xBE\x92\xA9", "futominchou"},
        {"\x8D\xD7\x96\xBE\x92\xA9", "hosominchou"},
        {"\x96\xBE\x92\xA9", "minchou"},
        {"\x91\xBE\x8A\xDB\x83\x53\x83\x56\x83\x62\x83\x4E", "futomarugothic"},
        {"\x8D\xD7\x8A\xDB\x83\x53\x83\x56\x83\x62\x83\x4E", "hosomarugothic"},
        {"\x8A\xDB\x83\x53\x83\x56\x83\x62\x83\x4E", "marugothic"},
        {"\x91\xBE\x83\x53\x83\x56\x83\x62\x83\x4E", "futogothic"},
        {"\x8D\xD7\x83\x53\x83\x56\x83\x62\x83\x4E", "hosogothic"},
        {"IPA\x83\x53\x83\x56\x83\x62\x83\x4E", "gothic"},
        {"\x9E\xB2\x8F\x91\x91\xCC", "kaisho"},
        {"\x8D\x73\x8F\x91\x91\xCC", "gyousho"},
        {"\x91\x90\x8F\x91\x91\xCC", "sousho"},
        {"\x96\xD1\x95\x4D", "mouhitsu"},
        {"\x8B\xB3\x89\xC8\x8F\x91\x91\xCC", "kyoukasho"},
        // Mincho keys come before Gothic keys.
        {"\x83\x53\x83\x56\x96\xBE", "minchou"},
        // No key: ASCII letters up to the first other byte, spaces dropped.
        {"MS Sans Serif", "MSSansSerif"},
        {"Arial 2", "Arial"},
        {"2Arial", ""},
        {".Arial", ""},
        {"\x82\xA0\x82\xA2", ""},
        {"Ab\x82\xA0"
         "Cd",
         "Ab"},
        {"", ""},
    };
    for (const CASE& c : aCase) {
        XLFD x;
        memset(&x, 0, sizeof(x));
        LOGFONT lf = FaceNamed(c.pszFace);
        x.MakeDefaultFamily(&lf);
        EXPECT_STREQ(x.szFamily, c.pszFamily) << c.pszFace;
    }
    // An empty family keeps its place in the merged name as two adjacent hyphens.
    EXPECT_EQ(DefaultName(XLFD_CHARSET_ALPHA, "\x82\xA0", 400, 0, 1, 8, 16).substr(0, 5), "-ms--");
}

TEST(XlfdDefault, FamilyFromAFullFaceNameWithoutTerminator) {
    XLFD x;
    memset(&x, 0, sizeof(x));
    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    // With no NUL in the array, the scan has to stop at the array's end. All 32 letters fit, since
    // szFamily holds 63.
    memset(lf.lfFaceName, 'A', sizeof(lf.lfFaceName));  // 32 letters, no NUL
    x.MakeDefaultFamily(&lf);
    EXPECT_EQ(std::string(x.szFamily), std::string(32, 'A'));
}

TEST(XlfdDefault, WeightTable) {
    // Each name covers a step of 100 from its lower bound, except "medium", which spans 400 to
    // 599. Below 100 and from 1000 on the weight is empty.
    struct CASE {
        int nWeight;
        const char* pszWeight;
    } aCase[] = {{0, ""},         {99, ""},          {100, "thin"},   {200, "extralight"},
                 {300, "light"},  {400, "medium"},   {450, "medium"}, {500, "medium"},
                 {599, "medium"}, {600, "semibold"}, {700, "bold"},   {800, "extrabold"},
                 {900, "black"},  {999, "black"},    {1000, ""},      {-100, ""}};
    for (const CASE& c : aCase) {
        XLFD x;
        memset(&x, 0, sizeof(x));
        TEXTMETRIC tm = Metrics(c.nWeight, 0);
        x.MakeDefaultWeight(&tm);
        EXPECT_STREQ(x.szWeight, c.pszWeight) << c.nWeight;
    }
}

TEST(XlfdDefault, PointSizes) {
    // The expected values equal ceil(pixels * 72 / resolution + 0.5) * 10. For 8 pixels at 75 dpi:
    // 7.68 + 0.5 = 8.18, rounded up to 9, gives 90; at 100 dpi: 5.76 + 0.5 = 6.26, rounded up to
    // 7, gives 70.
    const int anPixel[] = {8, 10, 12, 14, 16, 18, 20, 24, 32, 48};
    const int anAt75[] = {90, 110, 130, 140, 160, 180, 200, 240, 320, 470};
    const int anAt100[] = {70, 80, 100, 110, 130, 140, 150, 180, 240, 360};
    TEXTMETRIC tm = Metrics(400, 0);
    for (int i = 0; i < 10; i++) {
        XLFD x;
        memset(&x, 0, sizeof(x));
        x.nResolutionY = 75;
        x.MakeDefaultPixelSizeEtc(XLFD_CHARSET_ALPHA, &tm, 1, 8, anPixel[i]);
        EXPECT_EQ(x.nPointSize, anAt75[i]) << anPixel[i];
        x.nResolutionY = 100;
        x.MakeDefaultPixelSizeEtc(XLFD_CHARSET_ALPHA, &tm, 1, 8, anPixel[i]);
        EXPECT_EQ(x.nPointSize, anAt100[i]) << anPixel[i];
    }
    XLFD x;
    memset(&x, 0, sizeof(x));
    x.nResolutionY = 72;
    x.MakeDefaultPixelSizeEtc(XLFD_CHARSET_ALPHA, &tm, 1, 8, 16);
    // At 72 dpi a pixel is exactly a point, but the added half still lifts the result: 16.5 rounds
    // up to 17, hence 170 and not 160.
    EXPECT_EQ(x.nPointSize, 170);
}

TEST(XlfdDefault, ZeroVerticalResolutionGivesPointSizeZero) {
    EXPECT_EQ(DefaultName(XLFD_CHARSET_ALPHA, pszHyoujunGothic, 400, 0, 1, 8, 16, 0),
              "-ms-gothic-medium-r-normal--16-0-75-0-c-80-iso8859-1");
}

// Only 0 is kept out of the division: an entry of 65461 (-75 in 16 bits)
// takes the same ceiling as any other resolution.
TEST(XlfdDefault, NegativeVerticalResolutionIsComputed) {
    // 16 * 72 / -75 = -15.36; adding 0.5 gives -14.86, whose ceiling is -14, hence -140. In the
    // name the minus sign follows the separator, which makes the double hyphens.
    EXPECT_EQ(DefaultName(XLFD_CHARSET_ALPHA, pszHyoujunGothic, 400, 0, 1, 8, 16, -75),
              "-ms-gothic-medium-r-normal--16--140-75--75-c-80-iso8859-1");
}

TEST(XlfdDefault, SpacingAverageWidthAndCharSets) {
    TEXTMETRIC tm = Metrics(400, 0);
    XLFD ax[3];
    for (int n = 0; n < 3; n++) {
        memset(&ax[n], 0, sizeof(XLFD));
        ax[n].nResolutionY = 75;
        ax[n].MakeDefaultPixelSizeEtc((XLFD_CHARSET)n, &tm, 0, 9, 18);
    }
    // Widths are 9 * 10 = 90 and, for the zenkaku index 2, twice that. The pixel and point sizes
    // below come from the height and do not depend on the character set.
    EXPECT_EQ(ax[0].nAverageWidth, 90);
    EXPECT_EQ(ax[1].nAverageWidth, 90);
    EXPECT_EQ(ax[2].nAverageWidth, 180);
    for (int n = 0; n < 3; n++) {
        EXPECT_EQ(ax[n].nPixelSize, 18);
        EXPECT_EQ(ax[n].nPointSize, 180);
        EXPECT_EQ(ax[n].cSpacing, 'p');
    }
    // An unknown file index leaves registry and encoding alone.
    strcpy(ax[0].szCharSetRegistry, "keep");
    strcpy(ax[0].szCharSetEncoding, "me");
    ax[0].MakeDefaultCharSet((XLFD_CHARSET)3);
    EXPECT_STREQ(ax[0].szCharSetRegistry, "keep");
    EXPECT_STREQ(ax[0].szCharSetEncoding, "me");
}

TEST(XlfdMerge, NegativeNumbersAndEmptyFields) {
    XLFD x;
    memset(&x, 0, sizeof(x));
    strcpy(x.szFoundry, "a");
    x.cSlant = 'r';
    x.cSpacing = 'c';
    x.nPixelSize = -1;
    int cch = x.Merge();
    EXPECT_EQ(cch, (int)strlen(x.szXlfd));
    // Empty strings leave just their separator, while numbers are written even when 0. The four
    // hyphens before the 1 are the empty set width, the empty added style, the separator of the
    // pixel size and its minus sign.
    EXPECT_STREQ(x.szXlfd, "-a---r----1-0-0-0-c-0--");
}

// Fields at their capacities merge to more than 255 characters: the name is
// cut, never written past szXlfd.
TEST(XlfdMerge, LongFieldsAreCutAt255) {
    XLFD x;
    memset(&x, 0, sizeof(x));
    // Each fill leaves the last byte of its field at zero, so the strings stay terminated. Uncut,
    // the name would have 302 characters: 288 in the fields and 14 hyphens.
    memset(x.szFoundry, 'f', 63);
    memset(x.szFamily, 'a', 63);
    memset(x.szWeight, 'w', 31);
    x.cSlant = 'r';
    memset(x.szSetWidth, 's', 31);
    memset(x.szAddStyle, 'd', 31);
    x.cSpacing = 'c';
    memset(x.szCharSetRegistry, 'g', 31);
    memset(x.szCharSetEncoding, 'e', 31);
    int cch = x.Merge();
    // Merge returns the length actually stored, not the 302 it would have needed.
    EXPECT_EQ(cch, 255);
    EXPECT_EQ(strlen(x.szXlfd), 255u);
    EXPECT_EQ(std::string(x.szFoundry), std::string(63, 'f'));
    EXPECT_EQ(std::string(x.szXlfd, 4), "-fff");
}
