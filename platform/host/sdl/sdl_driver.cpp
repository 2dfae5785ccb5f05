// The SDL2 host driver: start-up, the driver table, time, cursors, the
// clipboard and input-method placement. Windows are sdl_window.cpp's,
// events sdl_events.cpp's.
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_internal.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sdl_host {

namespace {

constexpr int kMaxScale = 8;
constexpr float kBaseDpi = 96.0f;

bool s_bOpen = false;
SDL_Cursor* s_apCursors[3] = {};

// TOBAXIL_SCALE wins; else whole multiples of 96 dpi, rounding 1.75 and up.
int ChooseScale() {
    if (const char* psz = std::getenv("TOBAXIL_SCALE")) {
        char* pEnd = nullptr;
        long n = std::strtol(psz, &pEnd, 10);
        if (pEnd != psz && *pEnd == '\0' && n >= 1 && n <= kMaxScale) return static_cast<int>(n);
    }
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0)) return 1;
    int n = static_cast<int>(std::floor(ddpi / kBaseDpi + 0.25f));
    return n < 1 ? 1 : (n > 4 ? 4 : n);
}

bool DriverInit() {
    std::string sError;
    return OpenDisplay(sError);
}

void DriverQuit() {
    if (!s_bOpen) return;
    DestroyAllWindows();
    for (SDL_Cursor*& pCursor : s_apCursors) {
        if (pCursor) SDL_FreeCursor(pCursor);
        pCursor = nullptr;
    }
    SDL_Quit();
    s_bOpen = false;
}

uint64_t NowMs() { return SDL_GetTicks64(); }

void SetCursor(int nCursor) {
    static const SDL_SystemCursor kCursors[3] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_WAIT,
                                                 SDL_SYSTEM_CURSOR_IBEAM};
    if (!s_bOpen || nCursor < 0 || nCursor > 2) return;
    if (!s_apCursors[nCursor]) s_apCursors[nCursor] = SDL_CreateSystemCursor(kCursors[nCursor]);
    if (s_apCursors[nCursor]) SDL_SetCursor(s_apCursors[nCursor]);
}

bool SetClipboardText(const std::string& sUtf8) {
    return s_bOpen && SDL_SetClipboardText(sUtf8.c_str()) == 0;
}

bool GetClipboardText(std::string& sUtf8) {
    sUtf8.clear();
    if (!s_bOpen || !SDL_HasClipboardText()) return false;
    char* psz = SDL_GetClipboardText();
    if (!psz) return false;
    sUtf8 = psz;
    SDL_free(psz);
    return true;
}

// Text input stays on for the whole run, because typed characters of every
// control arrive as SDL_TEXTINPUT; the hook only tells the input method
// where the focused edit is, so that its window opens next to it.
void TextInput(uint32_t idWindow, bool bOn, int x, int y, int w, int h) {
    if (!s_bOpen || !bOn) return;
    const int s = Scale();
    SDL_Rect rc{x * s, y * s, w * s, h * s};
    SDL_SetTextInputRect(&rc);
}

const host::Driver kDriver = {
    "sdl",
    DriverInit,
    DriverQuit,
    CreateHostWindow,
    DestroyHostWindow,
    MoveHostWindow,
    ShowHostWindow,
    SetHostTitle,
    SetHostIcon,
    PresentHostWindow,
    sdl_host::Pump,
    sdl_host::Wake,
    NowMs,
    SetCursor,
    SetClipboardText,
    GetClipboardText,
    TextInput,
    sdl_host::GetScreens,
};

}  // namespace

const host::Driver* Driver() { return &kDriver; }

bool OpenDisplay(std::string& sError) {
    if (s_bOpen) return true;
    const char* pszX = std::getenv("DISPLAY");
    const char* pszWayland = std::getenv("WAYLAND_DISPLAY");
    const char* pszDriver = std::getenv("SDL_VIDEODRIVER");  // a chosen driver needs neither
    if ((!pszX || !*pszX) && (!pszWayland || !*pszWayland) && (!pszDriver || !*pszDriver)) {
        sError = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // Ctrl+C ends the program as usual instead of becoming an SDL_QUIT.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's own framebuffer (X11 shared memory): no vertical sync.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // The input method draws its composition itself (USER shows committed text).
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // A click on an inactive window also reaches the control under it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        sError = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    InstallX11ErrorHandler();
    if (!RegisterWakeEvent()) {
        sError = std::string("cannot register an SDL event: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    SetScale(ChooseScale());
    SDL_StartTextInput();
    s_bOpen = true;
    return true;
}

}  // namespace sdl_host
