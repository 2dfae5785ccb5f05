// USER internals shared by the window manager, the dialog manager and the
// control classes. Private to the platform layer.
//
// Conventions the control classes rely on:
//  - HWND values are window ids below 0x10000, so a handle survives the
//    16-bit WPARAM and the low word of WM_COMMAND's lParam.
//  - WPARAM cannot carry a 64-bit HDC or HFONT: a control reads its font
//    from Window::hFont (set before WM_SETFONT is sent), and a WM_ERASEBKGND
//    handler turns its wParam back into the DC with DcFromWParam.
//  - Typed text arrives as WM_CHAR of code page 932 bytes, one message per
//    byte: a double-byte character is two WM_CHARs, lead byte then trail
//    byte, back to back. TranslateMessage adds WM_CHAR only for keys that
//    bring no text of their own: Backspace 8, Tab 9, Enter 13, Escape 27 and
//    Ctrl+letter 1..26 (Ctrl+C is 3, Ctrl+V 22, Ctrl+X 24).
//  - The dialog manager leaves Space to the focused button (WM_KEYDOWN and
//    WM_KEYUP of VK_SPACE reach it), sends EM_SETSEL 0, MAKELONG(0, 0xFFFF)
//    (select all) to an edit (DLGC_HASSETSEL) reached by Tab or a mnemonic,
//    and clicks a button reached by its own mnemonic by sending the dialog
//    WM_COMMAND id, MAKELONG(hwnd, BN_CLICKED).
//  - Mouse messages carry client coordinates of the window they are sent to.
//    GetKeyState tells the modifiers of the input message last retrieved.
//  - Popups (WS_POPUP windows made by CreateWindowEx with a parent, such as
//    the drop-down list) live in the top-level surface of their parent: their
//    rc is in that surface's coordinates, GetParent gives the parent, and
//    they are hidden until ShowPopup(hwnd, true). Mouse input goes to the
//    capture window first, then to a shown popup under the pointer.
//  - Drawing outside WM_PAINT: GetDC(hwnd) gives a DC on the client area;
//    ReleaseDC(hwnd, hdc) presents what was drawn.
#pragma once
#include "win16.h"
#include "gdi/gdi_surface.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace user {

struct MenuItem {
    UINT fuFlags = 0;  // MF_STRING, MF_SEPARATOR, MF_GRAYED, MF_CHECKED
    UINT idItem = 0;
    std::string sText;  // code page 932, "&" marks the mnemonic
};

struct Window {
    uint32_t idWindow = 0;  // the id behind the HWND
    HWND hwnd = nullptr;
    HWND hwndParent = nullptr;    // parent of a child or popup; owner of a top-level window
    std::vector<HWND> aChildren;  // in creation (template, tab) order
    std::string sClass;           // "BUTTON", "STATIC", "EDIT", "COMBOBOX", "ComboLBox", "#32770"
    WNDPROC pfnWndProc = nullptr;
    DLGPROC pfnDlgProc = nullptr;  // dialogs only
    DWORD dwStyle = 0;
    int idCtrl = 0;
    // Child: in the parent's client coordinates. Popup: in the top-level
    // surface's coordinates. Top-level: the CLIENT area in screen
    // coordinates (GetWindowRect adds the nominal frame and caption).
    RECT rc{};
    std::string sText;      // code page 932
    HFONT hFont = nullptr;  // WM_SETFONT
    bool bDestroying = false;
    bool bDestroySent = false;  // WM_DESTROY is on its way: a nested DestroyWindow does nothing
    std::any state;             // the control class's own state
    LONG lUserData = 0;
    // Top-level windows only.
    std::unique_ptr<gdi::Surface> pSurface;
    RECT rcClientInSurface{};  // where the client area lies in the surface (all of it)
    bool bMinimized = false;
    bool bPopup = false;  // a popup inside its parent's top-level surface
    // Painting: the accumulated update area (client coordinates).
    bool bUpdate = false;
    bool bErase = false;
    RECT rcUpdate{};
    uint32_t nUpdates = 0;  // counts additions to the update area
    // Dialogs.
    bool bDialog = false;
    HWND hwndLastFocus = nullptr;  // the control to refocus when the dialog is activated
    bool bModal = false;
    bool bEnded = false;  // EndDialog was called
    int nResult = 0;
    HFONT hOwnedFont = nullptr;  // the template's font, deleted with the dialog
    std::vector<MenuItem> aSysMenu;
    bool bSysMenuMade = false;
    HICON hIcon = nullptr;  // drawn by message boxes (MB_ICON*)
};

