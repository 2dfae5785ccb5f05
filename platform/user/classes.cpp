// The window class table: class names to window procedures.
#include "user/user_internal.h"

#include <strings.h>

namespace user {

// Until a control file defines its procedure, the class behaves as a plain
// window, so that USER links on its own.
#define USER_WEAK_PROC(name) \
    __attribute__((weak)) LRESULT CALLBACK name(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
USER_WEAK_PROC(ButtonWndProc)
USER_WEAK_PROC(StaticWndProc)
USER_WEAK_PROC(EditWndProc)
USER_WEAK_PROC(ComboBoxWndProc)
USER_WEAK_PROC(ComboLBoxWndProc)
#undef USER_WEAK_PROC

LRESULT CALLBACK DialogWndProc(HWND, UINT, WPARAM, LPARAM);     // dialog.cpp
LRESULT CALLBACK MenuWndProc(HWND, UINT, WPARAM, LPARAM);       // sysmenu.cpp

static const WindowClass s_aClasses[] = {
    {"BUTTON", ButtonWndProc},
    {"STATIC", StaticWndProc},
    {"EDIT", EditWndProc},
    {"COMBOBOX", ComboBoxWndProc},
    {"ComboLBox", ComboLBoxWndProc},
    {"#32770", DialogWndProc},      // dialogs
    {"#32768", MenuWndProc},        // the system menu popup
};

const WindowClass* FindClass(const char* pszName) {
    if (!pszName) return nullptr;
    for (const WindowClass& c : s_aClasses)
        if (strcasecmp(c.pszName, pszName) == 0) return &c;
    return nullptr;
}

}  // namespace user
