// The write-fail limit of DosFopen streams (see crt_hooks.h), apart from
// the streams themselves.
#pragma once
#include <cstddef>

namespace crt {

// Reads TOBAXIL_WRITE_FAIL_AT the first time it is called; later calls do
// nothing.
void ReadWriteLimitFromEnvironmentOnce();

// How many of n bytes may still reach files; those are counted as written.
size_t TakeWriteAllowance(size_t n);

}  // namespace crt
