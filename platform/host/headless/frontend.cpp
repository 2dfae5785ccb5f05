// Text, paths and fonts for front ends (frontend.h): the platform's own
// conversions and mappings, and fontconfig's application fonts.
#include "host/headless/frontend.h"

#include "gdi/app_fonts.h"
#include "kernel/dospath.h"
#include "kernel/name_codepage.h"

namespace headless {

bool Utf8ToCp932(const std::string& sUtf8, std::string& sCp932) {
    sCp932.clear();
    return kernel::Utf8ToCp932(sUtf8, sCp932);
}

bool Cp932ToUtf8(const std::string& sCp932, std::string& sUtf8) {
    sUtf8.clear();
    return kernel::Cp932ToUtf8(sCp932, sUtf8);
}

bool DosToNativePath(const char* pszDos, std::string& sNative) { return DosToNative(pszDos, sNative); }
bool NativeToDosPath(const std::string& sNative, std::string& sDos) { return NativeToDos(sNative, sDos); }
char AssignDrive(const std::string& sNativeDir) { return DosAssignDrive(sNativeDir); }

bool AddFontFile(const std::string& sPath, std::vector<std::string>& aFamilies, std::string& sError) {
    return gdi::AddApplicationFont(sPath, aFamilies, sError);
}

std::vector<std::string> FamilyNames(const std::string& sUtf8Name) { return gdi::AllNamesOfFamily(sUtf8Name); }

}  // namespace headless
