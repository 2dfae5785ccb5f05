// Input that a host driver feeds into USER. Coordinates are pixels of the
// top-level window's surface; idWindow is USER's id of that window. Input is
// queued in arrival order; input for an unknown or hidden window is dropped,
// and so is mouse input for a disabled one (the owner of a modal box), whose
// keys and text go to the window holding the focus (the box).
#pragma once
#include <cstdint>

namespace user {

enum : unsigned { MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4 };

void InputMouseMove(uint32_t idWindow, int x, int y);
// nButton 1 left, 2 middle, 3 right; nClicks 2 for a double click.
void InputMouseButton(uint32_t idWindow, int x, int y, int nButton, bool bDown, int nClicks);
// nDelta > 0 scrolls up (away from the user).
void InputWheel(uint32_t idWindow, int x, int y, int nDelta);
// vk is a VK_ code of win16.h, or an upper-case letter or digit. With
// MOD_ALT it arrives as WM_SYSKEYDOWN/WM_SYSKEYUP. Printable keys bring
// their characters through InputText, not through the key.
void InputKey(uint32_t idWindow, int vk, bool bDown, unsigned fMods);
// Typed characters and committed input-method text, UTF-8. It reaches the
// focus as WM_CHAR of code page 932 bytes, one per byte; text that code
// page 932 cannot hold is dropped whole.
void InputText(uint32_t idWindow, const char* pszUtf8);
// The input method's composition (pre-edit), UTF-8: shown by the focused
// edit at its caret until committed text (InputText) or an empty
// composition ends it. nCursor is where the input method's cursor stands,
// in characters. A composition that code page 932 cannot hold shows as
// far as it can.
void InputComposition(uint32_t idWindow, const char* pszUtf8, int nCursor);
// The text that the key vk (held now) types goes nowhere until the key is
// released or another is pressed: a key that closed a menu was the menu's.
void DropTextOfKey(int vk);
// The window manager's close button: WM_SYSCOMMAND SC_CLOSE.
void InputClose(uint32_t idWindow);
void InputMinimized(uint32_t idWindow, bool bMinimized);
// The user moved the window: (x, y) is the client area's screen position.
void InputMoved(uint32_t idWindow, int x, int y);

}  // namespace user
