// Linked into test builds only (the test programs and the test copy of the
// batch front end, never an installed program): the C library's test hooks
// set from the environment at start-up, for tests of whole processes.
//     TOBAXIL_WRITE_FAIL_AT=<bytes>   writes fail as on a full disk from there
//     TOBAXIL_WRITE_PAUSE_AT=<bytes>  writing stops there until a signal
#include <cstdlib>

#include "crt/crt_hooks.h"

namespace {

bool ReadCount(const char* pszVar, long long& n) {
    const char* psz = std::getenv(pszVar);
    if (!psz || !*psz) return false;
    char* pEnd = nullptr;
    n = std::strtoll(psz, &pEnd, 10);
    return *pEnd == '\0' && n >= 0;
}

}  // namespace

// Before every static initialiser of the program, which may write already.
__attribute__((constructor(101))) static void SetCrtHooksFromEnvironment() {
    long long n = 0;
    if (ReadCount("TOBAXIL_WRITE_FAIL_AT", n)) DosSetWriteFailAt(n);
    if (ReadCount("TOBAXIL_WRITE_PAUSE_AT", n)) DosSetWritePauseAt(n);
}
