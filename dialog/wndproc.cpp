// wndproc.cpp: the dialog procedures. ROOTWNDPROC drives the modeless main
// dialog: initialisation, every control, the delayed refresh of the preview,
// start and stop of a conversion run, painting, close and destroy.
// ABOUTDLGPROC runs the modal About box.
//
// While a run is in progress the controls whose settings the run reads are
// disabled (and their commands ignored), so that every glyph of a file
// agrees with its header; their enabled states come back when the run ends
// or is stopped. CONVERT START/STOP, END and Verbose stay usable, and so do
// the read-only fields.
#include "dialog/callbacks.h"
#include "dialog/dlgwork.h"
#include "dialog/fontexport.h"
#include "dialog/glyphwindow.h"
#include "app/winmain.h"
#include "resources/resource.h"

static const UINT uDelayChoice = 500;   // after a choice or a click
static const UINT uDelayTyping = 1000;  // after typing in an edit

static short bDlgReady = 0;  // set at the end of WM_INITDIALOG
static short idTimer = 0;    // the last SetTimer result; 0 = no timer armed
static short nBusy = 0;      // while not 0, a firing refresh timer does nothing

// The controls that a run must not see change.
static const int aidRunLocked[] = {
    IDC_FONT,          IDC_DEFAULT,         IDC_XDOTS,           IDC_YDOTS,      IDC_WEIGHT,           IDC_PITCH,
    IDC_FAMILY,        IDC_OUTPREC,         IDC_QUALITY,         IDC_ITALIC,     IDC_SAMPLE,           IDC_CHARSET,
    IDC_ALPHA_CHARSET, IDC_HANKAKU_CHARSET, IDC_ZENKAKU_CHARSET, IDC_FIXEDPITCH, IDC_FIXEDPITCH_WIDTH, IDC_MYHEIGHT,
    IDC_MYTOP,         IDC_MYASCENT,        IDC_MYDESCENT,       IDC_PH,         IDC_FONTNAME,         IDC_RESX,
    IDC_RESY,          IDC_OUTDIR,          IDC_BACKSLASH,       IDC_BACKQUOTE,  IDC_XLFD_ALPHA,       IDC_XLFD_HANKAKU,
    IDC_XLFD_ZENKAKU,
};
static const int nRunLocked = (int)(sizeof(aidRunLocked) / sizeof(aidRunLocked[0]));
static BOOL abWasEnabled[sizeof(aidRunLocked) / sizeof(aidRunLocked[0])];
static BOOL bLocked = 0;

static int bRunLocked(int idControl) {
    for (int i = 0; i < nRunLocked; i++)
        if (aidRunLocked[i] == idControl) return 1;
    return 0;
}

// Disables the run-locked controls, remembering their enabled states; moves
// the focus off them to CONVERT START/STOP.
static void LockControls(HWND hDlg) {
    if (bLocked) return;
    HWND hwndFocus = GetFocus();
    int bFocusLocked = 0;
    for (int i = 0; i < nRunLocked; i++) {
        HWND hwnd = GetDlgItem(hDlg, aidRunLocked[i]);
        abWasEnabled[i] = IsWindowEnabled(hwnd) ? 1 : 0;
        if (hwnd != 0 && (hwnd == hwndFocus || IsChild(hwnd, hwndFocus))) bFocusLocked = 1;
    }
    if (bFocusLocked) SetFocus(GetDlgItem(hDlg, IDC_CONVERT));
    for (int i = 0; i < nRunLocked; i++) EnableWindow(GetDlgItem(hDlg, aidRunLocked[i]), FALSE);
    bLocked = 1;
}

// Gives the run-locked controls back the enabled states they had.
static void UnlockControls(HWND hDlg) {
    if (!bLocked) return;
    for (int i = 0; i < nRunLocked; i++) EnableWindow(GetDlgItem(hDlg, aidRunLocked[i]), abWasEnabled[i]);
    bLocked = 0;
}

// Starts the refresh timer over with the delay.
static void Rearm(HWND hDlg, UINT uDelay) {
    if (idTimer != 0) KillTimer(hDlg, IDT_REFRESH);
    idTimer = (short)SetTimer(hDlg, IDT_REFRESH, uDelay, 0);
}

static void StopTimer(HWND hDlg) {
    if (idTimer != 0) KillTimer(hDlg, IDT_REFRESH);
    idTimer = 0;
}

// Lowers the suppression counter; never below 0, so that a stray end of run
// cannot stop the refreshes for good.
static void LowerBusy() {
    if (nBusy > 0) nBusy--;
}

