// The DOS drive mapping and path translation (see dospath.h).
#include "kernel/dospath.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <vector>

#include "kernel/codepage.h"
#include "kernel/profile_parser.h"
#include "kernel/regular_file.h"

namespace {

using DriveTable = std::array<std::string, 26>;  // native roots; empty = unmapped

std::mutex& AssignedMutex() {
    static std::mutex m;
    return m;
}
DriveTable& Assigned() {
    static DriveTable t;
    return t;
}

std::string WorkingDirectory() {
    std::vector<char> buf(PATH_MAX);
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return "/";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

// Lexically normalised absolute path: no ".", "..", empty components or
// trailing slash (except the root itself).
std::string Normalise(const std::string& sPath) {
    std::string sAbs = (!sPath.empty() && sPath[0] == '/') ? sPath : WorkingDirectory() + "/" + sPath;
    std::vector<std::string> parts;
    std::stringstream ss(sAbs);
    std::string part;
    while (std::getline(ss, part, '/')) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

// The resolved form of an existing path, else its normalised form.
std::string Canonical(const std::string& sPath) {
    std::string sNorm = Normalise(sPath);
    char* psz = realpath(sNorm.c_str(), nullptr);
    if (!psz) return sNorm;
    std::string s = psz;
    std::free(psz);
    return s;
}

bool ReadText(const std::string& sPath, std::string& sText) { return kernel::ReadRegularFile(sPath, sText); }

// The drive table in force now: defaults, then drives.ini, then the drives
// assigned during this run.
DriveTable CurrentDrives() {
    DriveTable t;
    std::string sHome = DosHomeDir();
    t['c' - 'a'] = sHome;
    t['z' - 'a'] = "/";
    std::string sText;
    if (ReadText(DosUserConfigDir() + "/drives.ini", sText)) {
        kernel::ProfileDocument doc;
        doc.Parse(sText);
        for (const std::string& sKey : doc.KeyNames("Drives")) {
            if (sKey.size() != 1 || !std::isalpha((unsigned char)sKey[0])) continue;
            std::string sValue;
            doc.Find("Drives", sKey, sValue);
            std::string& sRoot = t[kernel::FoldAscii((unsigned char)sKey[0]) - 'a'];
            if (sValue.empty()) sRoot.clear();
            else if (sValue[0] == '/') sRoot = sValue;
            else if (sValue == "~") sRoot = sHome;
            else if (sValue.rfind("~/", 0) == 0) sRoot = sHome + sValue.substr(1);
        }
    }
    std::lock_guard<std::mutex> lock(AssignedMutex());
    for (size_t i = 0; i < t.size(); ++i)
        if (!Assigned()[i].empty()) t[i] = Assigned()[i];
    return t;
}

// The DOS path's components, split at '\' and '/' outside Shift-JIS pairs.
std::vector<std::string> SplitDos(const char* psz) {
    std::vector<std::string> parts;
    std::string cur;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(psz); *p; ++p) {
        if (kernel::IsPair(reinterpret_cast<const char*>(p))) {
            cur += (char)p[0];
            cur += (char)p[1];
            ++p;
        } else if (*p == '\\' || *p == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += (char)*p;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// ASCII letters without regard to case. In a name that stayed in code page
// 932 the trail byte of a pair is compared as it is; UTF-8 needs no such care
// (its multi-byte sequences hold no ASCII bytes).
bool NameEqualNoCase(const char* a, const std::string& b, bool bDbcs) {
    size_t n = std::strlen(a);
    if (n != b.size()) return false;
    bool bTrail = false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = (unsigned char)a[i], cb = (unsigned char)b[i];
        if (bTrail ? ca != cb : kernel::FoldAscii(ca) != kernel::FoldAscii(cb)) return false;
        bTrail = bDbcs && !bTrail && kernel::IsPair(a + i);
    }
    return true;
}

std::string Join(const std::string& sDir, const std::string& sName) {
    return sDir == "/" ? "/" + sName : sDir + "/" + sName;
}

// The entry of sDir that is sName: exactly, else without regard to case
// (the first in byte order, so the choice is stable), else sName as typed.
std::string MatchEntry(const std::string& sDir, const std::string& sName, bool bDbcs) {
    struct stat st;
    if (lstat(Join(sDir, sName).c_str(), &st) == 0) return sName;
    DIR* pDir = opendir(sDir.c_str());
    if (!pDir) return sName;
    std::string sBest;
    while (dirent* pEnt = readdir(pDir)) {
        if (NameEqualNoCase(pEnt->d_name, sName, bDbcs) && (sBest.empty() || sBest > pEnt->d_name))
            sBest = pEnt->d_name;
    }
    closedir(pDir);
    return sBest.empty() ? sName : sBest;
}

bool IsUnder(const std::string& sPath, const std::string& sRoot) {
    if (sRoot == "/") return true;
    return sPath == sRoot ||
           (sPath.size() > sRoot.size() && sPath.compare(0, sRoot.size(), sRoot) == 0 && sPath[sRoot.size()] == '/');
}

}  // namespace

std::string DosHomeDir() {
    const char* psz = std::getenv("HOME");
    if (psz && *psz) return psz;
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return "/";
}

std::string DosUserConfigDir() {
    const char* psz = std::getenv("XDG_CONFIG_HOME");
    if (psz && psz[0] == '/') return std::string(psz) + "/tobaxil";
    return DosHomeDir() + "/.config/tobaxil";
}

std::string DosNativeEntry(const std::string& sNativeDir, const std::string& sName) {
    return MatchEntry(sNativeDir.empty() ? "." : sNativeDir, sName, false);
}

bool DosToNative(const char* pszDos, std::string& sNative) {
    if (!pszDos) return false;
    DriveTable drives = CurrentDrives();
    std::string sCwd = Normalise(WorkingDirectory());
    std::string sBase, sFloor;
    const char* pszRest = pszDos;
    if (std::isalpha((unsigned char)pszDos[0]) && pszDos[1] == ':') {
        const std::string& sRoot = drives[kernel::FoldAscii((unsigned char)pszDos[0]) - 'a'];
        if (sRoot.empty()) return false;
        sFloor = Normalise(sRoot);
        pszRest = pszDos + 2;
        bool bRooted = *pszRest == '\\' || *pszRest == '/';
        // "c:name" is relative to the working directory when that lies on the drive.
        sBase = (!bRooted && IsUnder(sCwd, sFloor)) ? sCwd : sFloor;
    } else if (pszDos[0] == '\\' || pszDos[0] == '/') {
        const std::string& sRoot = drives['z' - 'a'];
        if (sRoot.empty()) return false;
        sBase = sFloor = Normalise(sRoot);
    } else {
        sBase = sCwd;
        sFloor = "/";
    }
    std::string sPath = sBase;
    for (const std::string& sPart : SplitDos(pszRest)) {
        if (sPart == ".") continue;
        if (sPart == "..") {
            if (sPath.size() > sFloor.size()) {
                size_t e = sPath.rfind('/');
                sPath = e == 0 ? "/" : sPath.substr(0, e);
                if (sPath.size() < sFloor.size()) sPath = sFloor;
            }
            continue;
        }
        // Names are code page 932 in the program and UTF-8 on the host; a
        // name that is no valid code page 932 text keeps its bytes, and so
        // does one that exists as it is (a native path given to fopen).
        std::string sUtf8, sTyped = Join(sPath, sPart);
        struct stat st;
        if (lstat(sTyped.c_str(), &st) == 0) {
            sPath = std::move(sTyped);
            continue;
        }
        bool bConverted = kernel::Cp932ToUtf8(sPart, sUtf8);
        sPath = Join(sPath, MatchEntry(sPath, bConverted ? sUtf8 : sPart, !bConverted));
    }
    sNative = sPath;
    return true;
}

bool NativeToDos(const std::string& sNative, std::string& sDos) {
    std::string sPath = Canonical(sNative);
    DriveTable drives = CurrentDrives();
    int iBest = -1;
    std::string sBestRoot;
    for (int i = 0; i < 26; ++i) {
        if (drives[i].empty()) continue;
        for (const std::string& sRoot : {Canonical(drives[i]), Normalise(drives[i])}) {
            if (IsUnder(sPath, sRoot) && (iBest < 0 || sRoot.size() > sBestRoot.size())) {
                iBest = i;
                sBestRoot = sRoot;
            }
        }
    }
    if (iBest < 0) return false;
    std::string sRest = sBestRoot == "/" ? sPath.substr(1) : sPath.substr(std::min(sPath.size(), sBestRoot.size() + 1));
    std::string sCp932;
    if (!kernel::Utf8ToCp932(sRest, sCp932)) return false;
    sRest = sCp932;
    // A back-slash inside a native name could not be told from a separator.
    for (size_t i = 0; i < sRest.size(); ++i) {
        if (kernel::IsPair(sRest.c_str() + i)) ++i;
        else if (sRest[i] == '\\') return false;
    }
    std::replace(sRest.begin(), sRest.end(), '/', '\\');
    sDos = std::string(1, (char)('a' + iBest)) + ":\\" + sRest;
    return true;
}

char DosAssignDrive(const std::string& sNativeDir) {
    std::string sDir = Canonical(sNativeDir);
    DriveTable drives = CurrentDrives();
    for (int i = 25; i >= 3; --i)
        if (!drives[i].empty() && Canonical(drives[i]) == sDir) return (char)('a' + i);
    for (int i = 24; i >= 3; --i) {
        if (!drives[i].empty()) continue;
        std::lock_guard<std::mutex> lock(AssignedMutex());
        Assigned()[i] = sDir;
        return (char)('a' + i);
    }
    return 0;
}

void DosResetAssignedDrives() {
    std::lock_guard<std::mutex> lock(AssignedMutex());
    for (std::string& s : Assigned()) s.clear();
}
