// fontexport.cpp: the system menu's "Unicode files", "Narrow font..." and
// "Install fonts..." entries, and the export of the run's files that they
// ask for.
#include "dialog/fontexport.h"
#include "dialog/dlgwork.h"
#include "app/winmain.h"
#include "export/export.h"
#include "resources/resource.h"

#include <errno.h>

static const char szSection[] = "EXPORT";
static const char szKeyUnicode[] = "UnicodeFiles";
static const char szKeyNarrow[] = "NarrowFont";
static const char szNoNarrowFont[] = "(None)";

static HMENU hExportMenu = 0;
static BOOL bUnicodeFiles = 0;
static UINT fuAfterRun = 0;  // set by tobaxil-batch
// The font box entry of the normal Unicode file's narrow font; "" for none.
// One that the font box does not list (an old or edited settings file) is
// none.
static char szNarrowFont[sizeof(((FONT_ITEM*)0)->szName)];
static BOOL bBatch = 0;      // no menu entry asks for an export after the run
static BOOL bSpecimenAfterRun = 0;

// The runs keep their files' texts while something can read them after
// the run: the export, the glyph table.
static void TellKeepTexts() {
    ExportRunKeepTexts(!bBatch || fuAfterRun != 0 || bUnicodeFiles || bSpecimenAfterRun, !bBatch || bSpecimenAfterRun);
}

// The code page of a file's character set; 0 when its codes have none
// (SYMBOL) or the file is not written (-1).
static int CodePageOf(short nCharSet) {
    switch (nCharSet) {
    case ANSI_CHARSET:
    case DEFAULT_CHARSET: return 1252;
    case SHIFTJIS_CHARSET: return 932;
    case OEM_CHARSET: return 437;
    default: return 0;
    }
}

void EXPORT_AppendMenu(HMENU hMenu) {
    hExportMenu = hMenu;
    bUnicodeFiles = GetPrivateProfileInt(szSection, szKeyUnicode, 0, szIniFileName) != 0;
    GetPrivateProfileString(szSection, szKeyNarrow, "", szNarrowFont, sizeof(szNarrowFont), szIniFileName);
    TellKeepTexts();
    AppendMenu(hMenu, MF_SEPARATOR, 0, 0);
    AppendMenu(hMenu, MF_STRING | (bUnicodeFiles ? MF_CHECKED : MF_UNCHECKED), IDM_UNICODE, "&Unicode files");
    AppendMenu(hMenu, MF_STRING, IDM_NARROWFONT, "&Narrow font...");
    AppendMenu(hMenu, MF_STRING, IDM_INSTALL, "&Install fonts...");
}

// The job for the files that dlgwork names; 0 with the reason in
// pszReport when a path has no native form. bReadByName: the files that
// the last run did not write are read by name.
static int MakeJob(UINT fuWhat, BOOL bReadByName, EXPORT_JOB* pJob, char* pszReport, int cbReport) {
    static char aszPath[3][300];
    const short anCharSet[3] = {dlgwork.nAlphaCharSet, dlgwork.nHankakuCharSet, dlgwork.nZenkakuCharSet};
    memset(pJob, 0, sizeof(*pJob));
    for (int i = 0; i < 3; i++) {
        char szDos[300];
        if (anCharSet[i] == -1 || CodePageOf(anCharSet[i]) == 0) continue;
        snprintf(szDos, sizeof(szDos), "%s%s", dlgwork.szOutDir, dlgwork.aszFileName[i]);
        if (!DosNativePath(szDos, aszPath[i], sizeof(aszPath[i]))) {
            snprintf(pszReport, cbReport, "can't open '%s'", szDos);
            return 0;
        }
        pJob->apszBdf[i] = aszPath[i];
        pJob->anCodePage[i] = CodePageOf(anCharSet[i]);
    }
    pJob->bBackSlash = dlgwork.bBackSlash;
    pJob->bBackQuote = dlgwork.bBackQuote;
    pJob->fuWhat = fuWhat;
    pJob->pszName = dlgwork.szFontName;
    pJob->bReadByName = bReadByName;
    return 1;
}

// The export of the files the dialog names, those of an earlier session too.
static int ExportNamedFiles(UINT fuWhat, char* pszReport, int cbReport) {
    EXPORT_JOB job;
    if (!MakeJob(fuWhat, TRUE, &job, pszReport, cbReport)) return 0;
    return ExportFonts(&job, pszReport, cbReport);
}

int EXPORT_Run(UINT fuWhat, char* pszReport, int cbReport) {
    EXPORT_JOB job;
    if (!MakeJob(fuWhat, FALSE, &job, pszReport, cbReport)) return 0;
    return ExportFonts(&job, pszReport, cbReport);
}

