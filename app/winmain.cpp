// winmain.cpp: the entry point. Finds the settings file, creates the main
// dialog, places and shows it, and runs the message loop, which also drives
// a conversion run one glyph per idle turn.
#include "app/winmain.h"
#include "dialog/callbacks.h"
#include "dialog/dlgwork.h"
#include "dialog/fontexport.h"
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
    int nLength = snprintf(szIniFileName, sizeof(szIniFileName), "%s%s%s%s", szDrive, szDir,
                           szIniBaseName, szIniExtension);
    if (nLength < 0 || nLength >= (int)sizeof(szIniFileName))
        snprintf(szIniFileName, sizeof(szIniFileName), "%s%s", szIniBaseName, szIniExtension);
}

// Polls the queue; when it is empty, takes one step of a running conversion
// (posting IDM_CONVERT_END to the dialog when the run has ended) or, with
// no run in progress, waits for the next message. Returns WM_QUIT's code.
static int MessageLoop() {
    MSG msg;
    for (;;) {
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            if (hWndRoot == 0 || !IsDialogMessage(hWndRoot, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        } else if (bConvert) {
            if (!dlgwork.FontConvLoop() && hWndRoot != 0)
                PostMessage(hWndRoot, WM_COMMAND, IDM_CONVERT_END, 0);
        } else {
            // A run advances only while the queue is empty, so the loop
            // waits only when no run is in progress.
            WaitMessage();
        }
    }
    return (int)msg.wParam;
}

int PASCAL WinMain(HINSTANCE hInst, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
    hInstance = hInst;
    MakeIniFileName();

    hMainIcon = LoadIcon(hInstance, "MainIcon");
    hCursorWait = LoadCursor(0, IDC_WAIT);

    FARPROC lpProc = MakeProcInstance((FARPROC)ROOTWNDPROC, hInstance);
    if (lpProc == 0) {
        MessageBox(0, "Can't make window", szAppName, MB_ICONEXCLAMATION);
        return 0;
    }
    hWndRoot = CreateDialog(hInstance, "RootWndDlg", 0, (DLGPROC)lpProc);
    if (hWndRoot == 0) {
        MessageBox(0, "Can't make window", szAppName, MB_ICONEXCLAMATION);
        FreeProcInstance(lpProc);
        return 0;
    }

    HMENU hMenu = GetSystemMenu(hWndRoot, FALSE);
    EXPORT_AppendMenu(hMenu);
    AppendMenu(hMenu, MF_SEPARATOR, 0, 0);
    AppendMenu(hMenu, MF_STRING, IDM_ABOUT, "&About...");

    RECT rc;
    GetWindowRect(hWndRoot, &rc);
    int x = (int)GetPrivateProfileInt("MAIN", "xWinPos", 0, szIniFileName);
    int y = (int)GetPrivateProfileInt("MAIN", "yWinPos", 0, szIniFileName);
    MoveWindow(hWndRoot, (short)x, (short)y, rc.right - rc.left, rc.bottom - rc.top, FALSE);
    ShowWindow(hWndRoot, nCmdShow);

    int nExitCode = MessageLoop();
    FreeProcInstance(lpProc);
    return nExitCode;
}