static void Refresh(HWND hDlg) {
    dlgwork.FromDlgBoxToDlgWork();
    InvalidateRect(hDlg, &dlgwork.rcInvalid, TRUE);
}

// Toggles a flag of dlgwork and shows it in its check box.
static void Toggle(HWND hDlg, int idControl, BOOL* pbFlag) {
    *pbFlag = *pbFlag ? 0 : 1;
    SendDlgItemMessage(hDlg, idControl, BM_SETCHECK, (WPARAM)*pbFlag, 0);
}

static BOOL OnInitDialog(HWND hDlg) {
    // A fresh dialog starts from the program's initial state.
    bDlgReady = 0;
    idTimer = 0;
    nBusy = 0;
    bLocked = 0;

    nBusy++;
    dlgwork.Setup(hDlg);
    dlgwork.Default();
    dlgwork.DefaultMyPitchAndHeight();
    dlgwork.FromDlgBoxToDlgWork();
    dlgwork.Default();
    LowerBusy();
    bDlgReady = 1;
    idTimer = (short)SetTimer(hDlg, IDT_REFRESH, uDelayChoice, 0);
    return 1;
}

// CONVERT START/STOP: starts a run after MakeFont's checks and question, or
// stops the running one after "Stop Conversion ?".
static void OnConvert(HWND hDlg) {
    if (!bConvert) {
        if (idTimer != 0) KillTimer(hDlg, IDT_REFRESH);
        int bAsked = dlgwork.MakeFont();
        if (!IsWindow(hDlg)) {
            // Destroyed while a question was open: no run may outlive it.
            if (bConvert) dlgwork.FontConvStop();
            return;
        }
        if (bAsked && bConvert) {
            nBusy++;
            LockControls(hDlg);
            InvalidateRect(hDlg, &dlgwork.rcInvalid, TRUE);
        }
        return;
    }

    int nAnswer = MessageBox(hDlg, "Stop Conversion ?", szAppName, MB_YESNO);
    if (!IsWindow(hDlg) || nAnswer != IDYES) return;
    if (bConvert) dlgwork.FontConvStop();
    UnlockControls(hDlg);
    Rearm(hDlg, uDelayChoice);
    LowerBusy();
}

static void OnConvertEnd(HWND hDlg) {
    EXPORT_AfterRun(hDlg);
    if (!IsWindow(hDlg)) return;
    GLYPHWINDOW_RunChanged();
    MessageBox(hDlg, "End of font conversion", szAppName, MB_OK);
    if (!IsWindow(hDlg)) return;
    // A new run may have begun while the message was open.
    if (!bConvert) UnlockControls(hDlg);
    Rearm(hDlg, uDelayChoice);
    LowerBusy();
}

