// glyphwindow.h: the system menu's "Glyph table..." entry and its window, a
// modeless dialog of the main window that shows the glyph table
// (glyphtable.h) of the files the last run wrote: a choice of file, Page
// Up and Page Down for the pages, the arrow keys, Home and End to scroll a
// page larger than the window, Escape or Close to close it.
#pragma once
#include "win16.h"

// Appends the entry to the system menu.
void GLYPHWINDOW_AppendMenu(HMENU hMenu);
// Handles the entry's WM_SYSCOMMAND (opens the window, or brings it
// forward); 0 for any other command.
BOOL GLYPHWINDOW_OnSysCommand(HWND hDlg, WPARAM idCommand);
// For the message loop: the window's keys (its paging and scrolling, then
// the dialog keys). 1 when the message was handled.
BOOL GLYPHWINDOW_IsDialogMessage(MSG* pMsg);
// A run ended (or began): the window shows the files of the last run.
void GLYPHWINDOW_RunChanged(void);
// The window, 0 while it is closed.
HWND GLYPHWINDOW_Window(void);
