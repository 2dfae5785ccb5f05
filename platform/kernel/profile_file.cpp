// Settings-file storage: native location, per-user copy, atomic rewrite.
#include "kernel/profile_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "crt/replacement_file.h"
#include "kernel/dospath.h"
#include "kernel/regular_file.h"
#include "kernel/native_path_parts.h"

namespace kernel {

namespace {

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
std::string& UnwritableDir() {
    static std::string s;
    return s;
}
std::string& UnsyncedDir() {
    static std::string s;
    return s;
}

bool IsUnder(const std::string& sPath, const std::string& sDir) {
    return !sDir.empty() && sPath.size() > sDir.size() && sPath.compare(0, sDir.size(), sDir) == 0 &&
           sPath[sDir.size()] == '/';
}

bool Exists(const std::string& sPath) {
    struct stat st;
    return stat(sPath.c_str(), &st) == 0;
}

bool ReadNative(const std::string& sPath, std::string& sText) { return ReadRegularFile(sPath, sText); }

bool MakeDirs(const std::string& sDir) {
    if (sDir.empty() || sDir == "/" || Exists(sDir)) return true;
    if (!MakeDirs(DirOf(sDir))) return false;
    return mkdir(sDir.c_str(), 0755) == 0 || errno == EEXIST;
}

bool IsPermissionError(int e) { return e == EACCES || e == EPERM || e == EROFS; }

// True when files cannot be created in an existing directory (a missing
// directory is not "unwritable": writing there simply fails).
bool IsUnwritableDir(const std::string& sDir) {
    {
        std::lock_guard<std::mutex> lock(HookMutex());
        if (!UnwritableDir().empty() && UnwritableDir() == sDir) return true;
    }
    return access(sDir.c_str(), W_OK | X_OK) != 0 && IsPermissionError(errno);
}

// A directory whose relative marker exists holds an installed program
// (cmake --install writes the marker into the program's data directory):
// its settings belong in the user's configuration, whoever may write there.
bool IsInstalledProgramDir(const std::string& sDir) { return Exists(sDir + "/" + ProfileInstallMarker()); }

// Whether the settings files of sDir go to their per-user copies.
bool UsesUserCopy(const std::string& sDir) { return IsInstalledProgramDir(sDir) || IsUnwritableDir(sDir); }

}  // namespace

bool ProfileLocate(const char* pszDosFile, ProfileLocation& loc) {
    if (!pszDosFile || !*pszDosFile || !DosToNative(pszDosFile, loc.sNative)) return false;
    loc.sUserCopy = DosUserConfigDir() + "/" + NameOf(loc.sNative);
    loc.bUserCopy = UsesUserCopy(DirOf(loc.sNative));
    return true;
}

const char* ProfileInstallMarker() { return TOBAXIL_INSTALL_MARKER; }

bool WriteFileAtomically(const std::string& sNativePath, const std::string& sText) {
    bool bSync = true;
    {
        std::lock_guard<std::mutex> lock(HookMutex());
        if (!UnwritableDir().empty() && UnwritableDir() == DirOf(sNativePath)) {
            errno = EACCES;
            return false;
        }
        bSync = !IsUnder(sNativePath, UnsyncedDir());
    }
    // Unsynced: only a throwaway directory's files, which nothing reads
    // after a crash.
    return crt::ReplaceWholeFile(sNativePath, sText, 0666, bSync);
}

bool ProfileReadFile(const ProfileLocation& loc, std::string& sText) {
    if (loc.bUserCopy && Exists(loc.sUserCopy)) return ReadNative(loc.sUserCopy, sText);
    return ReadNative(loc.sNative, sText);
}

bool ProfileWriteFile(const ProfileLocation& loc, const std::string& sText) {
    if (!loc.bUserCopy) return WriteFileAtomically(loc.sNative, sText);
    const std::string sDir = DosUserConfigDir();
    bool bThrowaway;
    {
        std::lock_guard<std::mutex> lock(HookMutex());
        bThrowaway = IsUnder(sDir + "/", UnsyncedDir());
    }
    // A throwaway directory is made with its run and removed as the process
    // ends (a signal's handler too): made again by a write on another
    // thread, it would outlive the process.
    if (!bThrowaway && !MakeDirs(sDir)) return false;
    return WriteFileAtomically(loc.sUserCopy, sText);
}

void ProfileSkipSyncUnder(const std::string& sNativeDir) {
    std::lock_guard<std::mutex> lock(HookMutex());
    UnsyncedDir() = sNativeDir;
}

void ProfileTreatDirAsReadOnly(const std::string& sNativeDir) {
    std::lock_guard<std::mutex> lock(HookMutex());
    UnwritableDir() = sNativeDir;
}

}  // namespace kernel
