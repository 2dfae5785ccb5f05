// callbacks.h: the procedures that the program exports and the platform
// calls: the two dialog procedures and the font enumeration callback.
#pragma once
#include "win16.h"

// The modeless main dialog "RootWndDlg": initialisation, every control, the
// refresh timer, start and stop of a run, painting, close and destroy.
BOOL CALLBACK ROOTWNDPROC(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
// The modal About box "About": OK and Cancel end it with 1.
BOOL CALLBACK ABOUTDLGPROC(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
// One installed family: adds a FONT_ITEM at the head of dlgwork.pFontList.
int CALLBACK ENUMFONTCALLBACK(const LOGFONT* lplf, const TEXTMETRIC* lptm, int nFontType, LPARAM lParam);
