// The SDL2 host driver: start-up, the driver table, time, cursors, the
// clipboard and input-method placement. Windows are sdl_window.cpp's,
// events sdl_events.cpp's.
#include "host/sdl/desktop_scale.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sdl_host {

namespace {

bool s_bOpen = false;
SDL_Cursor* s_apCursors[3] = {};
SCALE_SETTINGS s_scaleSettings;
std::string s_sScaleMessage;  // the last message told, so that none is told twice

void TellScaleMessage(const std::string& sMessage) {
    if (sMessage.empty() || sMessage == s_sScaleMessage) return;
    s_sScaleMessage = sMessage;
    std::fprintf(stderr, "tobaxil: %s.\n", sMessage.c_str());
}

// A Wayland output's integer scale: SDL 2.26 gives the output's desktop
// mode in the compositor's units and its largest mode in pixels. 1 on
// other drivers and for a fractional scale.
int OutputScale() {
    const char* pszDriver = SDL_GetCurrentVideoDriver();
    if (!pszDriver || std::strcmp(pszDriver, "wayland") != 0) return 1;
    SDL_DisplayMode desktop{}, native{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || SDL_GetDisplayMode(0, 0, &native) != 0) return 1;
    if (desktop.w <= 0 || desktop.h <= 0 || native.w % desktop.w != 0 || native.h % desktop.h != 0) return 1;
    const int n = native.w / desktop.w;
    return n >= 1 && n == native.h / desktop.h ? n : 1;
}

// The desktop's settings: the environment, the X resources, SDL's display.
SCALE_SETTINGS GatherScaleSettings() {
    SCALE_SETTINGS s;
    s.pszOverride = std::getenv("TOBAXIL_SCALE");
    s.pszGdkScale = std::getenv("GDK_SCALE");
    s.sResources = X11ResourceManagerString();
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) s.dDisplayDpi = ddpi;
    s.nOutputScale = OutputScale();
    // The work area (_NET_WORKAREA on X11), else the whole display.
    SDL_Rect rc{};
    if (SDL_GetDisplayUsableBounds(0, &rc) == 0 && rc.w > 0 && rc.h > 0) {
        s.nWorkWidth = rc.w;
        s.nWorkHeight = rc.h;
    } else if (SDL_GetDisplayBounds(0, &rc) == 0) {
        s.nWorkWidth = rc.w;
        s.nWorkHeight = rc.h;
    }
    return s;
}

// Opens SDL's video on the driver it picks (SDL_VIDEODRIVER chooses one).
// X11 windows have a framebuffer of their own (shared memory, no vertical
// sync); other drivers (Wayland) have none, and SDL's framebuffer there is a
// texture of a renderer: SDL_HINT_FRAMEBUFFER_ACCELERATION "0" would leave
// such a window without a surface. The hint is read when video starts, so
// video starts again on the driver found when that is not X11.
bool InitVideo(std::string& sError) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        sError = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    const std::string sDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (sDriver == "x11") return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, sDriver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        sError = "cannot open the display (" + sDriver + "): " + SDL_GetError();
        SDL_Quit();
        return false;
    }
    return true;
}

bool DriverInit() {
    std::string sError;
    return OpenDisplay(sError);
}

void DriverQuit() {
    if (!s_bOpen) return;
    DestroyAllWindows();
    SyncX11Errors();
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

// The program's text ends its lines with CR LF; the desktop's with LF.
bool SetClipboardText(const std::string& sUtf8) {
    if (!s_bOpen) return false;
    std::string sDesktop;
    sDesktop.reserve(sUtf8.size());
    for (size_t i = 0; i < sUtf8.size(); ++i)
        if (!(sUtf8[i] == '\r' && i + 1 < sUtf8.size() && sUtf8[i + 1] == '\n')) sDesktop += sUtf8[i];
    return SDL_SetClipboardText(sDesktop.c_str()) == 0;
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
// where the focused edit's caret is, so that its window opens next to it.
void TextInput(uint32_t idWindow, bool bOn, int x, int y, int w, int h) {
    if (!s_bOpen || !bOn) return;
    const int s = PointScale();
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
    SetHostWindowRole,
    sdl_host::GetScreens,
    16,  // a frame at 60 Hz
};

}  // namespace

const host::Driver* Driver() { return &kDriver; }

int ScaleFittingWindow(int w, int h) {
    SCALE_SETTINGS s = s_scaleSettings;
    s.nWindowWidth = w;
    s.nWindowHeight = h;
    SCALE_DECISION d = DecideScale(s);
    TellScaleMessage(d.sMessage);
    return d.nScale;
}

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
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // A dialog that waits for its user does not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The composition comes as SDL_TEXTEDITING, whole however long, and the
    // focused edit shows it at its caret; the input method's own window
    // (its candidates) opens next to the caret.
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "0");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // A click on an inactive window also reaches the control under it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    PrepareX11ErrorHandler();
    if (!InitVideo(sError)) return false;
    InstallX11ErrorHandler();
    if (!RegisterWakeEvent()) {
        sError = std::string("cannot register an SDL event: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    s_scaleSettings = GatherScaleSettings();
    SetOutputScale(s_scaleSettings.nOutputScale);
    SCALE_DECISION d = DecideScale(s_scaleSettings);
    TellScaleMessage(d.sMessage);
    SetScale(d.nScale);
    ArmScaleFit();
    SDL_StartTextInput();
    s_bOpen = true;
    return true;
}

}  // namespace sdl_host
