// X errors under SDL's X11 backend. Xlib's default handler ends the process
// at the first error; but an X server reports errors late, after the fact,
// and SDL itself addresses windows that were just destroyed (its wake-up
// event for a waiting SDL_WaitEventTimeout goes to a window that may be a
// message box closed a moment ago). Errors about windows this host has
// destroyed are dropped; any other error is written to standard error, and
// the program goes on: it ends only through its own paths.
#include "host/sdl/sdl_internal.h"

#ifdef TOBAXIL_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_set>
#endif

namespace sdl_host {

#ifdef TOBAXIL_HAVE_X11

namespace {

// X window ids of the windows destroyed so far. Ids are not reused by the
// server while the connection lasts, so the set need not forget any.
std::mutex s_destroyedMutex;
std::unordered_set<unsigned long>& Destroyed() {
    static auto* pSet = new std::unordered_set<unsigned long>;  // left to the process's end
    return *pSet;
}

bool s_bInstalled = false;
Display* s_pDisplay = nullptr;  // SDL's connection, once a window was destroyed

int OnXError(Display* pDisplay, XErrorEvent* pError) {
    if (pError->error_code == BadWindow || pError->error_code == BadDrawable) {
        std::lock_guard<std::mutex> lock(s_destroyedMutex);
        if (Destroyed().count(pError->resourceid)) return 0;
    }
    char szText[256] = "";
    XGetErrorText(pDisplay, pError->error_code, szText, sizeof szText);
    std::fprintf(stderr, "tobaxil: X error ignored: %s (request %d.%d, resource 0x%lx)\n", szText, pError->request_code,
                 pError->minor_code, pError->resourceid);
    return 0;
}

}  // namespace

// SDL's X11 driver keeps the handler it finds when video starts and puts it
// back before it closes the display at SDL_Quit, whose last requests (a
// wake-up event to a window just destroyed) are answered then: Xlib's
// default handler would end the process with status 1 there.
void PrepareX11ErrorHandler() { XSetErrorHandler(OnXError); }

void InstallX11ErrorHandler() {
    const char* pszDriver = SDL_GetCurrentVideoDriver();
    if (!pszDriver || std::strcmp(pszDriver, "x11") != 0) return;
    XSetErrorHandler(OnXError);
    s_bInstalled = true;
}

void NoteWindowDestroyed(SDL_Window* pWindow) {
    if (!s_bInstalled || !pWindow) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11) return;
    std::lock_guard<std::mutex> lock(s_destroyedMutex);
    Destroyed().insert(static_cast<unsigned long>(info.info.x11.window));
    s_pDisplay = info.info.x11.display;
}

void SyncX11Errors() {
    if (s_bInstalled && s_pDisplay) XSync(s_pDisplay, False);
}

#else

void PrepareX11ErrorHandler() {}
void InstallX11ErrorHandler() {}
void NoteWindowDestroyed(SDL_Window*) {}
void SyncX11Errors() {}

#endif

}  // namespace sdl_host
