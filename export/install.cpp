// install.cpp: the per-user font folder, its fontconfig rule and caches.
#include "export/install.h"

#include "export/bdf_font.h"
#include "export/font_facts.h"
#include "export/tools.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace fontexport {

namespace {

const char kManifest[] = ".tobaxil-created";
const char kRuleName[] = "99-tobaxil.conf";

std::string EnvDir(const char* pszVar, const std::string& sFallback) {
    const char* psz = std::getenv(pszVar);
    return psz && psz[0] == '/' ? std::string(psz) : sFallback;
}

std::string BaseName(const std::string& sPath) {
    size_t n = sPath.rfind('/');
    return n == std::string::npos ? sPath : sPath.substr(n + 1);
}

bool Exists(const std::string& sPath) {
    struct stat st;
    return lstat(sPath.c_str(), &st) == 0;
}

// Names in a folder (none when it cannot be read).
std::vector<std::string> List(const std::string& sDir) {
    std::vector<std::string> a;
    if (DIR* pDir = opendir(sDir.c_str())) {
        while (dirent* p = readdir(pDir))
            if (std::strcmp(p->d_name, ".") != 0 && std::strcmp(p->d_name, "..") != 0) a.push_back(p->d_name);
        closedir(pDir);
    }
    std::sort(a.begin(), a.end());
    return a;
}

// Makes the folder and its missing parents; notes each one made.
bool MakeDirs(const std::string& sDir, std::vector<std::string>& aMade, std::string& sError) {
    if (Exists(sDir)) return true;
    size_t n = sDir.rfind('/');
    if (n != std::string::npos && n > 0 && !MakeDirs(sDir.substr(0, n), aMade, sError)) return false;
    if (mkdir(sDir.c_str(), 0755) != 0 && errno != EEXIST) {
        sError = "can't make the folder " + sDir + ": " + std::strerror(errno);
        return false;
    }
    aMade.push_back(sDir);
    return true;
}

struct MANIFEST {
    std::vector<std::string> aDirs;    // made by install, parents first
    std::vector<std::string> aCaches;  // fontconfig cache files made
};

MANIFEST ReadManifest(const std::string& sFontDir) {
    MANIFEST m;
    std::ifstream in(sFontDir + "/" + kManifest);
    std::string sLine;
    while (std::getline(in, sLine)) {
        if (sLine.rfind("dir ", 0) == 0) m.aDirs.push_back(sLine.substr(4));
        if (sLine.rfind("cache ", 0) == 0) m.aCaches.push_back(sLine.substr(6));
    }
    return m;
}

bool WriteManifest(const std::string& sFontDir, const MANIFEST& m, std::string& sError) {
    std::string s;
    for (const std::string& d : m.aDirs) s += "dir " + d + "\n";
    for (const std::string& c : m.aCaches) s += "cache " + c + "\n";
    return WriteFileAtomically(sFontDir + "/" + kManifest, s, sError);
}

bool IsFontOf(const std::string& sFile, const std::string& sName) {
    auto EndsWith = [&](const char* psz) {
        size_t n = std::strlen(psz);
        return sFile.size() > n && sFile.compare(sFile.size() - n, n, psz) == 0;
    };
    return sFile.rfind(sName + ".", 0) == 0 && (EndsWith(".pcf.gz") || EndsWith(".otb"));
}

// The installed font files, as full paths (PCF in the folder, OTB in otb/).
std::vector<std::string> InstalledFiles(const std::string& sFontDir, const std::string& sName) {
    std::vector<std::string> a;
    for (const std::string& sSub : {std::string(), std::string("/otb")})
        for (const std::string& s : List(sFontDir + sSub))
            if (sName.empty() ? IsFontOf(s, s.substr(0, s.find('.'))) : IsFontOf(s, sName))
                a.push_back(sFontDir + sSub + "/" + s);
    return a;
}

std::string XmlEscaped(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == '&') r += "&amp;";
        else if (c == '<') r += "&lt;";
        else if (c == '>') r += "&gt;";
        else r += c;
    }
    return r;
}

