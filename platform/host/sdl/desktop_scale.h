// The desktop's integer pixel scale, decided from the desktop's settings as
// a pure function (no display is asked here): the SDL driver gathers them.
#pragma once
#include <string>

namespace sdl_host {

struct SCALE_SETTINGS {
    const char* pszOverride = nullptr;  // TOBAXIL_SCALE, null when unset
    const char* pszGdkScale = nullptr;  // GDK_SCALE, null when unset
    std::string sResources;             // the X resource manager's text (Xft.dpi)
    float dDisplayDpi = 0;              // the display's density (SDL), 0 unknown
    int nOutputScale = 1;               // the compositor's scale of the output (Wayland), 1 none
    int nWorkWidth = 0;                 // the work area in the desktop's units, 0 unknown
    int nWorkHeight = 0;
    int nWindowWidth = 0;  // the largest window at scale 1, 0 none yet
    int nWindowHeight = 0;
};

struct SCALE_DECISION {
    int nScale = 1;
    std::string sMessage;  // for standard error: a bad or reduced TOBAXIL_SCALE ("" none)
};

constexpr int kMaxScale = 8;      // TOBAXIL_SCALE's range is 1 to kMaxScale
constexpr int kMaxAutoScale = 4;  // a desktop's own settings give at most this
// What the window manager's frame adds around a window, at most (the
// window's size is the client area's).
constexpr int kFrameAllowanceW = 16, kFrameAllowanceH = 48;

// TOBAXIL_SCALE (1 to 8) wins; else GDK_SCALE (a whole number); else the
// output's scale (Wayland); else Xft.dpi, else the display's density, in
// whole multiples of 96 dpi (1.75 and up rounds to 2); else 1. The result
// is lowered until the window with its frame fits the work area (never
// below 1); a scale that is a multiple of the output's scale takes that
// much less of the work area, whose units the compositor scales. A
// TOBAXIL_SCALE that is not a whole number from 1 to 8 is ignored, and
// one that the screen cannot hold is lowered, each with a message.
SCALE_DECISION DecideScale(const SCALE_SETTINGS& s);

// The desktop's units per program pixel at a scale: a multiple of the
// output's scale is drawn in the output's own pixels (SDL's high-density
// window), so a window takes nScale / nOutputScale units per pixel; any
// other scale takes nScale, and the compositor enlarges it.
int PointScale(int nScale, int nOutputScale);

// The Xft.dpi value of the resource manager's text ("Xft.dpi:\t192"), 0
// when it has none or a bad one.
float XftDpiOf(const std::string& sResources);

}  // namespace sdl_host
