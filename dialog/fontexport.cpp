// fontexport.cpp: the system menu's "Unicode files" and "Install fonts..."
// entries, and the export of the run's files that they ask for.
#include "dialog/fontexport.h"
#include "dialog/dlgwork.h"
#include "app/winmain.h"
#include "export/export.h"
#include "resources/resource.h"

static const char szSection[] = "EXPORT";
static const char szKeyUnicode[] = "UnicodeFiles";

static HMENU hExportMenu = 0;
static BOOL bUnicodeFiles = 0;

// The code page of a file's character set; 0 when its codes have none
// (SYMBOL) or the file is not written (-1).
static int CodePageOf(short nCharSet)
{
    switch (nCharSet) {
    case ANSI_CHARSET: case DEFAULT_CHARSET: return 1252;
    case SHIFTJIS_CHARSET: return 932;
    case OEM_CHARSET: return 437;
    default: return 0;
    }
}

void EXPORT_AppendMenu(HMENU hMenu)
{
    hExportMenu = hMenu;
    bUnicodeFiles = GetPrivateProfileInt(szSection, szKeyUnicode, 0, szIniFileName) != 0;
    AppendMenu(hMenu, MF_SEPARATOR, 0, 0);
    AppendMenu(hMenu, MF_STRING | (bUnicodeFiles ? MF_CHECKED : MF_UNCHECKED), IDM_UNICODE, "&Unicode files");
    AppendMenu(hMenu, MF_STRING, IDM_INSTALL, "&Install fonts...");
}

int EXPORT_Run(UINT fuWhat, char* pszReport, int cbReport)
{
    static char aszPath[3][300];
    const short anCharSet[3] = {dlgwork.nAlphaCharSet, dlgwork.nHankakuCharSet, dlgwork.nZenkakuCharSet};
    EXPORT_JOB job;
    memset(&job, 0, sizeof(job));
    for (int i = 0; i < 3; i++) {
        char szDos[300];
        if (anCharSet[i] == -1 || CodePageOf(anCharSet[i]) == 0)
            continue;
        snprintf(szDos, sizeof(szDos), "%s%s", dlgwork.szOutDir, dlgwork.aszFileName[i]);
        if (!DosNativePath(szDos, aszPath[i], sizeof(aszPath[i]))) {
            snprintf(pszReport, cbReport, "can't open '%s'", szDos);
            return 0;
        }
        job.apszBdf[i] = aszPath[i];
        job.anCodePage[i] = CodePageOf(anCharSet[i]);
    }
    job.bBackSlash = dlgwork.bBackSlash;
    job.bBackQuote = dlgwork.bBackQuote;
    job.fuWhat = fuWhat;
    job.pszName = dlgwork.szFontName;
    return ExportFonts(&job, pszReport, cbReport);
}

void EXPORT_AfterRun(HWND hDlg)
{
    static char szReport[2048];
    if (!bUnicodeFiles || dlgwork.bConvFailed)
        return;
    if (!EXPORT_Run(EXPORT_UNICODE, szReport, sizeof(szReport)))
        MessageBox(hDlg, szReport, szAppName, MB_ICONSTOP | MB_OK);
}

static void ToggleUnicodeFiles()
{
    bUnicodeFiles = !bUnicodeFiles;
    CheckMenuItem(hExportMenu, IDM_UNICODE, bUnicodeFiles ? MF_CHECKED : MF_UNCHECKED);
    WritePrivateProfileString(szSection, szKeyUnicode, bUnicodeFiles ? "1" : "0", szIniFileName);
}

static void InstallFonts(HWND hDlg)
{
    static char szReport[4096];
    char szQuestion[200];
    if (bConvert) {
        MessageBox(hDlg, "Install the fonts once the conversion has ended", szAppName, MB_ICONSTOP | MB_OK);
        return;
    }
    if (!dlgwork.MakeFileName(1))
        return;
    snprintf(szQuestion, sizeof(szQuestion),
             "Install the fonts of '%s' for this user (PCF, OTB and Unicode files) ?", dlgwork.szFontName);
    if (MessageBox(hDlg, szQuestion, szAppName, MB_YESNO) != IDYES)
        return;
    SetCursor(hCursorWait);
    int bOk = EXPORT_Run(EXPORT_INSTALL, szReport, sizeof(szReport));
    MessageBox(hDlg, szReport, szAppName, bOk ? MB_OK : (MB_ICONSTOP | MB_OK));
}

BOOL EXPORT_OnSysCommand(HWND hDlg, WPARAM idCommand)
{
    switch (idCommand) {
    case IDM_UNICODE:
        ToggleUnicodeFiles();
        return 1;
    case IDM_INSTALL:
        InstallFonts(hDlg);
        return 1;
    default:
        return 0;
    }
}
