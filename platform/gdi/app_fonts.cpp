// Application fonts and family names through fontconfig (app_fonts.h).
#include "gdi/app_fonts.h"
#include "gdi/freetype_glue.h"

#include <fontconfig/fontconfig.h>

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <memory>

namespace gdi {

namespace {

// The family names of the fonts fontconfig lists for the pattern, in order, once each.
std::vector<std::string> FamiliesOf(FcPattern* pPattern) {
    std::vector<std::string> aNames;
    ObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!pPattern || !objects) return aNames;
    // A null configuration means fontconfig's current one, the same that AddApplicationFont adds
    // its files to, so fonts added there are listed here too.
    FontSetPtr set(FcFontList(nullptr, pPattern, objects.get()));
    if (!set) return aNames;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* psz = nullptr;
        // One font can carry a family name for each of several languages; n steps through them
        // until fontconfig reports no further match. The string belongs to the pattern, so it is
        // copied before the set is freed.
        for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &psz) == FcResultMatch; ++n) {
            std::string s(reinterpret_cast<const char*>(psz));
            bool bSeen = false;
            for (const std::string& sName : aNames) bSeen = bSeen || sName == s;
            if (!bSeen) aNames.push_back(s);
        }
    }
    return aNames;
}

}  // namespace

bool AddApplicationFont(const std::string& sGiven, std::vector<std::string>& aFamilies, std::string& sError) {
    aFamilies.clear();
    // fontconfig names the file by the path it was given: an absolute one.
    char szReal[PATH_MAX];
    // When the path cannot be resolved the given one is kept, so that the stat below fails on it
    // and supplies the reason in errno.
    const std::string sPath = realpath(sGiven.c_str(), szReal) ? std::string(szReal) : sGiven;
    struct stat st;
    if (stat(sPath.c_str(), &st) != 0) {
        sError = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        sError = "not a regular file";
        return false;
    }
    if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(sPath.c_str()))) {
        sError = "not a font file that fontconfig can read";
        return false;
    }
    PatternPtr pattern(FcPatternCreate());
    // The file is the only condition, so every face of a collection matches. It must be the same
    // string that was added above, since fontconfig compares the stored path.
    if (pattern) FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8*>(sPath.c_str()));
    aFamilies = FamiliesOf(pattern.get());
    // A pattern that could not be created ends here as well, because FamiliesOf turns null into an
    // empty list.
    if (aFamilies.empty()) {
        sError = "holds no font with a family name";
        return false;
    }
    return true;
}

std::vector<std::string> AllNamesOfFamily(const std::string& sUtf8Name) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return {};
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(sUtf8Name.c_str()));
    return FamiliesOf(pattern.get());
}

}  // namespace gdi
