// install_manifest.cpp: the install's record, as text: one line a file
// ("file NAME PATH SHA256", NAME "-" for the folder's own files) or a
// folder ("dir /PATH").
#include "export/install_manifest.h"

#include <sstream>

namespace fontexport {

namespace {

const char kHeader[] = "# tobaxil install: what it made (read by --uninstall)";

bool Plain(char c) { return (unsigned char)c > ' ' && c != 0x7F; }

bool IsLeafName(const std::string& s) {
    if (s.empty() || s == "." || s == "..") return false;
    for (char c : s)
        if (!Plain(c) || c == '/') return false;
    return true;
}

bool IsDigest(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// An absolute folder without "." or ".." parts, empty parts or a slash at
// its end, and without control characters (a line holds it whole).
bool IsAbsoluteDir(const std::string& s) {
    if (s.size() < 2 || s[0] != '/' || s.back() == '/') return false;
    for (char c : s)
        if ((unsigned char)c < ' ' || c == 0x7F) return false;
    for (size_t i = 1; i <= s.size();) {
        size_t n = s.find('/', i);
        if (n == std::string::npos) n = s.size();
        std::string sPart = s.substr(i, n - i);
        if (sPart.empty() || sPart == "." || sPart == "..") return false;
        i = n + 1;
    }
    return true;
}

}  // namespace

bool IsFolderPath(const std::string& sPath) {
    return sPath.compare(0, 4, "otb/") == 0 ? IsLeafName(sPath.substr(4)) : IsLeafName(sPath);
}

bool IsRunName(const std::string& sName) { return IsLeafName(sName) && sName.find('.') == std::string::npos; }

INSTALL_MANIFEST ParseManifest(const std::string& sText) {
    INSTALL_MANIFEST m;
    std::istringstream in(sText);
    std::string sLine;
    while (std::getline(in, sLine)) {
        if (sLine.compare(0, 4, "dir ") == 0) {
            if (IsAbsoluteDir(sLine.substr(4))) m.aDirs.push_back(sLine.substr(4));
            continue;
        }
        std::istringstream words(sLine);
        std::string sWord, sName, sPath, sSha, sMore;
        if (!(words >> sWord >> sName >> sPath >> sSha) || (words >> sMore) || sWord != "file") continue;
        if (sName == "-") sName.clear();
        else if (!IsRunName(sName)) continue;
        // Exactly one blank between words, so that the text reads back the same.
        if (sLine != "file " + (sName.empty() ? std::string("-") : sName) + " " + sPath + " " + sSha) continue;
        if (IsFolderPath(sPath) && IsDigest(sSha)) m.aFiles.push_back({sName, sPath, sSha});
    }
    return m;
}

std::string ManifestText(const INSTALL_MANIFEST& m) {
    std::string s = std::string(kHeader) + "\n";
    for (const INSTALLED_FILE& f : m.aFiles)
        s += "file " + (f.sName.empty() ? std::string("-") : f.sName) + " " + f.sPath + " " + f.sSha256 + "\n";
    for (const std::string& d : m.aDirs) s += "dir " + d + "\n";
    return s;
}

}  // namespace fontexport
