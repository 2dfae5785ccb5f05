// SDL keys to the platform's virtual-key codes and modifier bits.
#include "host/sdl/sdl_internal.h"

#include "user/input.h"
#include "win16.h"

namespace sdl_host {

namespace {

// Virtual keys that win16.h does not name (the program does not use them,
// but USER's controls and the dialog manager may).
constexpr int kVkF1 = 0x70;
constexpr int kVkNumpad0 = 0x60;
constexpr int kVkMultiply = 0x6A;
constexpr int kVkAdd = 0x6B;
constexpr int kVkSubtract = 0x6D;
constexpr int kVkDecimal = 0x6E;
constexpr int kVkDivide = 0x6F;
constexpr int kVkApps = 0x5D;  // the Menu key

// One row of a lookup table. Rows are scanned from the top and the first match wins, so a key
// needs only one row per table.
struct KEY_PAIR {
    SDL_Keycode key;
    int vk;
};

// Several SDL keys may share one virtual key: left and right Shift both give VK_SHIFT, so the side
// is lost. The keypad operators belong here because Num Lock does not change them.
constexpr KEY_PAIR kNamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_RETURN2, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_KP_MULTIPLY, kVkMultiply},
    {SDLK_KP_PLUS, kVkAdd},
    {SDLK_KP_MINUS, kVkSubtract},
    {SDLK_KP_DIVIDE, kVkDivide},
    {SDLK_APPLICATION, kVkApps},
    {SDLK_MENU, kVkApps},
    // US-layout punctuation (VK_OEM_*).
    {SDLK_SEMICOLON, 0xBA},
    {SDLK_EQUALS, 0xBB},
    {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},
    {SDLK_PERIOD, 0xBE},
    {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB},
    {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD},
    {SDLK_QUOTE, 0xDE},
};

// Keypad keys without Num Lock act as the navigation keys printed on them.
constexpr KEY_PAIR kKeypadNavigation[] = {
    {SDLK_KP_0, VK_INSERT}, {SDLK_KP_1, VK_END},         {SDLK_KP_2, VK_DOWN}, {SDLK_KP_3, VK_NEXT},
    {SDLK_KP_4, VK_LEFT},   {SDLK_KP_6, VK_RIGHT},       {SDLK_KP_7, VK_HOME}, {SDLK_KP_8, VK_UP},
    {SDLK_KP_9, VK_PRIOR},  {SDLK_KP_PERIOD, VK_DELETE},
};

}  // namespace

// Ranges are computed first, then the tables are searched. HandleEvent drops a key that yields 0.
int VirtualKey(SDL_Keycode key) {
    // SDL names letter keys in lower case, virtual keys are the capitals: SDLK_c gives 'A' + 2 =
    // 'C', with or without Shift.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return kVkF1 + (key - SDLK_F1);
    // The keycode does not carry the Num Lock state, so it is asked of SDL here.
    bool bNumLock = (SDL_GetModState() & KMOD_NUM) != 0;
    // SDL orders the keypad digits 1 to 9 and then 0, hence the separate branch for 0. With Num
    // Lock on, keypad 7 gives 0x60 + 1 + 6 = 0x67.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        if (bNumLock) return kVkNumpad0 + 1 + (key - SDLK_KP_1);
    } else if (key == SDLK_KP_0 && bNumLock) {
        return kVkNumpad0;
    } else if (key == SDLK_KP_PERIOD && bNumLock) {
        return kVkDecimal;
    }
    // Keypad 5 has no row in either table, so without Num Lock it ends as 0.
    if (!bNumLock) {
        for (const KEY_PAIR& pair : kKeypadNavigation)
            if (pair.key == key) return pair.vk;
    }
    for (const KEY_PAIR& pair : kNamedKeys)
        if (pair.key == key) return pair.vk;
    return 0;
}

// Left and right variants fold into one bit, and lock states such as Caps Lock are left out.
unsigned Modifiers(Uint16 mod) {
    unsigned fMods = 0;
    if (mod & KMOD_SHIFT) fMods |= user::MOD_SHIFT;
    if (mod & KMOD_CTRL) fMods |= user::MOD_CTRL;
    if (mod & KMOD_ALT) fMods |= user::MOD_ALT;
    return fMods;
}

}  // namespace sdl_host
