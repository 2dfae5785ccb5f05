// Assertions for programmer errors inside the platform layer: a condition
// that only a bug in the platform itself can break (a control's procedure
// running for a window that does not exist, a record out of step with its
// table). Unlike assert() it holds in every build: the message names the
// broken promise, and the program stops there instead of failing later and
// far away. User-visible failures never use it: they follow the Win16
// result codes.
#pragma once
#include <cstdio>
#include <cstdlib>

namespace kernel {

[[noreturn]] inline void AssertionFailed(const char* pszCondition, const char* pszMessage, const char* pszFile,
                                         int nLine) {
    std::fprintf(stderr, "%s:%d: platform assertion failed: %s (%s)\n", pszFile, nLine, pszMessage, pszCondition);
    std::abort();
}

}  // namespace kernel

#define PLATFORM_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::kernel::AssertionFailed(#condition, message, __FILE__, __LINE__))
