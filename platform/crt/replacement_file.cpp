// Output files written under a temporary name and renamed when complete
// (replacement_file.h).
#include "crt/replacement_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <deque>
#include <functional>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "crt/signal_cleanup.h"
#include "crt/write_limit.h"
#include "kernel/native_path_parts.h"

namespace crt {

namespace {

using kernel::DirOf;
using kernel::NameOf;

void Release(Replacement& r) {
    ForgetTemporaryFile(r.iSlot);
    r.iSlot = -1;
    if (r.fdLock >= 0) close(r.fdLock);
    r.fdLock = -1;
}

std::string TempPrefix(const std::string& sName) { return "." + sName + ".tmp"; }
constexpr size_t kSuffixLength = 6;

std::string RandomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<unsigned> s_nCounter{0};
    unsigned char aBytes[kSuffixLength];
    if (getrandom(aBytes, sizeof aBytes, GRND_NONBLOCK) != (ssize_t)sizeof aBytes) {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        unsigned long long n = (unsigned long long)ts.tv_nsec ^ ((unsigned long long)getpid() << 20) ^
                               (s_nCounter.fetch_add(1) * 2654435761ull);
        for (unsigned char& b : aBytes) {
            b = (unsigned char)n;
            n = n * 6364136223846793005ull + 1442695040888963407ull;
        }
    }
    std::string s;
    for (unsigned char b : aBytes) s += kChars[b % (sizeof kChars - 1)];
    return s;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes temporary files of sName left by writers that are gone (their
// lock is free). A live writer holds its lock until its rename is done.
void RemoveLeftovers(const std::string& sDir, const std::string& sName) {
    const std::string sPrefix = TempPrefix(sName);
    DIR* pDir = opendir(sDir.c_str());
    if (!pDir) return;
    while (dirent* pEntry = readdir(pDir)) {
        const size_t n = std::strlen(pEntry->d_name);
        if (n != sPrefix.size() + kSuffixLength || std::strncmp(pEntry->d_name, sPrefix.c_str(), sPrefix.size()) != 0)
            continue;
        const std::string sPath = sDir + "/" + pEntry->d_name;
        struct stat stEntry;
        if (lstat(sPath.c_str(), &stEntry) != 0 || !S_ISREG(stEntry.st_mode)) continue;  // no device is opened
        int fd = open(sPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat stOpen, stNow;
        if (fstat(fd, &stOpen) == 0 && S_ISREG(stOpen.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            lstat(sPath.c_str(), &stNow) == 0 && SameFile(stOpen, stNow))
            unlink(sPath.c_str());
        close(fd);
    }
    closedir(pDir);
}

// Work that follows a rename, done on a thread of its own: freeing an
// earlier file of hundreds of megabytes takes the file system a tenth of a
// second and more, and syncing the directory a few milliseconds, which the
// writer (a dialog's run) must not wait for. The process waits for what is
// queued at its exit; a kill leaves a link that the next writer of the
// name removes as a leftover.
class LaterWork {
public:
    ~LaterWork() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bQuit = true;
        }
        m_cv.notify_one();
        if (m_thread.joinable()) m_thread.join();
    }
    void Add(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread([this] { Work(); });
            } catch (const std::system_error&) {
                fn();  // no thread to be had: done here
                return;
            }
        }
        m_queue.push_back(std::move(fn));
        m_cv.notify_one();
    }

private:
    void Work() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_cv.wait(lock, [this] { return m_bQuit || !m_queue.empty(); });
            if (m_queue.empty()) return;  // quitting, and all is done
            std::function<void()> fn = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            fn();
            lock.lock();
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_queue;
    std::thread m_thread;
    bool m_bQuit = false;
};

LaterWork& Later() {
    static LaterWork work;
    return work;
}

// A second link, under a leftover's name, to an earlier large file of the
// final name, so that the rename over it frees nothing; empty when there
// is none or the file system makes no links.
std::string KeepEarlierFile(const std::string& sFinal) {
    constexpr off_t kLarge = 16 << 20;
    struct stat st;
    if (lstat(sFinal.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kLarge) return std::string();
    const std::string sLink = DirOf(sFinal) + "/" + TempPrefix(NameOf(sFinal)) + RandomSuffix();
    return link(sFinal.c_str(), sLink.c_str()) == 0 ? sLink : std::string();
}

// Removes the regular file (or link) of the name, never a directory.
void RemoveEarlierThrowaway(const std::string& sFinal) {
    struct stat st;
    if (lstat(sFinal.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) unlink(sFinal.c_str());
}

}  // namespace

int OpenReplacement(const std::string& sFinal, int nAccess, Replacement& r, mode_t nNewMode) {
    struct stat st;
    bool bEarlierFile = false;
    if (lstat(sFinal.c_str(), &st) == 0) {
        bEarlierFile = S_ISREG(st.st_mode);
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return -1;
        }
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            errno = EEXIST;
            return -1;
        }
    }
    const std::string sDir = DirOf(sFinal), sName = NameOf(sFinal);
    if (sName.empty() || sName.size() + TempPrefix("").size() + kSuffixLength > NAME_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    InstallCleanupHandlers();
    RemoveLeftovers(sDir, sName);
    HeldSignals held;  // made and noted for the handler, or neither
    for (int nTry = 0; nTry < 100; ++nTry) {
        const std::string sTemp = sDir + "/" + TempPrefix(sName) + RandomSuffix();
        int fd = open(sTemp.c_str(), nAccess | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, nNewMode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // The lock is taken on a descriptor of its own, so that it lasts
        // from here through the close of fd until the rename is done.
        int fdLock = open(sTemp.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        struct stat stFd, stLock, stName;
        bool bOurs = fdLock >= 0 && flock(fdLock, LOCK_EX) == 0 && fstat(fd, &stFd) == 0 && S_ISREG(stFd.st_mode) &&
                     fstat(fdLock, &stLock) == 0 && SameFile(stFd, stLock) && lstat(sTemp.c_str(), &stName) == 0 &&
                     SameFile(stFd, stName);
        if (!bOurs) {
            // Taken for a leftover by another run before the lock was held.
            if (fdLock >= 0) close(fdLock);
            close(fd);
            continue;
        }
        // The new file keeps the permissions of the one it replaces.
        if (bEarlierFile) fchmod(fd, st.st_mode & 07777);
        r.sFinal = sFinal;
        r.sTemp = sTemp;
        r.fdLock = fdLock;
        r.iSlot = NoteTemporaryFile(sTemp);
        if (Ending()) {
            DiscardReplacement(r, fd);
            errno = EINTR;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// The early syncs of one file: how many are queued, the first error, and
// how far the background thread has taken the file.
struct Replacement::EarlySyncs {
    std::mutex mu;
    std::condition_variable cvDone;
    int nPending = 0;  // guarded by mu
    int nError = 0;    // guarded by mu
    int fd = -1;       // a duplicate of the writer's descriptor
    // Handed to the disk's writeback, known on the disk, and synced (the
    // background thread's alone).
    long long nKicked = 0, nSettled = 0, nSynced = 0;
    ~EarlySyncs() {
        if (fd >= 0) close(fd);
    }
    // Starts the writeback of what was written up to nTo and waits for the
    // part started before, so that two parts are under way at a time; every
    // eight megabytes on the disk are synced.
    void WriteBackTo(long long nTo) {
        constexpr long long kSyncEvery = 8 << 20;
        if (nKicked > nSettled)
            sync_file_range(fd, nSettled, nKicked - nSettled,
                            SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        nSettled = nKicked;
        sync_file_range(fd, nKicked, nTo - nKicked, SYNC_FILE_RANGE_WRITE);
        nKicked = nTo;
        int nErr = 0;
        if (nSettled - nSynced >= kSyncEvery) {
            if (fdatasync(fd) != 0) nErr = errno ? errno : EIO;
            nSynced = nSettled;
        }
        std::lock_guard<std::mutex> lock(mu);
        if (nErr && !nError) nError = nErr;
        --nPending;
        cvDone.notify_all();
    }
    // Waits for all that are queued; the first error one saw.
    int WaitAll() {
        std::unique_lock<std::mutex> lock(mu);
        cvDone.wait(lock, [this] { return nPending == 0; });
        return nError;
    }
};

void NoteWritten(Replacement& r, int fd, size_t n) {
    // An eighth of what is written, from 256 KB to 1 MB: a small file has
    // little left for its close to sync, a large one the disk's larger writes.
    r.nWritten += (long long)n;
    const long long nChunk = std::clamp(r.nWritten / 8, 256LL << 10, 1LL << 20);
    if (r.nWritten - r.nKicked < nChunk) return;
    if (!r.pEarly) {
        auto p = std::make_shared<Replacement::EarlySyncs>();
        p->fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (p->fd < 0) return;  // Commit's sync does it all
        r.pEarly = std::move(p);
    }
    r.nKicked = r.nWritten;
    {
        std::lock_guard<std::mutex> lock(r.pEarly->mu);
        ++r.pEarly->nPending;
    }
    // The writer does not wait for them: a wait here for a disk that is
    // slower than the run (or busy with others' writes) held turns of the
    // dialog's loop 100 ms and more, and slowed the run by a third.
    Later().Add([p = r.pEarly, nTo = r.nKicked] { p->WriteBackTo(nTo); });
}

bool CommitReplacement(Replacement& r, int fd) {
    // An error that an early sync saw is not reported by this one again.
    const int nEarlyError = r.pEarly ? r.pEarly->WaitAll() : 0;
    r.pEarly.reset();
    bool bOk = (!r.bSync || fsync(fd) == 0) && nEarlyError == 0;
    int nErr = nEarlyError ? nEarlyError : errno;
    if (close(fd) != 0 && bOk) {
        bOk = false;
        nErr = errno;
    }
    const std::string sEarlier = bOk && r.bSync ? KeepEarlierFile(r.sFinal) : std::string();
    // A throwaway file's earlier one goes first: a rename over it has the
    // file system (ext4) write the new file out and free the earlier one's
    // blocks, on the writer's time; alone, a short-lived file never reaches
    // the disk.
    if (bOk && !r.bSync) RemoveEarlierThrowaway(r.sFinal);
    if (bOk && rename(r.sTemp.c_str(), r.sFinal.c_str()) != 0) {
        bOk = false;
        nErr = errno;
    }
    if (!sEarlier.empty()) {
        if (bOk) Later().Add([sEarlier] { unlink(sEarlier.c_str()); });
        else unlink(sEarlier.c_str());
    }
    if (bOk && r.bSync) {
        // The new entry is made durable too, behind the writer's back: the
        // data already is, and until then the name holds the earlier file.
        // A throwaway file's is not: the sync of its directory held the
        // writer's next rename there for milliseconds.
        Later().Add([sDir = DirOf(r.sFinal)] {
            int fdDir = open(sDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fdDir >= 0) {
                fsync(fdDir);
                close(fdDir);
            }
        });
    } else if (!bOk) {
        unlink(r.sTemp.c_str());
    }
    Release(r);
    errno = nErr;
    return bOk;
}

void DiscardReplacement(Replacement& r, int fd) {
    int nErr = errno;
    r.pEarly.reset();  // its syncs end on their own
    unlink(r.sTemp.c_str());
    close(fd);
    Release(r);
    errno = nErr;
}

bool ReplaceWholeFile(const std::string& sFinal, std::string_view sBytes, mode_t nNewMode, bool bSync) {
    Replacement r;
    int fd = OpenReplacement(sFinal, O_WRONLY, r, nNewMode);
    if (fd < 0) return false;
    // In parts, each through the write limits (the tests' full disk and
    // pause) and counted for the early syncs.
    constexpr size_t kPart = 1 << 20;
    for (size_t nDone = 0; nDone < sBytes.size();) {
        const size_t nWant = std::min(kPart, sBytes.size() - nDone);
        const size_t nAllowed = TakeWriteAllowance(nWant);
        size_t nPart = 0;
        while (nPart < nAllowed) {
            ssize_t n = write(fd, sBytes.data() + nDone + nPart, nAllowed - nPart);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = EIO;
                DiscardReplacement(r, fd);
                return false;
            }
            nPart += (size_t)n;
        }
        NoteWritten(r, fd, nPart);
        nDone += nPart;
        if (nAllowed < nWant) {
            errno = ENOSPC;
            DiscardReplacement(r, fd);
            return false;
        }
    }
    r.bSync = bSync;
    return CommitReplacement(r, fd);
}

std::string ReplacementError(int nErr) {
    if (nErr == EEXIST) return "a FIFO or device has that name";
    return std::strerror(nErr);
}

}  // namespace crt
