// The headless host driver's own state, shared with the control API of the
// same host (headless.cpp). Mechanism only: a clock, counters, the clipboard
// and the waits; no dialog or control policy.
#pragma once
#include "host/host.h"

namespace headless::driver {

// The driver record that Install gives to USER.
const host::Driver* Record();
// Clock back to 0, counters, cursors, clipboard, the idle, nothing-pending
// and poll handlers, fast forward and the idle flag cleared.
void Reset();
// The virtual clock, in milliseconds.
uint64_t& Clock();
// Calls of the idle handler and surfaces presented.
uint64_t& IdleCalls();
uint64_t& Presents();

}  // namespace headless::driver
