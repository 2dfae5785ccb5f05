// The write-fail limit shared by all DosFopen streams (crt_hooks.h).
#include "crt/write_limit.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "crt/crt_hooks.h"

namespace crt {

namespace {

struct WriteLimit {
    std::mutex mutex;
    long long nLimit = -1;   // bytes allowed since the limit was set; -1 none
    long long nWritten = 0;  // bytes written since then
    bool bEnvRead = false;
};

WriteLimit& Limit() {
    static WriteLimit limit;
    return limit;
}

}  // namespace

void ReadWriteLimitFromEnvironmentOnce() {
    WriteLimit& l = Limit();
    std::lock_guard<std::mutex> lock(l.mutex);
    if (l.bEnvRead) return;
    l.bEnvRead = true;
    const char* psz = std::getenv("TOBAXIL_WRITE_FAIL_AT");
    if (!psz || !*psz) return;
    char* pEnd = nullptr;
    long long n = std::strtoll(psz, &pEnd, 10);
    if (*pEnd == '\0' && n >= 0) {
        l.nLimit = n;
        l.nWritten = 0;
    }
}

size_t TakeWriteAllowance(size_t n) {
    WriteLimit& l = Limit();
    std::lock_guard<std::mutex> lock(l.mutex);
    if (l.nLimit < 0) return n;
    long long nLeft = l.nLimit - l.nWritten;
    size_t nAllowed = nLeft <= 0 ? 0 : (size_t)std::min<long long>(nLeft, (long long)n);
    l.nWritten += (long long)nAllowed;
    return nAllowed;
}

}  // namespace crt

void DosSetWriteFailAt(long long nByte) {
    crt::ReadWriteLimitFromEnvironmentOnce();
    crt::WriteLimit& l = crt::Limit();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.nLimit = nByte < 0 ? -1 : nByte;
    l.nWritten = 0;
}
