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