// The rule that accepts exactly the installed files; Debian's
// 70-no-bitmaps.conf rejects by pattern, which only an accepting pattern
// (not a file name glob) overrides.
bool WriteRule(const XDG_DIRS& dirs, const std::vector<std::string>& aFiles, std::string& sError) {
    std::string s =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<!-- Written by tobaxil: accepts the bitmap fonts it installed for this user. -->\n"
        "<fontconfig>\n  <selectfont>\n    <acceptfont>\n";
    for (const std::string& f : aFiles)
        s += "      <pattern><patelt name=\"file\"><string>" + XmlEscaped(f) + "</string></patelt></pattern>\n";
    s += "    </acceptfont>\n  </selectfont>\n</fontconfig>\n";
    return WriteFileAtomically(dirs.sConfigHome + "/fontconfig/conf.d/" + kRuleName, s, sError);
}

bool CopyFile(const std::string& sFrom, const std::string& sTo, std::string& sError) {
    std::ifstream in(sFrom, std::ios::binary);
    if (!in) {
        sError = "can't read " + sFrom + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return WriteFileAtomically(sTo, text.str(), sError);
}

// Runs mkfontdir and fc-cache on the folder; notes the cache files and
// folders that fc-cache made in the user's cache. fc-cache failing (no
// writable cache) is no failure: fontconfig then scans the folder itself;
// sNote says so.
bool Index(const XDG_DIRS& dirs, const std::string& sFontDir, MANIFEST& m, std::string& sNote, std::string& sError) {
    const std::string sCache = dirs.sCacheHome + "/fontconfig";
    bool bCacheHome = Exists(dirs.sCacheHome), bCache = Exists(sCache);
    std::vector<std::string> aBefore = List(sCache);
    if (!RunTool({"mkfontdir", sFontDir}, "", "", sError)) return false;
    std::string sCacheError;
    if (!RunTool({"fc-cache", sFontDir}, "", "/dev/null", sCacheError)) {
        if (sCacheError.find("was not found") != std::string::npos) {
            sError = sCacheError;
            return false;
        }
        sNote = sCacheError + ": fontconfig reads the folder without its cache.\n";
    }
    auto Note = [](std::vector<std::string>& a, const std::string& s) {
        if (std::find(a.begin(), a.end(), s) == a.end()) a.push_back(s);
    };
    if (!bCacheHome && Exists(dirs.sCacheHome)) Note(m.aDirs, dirs.sCacheHome);
    if (!bCache && Exists(sCache)) Note(m.aDirs, sCache);
    for (const std::string& s : List(sCache))
        if (!std::binary_search(aBefore.begin(), aBefore.end(), s)) Note(m.aCaches, sCache + "/" + s);
    return true;
}

// A family or style as fontconfig compares them: case and spaces aside.
std::string Folded(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c != ' ') r += (char)std::tolower((unsigned char)c);
    return r;
}

bool ReadIdentity(const std::string& sPath, SFNT_IDENTITY& id) {
    std::ifstream in(sPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return in && SfntIdentity(bytes.str(), id);
}

// False with sError when an OTB of another name installed in the folder
// has the family, style and a size of one of aOtb: fontconfig would take
// either for the other.
bool NoneTaken(const std::string& sFontDir, const std::string& sName, const std::vector<std::string>& aOtb,
               std::string& sError) {
    std::vector<std::pair<std::string, SFNT_IDENTITY>> aOther;
    for (const std::string& s : InstalledFiles(sFontDir, "")) {
        SFNT_IDENTITY id;
        if (!IsFontOf(BaseName(s), sName) && s.size() > 4 && s.compare(s.size() - 4, 4, ".otb") == 0 &&
            ReadIdentity(s, id))
            aOther.emplace_back(s, id);
    }
    for (const std::string& sNew : aOtb) {
        SFNT_IDENTITY id;
        if (!ReadIdentity(sNew, id)) continue;
        for (const auto& [sOld, old] : aOther) {
            if (Folded(old.sFamily) != Folded(id.sFamily) || Folded(old.sStyle) != Folded(id.sStyle)) continue;
            for (int nPpem : id.anPpem) {
                if (std::find(old.anPpem.begin(), old.anPpem.end(), nPpem) == old.anPpem.end()) continue;
                const std::string sOldName = BaseName(sOld).substr(0, BaseName(sOld).find('.'));
                sError = BaseName(sNew) + " (" + id.sFamily + " " + id.sStyle + ", " + std::to_string(nPpem) +
                         " pixels) would be taken for " + BaseName(sOld) + ", installed as " + sOldName +
                         ": uninstall " + sOldName + " first, or give the fonts a family of their own";
                return false;
            }
        }
    }
    return true;
}

bool ValidName(const std::string& sName, std::string& sError) {
    if (sName.empty() || sName[0] == '.' || sName.find('/') != std::string::npos) {
        sError = "'" + sName + "' is no font name (the run's base name, e.g. ipag)";
        return false;
    }
    return true;
}

}  // namespace

