// The processors this process may run on.
#pragma once

namespace kernel {

// The count of the process's CPU affinity mask (what taskset sets); at
// least 1.
int UsableProcessors();

}  // namespace kernel
