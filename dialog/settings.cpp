// settings.cpp: the settings writer. The readers are the entry point (window
// position), DLGWORK::Setup (cell size, output name and directory) and
// FONT_LIST_Setup (the font family).
#include "dialog/dlgwork.h"
#include "app/winmain.h"
#include "resources/resource.h"

static void WriteProfileNumber(LPCSTR pszSection, LPCSTR pszKey, int nValue) {
    char szValue[16];
    snprintf(szValue, sizeof(szValue), "%d", nValue);
    WritePrivateProfileString(pszSection, pszKey, szValue, szIniFileName);
}

// Re-reads the dialog, then writes the window position, the font box's text,
// X(dots), Y(dots), the output base name and directory, unvalidated: values
// that make the record invalid are saved as read. With no font selected the
// re-read stops at once ("Font is NOT selected !") and the earlier width,
// height, name and directory are written with an empty font name.
void DLGWORK::SaveInfo() {
    FromDlgBoxToDlgWork();

    RECT rc;
    GetWindowRect(hDlg, &rc);  // the main window, hWndRoot
    WriteProfileNumber("MAIN", "xWinPos", rc.left);
    WriteProfileNumber("MAIN", "yWinPos", rc.top);

    char szFont[256];
    szFont[0] = '\0';
    GetDlgItemText(hDlg, IDC_FONT, szFont, sizeof(szFont));
    WritePrivateProfileString("FONT", "FontName", szFont, szIniFileName);

    WriteProfileNumber("FONT", "X(dots)", nWidth);
    WriteProfileNumber("FONT", "Y(dots)", nHeight);

    WritePrivateProfileString("MAIN", "FontName", szFontName, szIniFileName);
    WritePrivateProfileString("MAIN", "OutDir", szOutDir, szIniFileName);
}