// 1 when every file the dialog names is there (the last run's, or a
// regular file that can be read); else 0 with the name of the first that
// is not.
static int NamedFilesThere(char* pszReport, int cbReport) {
    const short anCharSet[3] = {dlgwork.nAlphaCharSet, dlgwork.nHankakuCharSet, dlgwork.nZenkakuCharSet};
    for (int i = 0; i < 3; i++) {
        char szDos[300], szNative[300];
        if (anCharSet[i] == -1 || CodePageOf(anCharSet[i]) == 0) continue;
        snprintf(szDos, sizeof(szDos), "%s%s", dlgwork.szOutDir, dlgwork.aszFileName[i]);
        if (!DosNativePath(szDos, szNative, sizeof(szNative))) {
            snprintf(pszReport, cbReport, "can't open '%s'", szDos);
            return 0;
        }
        if (ExportRunFileKept(i, szNative)) continue;
        const int nProblem = ExportFileProblem(szNative);
        if (nProblem == 0) continue;
        if (nProblem == ENOENT)
            snprintf(pszReport, cbReport, "There is no file '%s' to install: convert the font first", szDos);
        else if (nProblem == EINVAL) snprintf(pszReport, cbReport, "'%s' is no font file of the program", szDos);
        else snprintf(pszReport, cbReport, "can't open '%s': %s", szDos, strerror(nProblem));
        return 0;
    }
    return 1;
}

void EXPORT_SetAfterRun(UINT fuWhat, BOOL bSpecimen) {
    fuAfterRun = fuWhat;
    bSpecimenAfterRun = bSpecimen;
    bBatch = 1;
    TellKeepTexts();
}

// Holds a MakeJob failure from EXPORT_AfterRun until EXPORT_Finish reports it; empty means no such
// failure.
static char szAfterRunError[300];

int EXPORT_Finish(char* pszReport, int cbReport) {
    if (szAfterRunError[0] != '\0') {
        snprintf(pszReport, cbReport, "%s", szAfterRunError);
        // Cleared so that the error is reported once and the next call reaches ExportEnd.
        szAfterRunError[0] = '\0';
        return 0;
    }
    return ExportEnd(pszReport, cbReport);
}

// The characters the Unicode files of the job need beyond the run's files,
// rendered by the run's font while it is still the dialog's.
static void RenderCodePoints(const EXPORT_JOB* pJob) {
    if (pJob->fuWhat & (EXPORT_UNICODE | EXPORT_OTB | EXPORT_INSTALL))
        dlgwork.CodePointConv(pJob->anCodePage, szNarrowFont);
    dlgwork.CodePointsAheadEnd();
}

void EXPORT_SetNarrowFont(const char* pszEntry) {
    snprintf(szNarrowFont, sizeof(szNarrowFont), "%s", pszEntry ? pszEntry : "");
}

void EXPORT_RunBegun() {
    const UINT fuWhat = fuAfterRun != 0 ? fuAfterRun | (bUnicodeFiles ? EXPORT_UNICODE : 0) : bUnicodeFiles ? EXPORT_UNICODE : 0;
    if (fuWhat & (EXPORT_UNICODE | EXPORT_OTB | EXPORT_INSTALL)) dlgwork.CodePointsAheadBegin();
}

static void ExportAfterRun(HWND hDlg);

void EXPORT_AfterRun(HWND hDlg) {
    ExportAfterRun(hDlg);
    dlgwork.CodePointsAheadEnd();  // a run that failed, or an export that did not render
}

static void ExportAfterRun(HWND hDlg) {
    static char szReport[2048];
    if (dlgwork.bConvFailed) return;
    EXPORT_JOB job;
    if (fuAfterRun != 0) {
        if (MakeJob(fuAfterRun | (bUnicodeFiles ? EXPORT_UNICODE : 0), FALSE, &job, szAfterRunError,
                    sizeof(szAfterRunError))) {
            RenderCodePoints(&job);
            ExportBegin(&job);
        }
        return;
    }
    if (!bUnicodeFiles) return;
    int bOk = MakeJob(EXPORT_UNICODE, FALSE, &job, szReport, sizeof(szReport));
    if (bOk) {
        RenderCodePoints(&job);
        bOk = ExportFonts(&job, szReport, sizeof(szReport));
    }
    if (!bOk) MessageBox(hDlg, szReport, szAppName, MB_ICONSTOP | MB_OK);
}

