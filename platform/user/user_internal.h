// USER internals shared by the window manager, the dialog manager and the
// control classes. Private to the platform layer.
#pragma once
#include "win16.h"
#include "gdi/gdi_surface.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace user {

struct Window {
    uint32_t idWindow = 0;       // the id behind the HWND
    HWND hwnd = nullptr;
    HWND hwndParent = nullptr;   // parent of a child; owner of a top-level window
    std::vector<HWND> aChildren; // in creation (template, tab) order
    std::string sClass;          // "BUTTON", "STATIC", "EDIT", "COMBOBOX", "ComboLBox", "#32770"
    WNDPROC pfnWndProc = nullptr;
    DLGPROC pfnDlgProc = nullptr; // dialogs only
    DWORD dwStyle = 0;
    int idCtrl = 0;
    RECT rc{};                   // in the parent's client coordinates; screen for top-level
    std::string sText;           // code page 932
    HFONT hFont = nullptr;       // WM_SETFONT
    bool bDestroying = false;
    std::any state;              // the control class's own state
    LONG lUserData = 0;
    // Top-level windows only.
    std::unique_ptr<gdi::Surface> pSurface;
    RECT rcClientInSurface{};    // where the client area lies in the surface
};

// The live window of a handle, or null for a stale or foreign handle.
Window* FromHandle(HWND hwnd);

// Child window creation (controls and the drop-down list popup).
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClass, LPCSTR lpszText, DWORD dwStyle, int x, int y,
                    int w, int h, HWND hwndParent, int idCtrl, LPVOID lpParam);

// Control classes: each control file has one window procedure and is listed
// in one static table (user/classes.cpp).
struct WindowClass {
    const char* pszName;
    WNDPROC pfnWndProc;
};
const WindowClass* FindClass(const char* pszName);

// The window procedures of the control classes (user/controls/).
LRESULT CALLBACK ButtonWndProc(HWND, UINT, WPARAM, LPARAM);     // "BUTTON"
LRESULT CALLBACK StaticWndProc(HWND, UINT, WPARAM, LPARAM);     // "STATIC"
LRESULT CALLBACK EditWndProc(HWND, UINT, WPARAM, LPARAM);       // "EDIT"
LRESULT CALLBACK ComboBoxWndProc(HWND, UINT, WPARAM, LPARAM);   // "COMBOBOX"
LRESULT CALLBACK ComboLBoxWndProc(HWND, UINT, WPARAM, LPARAM);  // "ComboLBox", the drop-down list

// A control tells its parent: WM_COMMAND, wParam the id, lParam MAKELONG(hwnd, code).
void NotifyParent(HWND hwndCtrl, WORD wCode);

// Mouse capture, focus and the top-level window of a window.
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
HWND GetTopLevel(HWND hwnd);

// A window rectangle in the top-level surface's coordinates.
RECT SurfaceRect(HWND hwnd);

// A DC for drawing the whole window (not only its update region), clipped to it.
HDC GetWindowSurfaceDC(HWND hwnd);

// Popup windows (the drop-down list) shown above their owner inside the
// owner's surface; USER routes mouse input to them first.
void ShowPopup(HWND hwndPopup, bool bShow);

// Host services USER offers the controls (see host/host.h).
bool SetClipboardText(const std::string& sCp932);
bool GetClipboardText(std::string& sCp932);
void SetTextInputRect(HWND hwnd, bool bOn);
uint64_t NowMs();

}  // namespace user
