// install.cpp: the per-user font folder, its fontconfig rule and caches.
//
// Sections: paths and files; the folders an install may make; the sets
// (hidden folders) and their removal; the rule's link; staging a new set
// and switching to it; InstallFonts and UninstallFonts.
#include "export/install.h"
#include "export/made_outputs.h"

#include "export/bdf_font.h"
#include "export/font_facts.h"
#include "export/install_manifest.h"
#include "export/sha256.h"
#include "export/tools.h"

#include <fontconfig/fontconfig.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace fontexport {

namespace {

const char kManifest[] = ".tobaxil-created";
const char kSetRule[] = ".tobaxil-rule.conf";  // the rule, in the set
const char kRuleName[] = "99-tobaxil.conf";
const char kSetPrefix[] = ".tobaxil-set.";    // a set: a hidden folder beside the link
const char kLinkPrefix[] = ".tobaxil-link.";  // a new link, before it replaces the old one
const char kMarker[] = "Written by tobaxil";

// ---- Paths and files

struct PLACES {
    std::string sFonts;       // $XDG_DATA_HOME/fonts: the link and the sets
    std::string sLink;        // sFonts/tobaxil
    std::string sConfD;       // $XDG_CONFIG_HOME/fontconfig/conf.d
    std::string sRule;        // sConfD/99-tobaxil.conf
    std::string sRuleTarget;  // what our rule's link holds: sLink/.tobaxil-rule.conf
    std::string sCache;       // $XDG_CACHE_HOME/fontconfig, which fc-cache may make
};

PLACES PlacesOf(const XDG_DIRS& dirs) {
    PLACES p;
    p.sFonts = dirs.sDataHome + "/fonts";
    p.sLink = p.sFonts + "/tobaxil";
    p.sConfD = dirs.sConfigHome + "/fontconfig/conf.d";
    p.sRule = p.sConfD + "/" + kRuleName;
    p.sRuleTarget = p.sLink + "/" + kSetRule;
    p.sCache = dirs.sCacheHome + "/fontconfig";
    return p;
}

// A relative path counts as unset, as the XDG rules for base directories ask.
std::string EnvDir(const char* pszVar, const std::string& sFallback) {
    const char* psz = std::getenv(pszVar);
    return psz && psz[0] == '/' ? std::string(psz) : sFallback;
}

std::string BaseName(const std::string& sPath) {
    size_t n = sPath.rfind('/');
    return n == std::string::npos ? sPath : sPath.substr(n + 1);
}

std::string Parent(const std::string& sPath) {
    size_t n = sPath.rfind('/');
    return n == std::string::npos || n == 0 ? "/" : sPath.substr(0, n);
}

bool Below(const std::string& sPath, const std::string& sDir) {
    return sDir != "/" && sPath.size() > sDir.size() + 1 && sPath.compare(0, sDir.size(), sDir) == 0 &&
           sPath[sDir.size()] == '/';
}

// lstat looks at a link itself, so a link whose target is gone still counts as present.
bool Exists(const std::string& sPath) {
    struct stat st;
    return lstat(sPath.c_str(), &st) == 0;
}

bool IsDir(const std::string& sPath) {
    struct stat st;
    return lstat(sPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Names in a folder, "." and ".." left out (none when it cannot be read).
std::vector<std::string> List(const std::string& sDir) {
    std::vector<std::string> a;
    if (DIR* pDir = opendir(sDir.c_str())) {
        while (dirent* p = readdir(pDir))
            if (std::strcmp(p->d_name, ".") != 0 && std::strcmp(p->d_name, "..") != 0) a.push_back(p->d_name);
        closedir(pDir);
    }
    // Index searches this listing with binary_search, which needs it sorted.
    std::sort(a.begin(), a.end());
    return a;
}

// The content of a regular file, never through a link.
bool ReadWhole(const std::string& sPath, std::string& sText, std::string& sError) {
    int fd = open(sPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        sError = "can't read " + sPath + ": " + (fd < 0 ? std::strerror(errno) : "not a regular file");
        if (fd >= 0) close(fd);
        return false;
    }
    sText.clear();
    char ach[65536];
    for (;;) {
        ssize_t n = read(fd, ach, sizeof(ach));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            sError = "can't read " + sPath + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        sText.append(ach, (size_t)n);
    }
    close(fd);
    return true;
}

void SyncDir(const std::string& sDir) {
    int fd = open(sDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// A name no other entry of sDir has: sPrefix and six random letters.
std::string RandomName(const std::string& sPrefix) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char ab[6] = {};
    if (getrandom(ab, sizeof(ab), 0) != (ssize_t)sizeof(ab))
        for (unsigned char& b : ab) b = (unsigned char)std::rand();
    std::string s = sPrefix;
    for (unsigned char b : ab) s += kLetters[b % (sizeof(kLetters) - 1)];
    return s;
}

// Puts a link holding sTarget at sPath in one step (a new link renamed
// over the name).
bool PlaceLink(const std::string& sTarget, const std::string& sPath, std::string& sError) {
    const std::string sDir = Parent(sPath);
    for (int i = 0; i < 100; ++i) {
        std::string sTemp = sDir + "/" + RandomName(kLinkPrefix);
        if (symlink(sTarget.c_str(), sTemp.c_str()) != 0) {
            if (errno == EEXIST) continue;
            break;
        }
        if (rename(sTemp.c_str(), sPath.c_str()) == 0) {
            SyncDir(sDir);
            return true;
        }
        int nErr = errno;
        unlink(sTemp.c_str());
        errno = nErr;
        break;
    }
    sError = "can't make the link " + sPath + ": " + std::strerror(errno);
    return false;
}

// The recorded file of a set, read when it is a regular file of the set's
// own tree (its otb/ a folder, not a link to one) with the recorded content.
bool ReadRecorded(const std::string& sSet, const INSTALLED_FILE& f, std::string& sText) {
    std::string sIgnored;
    return (f.sPath.compare(0, 4, "otb/") != 0 || IsDir(sSet + "/otb")) &&
           ReadWhole(sSet + "/" + f.sPath, sText, sIgnored) && Sha256Hex(sText) == f.sSha256;
}

bool Recorded(const std::string& sSet, const INSTALLED_FILE& f) {
    std::string sText;
    return ReadRecorded(sSet, f, sText);
}

// ---- The folders an install may make
//
// Those from each XDG base directory down to the install's folders, and
// the base directory's parents below HOME (~/.local of ~/.local/share):
// never HOME itself nor a folder above it.

bool MayMake(const XDG_DIRS& dirs, const std::string& sDir) {
    if (sDir == dirs.sHome || Below(dirs.sHome, sDir)) return false;  // even where a base directory is HOME
    const PLACES p = PlacesOf(dirs);
    const std::pair<std::string, std::string> aChains[] = {
        {p.sFonts, dirs.sDataHome}, {p.sConfD, dirs.sConfigHome}, {p.sCache, dirs.sCacheHome}};
    for (const auto& [sLeaf, sBase] : aChains)
        for (std::string s = sLeaf; s != "/" && (s == sBase || Below(s, sBase) || Below(s, dirs.sHome)); s = Parent(s))
            if (s == sDir) return true;
    return false;
}

// Makes the folder and its missing parents (HOME is never made); notes
// those made that an install may make.
bool MakeDirs(const XDG_DIRS& dirs, const std::string& sDir, std::vector<std::string>& aMade, std::string& sError) {
    if (IsDir(sDir)) return true;
    if (sDir == dirs.sHome || sDir == "/") {
        sError = "the home folder " + sDir + " does not exist";
        return false;
    }
    if (!MakeDirs(dirs, Parent(sDir), aMade, sError)) return false;
    if (mkdir(sDir.c_str(), 0755) != 0 && !(errno == EEXIST && IsDir(sDir))) {
        sError = "can't make the folder " + sDir + ": " + std::strerror(errno);
        return false;
    }
    if (MayMake(dirs, sDir)) aMade.push_back(sDir);
    return true;
}

// Removes the folders made, deepest first, where they are empty.
void RemoveMadeDirs(const XDG_DIRS& dirs, std::vector<std::string> aDirs) {
    std::sort(aDirs.begin(), aDirs.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& s : aDirs)
        if (MayMake(dirs, s)) rmdir(s.c_str());
}

void AddOnce(std::vector<std::string>& a, const std::string& s) {
    if (std::find(a.begin(), a.end(), s) == a.end()) a.push_back(s);
}

// ---- The sets

// Holds the lock of the fonts folder while it lives: one install or
// uninstall at a time.
class FOLDER_LOCK {
public:
    explicit FOLDER_LOCK(const std::string& sDir) : m_fd(open(sDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (m_fd >= 0) flock(m_fd, LOCK_EX);
    }
    ~FOLDER_LOCK() {
        if (m_fd >= 0) close(m_fd);
    }
    FOLDER_LOCK(const FOLDER_LOCK&) = delete;
    FOLDER_LOCK& operator=(const FOLDER_LOCK&) = delete;

private:
    int m_fd;
};

struct CURRENT_SET {
    std::string sDir;  // the set the link names; "" when nothing is installed
    INSTALL_MANIFEST m;
};

// The set in use. False with sError when the folder's name holds something
// else than the link that an install makes.
bool ReadCurrent(const PLACES& p, CURRENT_SET& cur, std::string& sError) {
    cur = CURRENT_SET();
    struct stat st;
    if (lstat(p.sLink.c_str(), &st) != 0) return true;
    char sz[PATH_MAX];
    ssize_t n = S_ISLNK(st.st_mode) ? readlink(p.sLink.c_str(), sz, sizeof(sz) - 1) : -1;
    std::string sTarget = n > 0 ? std::string(sz, (size_t)n) : std::string();
    if (sTarget.compare(0, sizeof(kSetPrefix) - 1, kSetPrefix) != 0 || sTarget.find('/') != std::string::npos) {
        sError = p.sLink + " is not the link to the installed fonts that tobaxil makes: it is left as it is";
        return false;
    }
    if (!IsDir(p.sFonts + "/" + sTarget)) return true;  // a set removed by hand: nothing installed
    cur.sDir = p.sFonts + "/" + sTarget;
    std::string sText, sIgnored;
    if (ReadWhole(cur.sDir + "/" + kManifest, sText, sIgnored)) cur.m = ParseManifest(sText);
    return true;
}

// The names of a set's files that the manifest records, in order.
std::vector<std::string> NamesOf(const INSTALL_MANIFEST& m) {
    std::vector<std::string> a;
    for (const INSTALLED_FILE& f : m.aFiles)
        if (!f.sName.empty()) AddOnce(a, f.sName);
    return a;
}

// Removes a set that is no longer in use: the files its manifest records
// with their recorded content, then the manifest and the folders where
// they are empty. A set without a manifest is one that a stopped run was
// making, in a folder only the user can write: its files and links go.
// What is left is appended to sLeft.
void RemoveSet(const std::string& sDir, std::string& sLeft) {
    std::string sText, sIgnored;
    const bool bManifest = ReadWhole(sDir + "/" + kManifest, sText, sIgnored);
    if (bManifest) {
        for (const INSTALLED_FILE& f : ParseManifest(sText).aFiles) {
            const std::string sPath = sDir + "/" + f.sPath;
            if (Recorded(sDir, f)) unlink(sPath.c_str());
            else if (Exists(sPath)) sLeft += "Left " + sPath + ": it was changed after it was installed.\n";
        }
        unlink((sDir + "/" + kManifest).c_str());
    }
    for (const std::string& sSub : List(sDir)) {
        const std::string sPath = sDir + "/" + sSub;
        if (IsDir(sPath)) {
            if (!bManifest)
                for (const std::string& s : List(sPath))
                    if (!IsDir(sPath + "/" + s)) unlink((sPath + "/" + s).c_str());
            rmdir(sPath.c_str());
        } else if (!bManifest) {
            unlink(sPath.c_str());
        }
    }
    if (rmdir(sDir.c_str()) != 0 && errno != ENOENT)
        sLeft += "Left " + sDir + ": it holds files that tobaxil did not make.\n";
}

// Removes the sets and new links of stopped runs (with the lock held).
void RemoveStale(const PLACES& p, const std::string& sInUse, std::string& sLeft) {
    for (const std::string& s : List(p.sFonts)) {
        const std::string sPath = p.sFonts + "/" + s;
        if (s.compare(0, sizeof(kSetPrefix) - 1, kSetPrefix) == 0 && sPath != sInUse && IsDir(sPath))
            RemoveSet(sPath, sLeft);
        struct stat st;
        if (s.compare(0, sizeof(kLinkPrefix) - 1, kLinkPrefix) == 0 && lstat(sPath.c_str(), &st) == 0 &&
            S_ISLNK(st.st_mode))
            unlink(sPath.c_str());
    }
}

// ---- The rule's link

enum class RULE { NONE, OURS, FOREIGN };

// Whose the rule file is: ours when it is the link to the set's rule, or a
// file that carries the marker (as an earlier tobaxil wrote it).
RULE RuleState(const PLACES& p) {
    struct stat st;
    if (lstat(p.sRule.c_str(), &st) != 0) return RULE::NONE;
    if (S_ISLNK(st.st_mode)) {
        char sz[PATH_MAX];
        ssize_t n = readlink(p.sRule.c_str(), sz, sizeof(sz) - 1);
        return n > 0 && std::string(sz, (size_t)n) == p.sRuleTarget ? RULE::OURS : RULE::FOREIGN;
    }
    std::string sText, sIgnored;
    return ReadWhole(p.sRule, sText, sIgnored) && sText.find(kMarker) != std::string::npos ? RULE::OURS : RULE::FOREIGN;
}

// The result is used as element text, where quotes may stand as they are.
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

bool IsFontFile(const std::string& sPath) {
    auto EndsWith = [&](const char* psz) {
        size_t n = std::strlen(psz);
        return sPath.size() > n && sPath.compare(sPath.size() - n, n, psz) == 0;
    };
    return EndsWith(".pcf.gz") || EndsWith(".otb");
}

// The rule that accepts exactly the set's fonts, by their paths through the
// link; Debian's 70-no-bitmaps.conf rejects by pattern, which only an
// accepting pattern (not a file name glob) overrides.
std::string RuleText(const PLACES& p, const INSTALL_MANIFEST& m) {
    std::string s =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<!-- " +
        std::string(kMarker) +
        ": accepts the bitmap fonts it installed for this user. -->\n"
        "<fontconfig>\n  <selectfont>\n    <acceptfont>\n";
    for (const INSTALLED_FILE& f : m.aFiles)
        if (!f.sName.empty() && IsFontFile(f.sPath))
            s += "      <pattern><patelt name=\"file\"><string>" + XmlEscaped(p.sLink + "/" + f.sPath) +
                 "</string></patelt></pattern>\n";
    s += "    </acceptfont>\n  </selectfont>\n</fontconfig>\n";
    return s;
}

// ---- Staging a new set and switching to it

struct NEW_FILE {
    std::string sPath;  // in the set: "NAME.a18.pcf.gz", "otb/NAME.u18.otb"
    std::string sText;
};

// Writes one file into the set and records it.
bool AddFile(const std::string& sSet, const std::string& sName, const std::string& sPath, const std::string& sText,
             INSTALL_MANIFEST& m, std::string& sError) {
    if (!WriteFileAtomically(sSet + "/" + sPath, sText, sError)) return false;
    m.aFiles.push_back({sName, sPath, Sha256Hex(sText)});
    return true;
}

// fonts.dir of the set's PCF files: mkfontdir writes it in a private
// folder of links to them, from which it is written into the set.
bool AddFontsDir(const std::string& sSet, INSTALL_MANIFEST& m, std::string& sError) {
    std::string sIndex = sSet + "/.index.XXXXXX";
    if (!mkdtemp(sIndex.data())) {
        sError = "can't make a folder in " + sSet + ": " + std::strerror(errno);
        return false;
    }
    bool bOk = true;
    for (const INSTALLED_FILE& f : m.aFiles)
        if (bOk && f.sPath.find('/') == std::string::npos && IsFontFile(f.sPath) &&
            link((sSet + "/" + f.sPath).c_str(), (sIndex + "/" + f.sPath).c_str()) != 0) {
            sError = "can't link " + f.sPath + " in " + sIndex + ": " + std::strerror(errno);
            bOk = false;
        }
    std::string sText;
    bOk = bOk && RunTool({"mkfontdir", sIndex}, "", "", sError) && ReadWhole(sIndex + "/fonts.dir", sText, sError);
    for (const std::string& s : List(sIndex)) unlink((sIndex + "/" + s).c_str());
    rmdir(sIndex.c_str());
    return bOk && AddFile(sSet, "", "fonts.dir", sText, m, sError);
}

// Removes a set that was never switched to (a folder of our own making).
void Discard(const std::string& sSet) {
    std::string sIgnored;
    unlink((sSet + "/" + kManifest).c_str());  // so that every file goes
    RemoveSet(sSet, sIgnored);
}

// Makes the complete new set: the files of the current set but those of
// sDrop (each checked against its record), the new files of sName,
// fonts.dir, the rule and the manifest. The set's folder in sSet.
bool Stage(const PLACES& p, const CURRENT_SET& cur, const std::string& sDrop, const std::string& sName,
           const std::vector<NEW_FILE>& aNew, const std::vector<std::string>& aDirs, std::string& sSet,
           std::string& sError) {
    sSet = p.sFonts + "/" + kSetPrefix + "XXXXXX";
    if (!mkdtemp(sSet.data())) {
        sError = "can't make a folder in " + p.sFonts + ": " + std::strerror(errno);
        return false;
    }
    INSTALL_MANIFEST m;
    m.aDirs = aDirs;
    bool bOk = mkdir((sSet + "/otb").c_str(), 0755) == 0;
    if (!bOk) sError = "can't make the folder " + sSet + "/otb: " + std::strerror(errno);
    for (const INSTALLED_FILE& f : cur.m.aFiles) {
        if (!bOk) break;
        if (f.sName.empty() || f.sName == sDrop) continue;
        const std::string sFrom = cur.sDir + "/" + f.sPath, sTo = sSet + "/" + f.sPath;
        std::string sText;
        if (!ReadRecorded(cur.sDir, f, sText)) {
            sError = p.sLink + "/" + f.sPath + " was changed after it was installed: install " + f.sName +
                     " again, or uninstall it";
            bOk = false;
        } else if (link(sFrom.c_str(), sTo.c_str()) == 0) {
            m.aFiles.push_back(f);
        } else {
            bOk = AddFile(sSet, f.sName, f.sPath, sText, m, sError);
        }
    }
    for (const NEW_FILE& f : aNew)
        if (bOk) bOk = AddFile(sSet, sName, f.sPath, f.sText, m, sError);
    bOk = bOk && AddFontsDir(sSet, m, sError) && AddFile(sSet, "", kSetRule, RuleText(p, m), m, sError) &&
          WriteFileAtomically(sSet + "/" + kManifest, ManifestText(m), sError);
    if (bOk && (chmod((sSet + "/otb").c_str(), 0755) != 0 || chmod(sSet.c_str(), 0755) != 0)) {
        sError = "can't open " + sSet + " to readers: " + std::strerror(errno);
        bOk = false;
    }
    if (!bOk) {
        Discard(sSet);
        return false;
    }
    SyncDir(sSet + "/otb");
    SyncDir(sSet);
    return true;
}

// The rule's link is put in place unless a rule that is not ours is there
// (it then names the folder's rule through the link, whichever set that
// names). bMade: it was not there before.
bool PlaceRuleLink(const PLACES& p, bool& bMade, std::string& sError) {
    struct stat st;
    bMade = false;
    const RULE rule = RuleState(p);
    if (rule == RULE::NONE) {
        // Made at its name: a file the user puts there meanwhile is not replaced.
        bMade = symlink(p.sRuleTarget.c_str(), p.sRule.c_str()) == 0;
        if (bMade || errno == EEXIST) return true;
        sError = "can't make the link " + p.sRule + ": " + std::strerror(errno);
        return false;
    }
    if (rule == RULE::FOREIGN || (lstat(p.sRule.c_str(), &st) == 0 && S_ISLNK(st.st_mode))) return true;
    return PlaceLink(p.sRuleTarget, p.sRule, sError);  // an earlier tobaxil's file
}

// Switches to the new set: the rule's link, then the folder's link in one
// step. On failure the new set is removed and the earlier one stays.
bool Switch(const PLACES& p, const std::string& sSet, std::string& sError) {
    bool bRuleMade = false;
    if (PlaceRuleLink(p, bRuleMade, sError) && PlaceLink(BaseName(sSet), p.sLink, sError)) return true;
    if (bRuleMade && !Exists(p.sLink)) unlink(p.sRule.c_str());
    Discard(sSet);
    return false;
}

// fc-cache on the folder; the cache folders it made are noted. Its failure
// is a warning: fontconfig reads a folder without a cache.
std::string RefreshCache(const XDG_DIRS& dirs, const PLACES& p, const std::string& sSet) {
    const bool bCacheHome = Exists(dirs.sCacheHome), bCache = Exists(p.sCache);
    std::string sError, sWarning;
    if (!RunTool({"fc-cache", p.sLink}, "", "/dev/null", sError))
        sWarning = "Warning: " + sError +
                   ". The fonts are installed; fontconfig reads the folder without its cache until fc-cache "
                   "succeeds.\n";
    std::vector<std::string> aMade;
    if (!bCacheHome && Exists(dirs.sCacheHome) && MayMake(dirs, dirs.sCacheHome)) aMade.push_back(dirs.sCacheHome);
    if (!bCache && Exists(p.sCache) && MayMake(dirs, p.sCache)) aMade.push_back(p.sCache);
    if (!aMade.empty()) {
        std::string sText, sIgnored;
        if (ReadWhole(sSet + "/" + kManifest, sText, sIgnored)) {
            INSTALL_MANIFEST m = ParseManifest(sText);
            for (const std::string& s : aMade) AddOnce(m.aDirs, s);
            WriteFileAtomically(sSet + "/" + kManifest, ManifestText(m), sIgnored);
        }
    }
    return sWarning;
}

// Removes fontconfig's caches of the install folder, wherever the
// configuration keeps them, and only those.
void RemoveCaches(const PLACES& p) {
    if (FcConfig* pConfig = FcInitLoadConfig()) {
        for (const std::string& s : {p.sLink + "/otb", p.sLink})
            FcDirCacheUnlink(reinterpret_cast<const FcChar8*>(s.c_str()), pConfig);
        FcConfigDestroy(pConfig);
    }
}

bool CheckName(const std::string& sName, std::string& sError) {
    if (IsRunName(sName)) return true;
    sError = "'" + sName + "' is no font name: give the run's base name (ipag for ipag.a18)";
    return false;
}

// A family or style as fontconfig compares them: case and spaces aside.
std::string Folded(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c != ' ') r += (char)std::tolower((unsigned char)c);
    return r;
}

// False with sError when an OTB of another name in the set in use has the
// family, style and a size of a new one: fontconfig would take either for
// the other.
bool NoneTaken(const CURRENT_SET& cur, const std::string& sName, const std::vector<NEW_FILE>& aNew,
               std::string& sError) {
    auto IsOtb = [](const std::string& s) { return s.size() > 4 && s.compare(s.size() - 4, 4, ".otb") == 0; };
    std::vector<std::pair<const INSTALLED_FILE*, SFNT_IDENTITY>> aOther;
    for (const INSTALLED_FILE& f : cur.m.aFiles) {
        std::string sText;
        SFNT_IDENTITY id;
        if (f.sName != sName && IsOtb(f.sPath) && ReadRecorded(cur.sDir, f, sText) && SfntIdentity(sText, id))
            aOther.emplace_back(&f, id);
    }
    for (const NEW_FILE& n : aNew) {
        SFNT_IDENTITY id;
        if (!IsOtb(n.sPath) || !SfntIdentity(n.sText, id)) continue;
        for (const auto& [pOld, old] : aOther) {
            if (Folded(old.sFamily) != Folded(id.sFamily) || Folded(old.sStyle) != Folded(id.sStyle)) continue;
            for (int nPpem : id.anPpem) {
                if (std::find(old.anPpem.begin(), old.anPpem.end(), nPpem) == old.anPpem.end()) continue;
                sError = BaseName(n.sPath) + " (" + id.sFamily + " " + id.sStyle + ", " + std::to_string(nPpem) +
                         " pixels) would be taken for " + BaseName(pOld->sPath) + ", installed as " + pOld->sName +
                         ": uninstall " + pOld->sName + " first, or give the fonts a family of their own";
                return false;
            }
        }
    }
    return true;
}

// The folder of sPath, with links resolved ("" when it has none).
std::string RealDir(const std::string& sPath) {
    char* psz = realpath(Parent(sPath).c_str(), nullptr);
    std::string s = psz ? psz : "";
    std::free(psz);
    return s;
}

}  // namespace

XDG_DIRS XdgDirsFromEnvironment() {
    const char* pszHome = std::getenv("HOME");
    std::string sHome = pszHome && *pszHome ? pszHome : "/";
    while (sHome.size() > 1 && sHome.back() == '/') sHome.pop_back();
    const std::string sBase = sHome == "/" ? "" : sHome;
    return {EnvDir("XDG_DATA_HOME", sBase + "/.local/share"), EnvDir("XDG_CONFIG_HOME", sBase + "/.config"),
            EnvDir("XDG_CACHE_HOME", sBase + "/.cache"), sHome};
}

std::string FontDir(const XDG_DIRS& dirs) { return PlacesOf(dirs).sLink; }

bool InstallFonts(const XDG_DIRS& dirs, const std::string& sName, const std::vector<std::string>& aPcf,
                  const std::vector<std::string>& aOtb, std::string& sReport, std::string& sError) {
    if (!CheckName(sName, sError)) return false;
    const PLACES p = PlacesOf(dirs);
    std::vector<NEW_FILE> aNew;
    for (const std::vector<std::string>* pList : {&aPcf, &aOtb})
        for (const std::string& s : *pList) {
            const std::string sFile = BaseName(s);
            if (sFile.compare(0, sName.size() + 1, sName + ".") != 0 || !IsFontFile(sFile) || !IsFolderPath(sFile)) {
                sError = s + " is not a font of " + sName;
                return false;
            }
            aNew.push_back({(pList == &aOtb ? "otb/" : "") + sFile, ""});
            // The bytes this run wrote, not the file of that name now.
            const auto pMade = MadeOutput(s);
            if (!pMade) {
                sError = s + " was not made by this run";
                return false;
            }
            aNew.back().sText = *pMade;
        }
    if (RuleState(p) == RULE::FOREIGN) {
        sError = p.sRule +
                 " was not written by tobaxil: it is left as it is, and nothing was installed (move it "
                 "away to install)";
        return false;
    }
    std::vector<std::string> aMade;
    if (!MakeDirs(dirs, p.sFonts, aMade, sError) || !MakeDirs(dirs, p.sConfD, aMade, sError)) {
        RemoveMadeDirs(dirs, aMade);
        return false;
    }
    FOLDER_LOCK lock(p.sFonts);
    CURRENT_SET cur;
    if (!ReadCurrent(p, cur, sError)) {
        sError += ", and nothing was installed (move it away to install)";
        RemoveMadeDirs(dirs, aMade);
        return false;
    }
    if (!NoneTaken(cur, sName, aNew, sError)) {
        sError += ", and nothing was installed";
        RemoveMadeDirs(dirs, aMade);
        return false;
    }
    const std::string sInUse = RealDir(p.sLink + "/x");
    for (const std::string& s : aPcf)
        if (!sInUse.empty() && (RealDir(s) == sInUse || Below(RealDir(s), sInUse))) {
            sError = "the run's files are in the install folder " + p.sLink +
                     " itself: they are kept there and nothing was installed (choose another output folder)";
            return false;
        }
    std::string sLeft;
    RemoveStale(p, cur.sDir, sLeft);
    std::vector<std::string> aDirs;
    for (const std::string& s : cur.m.aDirs)
        if (MayMake(dirs, s)) AddOnce(aDirs, s);
    for (const std::string& s : aMade) AddOnce(aDirs, s);
    std::string sSet;
    if (!Stage(p, cur, sName, sName, aNew, aDirs, sSet, sError) || !Switch(p, sSet, sError)) {
        if (cur.sDir.empty()) RemoveMadeDirs(dirs, aMade);
        if (!cur.sDir.empty()) sError += ". The earlier install is kept";
        return false;
    }
    const std::string sWarning = RefreshCache(dirs, p, sSet);
    if (!cur.sDir.empty()) RemoveSet(cur.sDir, sLeft);
    sReport = "Installed " + std::to_string(aPcf.size()) + " PCF and " + std::to_string(aOtb.size()) +
              " OTB files of " + sName + " in " + p.sLink +
              ".\n"
              "To add the folder to the running X server's font path:\n"
              "  xset +fp " +
              p.sLink + " && xset fp rehash\n" + sWarning + sLeft;
    return true;
}

bool UninstallFonts(const XDG_DIRS& dirs, const std::string& sName, std::string& sReport, std::string& sError) {
    if (!CheckName(sName, sError)) return false;
    const PLACES p = PlacesOf(dirs);
    CURRENT_SET cur;
    std::vector<std::string> aNames;
    std::unique_ptr<FOLDER_LOCK> pLock;
    if (IsDir(p.sFonts)) {
        pLock = std::make_unique<FOLDER_LOCK>(p.sFonts);
        if (!ReadCurrent(p, cur, sError)) return false;
        aNames = NamesOf(cur.m);
    }
    if (std::find(aNames.begin(), aNames.end(), sName) == aNames.end()) {
        sError = "no fonts of " + sName + " are installed in " + p.sLink;
        return false;
    }
    size_t nFiles = 0;  // those that go: a changed file is left
    for (const INSTALLED_FILE& f : cur.m.aFiles) nFiles += f.sName == sName && Recorded(cur.sDir, f);
    std::string sLeft;
    RemoveStale(p, cur.sDir, sLeft);
    if (aNames.size() > 1) {
        std::string sSet;
        if (!Stage(p, cur, sName, "", {}, cur.m.aDirs, sSet, sError) || !Switch(p, sSet, sError)) {
            sError += ". The fonts of " + sName + " are still installed";
            return false;
        }
        const std::string sWarning = RefreshCache(dirs, p, sSet);
        RemoveSet(cur.sDir, sLeft);
        if (RuleState(p) == RULE::FOREIGN) sLeft += "Left " + p.sRule + ": tobaxil did not write it.\n";
        sReport =
            "Removed " + std::to_string(nFiles) + " files of " + sName + " from " + p.sLink + ".\n" + sWarning + sLeft;
        return true;
    }
    // The last name: the rule first, so that it never names a missing file.
    RULE rule = RuleState(p);
    if (rule == RULE::OURS) unlink(p.sRule.c_str());
    else if (rule == RULE::FOREIGN) sLeft += "Left " + p.sRule + ": tobaxil did not write it.\n";
    RemoveCaches(p);
    unlink(p.sLink.c_str());
    SyncDir(p.sFonts);
    RemoveSet(cur.sDir, sLeft);
    pLock.reset();
    RemoveMadeDirs(dirs, cur.m.aDirs);
    sReport = "Removed " + std::to_string(nFiles) + " files of " + sName + " from " + p.sLink + ".\n" + sLeft;
    return true;
}

}  // namespace fontexport
