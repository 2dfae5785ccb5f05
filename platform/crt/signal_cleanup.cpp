// The handler that removes what a run leaves when a signal ends it
// (signal_cleanup.h).
#include "crt/signal_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace crt {

namespace {

constexpr int kFree = 0, kFilling = 1, kLive = 2;

// A file or folder; szPath is filled before the entry is live.
struct PathEntry {
    std::atomic<int> nState{kFree};
    int fd = -1;                 // a folder's descriptor, for reading it in the handler
    char szPath[PATH_MAX] = {};  // so that no start-up code touches the tables' megabytes
};
constexpr int kFiles = 64, kFolders = 16, kChildren = 64;
PathEntry s_aFiles[kFiles];
PathEntry s_aFolders[kFolders];
std::atomic<pid_t> s_aChildren[kChildren];
// Set as the handler starts: the other threads run on meanwhile, and what
// they would make after it looked is theirs to remove (Ending).
std::atomic<int> s_nEnding{0};

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
struct sigaction s_aOldActions[kSignalCount];

int SignalIndex(int nSig) {
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == nSig) return i;
    return -1;
}

void OnTerminatingSignal(int nSig) {
    const int nErr = errno;
    s_nEnding.store(1);
    for (auto& pid : s_aChildren) {
        pid_t n = pid.exchange(0);
        if (n > 0 && kill(n, SIGKILL) == 0) waitpid(n, nullptr, 0);
    }
    for (PathEntry& e : s_aFiles)
        if (e.nState.load() == kLive) unlink(e.szPath);
    for (PathEntry& e : s_aFolders) {
        // One being made or removed by another thread is waited for: the
        // process must not end half way through.
        for (int nTry = 0; nTry < 100000 && e.nState.load() == kFilling; ++nTry) sched_yield();
        int nLive = kLive;
        if (e.nState.compare_exchange_strong(nLive, kFilling)) {
            EmptyFolder(e.fd, nullptr);
            rmdir(e.szPath);
        }
    }
    int i = SignalIndex(nSig);
    if (i >= 0) sigaction(nSig, &s_aOldActions[i], nullptr);
    raise(nSig);
    errno = nErr;
}

int Take(PathEntry* pTable, int nEntries, const std::string& sPath, int fd) {
    if (sPath.size() >= PATH_MAX) return -1;
    for (int i = 0; i < nEntries; ++i) {
        int nExpected = kFree;
        if (pTable[i].nState.compare_exchange_strong(nExpected, kFilling)) {
            std::memcpy(pTable[i].szPath, sPath.c_str(), sPath.size() + 1);
            pTable[i].fd = fd;
            pTable[i].nState.store(kLive);
            return i;
        }
    }
    return -1;
}

}  // namespace

void EmptyFolder(int fd, const char* pszKeep) {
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
                if (std::strcmp(p->d_name, ".") != 0 && std::strcmp(p->d_name, "..") != 0 &&
                    (!pszKeep || std::strcmp(p->d_name, pszKeep) != 0))
                    bRemoved = unlinkat(fd, p->d_name, 0) == 0 || bRemoved;
                i += p->d_reclen;
            }
        }
        if (!bRemoved) break;
    }
}

namespace {

constexpr char kFolderPrefix[] = "tobaxil-tools.";

// Removes the private folders under sParent of this user's processes that
// are gone (only SIGKILL or a crash leaves one): their lock is free.
void RemoveStaleFolders(const std::string& sParent) {
    DIR* pDir = opendir(sParent.c_str());
    if (!pDir) return;
    const size_t nPrefix = sizeof kFolderPrefix - 1;
    while (dirent* pEntry = readdir(pDir)) {
        if (std::strlen(pEntry->d_name) != nPrefix + 6 || std::strncmp(pEntry->d_name, kFolderPrefix, nPrefix) != 0)
            continue;
        const std::string sPath = sParent + "/" + pEntry->d_name;
        int fd = open(sPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && st.st_uid == getuid() && flock(fd, LOCK_EX | LOCK_NB) == 0) {
            EmptyFolder(fd, nullptr);
            rmdir(sPath.c_str());
        }
        close(fd);
    }
    closedir(pDir);
}

}  // namespace

void InstallCleanupHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int i = 0; i < kSignalCount; ++i) {
            struct sigaction old {};
            if (sigaction(kSignals[i], nullptr, &old) != 0) continue;
            // An ignored signal ends nothing, so it needs no cleaning up.
            if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;
            s_aOldActions[i] = old;
            struct sigaction sa {};
            sa.sa_handler = OnTerminatingSignal;
            sigfillset(&sa.sa_mask);
            sigaction(kSignals[i], &sa, nullptr);
        }
    });
}

int NoteTemporaryFile(const std::string& sPath) {
    InstallCleanupHandlers();
    return Take(s_aFiles, kFiles, sPath, -1);
}

void ForgetTemporaryFile(int iEntry) {
    if (iEntry >= 0 && iEntry < kFiles) s_aFiles[iEntry].nState.store(kFree);
}

bool MakePrivateFolder(std::string& sDir) {
    InstallCleanupHandlers();
    const char* pszTmp = std::getenv("TMPDIR");
    const std::string sParent = pszTmp && *pszTmp == '/' ? pszTmp : "/tmp";
    RemoveStaleFolders(sParent);
    std::string sTemplate = sParent + "/" + kFolderPrefix + "XXXXXX";
    HeldSignals held;  // made and noted, or neither
    if (!mkdtemp(sTemplate.data())) return false;
    // Locked while it is in use (the lock goes with the process).
    int fd = open(sTemplate.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        fd = -1;
    }
    if (fd < 0 || Take(s_aFolders, kFolders, sTemplate, fd) < 0) {
        const int nErr = fd < 0 ? errno : EMFILE;
        if (fd >= 0) close(fd);
        rmdir(sTemplate.c_str());
        errno = nErr;
        return false;
    }
    sDir = sTemplate;
    return true;
}

void RemovePrivateFolder(const std::string& sDir) {
    for (PathEntry& e : s_aFolders) {
        int nLive = kLive;
        if (sDir != e.szPath || !e.nState.compare_exchange_strong(nLive, kFilling)) continue;
        EmptyFolder(e.fd, nullptr);
        rmdir(e.szPath);
        close(e.fd);
        e.fd = -1;
        e.nState.store(kFree);
        return;
    }
}

void NoteChild(pid_t pid) {
    InstallCleanupHandlers();
    for (auto& slot : s_aChildren) {
        pid_t nExpected = 0;
        if (slot.compare_exchange_strong(nExpected, pid)) break;
    }
    if (Ending()) kill(pid, SIGKILL);
}

bool Ending() { return s_nEnding.load() != 0; }

void ForgetChild(pid_t pid) {
    for (auto& slot : s_aChildren) {
        pid_t nExpected = pid;
        if (slot.compare_exchange_strong(nExpected, 0)) return;
    }
}

HeldSignals::HeldSignals() {
    sigset_t block;
    sigemptyset(&block);
    for (int n : kSignals) sigaddset(&block, n);
    pthread_sigmask(SIG_BLOCK, &block, &m_old);
}

HeldSignals::~HeldSignals() { pthread_sigmask(SIG_SETMASK, &m_old, nullptr); }

}  // namespace crt
