// Output files that replace their name only when complete.
//
// A file opened for writing is written under a temporary name in the same
// directory, ".NAME.tmpXXXXXX" (hidden, and with no font extension, so that
// no font tool takes it for a font), created exclusively: never through a
// link, never anything but a new regular file. Commit syncs and closes it
// and then renames it over NAME, so that NAME is a new directory entry: a
// link of that name is replaced, not followed. Discard removes it and leaves
// whatever NAME was.
//
// A temporary file is removed when the process is ended by SIGTERM, SIGINT,
// SIGHUP, SIGQUIT or SIGPIPE (signal_cleanup.h); the signal then takes its
// earlier course. Only SIGKILL
// (or a crash) leaves one behind: it is locked while its writer lives, and
// the next Open of the same NAME removes those whose writer is gone.
#pragma once
#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

namespace crt {

struct Replacement {
    std::string sFinal;  // native path of the name to replace
    std::string sTemp;   // native path of the temporary file
    int fdLock = -1;     // holds the lock that marks sTemp as in use
    int iSlot = -1;      // its entry in the table the signal handler reads
    bool bSync = true;   // false: a throwaway file, renamed unsynced
    // Bytes written, and handed to the early syncs.
    long long nWritten = 0, nKicked = 0;
    struct EarlySyncs;
    std::shared_ptr<EarlySyncs> pEarly;  // made with the first megabyte
};

// Creates the temporary file for sFinal and returns its descriptor, opened
// with nAccess (O_WRONLY or O_RDWR); -1 with errno set when sFinal names a
// directory (EISDIR) or an existing entry that is neither a regular file nor
// a symbolic link (EEXIST: a FIFO, a device), or the file cannot be made.
// A new name gets nNewMode (less the umask); a file replaced keeps its own.
int OpenReplacement(const std::string& sFinal, int nAccess, Replacement& r, mode_t nNewMode = 0666);

// Syncs and closes fd, then renames the temporary file over the final name.
// On any failure the temporary file is removed and the final name keeps
// what it had; false with errno set.
bool CommitReplacement(Replacement& r, int fd);

// Counts n more bytes written to fd and, every megabyte, has them written
// back, and every eight megabytes synced, on a background thread (through a
// descriptor of its own), so that the writer does not wait for the disk
// before Commit, and Commit's sync has only what the disk has not caught up
// with to make durable. Commit waits for those syncs and reports an error
// that one of them saw.
void NoteWritten(Replacement& r, int fd, size_t n);

// Closes fd and removes the temporary file.
void DiscardReplacement(Replacement& r, int fd);

// The whole file sFinal at once: sBytes through Open, the writes and
// Commit above (bSync false: not synced, for a throwaway file). False with
// errno set, sFinal keeping what it had.
bool ReplaceWholeFile(const std::string& sFinal, std::string_view sBytes, mode_t nNewMode = 0666, bool bSync = true);

// The reason for a failure above, for a message: errno's text, but for a
// name held by something no file may replace.
std::string ReplacementError(int nErr);

}  // namespace crt
