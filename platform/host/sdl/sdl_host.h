// The SDL2 host: one SDL window per top-level window. This header is all
// that the desktop program's main() needs; no SDL type appears in it.
#pragma once
#include "host/host.h"

#include <string>

namespace sdl_host {

// The SDL2 driver, ready for host::SetDriver.
const host::Driver* Driver();

// Opens the display (idempotent). False, with a reason for the user, when
// there is no display to open (no X11 or Wayland session, or SDL fails).
bool OpenDisplay(std::string& sError);

// The integer pixel scale in use: TOBAXIL_SCALE (1 to 8) when set, else
// the desktop's (GDK_SCALE, Xft.dpi, the display's density), lowered so
// that the first window fits the work area (desktop_scale.h). 1 before the
// display is open.
int Scale();

}  // namespace sdl_host
