// fontconfig's answers kept across processes: an answer is taken from the
// file only for the same pattern and the same faces, and a damaged file
// is an empty cache.
#include "gdi/match_cache.h"
#include "gdi/freetype_glue.h"
#include "gdi_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using gdi::MatchCache;

using gditest::ReadAll;

// The cache file in a temporary directory of its own.
struct CacheDir : gditest::TempCacheFile {
    CacheDir() : TempCacheFile("font-matches") {}
};

// The pattern as the font catalogue hands it on: substituted by the
// configuration.
gdi::PatternPtr Substituted(const char* pszPattern) {
    gdi::PatternPtr pat(FcNameParse((const FcChar8*)pszPattern));
    FcConfigSubstitute(nullptr, pat.get(), FcMatchPattern);
    FcDefaultSubstitute(pat.get());
    return pat;
}

// fontconfig's own answer.
std::string MatchedFile(FcPattern* pat) {
    FcResult res;
    gdi::PatternPtr match(FcFontMatch(nullptr, pat, &res));
    FcChar8* psz = nullptr;
    return match && FcPatternGetString(match.get(), FC_FILE, 0, &psz) == FcResultMatch ? (const char*)psz : "";
}

// The file with every kept answer's file replaced by sFile.
void ForgeAnswers(const std::string& sPath, const std::string& sFile) {
    std::istringstream in(ReadAll(sPath));
    std::string sLine, sOut;
    std::getline(in, sLine);
    sOut = sLine + "\n";
    while (std::getline(in, sLine)) sOut += sLine.substr(0, sLine.rfind('\t') + 1) + sFile + "\n";
    std::ofstream(sPath) << sOut;
}

TEST(MatchCache, AnswersHoldOnlyForTheSamePatternAndFaces) {
    CacheDir dir;
    const uint64_t nDigest = gdi::FaceSetDigest(FcConfigGetCurrent());
    EXPECT_EQ(gdi::FaceSetDigest(FcConfigGetCurrent()), nDigest);
    gdi::PatternPtr sans = Substituted("sans-serif"), serif = Substituted("serif");
    const std::string sSans = MatchedFile(sans.get());
    ASSERT_FALSE(sSans.empty());
    std::string sFile;
    int nIndex = -1;
    {
        MatchCache cache(dir.sPath);
        ASSERT_TRUE(cache.Match(sans.get(), nDigest, sFile, nIndex));
        EXPECT_EQ(sFile, sSans);
        EXPECT_EQ(nIndex, 0);
    }
    // A later process takes the kept answer: a forged one shows it.
    ForgeAnswers(dir.sPath, "/forged.ttf");
    {
        MatchCache cache(dir.sPath);
        ASSERT_TRUE(cache.Match(sans.get(), nDigest, sFile, nIndex));
        EXPECT_EQ(sFile, "/forged.ttf");
        // Another pattern, or the same one over other faces, is matched anew.
        ASSERT_TRUE(cache.Match(serif.get(), nDigest, sFile, nIndex));
        EXPECT_EQ(sFile, MatchedFile(serif.get()));
        ASSERT_TRUE(cache.Match(sans.get(), nDigest + 1, sFile, nIndex));
        EXPECT_EQ(sFile, sSans);
    }
    // Both answers are kept beside the first, most recent first.
    std::istringstream lines(ReadAll(dir.sPath));
    std::string sLine;
    int nLines = 0;
    while (std::getline(lines, sLine)) ++nLines;
    EXPECT_EQ(nLines, 4);
}

TEST(MatchCache, TheDigestChangesWithTheFaces) {
    FcConfig* cfg = FcConfigGetCurrent();
    const uint64_t nBefore = gdi::FaceSetDigest(cfg);
    const std::string sFont = std::string(TOBAXIL_TEST_SOURCE_DIR) + "/tests/fonts/tbxtest.bdf";
    ASSERT_TRUE(FcConfigAppFontAddFile(cfg, (const FcChar8*)sFont.c_str()));
    EXPECT_NE(gdi::FaceSetDigest(cfg), nBefore);
    FcConfigAppFontClear(cfg);
    EXPECT_EQ(gdi::FaceSetDigest(cfg), nBefore);
}

TEST(MatchCache, ADamagedFileIsAnEmptyCache) {
    CacheDir dir;
    const uint64_t nDigest = gdi::FaceSetDigest(FcConfigGetCurrent());
    gdi::PatternPtr sans = Substituted("sans-serif");
    std::string sFile;
    int nIndex = -1;
    {
        MatchCache cache(dir.sPath);
        ASSERT_TRUE(cache.Match(sans.get(), nDigest, sFile, nIndex));
    }
    const std::string sGood = ReadAll(dir.sPath);
    const std::string sAnswer = sGood.substr(sGood.find('\n') + 1);
    const std::string sKey = sAnswer.substr(0, sAnswer.rfind('\t', sAnswer.rfind('\t') - 1));
    const struct {
        const char* pszName;
        std::string sText;
    } kCases[] = {
        {"foreign header", "another-cache 1\n" + sKey + "\t0\t/forged.ttf\n"},
        {"line cut short", "tobaxil-font-matches 1\n" + sKey + "\t0\t/forged.ttf"},
        {"bad index", "tobaxil-font-matches 1\n" + sKey + "\tx\t/forged.ttf\n"},
        {"negative index", "tobaxil-font-matches 1\n" + sKey + "\t-2\t/forged.ttf\n"},
        {"no file", "tobaxil-font-matches 1\n" + sKey + "\t0\t\n"},
        {"no fields", "tobaxil-font-matches 1\n" + sKey + "\n"},
    };
    for (const auto& c : kCases) {
        std::ofstream(dir.sPath) << c.sText;
        MatchCache cache(dir.sPath);
        ASSERT_TRUE(cache.Match(sans.get(), nDigest, sFile, nIndex)) << c.pszName;
        EXPECT_EQ(sFile, MatchedFile(sans.get())) << c.pszName;
    }
}

}  // namespace
