// The headless host driver's own state, shared with the control API of the
// same host (headless.cpp). Mechanism only: a clock, counters, the clipboard
// and the waits; no dialog or control policy.
#pragma once
#include "host/host.h"

#include <cstdint>
#include <vector>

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
// What the window's presents put on its screen: the dirty rectangles of
// each, over what the earlier ones left (black before any); null before
// the window's first present.
struct Shown {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint32_t> aPixels;
};
const Shown* ShownOf(uint32_t idWindow);

}  // namespace headless::driver
