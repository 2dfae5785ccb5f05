// The write-fail and write-pause limits shared by all DosFopen streams
// (crt_hooks.h). Nothing here reads the environment: only test builds set
// the limits (tests/support/crt_hooks_env.cpp).
#include "crt/write_limit.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "crt/crt_hooks.h"

namespace crt {

namespace {

struct WriteLimit {
    std::mutex mutex;
    long long nLimit = -1;    // bytes allowed since the limit was set; -1 none
    long long nWritten = 0;   // bytes written since then
    long long nPauseAt = -1;  // bytes after which writing stops for good; -1 none
    long long nSincePause = 0;
};

WriteLimit& Limit() {
    static WriteLimit limit;
    return limit;
}

}  // namespace

size_t TakeWriteAllowance(size_t n) {
    WriteLimit& l = Limit();
    std::unique_lock<std::mutex> lock(l.mutex);
    if (l.nPauseAt >= 0 && l.nSincePause >= l.nPauseAt) {
        lock.unlock();
        for (;;) pause();  // until a signal ends the process
    }
    l.nSincePause += (long long)n;
    if (l.nLimit < 0) return n;
    long long nLeft = l.nLimit - l.nWritten;
    size_t nAllowed = nLeft <= 0 ? 0 : (size_t)std::min<long long>(nLeft, (long long)n);
    l.nWritten += (long long)nAllowed;
    return nAllowed;
}

}  // namespace crt

void DosSetWriteFailAt(long long nByte) {
    crt::WriteLimit& l = crt::Limit();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.nLimit = nByte < 0 ? -1 : nByte;
    l.nWritten = 0;
}

void DosSetWritePauseAt(long long nByte) {
    crt::WriteLimit& l = crt::Limit();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.nPauseAt = nByte < 0 ? -1 : nByte;
    l.nSincePause = 0;
}
