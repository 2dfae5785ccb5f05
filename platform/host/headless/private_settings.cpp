// A private settings file for a front end's run (frontend.h).
//
// The profile functions send the reads and writes of a settings file whose
// directory is treated as read-only to its per-user copy in the
// configuration directory (kernel/profile_file.h). The run gets a
// configuration directory of its own, with a copy of the user's drive
// mapping and an empty copy of the settings file under its very name.
//
// The directory must go on every exit, signals included. A signal handler
// may call only async-signal-safe functions, so it works on descriptors
// opened beforehand: it reads the directory with getdents64 and unlinks
// what it finds (the copies and the profile functions' temporary files).
#include "host/headless/frontend.h"

#include "kernel/dospath.h"
#include "kernel/native_path_parts.h"
#include "kernel/profile_file.h"
#include "kernel/regular_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace headless {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE};
constexpr const char kSubdir[] = "tobaxil";

// The state the signal handler reads: fixed storage, set before the handler
// is installed and cleared (s_bActive) before it is torn down.
char s_szDir[4096] = "";
int s_fdDir = -1;     // the temporary directory
int s_fdSubdir = -1;  // its tobaxil/ directory
volatile sig_atomic_t s_bActive = 0;
bool s_bAtExit = false;

// Unlinks every entry of the directory (none of them is a directory).
void EmptyDirectory(int fd) {
    alignas(8) char buf[4096];
    for (int nPass = 0; nPass < 4; ++nPass) {
        bool bRemoved = false;
        lseek(fd, 0, SEEK_SET);
        for (;;) {
            long n = syscall(SYS_getdents64, fd, buf, sizeof buf);
            if (n <= 0) break;
            for (long i = 0; i < n;) {
                struct Dirent64 {
                    uint64_t d_ino;
                    int64_t d_off;
                    unsigned short d_reclen;
                    unsigned char d_type;
                    char d_name[1];
                };
                const Dirent64* p = reinterpret_cast<const Dirent64*>(buf + i);
                const char* psz = p->d_name;
                if (std::strcmp(psz, ".") != 0 && std::strcmp(psz, "..") != 0 && std::strcmp(psz, kSubdir) != 0)
                    bRemoved = unlinkat(fd, psz, 0) == 0 || bRemoved;
                i += p->d_reclen;
            }
        }
        if (!bRemoved) break;
    }
}

// Async-signal-safe.
void RemoveNow() {
    if (!s_bActive) return;
    s_bActive = 0;
    if (s_fdSubdir >= 0) {
        EmptyDirectory(s_fdSubdir);
        close(s_fdSubdir);
        s_fdSubdir = -1;
    }
    if (s_fdDir >= 0) {
        unlinkat(s_fdDir, kSubdir, AT_REMOVEDIR);
        EmptyDirectory(s_fdDir);
        close(s_fdDir);
        s_fdDir = -1;
    }
    rmdir(s_szDir);
}

void OnSignal(int nSignal) {
    RemoveNow();
    // End as the signal would have ended the process.
    signal(nSignal, SIG_DFL);
    raise(nSignal);
}

void OnExit() { RemoveNow(); }

void InstallHandlers() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    for (int n : kSignals) sigaddset(&sa.sa_mask, n);
    for (int n : kSignals) {
        struct sigaction old;
        // A signal the caller ignores (nohup) stays ignored.
        if (sigaction(n, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(n, &sa, nullptr);
    }
    if (!s_bAtExit) s_bAtExit = std::atexit(OnExit) == 0;
}

// A FIFO or device of the name is not waited on: it is not copied.
bool CopyFile(const std::string& sFrom, const std::string& sTo) {
    std::string sText;
    if (!kernel::ReadRegularFile(sFrom, sText)) return false;
    std::ofstream out(sTo, std::ios::binary);
    out << sText;
    return static_cast<bool>(out);
}

}  // namespace

bool UsePrivateSettings(const char* pszDosSettingsFile, std::string& sError) {
    if (s_bActive) return true;
    const std::string sUserConfig = DosUserConfigDir();
    const char* pszTmp = std::getenv("TMPDIR");
    const std::string sTmp = pszTmp && *pszTmp ? pszTmp : "/tmp";
    const std::string sTemplate = sTmp + "/tobaxil-batch.XXXXXX";
    if (sTemplate.size() >= sizeof s_szDir) {
        sError = "the temporary directory's path is too long: " + sTmp;
        return false;
    }
    // Handlers first, blocked while the directory comes into being, so that
    // no signal can leave it behind.
    sigset_t block, old;
    sigemptyset(&block);
    for (int n : kSignals) sigaddset(&block, n);
    sigprocmask(SIG_BLOCK, &block, &old);
    InstallHandlers();
    std::strcpy(s_szDir, sTemplate.c_str());
    bool bMade = mkdtemp(s_szDir) != nullptr;
    int nError = errno;
    if (bMade) {
        s_fdDir = open(s_szDir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        s_bActive = 1;
    }
    const std::string sDir = s_szDir;
    const std::string sConfig = sDir + "/" + kSubdir;
    bool bSubdir = bMade && mkdir(sConfig.c_str(), 0700) == 0;
    if (bMade && !bSubdir) nError = errno;
    if (bSubdir) s_fdSubdir = open(sConfig.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (!bMade) {
        sError = "cannot make a temporary directory in " + sTmp + ": " + std::strerror(nError);
        return false;
    }
    if (!bSubdir || s_fdDir < 0 || s_fdSubdir < 0) {
        sError = "cannot make " + sConfig + ": " + std::strerror(nError);
        RemovePrivateSettings();
        return false;
    }
    // The drive mapping stays the user's own.
    CopyFile(sUserConfig + "/drives.ini", sConfig + "/drives.ini");
    std::string sPath;
    if (!pszDosSettingsFile || !DosToNative(pszDosSettingsFile, sPath)) sPath = "TOBAXIL.INI";
    const std::string sName = kernel::NameOf(sPath);
    kernel::ProfileTreatDirAsReadOnly(kernel::DirOf(sPath));
    setenv("XDG_CONFIG_HOME", sDir.c_str(), 1);
    kernel::ProfileSkipSyncUnder(sDir);  // thrown away at exit: nothing to keep safe
    if (!std::ofstream(sConfig + "/" + sName, std::ios::binary)) {
        sError = "cannot make " + sConfig + "/" + sName;
        RemovePrivateSettings();
        return false;
    }
    return true;
}

void RemovePrivateSettings() {
    sigset_t block, old;
    sigemptyset(&block);
    for (int n : kSignals) sigaddset(&block, n);
    sigprocmask(SIG_BLOCK, &block, &old);
    RemoveNow();
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace headless
