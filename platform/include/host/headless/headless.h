// The headless host: surfaces in memory, input injected by tests and the
// batch front end, message boxes answered by a policy, a virtual clock.
// Its driver (driver.cpp) holds mechanism only; this control API turns a
// caller's wishes into real input (keys, mouse, text, time), never into a
// notification that no user could cause. Services for front ends (text,
// paths, settings, fonts) are in host/headless/frontend.h.
//
// Two ways to drive a program:
//  - Directly (tests of USER): create dialogs, inject input, then call
//    DispatchPending() or RunFor(ms) to let the queue be processed.
//  - Through the program's own message loop (WinMain): install an idle
//    handler. Whenever the program would wait (WaitMessage, GetMessage, a
//    modal loop), the host calls it; it performs the next scripted action
//    (inject input, AdvanceClock) and returns true, or returns false when
//    the script has nothing more. Then, when a timer is pending and fast
//    forward is on, the clock jumps to it; otherwise no input is pending:
//    the host reports it (the nothing-pending handler, IdleEnded()) and the
//    caller decides what follows, typically to end its run.
#pragma once
#include "win16.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gdi {
struct Surface;
}

namespace headless {

// Makes the headless driver the platform's host. Safe to call again.
void Install();
// Destroys every window, kills every timer, empties the queue, clears the
// message box records, the idle and nothing-pending handlers, the counters
// and the idle flag, restores the default policy and sets the clock back to
// 0. For test set-up.
void Reset();

// The screens that windows are kept on (a caption off all of them is moved
// onto the nearest when shown). None by default: positions are kept as given.
void SetScreens(const std::vector<RECT>& aScreens);

// --- Message boxes --------------------------------------------------------

struct MESSAGE_BOX_RECORD {
    std::string sText;  // code page 932, as the program passed it
    std::string sCaption;
    UINT fuStyle = 0;
    int nAnswer = 0;         // what the policy answered (0 while still open)
    HWND hwndBox = nullptr;  // the box window while it is open
    HWND hwndOwner = nullptr;
};
// Answers a message box instead of a user. It is called while the box is
// open (after its first paint), so it may act meanwhile: advance the clock
// and DispatchPending() to let other windows' timers fire. A non-zero
// result closes the box with that answer; 0 leaves the box open and its
// modal loop running (the idle handler or injected clicks then answer it).
// The default answers IDOK to MB_OK and MB_OKCANCEL boxes and IDYES to
// MB_YESNO and MB_YESNOCANCEL boxes.
using MessageBoxPolicy = std::function<int(const MESSAGE_BOX_RECORD&)>;
void SetMessageBoxPolicy(MessageBoxPolicy policy);
// Every message box shown since the last ClearMessageBoxes, in order.
const std::vector<MESSAGE_BOX_RECORD>& MessageBoxes();
void ClearMessageBoxes();

// --- The virtual clock ----------------------------------------------------

// Milliseconds since Install or Reset.
uint64_t Now();
// Moves the clock on. Timers that fall due are delivered by the next
// message retrieval, each once however far the clock moved.
void AdvanceClock(uint32_t nMs);
// When on, a wait with nothing scripted jumps the clock to the next due
// timer instead of ending the run. Off by default.
void SetFastForward(bool bOn);
// Paints as a display with this frame interval does (see host::Driver's
// nFrameMs); 0, the default, paints every update at the next retrieval.
void SetFrameInterval(uint32_t nMs);

// --- Processing the queue without a message loop of one's own --------------

// Retrieves and dispatches every waiting message as a dialog's message loop
// would (IsDialogMessage for the dialog the message is for, then
// TranslateMessage and DispatchMessage), including paints and due timers.
// Stops at WM_QUIT (left in the queue). Returns the number dispatched.
int DispatchPending();
// Advances the clock by nMs in steps to each due timer, dispatching what
// waits at every step, and once more at the end.
void RunFor(uint32_t nMs);
// True once WM_QUIT was posted (and not yet retrieved by a loop); its code.
bool QuitPosted(int* pnExitCode = nullptr);

// --- Driving the program's own loop --------------------------------------

// The handler is not re-entered: a wait inside it (a message box it opened
// by dispatching) is treated as a wait with nothing scripted.
using IdleHandler = std::function<bool()>;
void SetIdleHandler(IdleHandler handler);
// Called when the program waits and no input is pending: the idle handler
// did not act and no timer is there to jump to. The host only reports it;
// the handler decides, and must make the wait end (a front end whose script
// is spent ends its run: PostQuitMessage(kExitIdleNothingScripted)), or
// the program waits again at once. A wait with no handler set would never
// end: it stops the process with a message instead (a caller's bug).
using NothingPendingHandler = std::function<void()>;
void SetNothingPendingHandler(NothingPendingHandler handler);
// The exit code a front end ends a run with when the program waits with no
// input pending.
constexpr int kExitIdleNothingScripted = 0x1D1E;
// True once a wait found no input pending.
bool IdleEnded();

// Called at every poll and wait of the queue (the message loop polls
// between the steps of a conversion run, which never waits), for example
// to show the progress of a run.
using PollHandler = std::function<void()>;
void SetPollHandler(PollHandler handler);

// Counters, to show that an idle program waits instead of spinning.
struct STATS {
    uint64_t nWaits = 0;       // WaitMessage calls (GetMessage waits included)
    uint64_t nEmptyPolls = 0;  // PeekMessage calls that found nothing
    uint64_t nIdleCalls = 0;   // calls of the idle handler
    uint64_t nPresents = 0;    // surfaces presented
};
STATS Stats();
void ResetStats();

// --- Input -----------------------------------------------------------------
// Input is queued as a host would feed it; it takes effect when the queue is
// processed. Each returns false (and injects nothing) for a stale window,
// an unknown control, or a hidden window; Type, Retype and SelectComboRow
// also for a control that takes no input (it, or a window it lies in, is
// disabled), as a user's typing would reach nothing there.

// The input method's composition (UTF-8) for the window holding the focus,
// as a host's input method reports it while the user composes; "" ends it.
bool Compose(const char* pszUtf8);
// Left click (down and up) at the centre of the control's visible rectangle.
bool Click(HWND hDlg, int idCtrl);
// Focuses the control (SetFocus) and types UTF-8 text at its caret, as the
// host's text input does: code page 932 bytes arrive as WM_CHAR, one per
// byte (a double-byte character as lead then trail). False when the text
// cannot be held by code page 932 (nothing is typed then).
bool Type(HWND hDlg, int idCtrl, const char* pszUtf8);
// Replaces the text of an edit as a user does: a click into it, Home and
// Shift+End to select everything, then the text typed over the selection
// (Delete for an empty text). The input is handled before the call returns
// (DispatchPending). False as for Type; nothing is typed then.
bool Retype(HWND hDlg, int idCtrl, const char* pszUtf8);
// Replaces the text of an edit as a user pastes it: the text (UTF-8) is
// put on the host clipboard as another program copies it, then a click
// into the edit, Home and Shift+End to select everything and Ctrl+V (Delete
// for an empty text). The edit takes the text as it takes any paste (its
// limit, its own filtering); nothing of it is a key. Handled before the
// call returns. False for a disabled edit or as for Type; nothing is done then.
bool Paste(HWND hDlg, int idCtrl, const char* pszUtf8);
// Chooses the row of a combo box as a user does with mouse and keys: a
// click on its drop-down button (which focuses the box and opens its list),
// then a click on the row when the list shows it, else arrow keys (or Home
// and End) to the row and Enter to close the list. The box notifies its
// dialog of each change of selection (one for the click, one per key), and
// of none when the row was already selected. The input is handled before the call
// returns (DispatchPending). False for a bad row or a box that takes no input.
bool SelectComboRow(HWND hDlg, int idCtrl, int nRow);
// A key press and release (user::MOD_* modifiers) to the active top-level
// window (the one holding the focus, else the newest visible one).
bool Key(int vk, unsigned fMods = 0);
// Mouse input at surface (client area) coordinates of a top-level window.
bool MouseMove(HWND hwndTop, int x, int y);
bool MouseButton(HWND hwndTop, int x, int y, int nButton, bool bDown, int nClicks = 1);
// Down and up of a button (1 left, 3 right) at that point.
bool ClickAt(HWND hwndTop, int x, int y, int nButton = 1);
// The window manager's close button.
bool CloseWindow(HWND hwndTop);

// --- What the program asked of the host ---------------------------------------

// Every SetCursor since Reset: 0 arrow, 1 wait, 2 I-beam.
const std::vector<int>& CursorsSet();
// Whether input-method text entry is on (a focused edit asked for it).
bool TextInputOn();
// Where the input method's window was last asked to go: a rectangle of the
// focused window's top-level surface (the caret's, for an edit).
RECT TextInputRect();
// The host clipboard (UTF-8).
std::string ClipboardText();

// --- Surfaces ----------------------------------------------------------------

// The surface of a top-level window (its client area), or null.
const gdi::Surface* Surface(HWND hwndTop);
// What the host was given of that surface, as a screen shows it: the dirty
// rectangles of every present, over what earlier ones left (black where
// none reached; empty before the first).
gdi::Surface Shown(HWND hwndTop);
// Writes the surface of a top-level window (or a child's top-level) as PNG.
bool SavePng(HWND hwnd, const std::string& sPath);
// Writes the part rc (client coordinates of the top-level window, clipped
// to its surface) as PNG. False when nothing of rc is on the surface or the
// file cannot be written.
bool SavePngRect(HWND hwndTop, const RECT& rc, const std::string& sPath);
// Writes a colour bitmap of the program's (CreateBitmap of 24 or 32 bits)
// as PNG; false for any other handle or a file that cannot be written.
bool SaveBitmapPng(HBITMAP hbm, const std::string& sPath);
// Top-level windows the host knows, in creation order.
std::vector<HWND> TopLevelWindows();

}  // namespace headless
