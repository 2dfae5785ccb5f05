// glyphwindow.cpp: the Glyph table window (glyphwindow.h). The page is drawn
// once into a bitmap when it is chosen; WM_PAINT copies the part in view.
#include "dialog/glyphwindow.h"
#include "dialog/glyphtable.h"
#include "app/winmain.h"
#include "export/glyph_picture.h"
#include "resources/resource.h"

// Keeps one page of the open file as a bitmap, with its layout, scroll position and view rectangle
// in file-wide statics, which is why one window exists at a time. Choosing a row in the file box
// runs OpenSelected, which opens the file and has ShowPage render page 0. FitWindow must come
// after that, because it derives the view rectangle from the layout that ShowPage stored. Painting
// and scrolling then use just these statics, and the keys arrive through
// GLYPHWINDOW_IsDialogMessage, called from the message loop.
static const int cxMaxView = 1000;  // the largest table view, in pixels
static const int cyMaxView = 720;

static HWND hWndTable = 0;
static HBITMAP hbmPage = 0;         // the page in view
static int iPage = 0;               // its number, 0 on
// Kinds without a file get no row, so row and kind can differ: with files for kinds 0 and 2 only,
// row 1 holds kind 2. The box must keep its rows in the order they were added.
static int aiKind[SPECIMEN_KINDS];  // the kind of each row of the file box
static int nKinds = 0;
static int xScroll = 0, yScroll = 0;
static RECT rcView;  // where the table is shown, client coordinates
static GLYPHTABLE_LAYOUT layout;

void GLYPHWINDOW_AppendMenu(HMENU hMenu) { AppendMenu(hMenu, MF_STRING, IDM_GLYPHTABLE, "&Glyph table..."); }

HWND GLYPHWINDOW_Window(void) { return hWndTable; }

static void DropPage() {
    if (hbmPage != 0) DeleteObject(hbmPage);
    hbmPage = 0;
}

// Keeps the scroll position inside the page.
static void ClampScroll() {
    // The upper limit is applied before zero because it is negative when the page is smaller than
    // the view: a 600 pixel page in a 1000 pixel view gives -400, which the last tests bring back
    // to 0.
    int cxMore = layout.cxPage - (rcView.right - rcView.left);
    int cyMore = layout.cyPage - (rcView.bottom - rcView.top);
    if (xScroll > cxMore) xScroll = cxMore;
    if (yScroll > cyMore) yScroll = cyMore;
    if (xScroll < 0) xScroll = 0;
    if (yScroll < 0) yScroll = 0;
}

static void ShowPageText(HWND hDlg, const char* pszText) { SetDlgItemText(hDlg, IDC_GT_PAGE, pszText); }

// Draws page iNew of the open file and shows it.
static void ShowPage(HWND hDlg, int iNew) {
    // Numbers outside the file are pulled to its first or last page, so callers can pass iPage + 1
    // or iPage - 1 unchecked. The scroll position carries over from page to page.
    int nPages = SpecimenPages();
    if (nPages == 0) return;
    if (iNew < 0) iNew = 0;
    if (iNew >= nPages) iNew = nPages - 1;
    DropPage();
    iPage = iNew;
    GLYPHTABLE_Layout(&layout);
    hbmPage = GLYPHTABLE_Render(iPage);
    char szText[120], szFirst[16], szLast[16];
    SpecimenCodeText(SpecimenPageFirst(iPage), szFirst, sizeof(szFirst));
    SpecimenCodeText(SpecimenPageFirst(iPage) + 255, szLast, sizeof(szLast));
    // The last code is printed without its two-character prefix in a Unicode file, giving for
    // example U+3000-30FF.
    if (hbmPage == 0)
        snprintf(szText, sizeof(szText), "Page %d of %d: too large to show (%d x %d)", iPage + 1, nPages, layout.cxPage,
                 layout.cyPage);
    else
        snprintf(szText, sizeof(szText), "Page %d of %d (%s-%s); Page Up, Page Down", iPage + 1, nPages, szFirst,
                 szLast + (SpecimenUnicode() ? 2 : 0));
    ShowPageText(hDlg, szText);
    ClampScroll();
    InvalidateRect(hDlg, &rcView, TRUE);
}

