// What a run leaves behind if a signal ends it, and the handler that
// removes it: the temporary files of the writer, the private folders the
// field's tools write into, and those tools' processes.
//
// The handler takes SIGTERM, SIGINT, SIGHUP, SIGQUIT and SIGPIPE (one the
// process ignores stays ignored): it ends the noted children (SIGKILL, and
// waits for them, so that none writes on), removes the noted files, empties
// and removes the noted folders, then lets the signal take the course it
// had before (for the default: the end of the process). It works from
// fixed tables, since a handler may neither allocate nor lock.
#pragma once
#include <sys/types.h>

#include <signal.h>

#include <string>

namespace crt {

// Installs the handler, once; every Note below does too.
void InstallCleanupHandlers();

// A file to remove on such a signal; its entry, or -1 when the table is full
// (the file is then only left by a signal).
int NoteTemporaryFile(const std::string& sPath);
void ForgetTemporaryFile(int iEntry);

// Makes a folder of the process's own (mkdtemp, mode 0700) under $TMPDIR
// (else /tmp), noted for removal on such a signal, and locked while the
// process lives; false with errno set. Those that processes of the user
// killed by SIGKILL left (their lock is free) are removed first.
bool MakePrivateFolder(std::string& sDir);
// Removes the folder and the files in it, and forgets it.
void RemovePrivateFolder(const std::string& sDir);

// A child process to end on such a signal. Start it between Hold and
// Release (HeldSignals), so that no signal comes before it is noted; a
// child must be forgotten before it is reaped, so that its pid is not
// taken by another process meanwhile.
void NoteChild(pid_t pid);
void ForgetChild(pid_t pid);

// True once a handled signal is ending the process: a thread that made a
// file (or started a child) that it noted only now removes it (ends it)
// itself, since the handler, on another thread, may have looked already.
bool Ending();

// Unlinks every entry of the folder open as fd but pszKeep (none when
// null); no folder in it is entered. Async-signal-safe, for handlers.
void EmptyFolder(int fd, const char* pszKeep);

// Keeps the handled signals away from this thread while it lives; Before()
// is the mask of the time before (for a child to start with).
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    const sigset_t& Before() const { return m_old; }

private:
    sigset_t m_old;
};

}  // namespace crt
