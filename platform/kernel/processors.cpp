/*
 * Counts the CPUs in the affinity mask afresh on each call; a failed query counts as one.
 */
#include "kernel/processors.h"

#include <sched.h>

namespace kernel {

int UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int n = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return n > 0 ? n : 1;
}

}  // namespace kernel
