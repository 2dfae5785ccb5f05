// winmain.cpp: the entry point. Finds the settings file, creates the main
// dialog, places and shows it, and runs the message loop, which also drives
// a conversion run one glyph per idle turn.
#include "app/winmain.h"
#include "dialog/callbacks.h"
#include "dialog/dlgwork.h"
#include "dialog/fontexport.h"
#include "dialog/glyphwindow.h"
#include "resources/resource.h"

static const char szIniBaseName[] = "TOBAXIL";
static const char szIniExtension[] = ".INI";

// szIniFileName = drive and directory of the executable + "TOBAXIL.INI".
// A directory too long for the 79 characters of szIniFileName gives the
// name alone (the current directory) instead of a path cut short.
void MakeIniFileName() {
    // Room for any module path, so that a long one is not split cut short.
    char szModule[_MAX_PATH];
    char szDrive[_MAX_DRIVE];
    char szDir[_MAX_DIR];
    szModule[0] = '\0';
    GetModuleFileName(hInstance, szModule, sizeof(szModule));
    _splitpath(szModule, szDrive, szDir, 0, 0);
    int nLength =
        snprintf(szIniFileName, sizeof(szIniFileName), "%s%s%s%s", szDrive, szDir, szIniBaseName, szIniExtension);
    if (nLength < 0 || nLength >= (int)sizeof(szIniFileName))
        snprintf(szIniFileName, sizeof(szIniFileName), "%s%s", szIniBaseName, szIniExtension);
}

static FARPROC lpRootProc = 0;  // the main dialog's procedure instance

int MessageLoopStep(UINT fuFlags, int* pnExitCode) {
    MSG msg;
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            *pnExitCode = (int)msg.wParam;
            return LOOP_QUIT;
        }
        if ((hWndRoot == 0 || !IsDialogMessage(hWndRoot, &msg)) && !GLYPHWINDOW_IsDialogMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return LOOP_MESSAGE;
    }
    if (bConvert && !(fuFlags & LOOP_NOCONVERT)) {
        if (!dlgwork.FontConvLoop() && hWndRoot != 0) PostMessage(hWndRoot, WM_COMMAND, IDM_CONVERT_END, 0);
        return LOOP_CONVERT;
    }
    // A run advances only while the queue is empty, so the loop waits only
    // when no run is in progress.
    if (!bConvert && !(fuFlags & LOOP_NOWAIT)) WaitMessage();
    return LOOP_IDLE;
}

BOOL InitInstance(HINSTANCE hInst, int nCmdShow) {
    hInstance = hInst;
    MakeIniFileName();

    hMainIcon = LoadIcon(hInstance, "MainIcon");
    hCursorWait = LoadCursor(0, IDC_WAIT);

    lpRootProc = MakeProcInstance((FARPROC)ROOTWNDPROC, hInstance);
    if (lpRootProc == 0) {
        MessageBox(0, "Can't make window", szAppName, MB_ICONEXCLAMATION);
        return FALSE;
    }
    hWndRoot = CreateDialog(hInstance, "RootWndDlg", 0, (DLGPROC)lpRootProc);
    if (hWndRoot == 0) {
        MessageBox(0, "Can't make window", szAppName, MB_ICONEXCLAMATION);
        ExitInstance();
        return FALSE;
    }

    HMENU hMenu = GetSystemMenu(hWndRoot, FALSE);
    EXPORT_AppendMenu(hMenu);
    GLYPHWINDOW_AppendMenu(hMenu);
    AppendMenu(hMenu, MF_SEPARATOR, 0, 0);
    AppendMenu(hMenu, MF_STRING, IDM_ABOUT, "&About...");

    RECT rc;
    GetWindowRect(hWndRoot, &rc);
    int x = (int)GetPrivateProfileInt("MAIN", "xWinPos", 0, szIniFileName);
    int y = (int)GetPrivateProfileInt("MAIN", "yWinPos", 0, szIniFileName);
    MoveWindow(hWndRoot, (short)x, (short)y, rc.right - rc.left, rc.bottom - rc.top, FALSE);
    ShowWindow(hWndRoot, nCmdShow);
    return TRUE;
}

void ExitInstance() {
    if (lpRootProc != 0) FreeProcInstance(lpRootProc);
    lpRootProc = 0;
}

int PASCAL WinMain(HINSTANCE hInst, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
    if (!InitInstance(hInst, nCmdShow)) return 0;
    int nExitCode = 0;
    while (MessageLoopStep(0, &nExitCode) != LOOP_QUIT) {}
    ExitInstance();
    return nExitCode;
}
