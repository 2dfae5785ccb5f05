// DosFopen: stdio streams on DOS paths, with DOS text mode.
//
// The stream is a glibc cookie stream over a file descriptor, so it is an
// ordinary FILE* with stdio's buffering. In text mode (no 'b') every "\n"
// written reaches the file as CR LF and CR LF reads back as "\n". Write
// errors of the descriptor (and of the write-fail hook) are handed to stdio
// as short writes with errno set, so stdio reports them the usual way.
// A text-mode stream's positions are byte offsets in the file.
// Mode "w" writes a replacement (replacement_file.h): the name gets the new
// file only when fclose completes without error; DosFdiscard drops it.
#include "win16.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "crt/replacement_file.h"
#include "crt/write_limit.h"
#include "kernel/dospath.h"

namespace {

struct DosStream {
    int fd = -1;
    bool bText = false;
    bool bWriteFailed = false;
    // Text-mode reading: raw bytes not yet translated, and a CR held back
    // until the next byte shows whether it starts a CR LF.
    std::vector<char> raw;
    size_t iRaw = 0;
    bool bPendingCr = false;
    // Mode "w": the temporary file that replaces the name when complete.
    std::unique_ptr<crt::Replacement> pReplacement;
    bool bDiscard = false;
};

// The replacement streams by FILE*, for DosFdiscard (made at first use:
// streams may be opened by static initialisers).
struct StreamTable {
    std::mutex mutex;
    std::map<FILE*, DosStream*> streams;
};

StreamTable& Streams() {
    static StreamTable* pTable = new StreamTable;  // left to the process's end
    return *pTable;
}

void ForgetStream(DosStream* s) {
    StreamTable& t = Streams();
    std::lock_guard<std::mutex> lock(t.mutex);
    for (auto it = t.streams.begin(); it != t.streams.end(); ++it) {
        if (it->second == s) {
            t.streams.erase(it);
            return;
        }
    }
}

// Writes n file bytes; returns how many reached the file (errno set if short).
size_t WriteFileBytes(DosStream* s, const char* p, size_t n) {
    size_t nAllowed = crt::TakeWriteAllowance(n);
    size_t nDone = 0;
    while (nDone < nAllowed) {
        ssize_t w = write(s->fd, p + nDone, nAllowed - nDone);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = EIO;
            return nDone;
        }
        nDone += (size_t)w;
    }
    if (s->pReplacement) crt::NoteWritten(*s->pReplacement, s->fd, nDone);
    if (nDone < n) errno = ENOSPC;
    return nDone;
}

// The cb bytes at p with each "\n" as CR LF, into pOut (room for 2 * cb);
// the bytes written. A search for each "\n" pays for lines of a dozen bytes
// and more (a font file's bitmap rows at large sizes); shorter lines (its
// rows at small sizes) go a byte at a time, without a branch. The lines of
// the first bytes tell which the text holds.
size_t TranslateLines(const char* p, size_t cb, char* pOut) {
    char* o = pOut;
    const char* const pEnd = p + cb;
    const size_t nSample = std::min<size_t>(cb, 256);
    size_t nLfs = 0;
    for (size_t i = 0; i < nSample; ++i) nLfs += p[i] == '\n';
    if (nLfs * 16 > nSample) {
        for (; p != pEnd; ++p) {
            const char c = *p;
            *o = '\r';
            o += c == '\n';
            *o++ = c;
        }
        return (size_t)(o - pOut);
    }
    while (p != pEnd) {
        const char* pLf = static_cast<const char*>(memchr(p, '\n', (size_t)(pEnd - p)));
        const size_t nPlain = (size_t)((pLf ? pLf : pEnd) - p);
        memcpy(o, p, nPlain);
        o += nPlain;
        p += nPlain;
        if (!pLf) break;
        *o++ = '\r';
        *o++ = '\n';
        ++p;
    }
    return (size_t)(o - pOut);
}

