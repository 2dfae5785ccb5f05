// winmain.h: the globals of the entry module, shared by the whole program.
#pragma once
#include "win16.h"

extern char szAppName[];        // title of every message box
extern HWND hWndRoot;           // the main dialog; 0 once destroyed
extern BOOL bConvert;           // a conversion run is in progress
extern HINSTANCE hInstance;     // the module instance
extern HICON hMainIcon;         // drawn while the dialog is minimised
extern char szIniFileName[80];  // full path of the settings file
extern HCURSOR hCursorWait;     // the hourglass cursor

// Fills szIniFileName: TOBAXIL.INI in the executable's directory.
void MakeIniFileName();

// The start of the program: settings path, icon, cursor, the main dialog,
// its system menu entries and its remembered position, then shows it.
// FALSE (after "Can't make window") when the dialog cannot be made.
BOOL InitInstance(HINSTANCE hInst, int nCmdShow);
// Frees what InitInstance made for the program's end.
void ExitInstance();

// What one turn of the message loop did (MessageLoopStep).
#define LOOP_QUIT 0     // WM_QUIT came: the program ends
#define LOOP_MESSAGE 1  // one message was dispatched
#define LOOP_CONVERT 2  // one step of the conversion run was taken
#define LOOP_IDLE 3     // nothing to do: waited for a message (or not, see below)
// Flags of MessageLoopStep.
#define LOOP_NOWAIT 0x0001     // return LOOP_IDLE instead of waiting
#define LOOP_NOCONVERT 0x0002  // take no conversion step: an empty queue is idle
// One turn of the message loop: dispatches the next message; when none
// waits, takes one step of a running conversion (posting IDM_CONVERT_END
// to the dialog once the run has ended) or, with no run in progress, waits
// for the next message. On LOOP_QUIT, *pnExitCode is WM_QUIT's code.
int MessageLoopStep(UINT fuFlags, int* pnExitCode);
