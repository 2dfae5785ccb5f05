// fontexport.h: the outputs beyond the three files, as the dialog offers
// them through its system menu: the checkable "Unicode files" entry (the
// Unicode files are written after every complete run while it is checked;
// its state is kept in the settings file, section EXPORT), "Narrow
// font..." (a box that chooses the second font of the normal Unicode
// file, or none; kept in the same section) and "Install fonts..." (PCF,
// OTB and the install for the user, of the files that the current
// settings name).
#pragma once
#include "win16.h"

// Appends the three entries to the system menu, the first checked and the
// narrow font taken as the settings file says.
void EXPORT_AppendMenu(HMENU hMenu);
// Handles the entries' WM_SYSCOMMAND; 0 for any other command.
BOOL EXPORT_OnSysCommand(HWND hDlg, WPARAM idCommand);
// A run has begun: what its export will render after it starts now.
void EXPORT_RunBegun();
// After a run that completed: the Unicode files, when the entry is checked;
// a failure is shown in a message box.
void EXPORT_AfterRun(HWND hDlg);
// For tobaxil-batch: what to make after a run that completes, besides what
// the Unicode files entry asks for. The Unicode files are written at the
// run's end and the tools keep working while the dialog closes;
// EXPORT_Finish waits for them and gives the report (1), or the failure (0).
// bSpecimen: the run's files and Unicode files are read after the run (a
// glyph table). A run keeps their texts in the dialog always (Install
// fonts... and the Glyph table take the last run's), in tobaxil-batch only
// where an export or a glyph table follows it.
void EXPORT_SetAfterRun(UINT fuWhat, BOOL bSpecimen);
// For tobaxil-batch: the narrow font of the Unicode files (a font box
// entry, "" for none) for this session, the settings file left as it is.
void EXPORT_SetNarrowFont(const char* pszEntry);
int EXPORT_Finish(char* pszReport, int cbReport);
// Makes fuWhat (EXPORT_UNICODE, EXPORT_PCF, EXPORT_OTB, EXPORT_INSTALL) of
// the files that dlgwork names (szOutDir, aszFileName, the charset of each
// file, -1 for none), installing under szFontName. 1 with the report in
// pszReport, 0 with the reason there.
int EXPORT_Run(UINT fuWhat, char* pszReport, int cbReport);
