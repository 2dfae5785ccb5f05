// The order of a face's family names in fontconfig's lists (family_names.h).
#include "gdi/family_names.h"
#include "kernel/codepage.h"

namespace gdi {

namespace {

// Picks which of a face's family names comes first for a user's language, comparing language tags
// as fontconfig does. DefaultLang supplies the wanted tag; FirstFamilyName runs CompareLang on it
// against the pattern's FC_FAMILYLANG values and returns a position, 0 when none matches.
bool LangEnd(FcChar8 c) { return c == '-' || c == '\0'; }

}  // namespace

FcLangResult CompareLang(const FcChar8* psz1, const FcChar8* psz2) {
    FcLangResult result = FcLangDifferentLang;
    const FcChar8* pszStart = psz1;
    bool bUndefined = kernel::FoldAscii(psz1[0]) == 'u' && kernel::FoldAscii(psz1[1]) == 'n' &&
                      kernel::FoldAscii(psz1[2]) == 'd' && LangEnd(psz1[3]);
    for (;;) {
        FcChar8 c1 = kernel::FoldAscii(*psz1++), c2 = kernel::FoldAscii(*psz2++);
        if (c1 != c2) {
            // One tag ends here where the other ends its language part: "en" against "en-us"
            // differs in territory only, while "eng" against "en" stays another language.
            if (!bUndefined && LangEnd(c1) && LangEnd(c2)) result = FcLangDifferentTerritory;
            return result;
        }
        // A bare "und" names no language, so it does not even equal itself.
        if (!c1) return bUndefined ? result : FcLangEqual;
        if (c1 == '-' && !bUndefined) result = FcLangDifferentTerritory;
        if (bUndefined && psz1 - pszStart == 4) bUndefined = false;  // "und-" and more
    }
}

int FirstFamilyName(FcPattern* p, const FcChar8* pszLang) {
    int iTerritory = -1, iEnglish = -1;
    FcChar8* psz = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILYLANG, i, &psz) == FcResultMatch; ++i) {
        FcLangResult r = CompareLang(psz, pszLang);
        if (r == FcLangEqual) return i;
        if (r == FcLangDifferentTerritory && iTerritory < 0) iTerritory = i;
        if (iEnglish < 0 && CompareLang(psz, (const FcChar8*)"en") == FcLangEqual) iEnglish = i;
    }
    return iTerritory > 0 ? iTerritory : iEnglish > 0 ? iEnglish : 0;
}

std::string DefaultLang() {
    std::string s = "en";
    if (FcStrSet* pLangs = FcGetDefaultLangs())  // fontconfig's own: not destroyed
        if (FcStrList* pList = FcStrListCreate(pLangs)) {
            // The tag is copied before the list is freed; an empty list leaves "en".
            if (const FcChar8* psz = FcStrListNext(pList)) s = (const char*)psz;
            FcStrListDone(pList);
        }
    return s;
}

}  // namespace gdi