// Text mode: the bytes with each "\n" as CR LF, translated into a buffer of
// the stream's size and written in pieces.
ssize_t WriteTranslated(DosStream* s, const char* buf, size_t size) {
    char aOut[16384];
    size_t nIn = 0;
    while (nIn < size) {
        // Input taken into this piece: its translation fits aOut.
        const size_t nFrom = nIn;
        size_t nOut = 0;
        while (nIn < size && sizeof aOut - nOut >= 2) {
            // As much as fits were every byte a "\n".
            const size_t nTake = std::min(size - nIn, (sizeof aOut - nOut) / 2);
            nOut += TranslateLines(buf + nIn, nTake, aOut + nOut);
            nIn += nTake;
        }
        size_t nWritten = WriteFileBytes(s, aOut, nOut);
        if (nWritten < nOut) {
            // Short: report the input bytes whose whole translation reached the file.
            s->bWriteFailed = true;
            size_t nCovered = 0;
            for (nIn = nFrom; nIn < size; ++nIn) {
                size_t nThis = buf[nIn] == '\n' ? 2 : 1;
                if (nCovered + nThis > nWritten) break;
                nCovered += nThis;
            }
            return (ssize_t)nIn;
        }
    }
    return (ssize_t)size;
}

ssize_t CookieWrite(void* pCookie, const char* buf, size_t size) {
    DosStream* s = static_cast<DosStream*>(pCookie);
    if (s->bText) return WriteTranslated(s, buf, size);
    size_t n = WriteFileBytes(s, buf, size);
    if (n < size) s->bWriteFailed = true;
    return (ssize_t)n;
}

