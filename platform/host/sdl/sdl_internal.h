// Internals of the SDL2 host, shared by its files only.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>

#include "host/host.h"

namespace sdl_host {

// sdl_keys.cpp: SDL keys to the platform's virtual keys and modifiers.
// VirtualKey answers 0 for a key that has no virtual key.
int VirtualKey(SDL_Keycode key);
unsigned Modifiers(Uint16 mod);

// sdl_window.cpp: the window table and presentation.
bool CreateHostWindow(uint32_t idWindow, int x, int y, int w, int h, const char* pszTitle);
void DestroyHostWindow(uint32_t idWindow);
void DestroyAllWindows();
void MoveHostWindow(uint32_t idWindow, int x, int y, int w, int h);
void ShowHostWindow(uint32_t idWindow, bool bShow, bool bMinimized);
void SetHostTitle(uint32_t idWindow, const char* pszTitle);
void SetHostIcon(uint32_t idWindow, const uint32_t* pPixels, int w, int h);
void PresentHostWindow(uint32_t idWindow, const uint32_t* pPixels, int w, int h, const host::DirtyRect* pDirty,
                       int nDirty);
// Shows what Present collected. With bForce false it does so at most once per
// frame interval, so that a burst of paints costs one update of the screen.
void FlushPresents(bool bForce);
// The window's whole picture must be shown again (exposed, surface lost).
void RedrawHostWindow(uint32_t idWindow);
// USER's id of the SDL window, 0 when it is not one of ours.
uint32_t WindowIdFromSdl(Uint32 idSdlWindow);
// Where keys go when SDL names no window (no keyboard focus, as without a
// window manager): the window last shown or focused, 0 when none is left.
uint32_t KeyboardWindow(Uint32 idSdlWindow);
void SetActiveWindow(uint32_t idWindow);
SDL_Window* SdlWindow(uint32_t idWindow);
// False on a video driver that tells windows no position (Wayland): there
// the position reported is made up and the one the program set is kept.
bool HasWindowPositions();
// The window's role: a dialog transient for its owner, the frame's functions.
void SetHostWindowRole(uint32_t idWindow, const host::WindowRole& role);
// Sets the scale for good (tests); ArmScaleFit lets the first window that
// is created lower it once to what fits the work area (ScaleFittingWindow).
void SetScale(int nScale);
void ArmScaleFit();
int ScaleFittingWindow(int w, int h);
// The output's own scale (Wayland; 1 elsewhere, the default): a scale that
// is a multiple of it gives high-density windows (SDL's ALLOW_HIGHDPI),
// drawn in the output's pixels.
void SetOutputScale(int nOutputScale);
// The window system's units (positions, sizes, the pointer) per program
// pixel: the scale, or the scale over the output's for high-density windows.
int PointScale();
// The window system's units to the program's pixels (rounding towards
// minus infinity).
int Unscale(int n);

// sdl_x11.cpp: the window manager's view of a window (its type and the
// functions of its frame), and the X resource manager's text ("" when the
// display is not X11). Both do nothing on other video drivers.
void X11SetWindowRole(SDL_Window* pWindow, bool bDialog, bool bMinimizeBox);
std::string X11ResourceManagerString();

// sdl_x11_errors.cpp: X errors about destroyed windows are dropped, others
// logged, none ends the program (nothing on other video drivers).
void InstallX11ErrorHandler();
// Makes the handler the one SDL's X11 driver takes as the process's own
// when video starts (before SDL_Init).
void PrepareX11ErrorHandler();
// Called before SDL destroys the window.
void NoteWindowDestroyed(SDL_Window* pWindow);
// Lets the X errors still on their way (one about a destroyed window,
// answering SDL's last wake-up) arrive while the handler is this host's,
// before SDL_Quit closes the connection.
void SyncX11Errors();

// sdl_screens.cpp: the usable area of each display, in the program's pixels.
int GetScreens(host::ScreenRect* pScreens, int nMax);

// sdl_events.cpp: the event pump.
void Pump(int nTimeoutMs);
void Wake();
bool RegisterWakeEvent();

}  // namespace sdl_host
