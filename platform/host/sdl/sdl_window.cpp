// The SDL host's windows: one SDL window per top-level window of USER, and
// the presentation of USER's surfaces into them.
//
// Presentation copies the dirty parts of a surface at once but shows them on
// the screen only when the event pump runs, at most once per frame interval
// (and always before the pump waits), through the window's own framebuffer
// (SDL_UpdateWindowSurfaceRects). Nothing waits for the display's refresh,
// so a run that repaints after every glyph is not slowed to its rate.
#include "host/sdl/desktop_scale.h"
#include "host/sdl/sdl_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace sdl_host {

namespace {

constexpr uint64_t kFrameIntervalMs = 16;
constexpr size_t kMaxDirtyRects = 32;

struct HOST_WINDOW {
    SDL_Window* pWindow = nullptr;
    int nWidth = 0;  // the program's pixels
    int nHeight = 0;
    std::vector<uint32_t> aPixels;  // 0x00RRGGBB, the last picture presented
    std::vector<SDL_Rect> aDirty;   // not shown yet, the program's pixels
    SDL_Surface* pLastTarget = nullptr;
    int nLastTargetW = 0;
    int nLastTargetH = 0;
    uint32_t idOwner = 0;  // a dialog's owner, 0 for none
    // A high-density window (Wayland at an output scale) is drawn through a
    // renderer: SDL's framebuffer there has the window's size in units.
    SDL_Renderer* pRenderer = nullptr;
    SDL_Texture* pTexture = nullptr;
    int nTextureW = 0;
    int nTextureH = 0;
    bool bShownOnce = false;
};

std::map<uint32_t, HOST_WINDOW> s_windows;
int s_nScale = 1;
int s_nOutputScale = 1;      // the output's scale (Wayland), 1 elsewhere
bool s_bFitPending = false;  // the first window may still lower the scale
uint64_t s_nLastFlushMs = 0;
std::vector<uint32_t> s_aActivation;  // windows by last activation, the latest last
bool s_bToldNoSurface = false;

// A size that the window manager or compositor cannot change: minimum and
// maximum alike (tiling compositors float such a window). The maximum goes
// up first, so that the minimum never exceeds it on the way. Nothing is
// set that is already so: SDL's X11 driver moves a window whose size is set
// back to where it last heard the window was.
void SetFixedSize(SDL_Window* pWindow, int w, int h) {
    int wMin = 0, hMin = 0, wMax = 0, hMax = 0;
    SDL_GetWindowMinimumSize(pWindow, &wMin, &hMin);
    SDL_GetWindowMaximumSize(pWindow, &wMax, &hMax);
    if (wMin != w || hMin != h || wMax != w || hMax != h) {
        SDL_SetWindowMaximumSize(pWindow, std::max(w, wMax), std::max(h, hMax));
        SDL_SetWindowMinimumSize(pWindow, w, h);
        SDL_SetWindowMaximumSize(pWindow, w, h);
    }
    int wNow = 0, hNow = 0;
    SDL_GetWindowSize(pWindow, &wNow, &hNow);
    if (wNow != w || hNow != h) SDL_SetWindowSize(pWindow, w, h);
}

// What the window manager gives beyond the picture (a maximise forced on
// the window) shows the picture's top-left pixel, the dialog's background.
void FillMargins(const HOST_WINDOW& win, SDL_Surface* pTarget) {
    const int wUsed = std::min(win.nWidth * s_nScale, pTarget->w), hUsed = std::min(win.nHeight * s_nScale, pTarget->h);
    if (pTarget->w <= wUsed && pTarget->h <= hUsed) return;
    const uint32_t c = win.aPixels[0];
    const Uint32 px = SDL_MapRGB(pTarget->format, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    const int nBpp = pTarget->format->BytesPerPixel;
    for (int y = 0; y < pTarget->h; ++y) {
        Uint8* pRow = static_cast<Uint8*>(pTarget->pixels) + static_cast<size_t>(y) * pTarget->pitch;
        for (int x = y < hUsed ? wUsed : 0; x < pTarget->w; ++x)
            SDL_memcpy(pRow + static_cast<size_t>(x) * nBpp, &px, nBpp);
    }
}

void Activate(uint32_t idWindow) {
    s_aActivation.erase(std::remove(s_aActivation.begin(), s_aActivation.end(), idWindow), s_aActivation.end());
    s_aActivation.push_back(idWindow);
}

HOST_WINDOW* Find(uint32_t idWindow) {
    auto it = s_windows.find(idWindow);
    return it == s_windows.end() ? nullptr : &it->second;
}

void MarkAllDirty(HOST_WINDOW& win) {
    win.aDirty.clear();
    if (win.nWidth > 0 && win.nHeight > 0) win.aDirty.push_back({0, 0, win.nWidth, win.nHeight});
}

void AddDirty(HOST_WINDOW& win, SDL_Rect rc) {
    if (rc.w <= 0 || rc.h <= 0) return;
    win.aDirty.push_back(rc);
    if (win.aDirty.size() > kMaxDirtyRects) {
        // Too many pieces: one bounding box costs less than many small updates.
        SDL_Rect rcAll = win.aDirty[0];
        for (const SDL_Rect& r : win.aDirty) SDL_UnionRect(&rcAll, &r, &rcAll);
        win.aDirty.assign(1, rcAll);
    }
}

// Writes the program's pixels of rc, scaled, into the window's framebuffer.
void Blit(const HOST_WINDOW& win, SDL_Surface* pTarget, const SDL_Rect& rc) {
    const int s = s_nScale;
    const Uint32 format = pTarget->format->format;
    const bool bDirect32 = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    const Uint32 fAlpha = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0;
    const int xEnd = std::min(rc.x + rc.w, pTarget->w / s);
    const int yEnd = std::min(rc.y + rc.h, pTarget->h / s);
    for (int y = rc.y; y < yEnd; ++y) {
        const uint32_t* pSrc = win.aPixels.data() + static_cast<size_t>(y) * win.nWidth;
        for (int dy = 0; dy < s; ++dy) {
            Uint8* pRow = static_cast<Uint8*>(pTarget->pixels) + static_cast<size_t>(y * s + dy) * pTarget->pitch;
            if (bDirect32) {
                Uint32* pDst = reinterpret_cast<Uint32*>(pRow);
                for (int x = rc.x; x < xEnd; ++x)
                    for (int dx = 0; dx < s; ++dx) pDst[x * s + dx] = pSrc[x] | fAlpha;
            } else {
                const int nBpp = pTarget->format->BytesPerPixel;
                for (int x = rc.x; x < xEnd; ++x) {
                    Uint32 c =
                        SDL_MapRGB(pTarget->format, (pSrc[x] >> 16) & 0xFF, (pSrc[x] >> 8) & 0xFF, pSrc[x] & 0xFF);
                    for (int dx = 0; dx < s; ++dx) SDL_memcpy(pRow + static_cast<size_t>(x * s + dx) * nBpp, &c, nBpp);
                }
            }
        }
    }
}

void TellCannotDraw() {
    if (!s_bToldNoSurface) std::fprintf(stderr, "tobaxil: the window cannot be drawn: %s.\n", SDL_GetError());
    s_bToldNoSurface = true;
}

// A high-density window: the picture, scaled, in a texture of the output's
// pixels, which the renderer shows whole.
void FlushRendered(HOST_WINDOW& win) {
    const int w = win.nWidth * s_nScale, h = win.nHeight * s_nScale;
    if (!win.pRenderer) win.pRenderer = SDL_CreateRenderer(win.pWindow, -1, 0);
    if (win.pRenderer && (!win.pTexture || win.nTextureW != w || win.nTextureH != h)) {
        if (win.pTexture) SDL_DestroyTexture(win.pTexture);
        win.pTexture = SDL_CreateTexture(win.pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        win.nTextureW = w;
        win.nTextureH = h;
        MarkAllDirty(win);
    }
    void* pPixels = nullptr;
    int nPitch = 0;
    SDL_Surface* pTarget = nullptr;
    if (!win.pTexture || SDL_LockTexture(win.pTexture, nullptr, &pPixels, &nPitch) != 0 ||
        !(pTarget = SDL_CreateRGBSurfaceWithFormatFrom(pPixels, w, h, 32, nPitch, SDL_PIXELFORMAT_ARGB8888))) {
        if (pPixels) SDL_UnlockTexture(win.pTexture);
        TellCannotDraw();
        win.aDirty.clear();
        return;
    }
    for (const SDL_Rect& rc : win.aDirty) Blit(win, pTarget, rc);
    SDL_FreeSurface(pTarget);
    SDL_UnlockTexture(win.pTexture);
    win.aDirty.clear();
    const uint32_t c = win.aPixels[0];  // beyond the picture, the dialog's background
    SDL_SetRenderDrawColor(win.pRenderer, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 0xFF);
    SDL_RenderClear(win.pRenderer);
    const SDL_Rect rcAll{0, 0, w, h};
    SDL_RenderCopy(win.pRenderer, win.pTexture, nullptr, &rcAll);
    SDL_RenderPresent(win.pRenderer);
}

void Flush(HOST_WINDOW& win) {
    if (win.aDirty.empty() || win.aPixels.empty()) return;
    if (PointScale() != s_nScale) {
        FlushRendered(win);
        return;
    }
    SDL_Surface* pTarget = SDL_GetWindowSurface(win.pWindow);
    if (!pTarget) {
        TellCannotDraw();
        win.aDirty.clear();
        return;
    }
    bool bNewTarget = pTarget != win.pLastTarget || pTarget->w != win.nLastTargetW || pTarget->h != win.nLastTargetH;
    if (bNewTarget) {
        // A new framebuffer holds nothing of ours yet.
        win.pLastTarget = pTarget;
        win.nLastTargetW = pTarget->w;
        win.nLastTargetH = pTarget->h;
        MarkAllDirty(win);
    }
    if (SDL_MUSTLOCK(pTarget) && SDL_LockSurface(pTarget) != 0) return;
    if (bNewTarget) FillMargins(win, pTarget);
    std::vector<SDL_Rect> aScreenRects;
    if (bNewTarget) aScreenRects.push_back({0, 0, pTarget->w, pTarget->h});
    for (const SDL_Rect& rc : win.aDirty) {
        Blit(win, pTarget, rc);
        aScreenRects.push_back({rc.x * s_nScale, rc.y * s_nScale, rc.w * s_nScale, rc.h * s_nScale});
    }
    if (SDL_MUSTLOCK(pTarget)) SDL_UnlockSurface(pTarget);
    SDL_UpdateWindowSurfaceRects(win.pWindow, aScreenRects.data(), static_cast<int>(aScreenRects.size()));
    win.aDirty.clear();
}

void ReleaseRenderer(HOST_WINDOW& win) {
    if (win.pTexture) SDL_DestroyTexture(win.pTexture);
    if (win.pRenderer) SDL_DestroyRenderer(win.pRenderer);
    win.pTexture = nullptr;
    win.pRenderer = nullptr;
}

}  // namespace

void SetScale(int nScale) {
    s_nScale = std::clamp(nScale, 1, 8);
    s_bFitPending = false;
}

void ArmScaleFit() { s_bFitPending = true; }

int Scale() { return s_nScale; }

void SetOutputScale(int nOutputScale) { s_nOutputScale = std::max(1, nOutputScale); }

int PointScale() { return PointScale(s_nScale, s_nOutputScale); }

int Unscale(int n) {
    const int p = PointScale();
    return n >= 0 ? n / p : -((-n + p - 1) / p);
}

bool CreateHostWindow(uint32_t idWindow, int x, int y, int w, int h, const char* pszTitle) {
    if (Find(idWindow) || w <= 0 || h <= 0) return false;
    // The first window (the main dialog) is the largest: the scale is one
    // at which it fits the screen.
    if (s_bFitPending && s_windows.empty()) {
        s_nScale = std::clamp(ScaleFittingWindow(w, h), 1, 8);
        s_bFitPending = false;
    }
    const int p = PointScale();
    const Uint32 fHighDensity = p != s_nScale ? SDL_WINDOW_ALLOW_HIGHDPI : 0;
    SDL_Window* pWindow =
        SDL_CreateWindow(pszTitle ? pszTitle : "", x * p, y * p, w * p, h * p, SDL_WINDOW_HIDDEN | fHighDensity);
    if (!pWindow) return false;
    SetFixedSize(pWindow, w * p, h * p);
    HOST_WINDOW& win = s_windows[idWindow];
    win.pWindow = pWindow;
    return true;
}

void DestroyHostWindow(uint32_t idWindow) {
    auto it = s_windows.find(idWindow);
    if (it == s_windows.end()) return;
    // SDL 2.26 keeps the window it last waited on as the one to wake, also
    // after that window is destroyed: a later SDL_PushEvent then sends X11 a
    // wake-up for a window that is gone (BadWindow, and Xlib ends the
    // program). A wake-up pushed first goes while the window exists and
    // clears it.
    Wake();
    NoteWindowDestroyed(it->second.pWindow);
    ReleaseRenderer(it->second);
    SDL_DestroyWindow(it->second.pWindow);
    s_windows.erase(it);
    s_aActivation.erase(std::remove(s_aActivation.begin(), s_aActivation.end(), idWindow), s_aActivation.end());
}

void DestroyAllWindows() {
    if (!s_windows.empty()) Wake();  // see DestroyHostWindow
    for (auto& [id, win] : s_windows) {
        NoteWindowDestroyed(win.pWindow);
        ReleaseRenderer(win);
        SDL_DestroyWindow(win.pWindow);
    }
    s_windows.clear();
    s_aActivation.clear();
}

void MoveHostWindow(uint32_t idWindow, int x, int y, int w, int h) {
    HOST_WINDOW* pWin = Find(idWindow);
    if (!pWin) return;
    const int p = PointScale();
    SDL_SetWindowPosition(pWin->pWindow, x * p, y * p);
    if (w > 0 && h > 0) SetFixedSize(pWin->pWindow, w * p, h * p);
}

void ShowHostWindow(uint32_t idWindow, bool bShow, bool bMinimized) {
    HOST_WINDOW* pWin = Find(idWindow);
    if (!pWin) return;
    if (!bShow) {
        SDL_HideWindow(pWin->pWindow);
        s_aActivation.erase(std::remove(s_aActivation.begin(), s_aActivation.end(), idWindow), s_aActivation.end());
        return;
    }
    SDL_ShowWindow(pWin->pWindow);
    if (!pWin->bShownOnce) {
        pWin->bShownOnce = true;
        // Wayland makes the toplevel only now: its parent and its fixed
        // size are told again.
        if (HOST_WINDOW* pOwner = pWin->idOwner ? Find(pWin->idOwner) : nullptr)
            SDL_SetWindowModalFor(pWin->pWindow, pOwner->pWindow);
        if (!HasWindowPositions()) {
            int w = 0, h = 0;
            SDL_GetWindowSize(pWin->pWindow, &w, &h);
            SDL_SetWindowMinimumSize(pWin->pWindow, w, h);
            SDL_SetWindowMaximumSize(pWin->pWindow, w, h);
        }
    }
    Uint32 fFlags = SDL_GetWindowFlags(pWin->pWindow);
    if (bMinimized) {
        SDL_MinimizeWindow(pWin->pWindow);
    } else {
        if (fFlags & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(pWin->pWindow);
        SDL_RaiseWindow(pWin->pWindow);
        Activate(idWindow);
    }
    MarkAllDirty(*pWin);
}

void SetHostTitle(uint32_t idWindow, const char* pszTitle) {
    if (HOST_WINDOW* pWin = Find(idWindow)) SDL_SetWindowTitle(pWin->pWindow, pszTitle ? pszTitle : "");
}

void SetHostIcon(uint32_t idWindow, const uint32_t* pPixels, int w, int h) {
    HOST_WINDOW* pWin = Find(idWindow);
    if (!pWin || !pPixels || w <= 0 || h <= 0) return;
    // SDL copies the picture; the surface only borrows the caller's pixels.
    SDL_Surface* pIcon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pPixels), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!pIcon) return;
    SDL_SetWindowIcon(pWin->pWindow, pIcon);
    SDL_FreeSurface(pIcon);
}

void PresentHostWindow(uint32_t idWindow, const uint32_t* pPixels, int w, int h, const host::DirtyRect* pDirty,
                       int nDirty) {
    HOST_WINDOW* pWin = Find(idWindow);
    if (!pWin || !pPixels || w <= 0 || h <= 0) return;
    HOST_WINDOW& win = *pWin;
    const size_t cPixels = static_cast<size_t>(w) * h;
    if (w != win.nWidth || h != win.nHeight) {
        win.nWidth = w;
        win.nHeight = h;
        win.aPixels.assign(pPixels, pPixels + cPixels);
        SetFixedSize(win.pWindow, w * PointScale(), h * PointScale());
        MarkAllDirty(win);
        return;
    }
    if (!pDirty || nDirty <= 0) {
        win.aPixels.assign(pPixels, pPixels + cPixels);
        MarkAllDirty(win);
        return;
    }
    for (int i = 0; i < nDirty; ++i) {
        SDL_Rect rc{pDirty[i].x, pDirty[i].y, pDirty[i].w, pDirty[i].h};
        const SDL_Rect rcAll{0, 0, w, h};
        SDL_Rect rcClipped;
        if (!SDL_IntersectRect(&rc, &rcAll, &rcClipped)) continue;
        for (int y = rcClipped.y; y < rcClipped.y + rcClipped.h; ++y) {
            const size_t i0 = static_cast<size_t>(y) * w + rcClipped.x;
            std::copy(pPixels + i0, pPixels + i0 + rcClipped.w, win.aPixels.begin() + i0);
        }
        AddDirty(win, rcClipped);
    }
}

void RedrawHostWindow(uint32_t idWindow) {
    if (HOST_WINDOW* pWin = Find(idWindow)) MarkAllDirty(*pWin);
}

void FlushPresents(bool bForce) {
    uint64_t nNow = SDL_GetTicks64();
    if (!bForce && nNow - s_nLastFlushMs < kFrameIntervalMs) return;
    s_nLastFlushMs = nNow;
    for (auto& [id, win] : s_windows) Flush(win);
}

uint32_t WindowIdFromSdl(Uint32 idSdlWindow) {
    for (const auto& [id, win] : s_windows)
        if (SDL_GetWindowID(win.pWindow) == idSdlWindow) return id;
    return 0;
}

uint32_t KeyboardWindow(Uint32 idSdlWindow) {
    uint32_t id = WindowIdFromSdl(idSdlWindow);
    return id ? id : (s_aActivation.empty() ? 0 : s_aActivation.back());
}

void SetHostWindowRole(uint32_t idWindow, const host::WindowRole& role) {
    HOST_WINDOW* pWin = Find(idWindow);
    if (!pWin) return;
    HOST_WINDOW* pOwner = role.idOwner ? Find(role.idOwner) : nullptr;
    if (role.bDialog && pOwner) pWin->idOwner = role.idOwner;
    // WM_TRANSIENT_FOR: the window manager keeps it above its owner.
    if (role.bDialog && pOwner) SDL_SetWindowModalFor(pWin->pWindow, pOwner->pWindow);
    X11SetWindowRole(pWin->pWindow, role.bDialog, role.bMinimizeBox);
}

void SetActiveWindow(uint32_t idWindow) {
    if (Find(idWindow)) Activate(idWindow);
}

bool HasWindowPositions() {
    const char* pszDriver = SDL_GetCurrentVideoDriver();
    return !pszDriver || std::strcmp(pszDriver, "wayland") != 0;
}

SDL_Window* SdlWindow(uint32_t idWindow) {
    HOST_WINDOW* pWin = Find(idWindow);
    return pWin ? pWin->pWindow : nullptr;
}

}  // namespace sdl_host
