// The output directory of the command line (native_path.h).
#include "batch/native_path.h"

#include "host/headless/frontend.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace batch {

namespace {

// What the dialog's directory entry accepts (lower case, as the entry makes it).
constexpr const char kDirectoryChars[] = "abcdefghijklmnopqrstuvwxyz0123456789$&#%'-@_^(){}~!:.\\";
// Room to spare in the dialog's 255-character entry.
constexpr size_t kMaxDosDirectory = 200;

bool EntryTakes(const std::string& sDos) {
    if (sDos.size() > kMaxDosDirectory) return false;
    for (char c : sDos) {
        char cLower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (cLower == '\0' || !std::strchr(kDirectoryChars, cLower)) return false;
    }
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
    std::string sLower = sDos;
    for (char& c : sLower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    std::string sBack;
    if (!headless::DosToNativePath(sLower.c_str(), sBack)) return false;
    char szA[PATH_MAX], szB[PATH_MAX];
    if (realpath(sBack.c_str(), szA) && realpath(sAbsolute.c_str(), szB)) return std::strcmp(szA, szB) == 0;
    return sBack == sAbsolute;
}

}  // namespace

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
