// Window manager internals shared by USER's own files (not the controls).
#pragma once
#include "user/user_internal.h"
#include "user/rect.h"

#include <cstdint>

namespace user {

// --- window.cpp -------------------------------------------------------------
Window* LiveWindow(HWND hwnd);  // FromHandle, and not being destroyed
bool IsTopLevel(const Window* pWnd);
Window* TopLevelOf(Window* pWnd);  // the top-level whose surface holds pWnd
// Visible itself and all its ancestors.
bool IsShown(const Window* pWnd);
// Frame thickness and caption height that GetWindowRect adds.
void FrameMetrics(DWORD dwStyle, int& nFrame, int& nCaption);
// Free destroyed windows once no message is being handled.
void EnterDispatch();
void LeaveDispatch();
// The child (or the window itself) at a surface point: deepest visible one.
HWND ChildFromSurfacePoint(HWND hwndTop, int x, int y, bool bEnabledOnly);
// A shown popup of the top-level at the surface point, or null.
HWND PopupFromSurfacePoint(HWND hwndTop, int x, int y);
std::vector<HWND> ShownPopups(HWND hwndTop);
HWND NewestTopLevel();
void SetTitleOfTopLevel(Window* pWnd);  // tells the host the title
void GiveProgramIcon(HWND hwnd);        // icon.cpp: the host window gets the program icon
// onscreen.cpp: a top-level window about to be shown whose caption is on no
// screen the host reports is moved onto the nearest one.
void KeepCaptionOnScreen(HWND hwnd);

// --- queue.cpp --------------------------------------------------------------
void PostInput(const MSG& msg, unsigned fMods);
void RemoveMessagesFor(HWND hwnd);
void KillTimersFor(HWND hwnd);
void ResetQueue();
// One turn of a modal loop (message boxes, the system menu, keyboard move):
// takes the next message, or waits for one and gives None so the caller can
// look at its state again; a WM_QUIT is posted again for the outer loop.
enum class ModalMsg { None, Quit, Got };
ModalMsg PeekModalMessage(MSG& msg);

// --- paint.cpp --------------------------------------------------------------
// Adds to the update area (client coordinates of hwnd).
void AddUpdate(Window* pWnd, const RECT& rc, bool bErase);
// A window that needs painting (parents before children), or null.
HWND FindWindowToPaint();
// Paints hwnd's update area and what lies on top of it, and presents.
void PaintWindowNow(HWND hwnd);
// Presents a part (surface coordinates) of a top-level surface.
void PresentSurface(Window* pTop, const RECT& rcSurface);
void ForgetDCsOf(HWND hwnd);

// Handles are window ids below 0x10000.
inline HWND HandleOf(uint32_t id) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(id)); }
inline uint32_t IdOf(HWND hwnd) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd)); }

}  // namespace user

namespace user {

// --- dlgkeys.cpp ------------------------------------------------------------
// The mnemonic of a control's text: the character after a single '&',
// upper case; 0 when there is none. A '&' is never a trail byte.
int MnemonicOf(const std::string& s);

// --- dialog.cpp -------------------------------------------------------------
// A hidden dialog window ("#32770"): the window rectangle's top-left at
// (xWnd, yWnd) in screen coordinates, a client area of wClient x hClient.
// hFont is its controls' font; with bOwnFont it is deleted with the dialog.
HWND CreateDialogWindow(DWORD dwStyle, const std::string& sCaption, int xWnd, int yWnd, int wClient, int hClient,
                        HWND hwndOwner, DLGPROC pfnDlgProc, HFONT hFont, bool bOwnFont);
// Sends WM_INITDIALOG and gives the focus as Windows does.
void InitDialog(HWND hDlg, LPARAM lParam);
// Disables the owner, runs the modal loop, re-enables the owner and
// destroys the dialog. The EndDialog result, or nIfQuit when WM_QUIT or a
// destruction ended the loop first.
int RunModal(HWND hDlg, HWND hwndOwner, int nIfQuit);

}  // namespace user