// Opens the file of the file box's selected row, and shows its first page.
static void OpenSelected(HWND hDlg) {
    static char szRanges[8192];
    char szError[300];
    int nRow = (int)SendDlgItemMessage(hDlg, IDC_GT_FILE, CB_GETCURSEL, 0, 0);
    // The old page goes before the new file is tried, so a failed open leaves an empty view and
    // not a picture of another file.
    DropPage();
    xScroll = yScroll = 0;
    InvalidateRect(hDlg, &rcView, TRUE);
    if (nRow < 0 || nRow >= nKinds || !SpecimenOpen(aiKind[nRow], szError, sizeof(szError))) {
        // The wide field below says why.
        ShowPageText(hDlg, "");
        SetDlgItemText(hDlg, IDC_GT_RANGES,
                       nKinds == 0 ? "The last run wrote no files: convert a font first" : szError);
        return;
    }
    // snprintf returns the length the whole text would need; if the name does not fit, cb returns
    // to 0 and the ranges are written over it.
    int cb = snprintf(szRanges, sizeof(szRanges), "%s holds ", SpecimenName());
    if (cb < 0 || cb >= (int)sizeof(szRanges)) cb = 0;
    int nAll = SpecimenRanges(szRanges + cb, (int)sizeof(szRanges) - cb);
    // A text that fills the buffer ends in three dots, at indexes 8187 to 8189, with the
    // terminator at 8190.
    if (cb + nAll >= (int)sizeof(szRanges) - 1) lstrcpy(szRanges + sizeof(szRanges) - 5, "...");
    SetDlgItemText(hDlg, IDC_GT_RANGES, szRanges);
    ShowPage(hDlg, 0);
}

// Fills the file box with the files of the last run.
static void FillFiles(HWND hDlg) {
    SendDlgItemMessage(hDlg, IDC_GT_FILE, CB_RESETCONTENT, 0, 0);
    nKinds = 0;
    for (int i = 0; i < SPECIMEN_KINDS; i++) {
        char szPath[300];
        if (!SpecimenRunFile(i, szPath, sizeof(szPath))) continue;
        const char* pszName = strrchr(szPath, '/');
        SendDlgItemMessage(hDlg, IDC_GT_FILE, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)(pszName ? pszName + 1 : szPath));
        aiKind[nKinds++] = i;
    }
    EnableWindow(GetDlgItem(hDlg, IDC_GT_FILE), nKinds > 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the file has to be opened by a direct call.
    SendDlgItemMessage(hDlg, IDC_GT_FILE, CB_SETCURSEL, 0, 0);
    OpenSelected(hDlg);
}

// Sizes the window to the view the page needs, up to cxMaxView x cyMaxView.
static void FitWindow(HWND hDlg) {
    RECT rcWindow, rcClient, rcRanges;
    GetWindowRect(hDlg, &rcWindow);
    GetClientRect(hDlg, &rcClient);
    GetWindowRect(GetDlgItem(hDlg, IDC_GT_RANGES), &rcRanges);
    POINT pt = {rcRanges.left, rcRanges.bottom};
    ScreenToClient(hDlg, &pt);
    int cxView = layout.cxPage < cxMaxView ? layout.cxPage : cxMaxView;
    int cyView = layout.cyPage < cyMaxView ? layout.cyPage : cyMaxView;
    // The view is at least as wide as the present client area, so the window can grow wider but
    // does not shrink in width when a narrower file is chosen; its height follows the page both
    // ways.
    if (cxView < rcClient.right) cxView = rcClient.right;
    SetRect(&rcView, 0, pt.y + 4, cxView, pt.y + 4 + cyView);
    // MoveWindow takes the outer size, so the frame and caption, the difference between window and
    // client area, are added back.
    int cxFrame = (rcWindow.right - rcWindow.left) - rcClient.right;
    int cyFrame = (rcWindow.bottom - rcWindow.top) - rcClient.bottom;
    MoveWindow(hDlg, rcWindow.left, rcWindow.top, cxView + cxFrame, rcView.bottom + cyFrame, TRUE);
    ClampScroll();
}

static void OnPaint(HWND hDlg) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hDlg, &ps);
    if (hbmPage != 0) {
        HDC hdcMem = CreateCompatibleDC(hdc);
        HGDIOBJ hOld = SelectObject(hdcMem, hbmPage);
        BitBlt(hdc, rcView.left, rcView.top, rcView.right - rcView.left, rcView.bottom - rcView.top, hdcMem, xScroll,
               yScroll, SRCCOPY);
        SelectObject(hdcMem, hOld);
        DeleteDC(hdcMem);
    }
    EndPaint(hDlg, &ps);
}

