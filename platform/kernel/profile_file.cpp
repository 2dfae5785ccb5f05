// Settings-file storage: native location, per-user copy, atomic rewrite.
#include "kernel/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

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

bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= (size_t)w;
    }
    return true;
}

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

bool WriteFileAtomically(const std::string& sNativeName, const std::string& sText) {
    // A settings file that is a symbolic link is replaced at its target.
    std::string sNativePath = sNativeName;
    struct stat stLink;
    if (lstat(sNativeName.c_str(), &stLink) == 0 && S_ISLNK(stLink.st_mode)) {
        if (char* psz = realpath(sNativeName.c_str(), nullptr)) {
            sNativePath = psz;
            std::free(psz);
        }
    }
    std::string sDir = DirOf(sNativePath);
    {
        std::lock_guard<std::mutex> lock(HookMutex());
        if (!UnwritableDir().empty() && UnwritableDir() == sDir) {
            errno = EACCES;
            return false;
        }
    }
    std::string sTemp = sDir + "/." + NameOf(sNativePath) + ".XXXXXX";
    std::vector<char> name(sTemp.begin(), sTemp.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return false;
    // Keep the old file's permissions; a new file gets the usual ones.
    struct stat st;
    mode_t mode;
    bool bReplacesFile = false;
    if (stat(sNativePath.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
        bReplacesFile = S_ISREG(st.st_mode);
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool bSync = true;
    {
        std::lock_guard<std::mutex> lock(HookMutex());
        bSync = !IsUnder(sNativePath, UnsyncedDir());
    }
    bool bOk = fchmod(fd, mode) == 0 && WriteAll(fd, sText.data(), sText.size()) && (!bSync || fsync(fd) == 0);
    int nErr = errno;
    bOk = (close(fd) == 0) && bOk;
    // Unsynced (only a throwaway directory's files, which nothing reads
    // after a crash), the old file is exchanged with the new one and
    // removed: readers still see one whole file or the other, and a rename
    // over it would have the file system write the new data out first
    // (ext4 does for a replaced file, so that a crash leaves no empty one),
    // a wait that buys nothing here.
    if (bOk && !bSync && bReplacesFile &&
        renameat2(AT_FDCWD, name.data(), AT_FDCWD, sNativePath.c_str(), RENAME_EXCHANGE) == 0) {
        unlink(name.data());
        return true;
    }
    if (bOk && rename(name.data(), sNativePath.c_str()) == 0) return true;
    if (bOk) nErr = errno;
    unlink(name.data());
    errno = nErr;
    return false;
}

bool ProfileReadFile(const ProfileLocation& loc, std::string& sText) {
    if (loc.bUserCopy && Exists(loc.sUserCopy)) return ReadNative(loc.sUserCopy, sText);
    return ReadNative(loc.sNative, sText);
}

bool ProfileWriteFile(const ProfileLocation& loc, const std::string& sText) {
    if (!loc.bUserCopy) return WriteFileAtomically(loc.sNative, sText);
    if (!MakeDirs(DosUserConfigDir())) return false;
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
