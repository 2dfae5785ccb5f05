// Finding the font box's entry for a font name (font_names.h).
#include "batch/font_names.h"

#include "batch/text.h"

#include <fontconfig/fontconfig.h>

namespace batch {

namespace {

constexpr const char kTrueTypeSuffix[] = " (TrueType)";

std::string WithoutSuffix(const std::string& s) {
    const size_t n = sizeof(kTrueTypeSuffix) - 1;
    if (s.size() > n && s.compare(s.size() - n, n, kTrueTypeSuffix) == 0) return s.substr(0, s.size() - n);
    return s;
}

int FindByDisplayName(const std::vector<std::string>& aRows, const std::string& sCp932) {
    if (sCp932.empty()) return -1;
    for (size_t i = 0; i < aRows.size(); ++i)
        if (EqualNoCase(aRows[i], sCp932) || EqualNoCase(WithoutSuffix(aRows[i]), sCp932))
            return static_cast<int>(i);
    for (size_t i = 0; i < aRows.size(); ++i)
        if (StartsWithNoCase(aRows[i], sCp932)) return static_cast<int>(i);
    return -1;
}

// Every family name (all languages) of the fonts that fontconfig lists
// under sUtf8Name.
std::vector<std::string> OtherFamilyNames(const std::string& sUtf8Name) {
    std::vector<std::string> aNames;
    FcPattern* pPattern = FcPatternCreate();
    FcObjectSet* pObjects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (pPattern && pObjects) {
        FcPatternAddString(pPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(sUtf8Name.c_str()));
        if (FcFontSet* pSet = FcFontList(nullptr, pPattern, pObjects)) {
            for (int i = 0; i < pSet->nfont; ++i) {
                FcChar8* psz = nullptr;
                for (int n = 0; FcPatternGetString(pSet->fonts[i], FC_FAMILY, n, &psz) == FcResultMatch; ++n)
                    aNames.emplace_back(reinterpret_cast<const char*>(psz));
            }
            FcFontSetDestroy(pSet);
        }
    }
    if (pObjects) FcObjectSetDestroy(pObjects);
    if (pPattern) FcPatternDestroy(pPattern);
    return aNames;
}

}  // namespace

int FindFontRow(const std::vector<std::string>& aRows, const std::string& sUtf8Name) {
    std::string sCp932;
    if (ToCp932(sUtf8Name, sCp932)) {
        int iRow = FindByDisplayName(aRows, sCp932);
        if (iRow >= 0) return iRow;
    }
    for (const std::string& sOther : OtherFamilyNames(sUtf8Name)) {
        std::string sOtherCp932;
        if (!ToCp932(sOther, sOtherCp932)) continue;
        for (size_t i = 0; i < aRows.size(); ++i)
            if (EqualNoCase(WithoutSuffix(aRows[i]), sOtherCp932) || EqualNoCase(aRows[i], sOtherCp932))
                return static_cast<int>(i);
    }
    return -1;
}

}  // namespace batch
