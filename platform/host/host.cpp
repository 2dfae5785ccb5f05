// The host driver slot.
#include "host/host.h"

namespace host {

static const Driver* s_pDriver = nullptr;

void SetDriver(const Driver* pDriver) { s_pDriver = pDriver; }

const Driver* GetDriver() { return s_pDriver; }

}  // namespace host