// The live window of a handle, or null for a stale or foreign handle.
Window* FromHandle(HWND hwnd);
// A window that exists and is not being destroyed.
bool IsAlive(HWND hwnd);

// Child window creation (controls and the drop-down list popup). With
// WS_CHILD the window is a child of hwndParent; with WS_POPUP and a parent,
// a popup in the parent's top-level surface; with neither, a top-level
// window (hwndParent its owner). Sends WM_CREATE; null when the class is
// unknown, the parent is stale, or WM_CREATE answers -1.
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClass, LPCSTR lpszText, DWORD dwStyle, int x, int y, int w, int h,
                    HWND hwndParent, int idCtrl, LPVOID lpParam);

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

// The DC of a WM_ERASEBKGND (or other) wParam: the live DC handed out by
// BeginPaint or GetDC whose low 16 bits match, else null.
HDC DcFromWParam(WPARAM wParam);

// Popup windows (the drop-down list) shown above their owner inside the
// owner's surface; USER routes mouse input to them first.
void ShowPopup(HWND hwndPopup, bool bShow);

// Host services USER offers the controls (see host/host.h).
bool SetClipboardText(const std::string& sCp932);
bool GetClipboardText(std::string& sCp932);
// Tells the host where the input method's window goes: next to the caret
// rectangle (client coordinates of hwnd), or the whole window without one.
void SetTextInputRect(HWND hwnd, bool bOn, const RECT* prcCaret = nullptr);
// The input method's composition shown in hwnd (code page 932), "" none.
const std::string& CompositionOf(HWND hwnd);
uint64_t NowMs();

// --- For the hosts and the dialog manager ---------------------------------

// Every live top-level window (popups excluded), in creation order.
std::vector<HWND> TopLevelWindows();
// The window whose id the host knows, or null.
HWND FromId(uint32_t idWindow);
// Destroys all windows, timers and queued messages (test set-up).
void ResetAll();

// Message boxes: a host may answer them itself. The hook is called once the
// box is open; a non-zero result closes it with that answer, 0 lets the
// box's modal loop run.
struct MessageBoxInfo {
    HWND hwndBox;
    HWND hwndOwner;
    std::string sText;
    std::string sCaption;
    UINT fuStyle;
};
using MessageBoxHook = std::function<int(const MessageBoxInfo&)>;
void SetMessageBoxHook(MessageBoxHook hook);
// Called when a box closes, with its answer (for the host's records).
using MessageBoxClosedHook = std::function<void(HWND hwndBox, int nAnswer)>;
void SetMessageBoxClosedHook(MessageBoxClosedHook hook);
// Ctrl+C (or Ctrl+Insert) in a message box: its caption, text and buttons
// go to the clipboard as the platform lays them out. False when hwndDlg is
// no message box.
bool CopyMessageBox(HWND hwndDlg);

// Queue state for hosts: whether something waits (posted, input, quit,
// paint or a due timer), and the milliseconds to the next timer (-1 none).
bool MessageWaiting();
int64_t MsToNextTimer();
bool QuitPending(int* pnExitCode);

// Counters of waits and empty polls.
struct QueueCounters {
    uint64_t nWaits = 0;
    uint64_t nEmptyPolls = 0;
};
QueueCounters QueueStats();
void ResetQueueStats();

// Runs the modal loop of hwnd until EndDialog (or its destruction, or
// WM_QUIT, which is posted again). Owner handling is the caller's.
void RunModalLoop(HWND hwnd);

// The dialog manager's default handling of a dialog message.
LRESULT DefDlgHandling(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// The system menu popup of a top-level window, opened at (x, y) of its
// surface; sends WM_SYSCOMMAND with the chosen entry.
void TrackSystemMenu(HWND hwnd, int x, int y);

// Colours of the platform's look.
constexpr COLORREF kColorFace = RGB(192, 192, 192);
constexpr COLORREF kColorWindow = RGB(255, 255, 255);
constexpr COLORREF kColorText = RGB(0, 0, 0);
constexpr COLORREF kColorShadow = RGB(128, 128, 128);
constexpr COLORREF kColorHighlight = RGB(0, 0, 128);
constexpr COLORREF kColorHighlightText = RGB(255, 255, 255);
constexpr COLORREF kColorGrayText = RGB(128, 128, 128);

}  // namespace user