ssize_t ReadRaw(DosStream* s, char* buf, size_t size) {
    for (;;) {
        ssize_t n = read(s->fd, buf, size);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

ssize_t CookieRead(void* pCookie, char* buf, size_t size) {
    DosStream* s = static_cast<DosStream*>(pCookie);
    if (!s->bText) return ReadRaw(s, buf, size);
    size_t nOut = 0;
    while (nOut < size) {
        if (s->iRaw == s->raw.size()) {
            s->raw.resize(8192);
            ssize_t n = ReadRaw(s, s->raw.data(), s->raw.size());
            if (n < 0) {
                s->raw.clear();
                s->iRaw = 0;
                return nOut > 0 ? (ssize_t)nOut : -1;
            }
            s->raw.resize((size_t)n);
            s->iRaw = 0;
            if (n == 0) {
                if (s->bPendingCr) {
                    s->bPendingCr = false;
                    buf[nOut++] = '\r';
                }
                break;
            }
        }
        char c = s->raw[s->iRaw];
        if (s->bPendingCr) {
            s->bPendingCr = false;
            if (c == '\n') ++s->iRaw;
            buf[nOut++] = c == '\n' ? '\n' : '\r';
            continue;
        }
        ++s->iRaw;
        if (c == '\r') s->bPendingCr = true;
        else buf[nOut++] = c;
        // Return what is there rather than wait for more input.
        if (s->iRaw == s->raw.size() && nOut > 0 && !s->bPendingCr) break;
    }
    return (ssize_t)nOut;
}

int CookieSeek(void* pCookie, off64_t* pOffset, int nWhence) {
    DosStream* s = static_cast<DosStream*>(pCookie);
    off64_t off = *pOffset;
    if (nWhence == SEEK_CUR && s->bText) {
        // Bytes read ahead of the caller are given back.
        off -= (off64_t)(s->raw.size() - s->iRaw) + (s->bPendingCr ? 1 : 0);
    }
    off64_t r = lseek64(s->fd, off, nWhence);
    if (r < 0) return -1;
    s->raw.clear();
    s->iRaw = 0;
    s->bPendingCr = false;
    *pOffset = r;
    return 0;
}

// A stream on which a write failed closes with an error, so that fclose
// reports a failure whose flush it could not see itself. A replacement is
// renamed over its name only when it closes without any error.
int CookieClose(void* pCookie) {
    DosStream* s = static_cast<DosStream*>(pCookie);
    bool bFailed = s->bWriteFailed;
    int r;
    if (s->pReplacement) {
        ForgetStream(s);
        if (s->bDiscard || bFailed) {
            crt::DiscardReplacement(*s->pReplacement, s->fd);
            r = 0;
        } else {
            r = crt::CommitReplacement(*s->pReplacement, s->fd) ? 0 : -1;
        }
    } else {
        r = close(s->fd);
    }
    int nErr = errno;
    delete s;
    if (bFailed) {
        errno = ENOSPC;
        return -1;
    }
    errno = nErr;
    return r;
}

}  // namespace

// Modes "r", "w", "a", each with an optional '+', and 'b' (binary) or 't'
// (text, the default) anywhere after the first letter. Null, with errno
// set, for a bad mode, an unmapped drive or a file that cannot be opened.
FILE* DosFopen(const char* pszDosPath, const char* pszMode) {
    if (!pszDosPath || !pszMode || !*pszMode) {
        errno = EINVAL;
        return nullptr;
    }
    int nFlags;
    switch (pszMode[0]) {
    case 'r': nFlags = 0; break;
    case 'w': nFlags = O_CREAT | O_TRUNC; break;
    case 'a': nFlags = O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
    }
    bool bPlus = std::strchr(pszMode, '+') != nullptr;
    bool bBinary = std::strchr(pszMode, 'b') != nullptr;
    if (bPlus) nFlags |= O_RDWR;
    else nFlags |= pszMode[0] == 'r' ? O_RDONLY : O_WRONLY;

    std::string sNative;
    if (!DosToNative(pszDosPath, sNative)) {
        errno = ENOENT;
        return nullptr;
    }
    std::unique_ptr<crt::Replacement> pReplacement;
    int fd;
    if (pszMode[0] == 'w') {
        pReplacement = std::make_unique<crt::Replacement>();
        fd = crt::OpenReplacement(sNative, nFlags & O_ACCMODE, *pReplacement);
    } else {
        fd = open(sNative.c_str(), nFlags | O_CLOEXEC, 0666);
    }
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return nullptr;
    }
    DosStream* s = new DosStream;
    s->fd = fd;
    s->pReplacement = std::move(pReplacement);
    s->bText = !bBinary;
    std::string sMode(1, pszMode[0]);
    if (bPlus) sMode += '+';
    cookie_io_functions_t io = {CookieRead, CookieWrite, CookieSeek, CookieClose};
    FILE* fp = fopencookie(s, sMode.c_str(), io);
    if (!fp) {
        int nErr = errno;
        if (s->pReplacement) crt::DiscardReplacement(*s->pReplacement, fd);
        else close(fd);
        delete s;
        errno = nErr;
        return nullptr;
    }
    if (s->pReplacement) {
        StreamTable& t = Streams();
        std::lock_guard<std::mutex> lock(t.mutex);
        t.streams[fp] = s;
    }
    return fp;
}

int DosFdiscard(FILE* fp) {
    if (!fp) return EOF;
    {
        StreamTable& t = Streams();
        std::lock_guard<std::mutex> lock(t.mutex);
        auto it = t.streams.find(fp);
        if (it != t.streams.end()) it->second->bDiscard = true;
    }
    fclose(fp);
    return 0;
}

BOOL DosNativePath(const char* pszDosPath, char* pszNative, int cbNative) {
    if (!pszNative || cbNative <= 0) return FALSE;
    pszNative[0] = '\0';
    std::string sNative;
    if (!pszDosPath || !DosToNative(pszDosPath, sNative) || sNative.size() >= (size_t)cbNative) return FALSE;
    std::memcpy(pszNative, sNative.c_str(), sNative.size() + 1);
    return TRUE;
}
