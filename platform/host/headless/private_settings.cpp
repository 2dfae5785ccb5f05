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

#include "crt/replacement_file.h"
#include "crt/signal_cleanup.h"
#include "kernel/dospath.h"
#include "kernel/native_path_parts.h"
#include "kernel/profile_file.h"
#include "kernel/regular_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace headless {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE};
constexpr const char kSubdir[] = "tobaxil";

// The state the signal handler reads: fixed storage, set before the handler
// is installed and cleared (s_nState) before it is torn down.
char s_szDir[4096] = "";
int s_fdDir = -1;     // the temporary directory
int s_fdSubdir = -1;  // its tobaxil/ directory
// kActive while the directory is there, kRemoving while one thread takes
// it away (a signal's handler on another thread waits for it: the process
// must not end half way).
constexpr int kNone = 0, kActive = 1, kRemoving = 2;
std::atomic<int> s_nState{kNone};
bool s_bAtExit = false;

// Async-signal-safe.
void RemoveNow() {
    int nActive = kActive;
    if (!s_nState.compare_exchange_strong(nActive, kRemoving)) {
        for (int nTry = 0; nTry < 100000 && s_nState.load() == kRemoving; ++nTry) sched_yield();
        return;
    }
    // Again while a file appears meanwhile: another thread may be writing
    // the settings as a signal ends the process (it removes what it makes
    // from then on, crt::Ending).
    for (int nTry = 0; nTry < 1000; ++nTry) {
        if (s_fdSubdir >= 0) crt::EmptyFolder(s_fdSubdir, nullptr);
        if (s_fdDir >= 0) {
            unlinkat(s_fdDir, kSubdir, AT_REMOVEDIR);
            crt::EmptyFolder(s_fdDir, kSubdir);
        }
        if (rmdir(s_szDir) == 0 || errno != ENOTEMPTY) break;
        sched_yield();
    }
    if (s_fdSubdir >= 0) close(s_fdSubdir);
    if (s_fdDir >= 0) close(s_fdDir);
    s_fdSubdir = s_fdDir = -1;
    s_nState.store(kNone);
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
    return crt::ReplaceWholeFile(sTo, sText, 0666, false);  // thrown away at exit
}

}  // namespace

bool UsePrivateSettings(const char* pszDosSettingsFile, std::string& sError) {
    if (s_nState.load() == kActive) return true;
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
        s_nState.store(kActive);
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
    if (!crt::ReplaceWholeFile(sConfig + "/" + sName, "", 0666, false)) {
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
