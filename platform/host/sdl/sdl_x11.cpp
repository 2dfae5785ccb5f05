// What SDL2 does not say to an X11 window manager: a window's type (a
// dialog or a normal window) and the functions its frame offers (no
// maximise, minimise only where the window has the box), and the desktop's
// Xft.dpi resource. Everything here is a no-op on other video drivers.
#include "host/sdl/sdl_internal.h"

#include <SDL_syswm.h>

#ifdef TOBAXIL_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <cstring>

namespace sdl_host {

#ifdef TOBAXIL_HAVE_X11

namespace {

// _MOTIF_WM_HINTS, as window managers read it: five longs.
struct MOTIF_HINTS {
    unsigned long flags, functions, decorations;
    long inputMode;
    unsigned long status;
};
constexpr unsigned long kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr unsigned long kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncClose = 32;
constexpr unsigned long kMwmDecorBorder = 2, kMwmDecorTitle = 8, kMwmDecorMenu = 16, kMwmDecorMinimize = 32;

bool X11Of(SDL_Window* pWindow, Display*& pDisplay, ::Window& xWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    pDisplay = info.info.x11.display;
    xWindow = info.info.x11.window;
    return pDisplay != nullptr;
}

}  // namespace

void X11SetWindowRole(SDL_Window* pWindow, bool bDialog, bool bMinimizeBox) {
    Display* pDisplay = nullptr;
    ::Window xWindow = 0;
    if (!X11Of(pWindow, pDisplay, xWindow)) return;
    Atom atomType = XInternAtom(pDisplay, "_NET_WM_WINDOW_TYPE", False);
    Atom atomKind = XInternAtom(pDisplay, bDialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL", False);
    XChangeProperty(pDisplay, xWindow, atomType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&atomKind), 1);
    MOTIF_HINTS hints{};
    hints.flags = kMwmHintsFunctions | kMwmHintsDecorations;
    hints.functions = kMwmFuncMove | kMwmFuncClose | (bMinimizeBox ? kMwmFuncMinimize : 0);
    hints.decorations = kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu | (bMinimizeBox ? kMwmDecorMinimize : 0);
    Atom atomMotif = XInternAtom(pDisplay, "_MOTIF_WM_HINTS", False);
    XChangeProperty(pDisplay, xWindow, atomMotif, atomMotif, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&hints), 5);
    XFlush(pDisplay);
}

std::string X11ResourceManagerString() {
    if (std::strcmp(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "", "x11") != 0) return "";
    // A connection of its own: the resources are read once, before any window exists.
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) return "";
    const char* psz = XResourceManagerString(pDisplay);
    std::string s = psz ? psz : "";
    XCloseDisplay(pDisplay);
    return s;
}

#else

void X11SetWindowRole(SDL_Window*, bool, bool) {}
std::string X11ResourceManagerString() { return ""; }

#endif

}  // namespace sdl_host
