// globals.cpp: definitions of the entry module's globals (app/winmain.h).
#include "app/winmain.h"

char szAppName[] = "tobaxil Ver. 0.2";
HWND hWndRoot = 0;
BOOL bConvert = 0;
HINSTANCE hInstance = 0;
HICON hMainIcon = 0;
char szIniFileName[80] = "";
HCURSOR hCursorWait = 0;
