// The screens' usable areas, for USER to keep captions in reach.
#include "host/sdl/sdl_internal.h"

namespace sdl_host {

int GetScreens(host::ScreenRect* pScreens, int nMax) {
    int nDisplays = SDL_GetNumVideoDisplays();
    int n = 0;
    for (int i = 0; i < nDisplays && n < nMax; ++i) {
        SDL_Rect rc;
        if (SDL_GetDisplayUsableBounds(i, &rc) != 0 && SDL_GetDisplayBounds(i, &rc) != 0) continue;
        if (rc.w <= 0 || rc.h <= 0) continue;
        pScreens[n++] = {Unscale(rc.x), Unscale(rc.y), Unscale(rc.w), Unscale(rc.h)};
    }
    return n;
}

}  // namespace sdl_host