static void Scroll(HWND hDlg, int dx, int dy) {
    int x = xScroll, y = yScroll;
    xScroll += dx;
    yScroll += dy;
    ClampScroll();
    // A key pressed at the page's edge changes nothing after clamping and causes no repaint.
    if (x != xScroll || y != yScroll) InvalidateRect(hDlg, &rcView, FALSE);
}

static BOOL CALLBACK GLYPHTABLEDLGPROC(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_INITDIALOG:
        hWndTable = hDlg;
        FillFiles(hDlg);
        FitWindow(hDlg);
        return 1;
    case WM_COMMAND:
        if (wParam == IDCANCEL) {
            DestroyWindow(hDlg);
            return 1;
        }
        if (wParam == IDC_GT_FILE && HIWORD(lParam) == CBN_SELCHANGE) {
            OpenSelected(hDlg);
            FitWindow(hDlg);
            return 1;
        }
        return 0;
    case WM_PAINT: OnPaint(hDlg); return 0;
    // Clearing the handle here makes the other entry points treat the window as closed, and the
    // next menu command creates a new one.
    case WM_DESTROY:
        DropPage();
        hWndTable = 0;
        return 0;
    }
    return 0;
}

BOOL GLYPHWINDOW_OnSysCommand(HWND hDlg, WPARAM idCommand) {
    if (idCommand != IDM_GLYPHTABLE) return 0;
    if (hWndTable != 0) {
        ShowWindow(hWndTable, SW_SHOW);
        SetFocus(hWndTable);
        return 1;
    }
    HWND hTable = CreateDialog(hInstance, "GlyphTable", hDlg, (DLGPROC)GLYPHTABLEDLGPROC);
    if (hTable == 0) {
        MessageBox(hDlg, "Can't make window", szAppName, MB_ICONSTOP | MB_OK);
        return 1;
    }
    ShowWindow(hTable, SW_SHOW);
    HWND hFirst = GetNextDlgTabItem(hTable, 0, FALSE);
    SetFocus(hFirst ? hFirst : hTable);
    return 1;
}

BOOL GLYPHWINDOW_IsDialogMessage(MSG* pMsg) {
    if (hWndTable == 0 || (pMsg->hwnd != hWndTable && !IsChild(hWndTable, pMsg->hwnd))) return 0;
    // A negative key state means Alt is down; such keys, and those pressed while the file list is
    // dropped down, stay with the dialog.
    if (pMsg->message == WM_KEYDOWN && GetKeyState(VK_MENU) >= 0 &&
        !SendDlgItemMessage(hWndTable, IDC_GT_FILE, CB_GETDROPPEDSTATE, 0, 0)) {
        int nRowStep = layout.nCellH, nColumnStep = layout.nCellW;
        switch (pMsg->wParam) {
        case VK_NEXT: ShowPage(hWndTable, iPage + 1); return 1;
        case VK_PRIOR: ShowPage(hWndTable, iPage - 1); return 1;
        }
        // In the ranges field the other keys move through its text.
        if (GetFocus() == GetDlgItem(hWndTable, IDC_GT_RANGES)) return IsDialogMessage(hWndTable, pMsg);
        switch (pMsg->wParam) {
        case VK_DOWN: Scroll(hWndTable, 0, nRowStep); return 1;
        case VK_UP: Scroll(hWndTable, 0, -nRowStep); return 1;
        case VK_RIGHT: Scroll(hWndTable, nColumnStep, 0); return 1;
        case VK_LEFT: Scroll(hWndTable, -nColumnStep, 0); return 1;
        // Moving by the whole page size overshoots on purpose; ClampScroll stops at the corner.
        case VK_HOME: Scroll(hWndTable, -layout.cxPage, -layout.cyPage); return 1;
        case VK_END: Scroll(hWndTable, layout.cxPage, layout.cyPage); return 1;
        }
    }
    return IsDialogMessage(hWndTable, pMsg);
}

void GLYPHWINDOW_RunChanged(void) {
    // A closed window needs no refresh, since opening it fills the box anew. An open one returns
    // to the first file and its first page.
    if (hWndTable == 0) return;
    FillFiles(hWndTable);
    FitWindow(hWndTable);
}
