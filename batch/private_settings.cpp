// A throwaway settings file for the batch run (private_settings.h).
//
// The profile functions send the reads and writes of a settings file whose
// directory cannot be written to its per-user copy in the configuration
// directory (kernel/profile_file.h). The batch front end gives the process
// a configuration directory of its own, puts an empty copy there under the
// very name that the dialog's settings path maps to, and tells KERNEL that
// the executable's directory is not to be written (its one hook for that),
// all before WinMain runs.
#include "batch/private_settings.h"

#include "app/winmain.h"
#include "kernel/dospath.h"
#include "kernel/profile_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace batch {

namespace {

std::string s_sTempDir;

bool CopyFile(const std::string& sFrom, const std::string& sTo) {
    std::ifstream in(sFrom, std::ios::binary);
    if (!in) return false;
    std::ofstream out(sTo, std::ios::binary);
    out << in.rdbuf();
    return static_cast<bool>(out);
}

// The native path that the dialog's settings path maps to: the path that
// MakeIniFileName builds, matched without regard to case against what
// exists, as the profile functions will match it.
std::string SettingsFilePath() {
    MakeIniFileName();
    std::string sNative;
    if (!DosToNative(szIniFileName, sNative)) return "TOBAXIL.INI";
    return sNative;
}

}  // namespace

bool UsePrivateSettings(std::string& sError) {
    const std::string sUserConfig = DosUserConfigDir();
    const char* pszTmp = std::getenv("TMPDIR");
    std::string sTemplate = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/tobaxil-batch.XXXXXX";
    std::vector<char> name(sTemplate.begin(), sTemplate.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        sError = "cannot make a temporary directory in " + sTemplate.substr(0, sTemplate.rfind('/'));
        return false;
    }
    s_sTempDir = name.data();
    const std::string sConfig = s_sTempDir + "/tobaxil";
    if (mkdir(sConfig.c_str(), 0700) != 0) {
        sError = "cannot make " + sConfig;
        return false;
    }
    // The drive mapping stays the user's own.
    CopyFile(sUserConfig + "/drives.ini", sConfig + "/drives.ini");
    const std::string sPath = SettingsFilePath();
    const size_t iSlash = sPath.rfind('/');
    const std::string sName = iSlash == std::string::npos ? sPath : sPath.substr(iSlash + 1);
    const std::string sDir = iSlash == std::string::npos ? "." : (iSlash == 0 ? "/" : sPath.substr(0, iSlash));
    kernel::ProfileTreatDirAsReadOnly(sDir);
    setenv("XDG_CONFIG_HOME", s_sTempDir.c_str(), 1);
    if (!std::ofstream(sConfig + "/" + sName, std::ios::binary)) {
        sError = "cannot make " + sConfig + "/" + sName;
        return false;
    }
    return true;
}

void RemovePrivateSettings() {
    if (s_sTempDir.empty()) return;
    // Only what this run made lives there: the copy, the drive mapping and
    // the profile functions' temporary files.
    std::error_code ec;
    std::filesystem::remove_all(s_sTempDir, ec);
    s_sTempDir.clear();
}

}  // namespace batch
