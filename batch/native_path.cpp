// The output directory of the command line (native_path.h).
#include "batch/native_path.h"

#include "batch/text.h"
#include "dialog/dlgwork.h"
#include "host/headless/frontend.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace batch {

namespace {

// Room to spare in the dialog's 255-character entry.
constexpr size_t kMaxDosDirectory = 200;

bool EntryTakes(const std::string& sDos) {
    if (sDos.size() > kMaxDosDirectory) return false;
    for (char c : AsciiLower(sDos))
        if (c == '\0' || !std::strchr(szOutDirChars, c)) return false;
    return true;
}

std::string Absolute(const std::string& sNative) {
    char szReal[PATH_MAX];
    if (realpath(sNative.c_str(), szReal)) return szReal;
    if (!sNative.empty() && sNative[0] == '/') return sNative;
    char szCwd[PATH_MAX];
    if (!getcwd(szCwd, sizeof szCwd)) return sNative;
    return std::string(szCwd) + "/" + sNative;
}

// A lower-case DOS path names a mixed-case directory only when the
// mapping's case-insensitive matching finds it again.
bool ReachesSameDirectory(const std::string& sDos, const std::string& sAbsolute) {
    const std::string sLower = AsciiLower(sDos);
    std::string sBack;
    if (!headless::DosToNativePath(sLower.c_str(), sBack)) return false;
    char szA[PATH_MAX], szB[PATH_MAX];
    if (realpath(sBack.c_str(), szA) && realpath(sAbsolute.c_str(), szB)) return std::strcmp(szA, szB) == 0;
    return sBack == sAbsolute;
}

// "c:", "c:\fonts": a drive letter, a colon, then nothing or a back-slash.
bool IsDosPath(const std::string& s) {
    const bool bLetter = !s.empty() && ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z'));
    return bLetter && s.size() >= 2 && s[1] == ':' && (s.size() == 2 || s[2] == '\\');
}

// "~" and "~/x" in the home directory, "~user/x" in that user's, as a shell
// expands them; "" when there is no such user (or no home).
std::string ExpandTilde(const std::string& s) {
    const size_t iSlash = s.find('/');
    const std::string sUser = s.substr(1, iSlash == std::string::npos ? std::string::npos : iSlash - 1);
    std::string sHome;
    if (sUser.empty()) {
        const char* pszHome = std::getenv("HOME");
        if (pszHome && *pszHome) sHome = pszHome;
        else if (const passwd* pw = getpwuid(getuid())) sHome = pw->pw_dir;
    } else if (const passwd* pw = getpwnam(sUser.c_str())) {
        sHome = pw->pw_dir;
    }
    if (sHome.empty()) return sHome;
    return iSlash == std::string::npos ? sHome : sHome + s.substr(iSlash);
}

}  // namespace

bool ResolveOutputDir(const std::string& sTyped, std::string& sNative, std::string& sError) {
    if (!sTyped.empty() && sTyped[0] == '~') {
        sNative = ExpandTilde(sTyped);
        if (sNative.empty()) sError = "'" + sTyped + "': no such user's home directory";
        return !sNative.empty();
    }
    if (IsDosPath(sTyped)) {
        // In lower case, as the dialog's directory entry keeps it; the
        // mapping finds a folder of any case that is there.
        if (!headless::DosToNativePath(AsciiLower(sTyped).c_str(), sNative)) {
            sError = "'" + sTyped + "': drive " + sTyped.substr(0, 2) +
                     " is not mapped (the dialog's drives: c: the home directory, z: the root, drives.ini)";
            return false;
        }
        return true;
    }
    sNative = sTyped;
    return true;
}

bool NativeToDosDirectory(const std::string& sNative, std::string& sDos, std::string& sError) {
    const std::string sAbsolute = Absolute(sNative);
    std::string sMapped;
    if (headless::NativeToDosPath(sAbsolute, sMapped) && EntryTakes(sMapped) &&
        ReachesSameDirectory(sMapped, sAbsolute)) {
        sDos = sMapped;
        return true;
    }
    char cDrive = headless::AssignDrive(sAbsolute);
    if (!cDrive) {
        sError = "no drive letter is free for '" + sNative + "'";
        return false;
    }
    sDos = std::string(1, cDrive) + ":\\";
    return true;
}

}  // namespace batch
