// The SDL host's event pump: SDL events to USER's input, and the wake-up.
#include "host/sdl/sdl_internal.h"

#include "user/input.h"

namespace sdl_host {

namespace {

Uint32 s_wakeEvent = static_cast<Uint32>(-1);

void HandleWindowEvent(const SDL_WindowEvent& ev) {
    uint32_t id = WindowIdFromSdl(ev.windowID);
    if (!id) return;
    switch (ev.event) {
    case SDL_WINDOWEVENT_CLOSE: user::InputClose(id); break;
    case SDL_WINDOWEVENT_MINIMIZED: user::InputMinimized(id, true); break;
    case SDL_WINDOWEVENT_RESTORED: user::InputMinimized(id, false); break;
    case SDL_WINDOWEVENT_MOVED: {
        // SDL places a window whose frame it does not know yet (every new
        // one) by its frame, and reports where its client area went: the
        // position told is the frame's, so that placing the window there
        // again puts it back (else it moves by the frame at every start).
        if (!HasWindowPositions()) break;
        int nTop = 0, nLeft = 0;
        SDL_Window* pWindow = SDL_GetWindowFromID(ev.windowID);
        if (!pWindow || SDL_GetWindowBordersSize(pWindow, &nTop, &nLeft, nullptr, nullptr) != 0) nTop = nLeft = 0;
        user::InputMoved(id, Unscale(ev.data1 - nLeft), Unscale(ev.data2 - nTop));
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED: SetActiveWindow(id); break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The host keeps a copy of every picture: it shows it again itself.
        RedrawHostWindow(id);
        break;
    default: break;
    }
}

void HandleEvent(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_WINDOWEVENT: HandleWindowEvent(ev.window); break;
    case SDL_MOUSEMOTION:
        if (uint32_t id = WindowIdFromSdl(ev.motion.windowID))
            user::InputMouseMove(id, Unscale(ev.motion.x), Unscale(ev.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (uint32_t id = WindowIdFromSdl(ev.button.windowID)) {
            int nButton = ev.button.button;  // SDL numbers left 1, middle 2, right 3 as USER does
            if (nButton < 1 || nButton > 3) break;
            int nClicks = (ev.button.clicks >= 2 && ev.button.clicks % 2 == 0) ? 2 : 1;
            user::InputMouseButton(id, Unscale(ev.button.x), Unscale(ev.button.y), nButton,
                                   ev.type == SDL_MOUSEBUTTONDOWN, nClicks);
        }
        break;
    case SDL_MOUSEWHEEL:
        if (uint32_t id = WindowIdFromSdl(ev.wheel.windowID)) {
            int nDelta = ev.wheel.y;
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) nDelta = -nDelta;
            if (nDelta == 0) break;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            user::InputWheel(id, Unscale(x), Unscale(y), nDelta);  // in notches
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (uint32_t id = KeyboardWindow(ev.key.windowID)) {
            int vk = VirtualKey(ev.key.keysym.sym);
            if (vk) user::InputKey(id, vk, ev.type == SDL_KEYDOWN, Modifiers(ev.key.keysym.mod));
        }
        break;
    case SDL_TEXTINPUT:
        // Ctrl and left-Alt chords are commands (shortcuts, mnemonics) that
        // reach USER as keys; some systems report their letters as text too.
        if (SDL_GetModState() & (KMOD_CTRL | KMOD_LALT)) break;
        if (uint32_t id = KeyboardWindow(ev.text.windowID)) user::InputText(id, ev.text.text);
        break;
    case SDL_TEXTEDITING:
        // The input method's composition: the focused edit shows it at the caret.
        if (uint32_t id = KeyboardWindow(ev.edit.windowID)) user::InputComposition(id, ev.edit.text, ev.edit.start);
        break;
    case SDL_TEXTEDITING_EXT:
        if (uint32_t id = KeyboardWindow(ev.editExt.windowID))
            user::InputComposition(id, ev.editExt.text ? ev.editExt.text : "", ev.editExt.start);
        SDL_free(ev.editExt.text);
        break;
    default:
        // The wake-up event and SDL_QUIT need nothing: the program quits
        // through its windows (SDL_QUIT follows the last window's close).
        break;
    }
}

}  // namespace

bool RegisterWakeEvent() {
    if (s_wakeEvent == static_cast<Uint32>(-1)) s_wakeEvent = SDL_RegisterEvents(1);
    return s_wakeEvent != static_cast<Uint32>(-1);
}

void Pump(int nTimeoutMs) {
    // Whatever was presented is shown before any wait, so a waiting program
    // always shows its latest picture.
    FlushPresents(nTimeoutMs != 0);
    SDL_Event ev;
    int bGot = 0;
    if (nTimeoutMs == 0) bGot = SDL_PollEvent(&ev);
    else if (nTimeoutMs < 0) bGot = SDL_WaitEvent(&ev);
    else bGot = SDL_WaitEventTimeout(&ev, nTimeoutMs);
    while (bGot) {
        HandleEvent(ev);
        bGot = SDL_PollEvent(&ev);
    }
    FlushPresents(false);
}

void Wake() {
    if (s_wakeEvent == static_cast<Uint32>(-1)) return;
    SDL_Event ev;
    SDL_zero(ev);
    ev.type = s_wakeEvent;
    SDL_PushEvent(&ev);
}

}  // namespace sdl_host