XDG_DIRS XdgDirsFromEnvironment() {
    const char* pszHome = std::getenv("HOME");
    std::string sHome = pszHome && *pszHome ? pszHome : "/";
    if (sHome.size() > 1 && sHome.back() == '/') sHome.pop_back();
    return {EnvDir("XDG_DATA_HOME", sHome + "/.local/share"), EnvDir("XDG_CONFIG_HOME", sHome + "/.config"),
            EnvDir("XDG_CACHE_HOME", sHome + "/.cache")};
}

std::string FontDir(const XDG_DIRS& dirs) { return dirs.sDataHome + "/fonts/tobaxil"; }

bool InstallFonts(const XDG_DIRS& dirs, const std::string& sName, const std::vector<std::string>& aPcf,
                  const std::vector<std::string>& aOtb, std::string& sReport, std::string& sError) {
    if (!ValidName(sName, sError)) return false;
    const std::string sFontDir = FontDir(dirs);
    for (const std::string& s : aPcf)
        if (!IsFontOf(BaseName(s), sName)) {
            sError = s + " is not a font of " + sName;
            return false;
        }
    if (!NoneTaken(sFontDir, sName, aOtb, sError)) return false;
    MANIFEST m = ReadManifest(sFontDir);
    std::vector<std::string> aMade;
    if (!MakeDirs(sFontDir + "/otb", aMade, sError) ||
        !MakeDirs(dirs.sConfigHome + "/fontconfig/conf.d", aMade, sError))
        return false;
    for (const std::string& d : aMade) m.aDirs.push_back(d);
    if (!WriteManifest(sFontDir, m, sError)) return false;

    for (const std::string& s : InstalledFiles(sFontDir, sName)) unlink(s.c_str());
    for (const std::string& s : aPcf)
        if (!CopyFile(s, sFontDir + "/" + BaseName(s), sError)) return false;
    for (const std::string& s : aOtb)
        if (!CopyFile(s, sFontDir + "/otb/" + BaseName(s), sError)) return false;
    if (!WriteRule(dirs, InstalledFiles(sFontDir, ""), sError)) return false;
    std::string sNote;
    if (!Index(dirs, sFontDir, m, sNote, sError) || !WriteManifest(sFontDir, m, sError)) return false;

    sReport = "Installed " + std::to_string(aPcf.size()) + " PCF and " + std::to_string(aOtb.size()) +
              " OTB files of " + sName + " in " + sFontDir +
              ".\n"
              "To add the folder to the running X server's font path:\n"
              "  xset +fp " +
              sFontDir + " && xset fp rehash\n" + sNote;
    return true;
}

bool UninstallFonts(const XDG_DIRS& dirs, const std::string& sName, std::string& sReport, std::string& sError) {
    if (!ValidName(sName, sError)) return false;
    const std::string sFontDir = FontDir(dirs);
    std::vector<std::string> aFiles = InstalledFiles(sFontDir, sName);
    if (aFiles.empty()) {
        sError = "no fonts of " + sName + " are installed in " + sFontDir;
        return false;
    }
    for (const std::string& s : aFiles) unlink(s.c_str());
    sReport = "Removed " + std::to_string(aFiles.size()) + " files of " + sName + " from " + sFontDir + ".\n";
    MANIFEST m = ReadManifest(sFontDir);
    if (!InstalledFiles(sFontDir, "").empty()) {
        std::string sNote;
        bool bOk = WriteRule(dirs, InstalledFiles(sFontDir, ""), sError) && Index(dirs, sFontDir, m, sNote, sError) &&
                   WriteManifest(sFontDir, m, sError);
        sReport += sNote;
        return bOk;
    }
    // The last name: everything install made goes.
    for (const char* psz : {"fonts.dir", "fonts.scale", kManifest}) unlink((sFontDir + "/" + psz).c_str());
    unlink((dirs.sConfigHome + "/fontconfig/conf.d/" + kRuleName).c_str());
    for (const std::string& c : m.aCaches) unlink(c.c_str());
    rmdir((sFontDir + "/otb").c_str());
    rmdir(sFontDir.c_str());
    for (auto it = m.aDirs.rbegin(); it != m.aDirs.rend(); ++it) rmdir(it->c_str());
    return true;
}

}  // namespace fontexport
