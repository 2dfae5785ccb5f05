// The window class table: class names to window procedures.
#include "user/user_internal.h"

#include <strings.h>

namespace user {

// The control procedures are defined in user/controls/ (one file per class).

LRESULT CALLBACK DialogWndProc(HWND, UINT, WPARAM, LPARAM);  // dialog.cpp
LRESULT CALLBACK MenuWndProc(HWND, UINT, WPARAM, LPARAM);    // sysmenu.cpp

static const WindowClass s_aClasses[] = {
    {"BUTTON", ButtonWndProc},     {"STATIC", StaticWndProc},       {"EDIT", EditWndProc},
    {"COMBOBOX", ComboBoxWndProc}, {"ComboLBox", ComboLBoxWndProc}, {"#32770", DialogWndProc},  // dialogs
    {"#32768", MenuWndProc},                                                                    // the system menu popup
};

const WindowClass* FindClass(const char* pszName) {
    if (!pszName) return nullptr;
    for (const WindowClass& c : s_aClasses)
        if (strcasecmp(c.pszName, pszName) == 0) return &c;
    return nullptr;
}

}  // namespace user
