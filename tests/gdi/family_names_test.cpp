// The family-name order of the font catalogue is fontconfig's own: its
// comparison of language tags and the name its lists put first.
#include "gdi/family_names.h"
#include "gdi/freetype_glue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Lets unique_ptr free the set on each way out of the loop body, also when an ASSERT returns
// early.
struct LangSetDelete {
    void operator()(FcLangSet* p) const { FcLangSetDestroy(p); }
};

const FcChar8* U(const char* psz) { return (const FcChar8*)psz; }

TEST(FamilyNames, LanguageTagsCompareAsFontconfigCompares) {
    // Pairs such as en and en-us stand in both orders, because the first tag goes into the set and
    // the second is looked up in it. Others differ only in case or in territory.
    const char* aaPairs[][2] = {
        {"en", "en"},       {"en", "EN"},       {"en", "en-us"},          {"en-GB", "en-US"}, {"en-us", "en"},
        {"ja", "ja-jp"},    {"zh-tw", "zh-cn"}, {"zh-TW", "zh-tw"},       {"ja", "en"},       {"de", "en"},
        {"fr", "fra"},      {"fra", "fr"},      {"und-zsye", "und-zsye"}, {"und", "en"},      {"und-zsye", "und"},
        {"und-x", "und-y"}, {"sr-latn", "sr"},  {"pt-br", "pt"},
    };
    for (const auto& pair : aaPairs) {
        std::unique_ptr<FcLangSet, LangSetDelete> set(FcLangSetCreate());
        ASSERT_TRUE(FcLangSetAdd(set.get(), U(pair[0])));
        // With a single language in the set, the answer of FcLangSetHasLang is its comparison of
        // the two tags. The expected value thus comes from the installed fontconfig, not from a
        // table here.
        EXPECT_EQ(gdi::CompareLang(U(pair[0]), U(pair[1])), FcLangSetHasLang(set.get(), U(pair[1])))
            << pair[0] << " against " << pair[1];
    }
}

TEST(FamilyNames, TheFirstNameIsTheOneFontconfigListsFirst) {
    // The user's language depends on the environment, so the cases are built around it and
    // fontconfig itself supplies the expected name.
    const std::string sLang = gdi::DefaultLang();
    const std::vector<std::vector<std::string>> aCases = {
        {"en"},
        {"ja", "en"},
        {"en", "ja"},
        {"ja", "de", "en", "en"},
        {"ja", "en-us"},
        {"en-us", "ja"},
        {"de", "fr"},
        {"ja", sLang},
        {"ja", "und-zsye", sLang + "-xx", sLang},
        {"ja", sLang + "-xx"},
    };
    // An empty pattern matches every font, so FcFontSetList leaves nothing out.
    gdi::PatternPtr all(FcPatternCreate());
    for (const auto& aLangs : aCases) {
        gdi::PatternPtr p(FcPatternCreate());
        for (size_t i = 0; i < aLangs.size(); ++i) {
            // Each name carries its own index, and names and languages are added in step, so the
            // name listed first tells which entry was chosen.
            FcPatternAddString(p.get(), FC_FAMILY, U(("name" + std::to_string(i)).c_str()));
            FcPatternAddString(p.get(), FC_FAMILYLANG, U(aLangs[i].c_str()));
        }
        FcFontSet* pSet = FcFontSetCreate();
        // FcFontSetAdd takes over the pattern it is given. A duplicate goes in, as p still owns
        // the original and needs it for FirstFamilyName below.
        FcFontSetAdd(pSet, FcPatternDuplicate(p.get()));
        gdi::FontSetPtr set(pSet);
        gdi::ObjectSetPtr os(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr));
        gdi::FontSetPtr listed(FcFontSetList(nullptr, &pSet, 1, all.get(), os.get()));
        ASSERT_TRUE(listed && listed->nfont == 1);
        FcChar8* pszFirst = nullptr;
        ASSERT_EQ(FcPatternGetString(listed->fonts[0], FC_FAMILY, 0, &pszFirst), FcResultMatch);
        EXPECT_EQ("name" + std::to_string(gdi::FirstFamilyName(p.get(), U(sLang.c_str()))), (const char*)pszFirst)
            << "languages: " << ::testing::PrintToString(aLangs) << ", the user's " << sLang;
    }
}

// Where the user's language is not English, its territories come before English.
TEST(FamilyNames, ATerritoryOfTheUsersLanguageComesBeforeEnglish) {
    // Fixed to German, so the result does not hang on the user's settings. In ja, en, de-at the
    // territory wins at index 2 though English comes earlier; with fr in its place English wins at
    // 1; and in de-ch, de the exact tag beats the territory.
    struct Case {
        std::vector<std::string> aLangs;
        int iFirst;
    } aCases[] = {
        {{"ja", "de-at", "en"}, 1}, {{"ja", "en", "de-at"}, 2}, {{"ja", "en", "de"}, 2},
        {{"ja", "en", "fr"}, 1},    {{"en", "de-at"}, 1},       {{"de-ch", "de"}, 1},
    };
    for (const Case& c : aCases) {
        gdi::PatternPtr p(FcPatternCreate());
        for (const std::string& sLang : c.aLangs) FcPatternAddString(p.get(), FC_FAMILYLANG, U(sLang.c_str()));
        EXPECT_EQ(gdi::FirstFamilyName(p.get(), U("de")), c.iFirst) << ::testing::PrintToString(c.aLangs);
    }
}

}  // namespace
