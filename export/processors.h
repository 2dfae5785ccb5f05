// processors.h: how many processors the export may keep busy.
#pragma once

namespace fontexport {

// The number of processors this process may run on (its affinity mask, as
// taskset sets it); at least 1.
unsigned UsableProcessors();

}  // namespace fontexport
