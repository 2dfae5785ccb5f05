// The write limits of DosFopen streams (see crt_hooks.h), apart from the
// streams themselves.
#pragma once
#include <cstddef>

namespace crt {

// How many of n bytes may still reach files; those are counted as written.
// Past the pause limit it does not return.
size_t TakeWriteAllowance(size_t n);

}  // namespace crt