static void ToggleUnicodeFiles() {
    bUnicodeFiles = !bUnicodeFiles;
    TellKeepTexts();
    CheckMenuItem(hExportMenu, IDM_UNICODE, bUnicodeFiles ? MF_CHECKED : MF_UNCHECKED);
    WritePrivateProfileString(szSection, szKeyUnicode, bUnicodeFiles ? "1" : "0", szIniFileName);
}

// The Narrow font box: "(None)" and the font box's entries, the current
// choice selected; OK keeps the chosen one in the settings file.
static BOOL CALLBACK NARROWFONTDLGPROC(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (uMsg) {
    case WM_INITDIALOG: {
        HWND hList = GetDlgItem(hDlg, IDC_NARROW_LIST);
        SendMessage(hList, CB_ADDSTRING, 0, (LPARAM)(LPSTR)szNoNarrowFont);
        for (const FONT_ITEM* p = dlgwork.pFontList; p != 0; p = p->pNext)
            SendMessage(hList, CB_ADDSTRING, 0, (LPARAM)(LPSTR)p->szName);
        const int nCount = (int)SendMessage(hList, CB_GETCOUNT, 0, 0);
        int iSel = 0;
        for (int i = 0; i < nCount && szNarrowFont[0] != '\0'; i++) {
            char szRow[sizeof(szNarrowFont)];
            if (SendMessage(hList, CB_GETLBTEXTLEN, (WPARAM)i, 0) >= (LRESULT)sizeof(szRow)) continue;
            SendMessage(hList, CB_GETLBTEXT, (WPARAM)i, (LPARAM)(LPSTR)szRow);
            if (lstrcmp(szRow, szNarrowFont) == 0) iSel = i;
        }
        SendMessage(hList, CB_SETCURSEL, (WPARAM)iSel, 0);
        return 1;
    }
    case WM_COMMAND:
        if (wParam == IDOK) {
            HWND hList = GetDlgItem(hDlg, IDC_NARROW_LIST);
            const int iSel = (int)SendMessage(hList, CB_GETCURSEL, 0, 0);
            szNarrowFont[0] = '\0';
            if (iSel > 0 && SendMessage(hList, CB_GETLBTEXTLEN, (WPARAM)iSel, 0) < (LRESULT)sizeof(szNarrowFont))
                SendMessage(hList, CB_GETLBTEXT, (WPARAM)iSel, (LPARAM)(LPSTR)szNarrowFont);
            if (lstrcmp(szNarrowFont, szNoNarrowFont) == 0) szNarrowFont[0] = '\0';
            WritePrivateProfileString(szSection, szKeyNarrow, szNarrowFont, szIniFileName);
            EndDialog(hDlg, 1);
            return 1;
        }
        if (wParam == IDCANCEL) {
            EndDialog(hDlg, 0);
            return 1;
        }
        return 0;
    }
    return 0;
}

static void ChooseNarrowFont(HWND hDlg) {
    FARPROC lpProc = MakeProcInstance((FARPROC)NARROWFONTDLGPROC, hInstance);
    DialogBox(hInstance, "NarrowFont", hDlg, (DLGPROC)lpProc);
    FreeProcInstance(lpProc);
}

static void InstallFonts(HWND hDlg) {
    static char szReport[4096];
    char szQuestion[200];
    if (bConvert) {
        MessageBox(hDlg, "Install the fonts once the conversion has ended", szAppName, MB_ICONSTOP | MB_OK);
        return;
    }
    if (!dlgwork.MakeFileName(1)) return;
    if (!NamedFilesThere(szReport, sizeof(szReport))) {
        MessageBox(hDlg, szReport, szAppName, MB_ICONSTOP | MB_OK);
        return;
    }
    snprintf(szQuestion, sizeof(szQuestion), "Install the fonts of '%s' for this user (PCF, OTB and Unicode files) ?",
             dlgwork.szFontName);
    if (MessageBox(hDlg, szQuestion, szAppName, MB_YESNO) != IDYES) return;
    SetCursor(hCursorWait);
    int bOk = ExportNamedFiles(EXPORT_INSTALL, szReport, sizeof(szReport));
    MessageBox(hDlg, szReport, szAppName, bOk ? MB_OK : (MB_ICONSTOP | MB_OK));
}

BOOL EXPORT_OnSysCommand(HWND hDlg, WPARAM idCommand) {
    switch (idCommand) {
    case IDM_UNICODE: ToggleUnicodeFiles(); return 1;
    case IDM_NARROWFONT: ChooseNarrowFont(hDlg); return 1;
    case IDM_INSTALL: InstallFonts(hDlg); return 1;
    default: return 0;
    }
}