// The command table. 1 for every identifier in it, whether or not its
// condition held; 0 for any other.
static BOOL OnCommand(HWND hDlg, WPARAM id, WORD wNotify) {
    if (bConvert && bRunLocked(id)) {
        // Disabled during a run; a command that arrives all the same is
        // refused. Identifiers outside the table still answer 0.
        switch (id) {
        case IDC_ALPHA_CHARSET:
        case IDC_HANKAKU_CHARSET:
        case IDC_ZENKAKU_CHARSET:
        case IDC_OUTDIR:
        case IDC_XLFD_ALPHA:
        case IDC_XLFD_HANKAKU:
        case IDC_XLFD_ZENKAKU: return 0;
        default: return 1;
        }
    }

    switch (id) {
    case IDCANCEL:
    case IDC_END: DestroyWindow(hDlg); return 1;

    case IDM_CONVERT_END: OnConvertEnd(hDlg); return 1;

    case IDC_FONT:
        if (bDlgReady && wNotify == CBN_SELCHANGE) {
            nBusy++;
            dlgwork.Default();
            LowerBusy();
            Rearm(hDlg, uDelayChoice);
        }
        return 1;

    case IDC_XDOTS:
    case IDC_YDOTS:
    case IDC_FIXEDPITCH_WIDTH:
    case IDC_MYTOP:
    case IDC_MYASCENT:
    case IDC_MYDESCENT:
    case IDC_FONTNAME:
    case IDC_RESX:
    case IDC_RESY:
        if (bDlgReady && wNotify == EN_CHANGE) Rearm(hDlg, uDelayTyping);
        return 1;

    case IDC_WEIGHT:
    case IDC_CHARSET:
    case IDC_PITCH:
    case IDC_FAMILY:
    case IDC_OUTPREC:
    case IDC_QUALITY:
        if (bDlgReady && wNotify == CBN_SELCHANGE) {
            dlgwork.FromDlgBoxToDlgWork();
            Rearm(hDlg, uDelayChoice);
        }
        return 1;

    case IDC_ITALIC:
        if (bDlgReady && wNotify == BN_CLICKED) {
            Toggle(hDlg, IDC_ITALIC, &dlgwork.bItalic);
            dlgwork.FromDlgBoxToDlgWork();
            Rearm(hDlg, uDelayChoice);
        }
        return 1;

    case IDC_DEFAULT:
        if (bDlgReady && wNotify == BN_CLICKED) {
            nBusy++;
            if (dlgwork.DefaultSize()) {
                dlgwork.Default();
                dlgwork.DefaultMyPitchAndHeight();
            }
            LowerBusy();
            Rearm(hDlg, uDelayChoice);
        }
        return 1;

    case IDC_SAMPLE:
        if (bDlgReady && (wNotify == CBN_SELCHANGE || wNotify == CBN_EDITCHANGE)) Rearm(hDlg, uDelayChoice);
        return 1;

    case IDC_FIXEDPITCH:
        if (wNotify == BN_CLICKED) {
            Toggle(hDlg, IDC_FIXEDPITCH, &dlgwork.bFixedPitch);
            Rearm(hDlg, uDelayChoice);
        }
        return 1;

    case IDC_MYHEIGHT:
        if (wNotify == BN_CLICKED) {
            Toggle(hDlg, IDC_MYHEIGHT, &dlgwork.bMyHeight);
            Rearm(hDlg, uDelayChoice);
        }
        return 1;

    case IDC_PH:
        // The edits' change notifications re-arm the timer.
        if (wNotify == BN_CLICKED) dlgwork.DefaultMyPitchAndHeight();
        return 1;

    case IDC_VERBOSE:
        if (wNotify == BN_CLICKED) Toggle(hDlg, IDC_VERBOSE, &dlgwork.bVerbose);
        return 1;

    case IDC_BACKSLASH:
        if (wNotify == BN_CLICKED) {
            Toggle(hDlg, IDC_BACKSLASH, &dlgwork.bBackSlash);
            Rearm(hDlg, uDelayChoice);
        }
        return 1;

    case IDC_BACKQUOTE:
        if (wNotify == BN_CLICKED) {
            Toggle(hDlg, IDC_BACKQUOTE, &dlgwork.bBackQuote);
            Rearm(hDlg, uDelayChoice);
        }
        return 1;

    case IDC_CONVERT:
        if (wNotify == BN_CLICKED) OnConvert(hDlg);
        return 1;
    }
    return 0;
}

static void OnPaint(HWND hDlg) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hDlg, &ps);
    if (IsIconic(hDlg)) DrawIcon(hdc, 2, 2, hMainIcon);
    else if (!bConvert) {
        dlgwork.ShowFontInfo();
        dlgwork.ShowSample(hdc);
    } else if (dlgwork.bVerbose) dlgwork.ShowConvFont(hdc);
    EndPaint(hDlg, &ps);
}

BOOL CALLBACK ROOTWNDPROC(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_INITDIALOG: return OnInitDialog(hDlg);

    case WM_COMMAND: return OnCommand(hDlg, wParam, HIWORD(lParam));

    case WM_SYSCOMMAND:
        if (wParam == IDM_ABOUT) {
            FARPROC lpProc = MakeProcInstance((FARPROC)ABOUTDLGPROC, hInstance);
            DialogBox(hInstance, "About", hDlg, (DLGPROC)lpProc);
            FreeProcInstance(lpProc);
            return 1;
        }
        if (GLYPHWINDOW_OnSysCommand(hDlg, wParam)) return 1;
        return EXPORT_OnSysCommand(hDlg, wParam);

    case WM_TIMER:
        KillTimer(hDlg, IDT_REFRESH);
        idTimer = 0;
        if (nBusy == 0 && !bConvert) Refresh(hDlg);
        return 1;

    case WM_PAINT: OnPaint(hDlg); return 0;

    case WM_CLOSE:
        if (bConvert) {
            dlgwork.FontConvStop();
            bConvert = 0;
        }
        StopTimer(hDlg);
        DestroyWindow(hDlg);
        return 0;

    case WM_DESTROY:
        if (bConvert) {
            dlgwork.FontConvStop();
            bConvert = 0;
        }
        StopTimer(hDlg);
        dlgwork.SaveInfo();
        PostQuitMessage(0);
        hWndRoot = 0;
        return 0;
    }
    return 0;
}

BOOL CALLBACK ABOUTDLGPROC(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_INITDIALOG: return 1;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(hDlg, 1);
            return 1;
        }
        return 0;
    }
    return 0;
}
