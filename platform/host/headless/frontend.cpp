// Paths and fonts for front ends (frontend.h): the platform's own
// conversions and mappings, and fontconfig's application fonts.
#include "host/headless/frontend.h"

#include "gdi/app_fonts.h"
#include "gdi/font_catalog.h"
#include "kernel/dospath.h"

namespace headless {

bool DosToNativePath(const char* pszDos, std::string& sNative) { return DosToNative(pszDos, sNative); }
bool NativeToDosPath(const std::string& sNative, std::string& sDos) { return NativeToDos(sNative, sDos); }
char AssignDrive(const std::string& sNativeDir) { return DosAssignDrive(sNativeDir); }

bool AddFontFile(const std::string& sPath, std::vector<std::string>& aFamilies, std::string& sError) {
    return gdi::AddApplicationFont(sPath, aFamilies, sError);
}

std::vector<std::string> FamilyNames(const std::string& sUtf8Name) { return gdi::AllNamesOfFamily(sUtf8Name); }

std::vector<FONT_BOX_FAMILY> FontBoxFamilies() {
    std::vector<FONT_BOX_FAMILY> aFamilies;
    for (const gdi::FamilyInfo& fam : gdi::Families()) aFamilies.push_back({fam.sDisplayName, fam.aNames});
    return aFamilies;
}

}  // namespace headless
