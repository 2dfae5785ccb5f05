// The order in which fontconfig's lists give a face's family names: the
// one in the user's language first (FcFontList does so; the font catalogue
// reads the faces where fontconfig holds them and puts them in that order).
#pragma once
#include <fontconfig/fontconfig.h>

#include <string>

namespace gdi {

// Two language tags as fontconfig compares them: case ignored, the part
// after '-' a territory, "und" no language.
FcLangResult CompareLang(const FcChar8* psz1, const FcChar8* psz2);
// The family name that fontconfig's lists put first: the one in pszLang,
// else one of its territories, else the first English one, else the first.
int FirstFamilyName(FcPattern* p, const FcChar8* pszLang);
// The user's first language, as fontconfig takes it from the environment.
std::string DefaultLang();

}  // namespace gdi
