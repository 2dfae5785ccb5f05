// fontlist.cpp: the installed font families, enumerated once into
// dlgwork.pFontList, shown in the sorted font box IDC_FONT, and the mapping
// of the box's selection back to its record.
#include "dialog/dlgwork.h"
#include "app/winmain.h"
#include "dialog/callbacks.h"
#include "resources/resource.h"

// "標準ゴシック" in Shift-JIS: the family preselected without a settings file.
static const char szDefaultFontName[] = "\x95\x57\x8F\x80\x83\x53\x83\x56\x83\x62\x83\x4E";
static const char szTrueTypeSuffix[] = " (TrueType)";

// Called by the platform once per installed family: puts a new record at the
// head of dlgwork's list. Returns 1 to go on; 0 (ending the enumeration with
// the records obtained so far) when no memory is left for a record.
int CALLBACK ENUMFONTCALLBACK(const LOGFONT* lplf, const TEXTMETRIC* lptm, int nFontType, LPARAM lParam) {
    FONT_ITEM* pItem = (FONT_ITEM*)calloc(1, sizeof(FONT_ITEM));
    if (pItem == 0) return 0;
    pItem->pNext = dlgwork.pFontList;
    dlgwork.pFontList = pItem;
    pItem->lf = *lplf;
    pItem->tm = *lptm;  // only the TEXTMETRIC part of extended metrics
    pItem->nFontType = (short)nFontType;
    // A face name holds at most 31 characters, so name and suffix fit.
    pItem->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    lstrcpy(pItem->szName, pItem->lf.lfFaceName);
    if (nFontType & TRUETYPE_FONTTYPE) lstrcat(pItem->szName, szTrueTypeSuffix);
    return 1;
}

// Enumerates the families (once per process: a list already built is kept),
// fills IDC_FONT with their display names and selects the first entry that
// begins with the family remembered in the settings file, else entry 0.
void DLGWORK::FONT_LIST_Setup() {
    if (pFontList == 0) {
        HDC hDC = GetDC(hDlg);
        FARPROC lpProc = MakeProcInstance((FARPROC)ENUMFONTCALLBACK, hInstance);
        EnumFontFamilies(hDC, 0, (FONTENUMPROC)lpProc, 0);
        FreeProcInstance(lpProc);
        ReleaseDC(hDlg, hDC);
    }

    for (FONT_ITEM* p = pFontList; p != 0; p = p->pNext)
        SendDlgItemMessage(hDlg, IDC_FONT, CB_ADDSTRING, 0, (LPARAM)p->szName);

    char szName[256];
    GetPrivateProfileString("FONT", "FontName", szDefaultFontName, szName, sizeof(szName), szIniFileName);
    if (SendDlgItemMessage(hDlg, IDC_FONT, CB_SELECTSTRING, 0, (LPARAM)szName) == CB_ERR)
        SendDlgItemMessage(hDlg, IDC_FONT, CB_SETCURSEL, 0, 0);
}

// The record whose display name equals the selected entry's text; null when
// nothing is selected or no record has that name (the newest record wins
// between equal names).
FONT_ITEM* DLGWORK::FONT_LIST_GetCurSel() {
    LRESULT lIndex = SendDlgItemMessage(hDlg, IDC_FONT, CB_GETCURSEL, 0, 0);
    if (lIndex == CB_ERR) return 0;
    char szName[48];
    szName[0] = '\0';
    // A display name has at most 42 characters; a longer entry (not one of
    // ours) is not read past the buffer.
    if (SendDlgItemMessage(hDlg, IDC_FONT, CB_GETLBTEXTLEN, (WPARAM)lIndex, 0) >= (LRESULT)sizeof(szName)) return 0;
    SendDlgItemMessage(hDlg, IDC_FONT, CB_GETLBTEXT, (WPARAM)lIndex, (LPARAM)szName);
    for (FONT_ITEM* p = pFontList; p != 0; p = p->pNext)
        if (lstrcmp(p->szName, szName) == 0) return p;
    return 0;
}

// Sets pFont from the box. 1 and bValid 1 when a font is selected; else
// "Font is NOT selected !", bValid 0 and 0.
int DLGWORK::GetFont() {
    pFont = FONT_LIST_GetCurSel();
    if (pFont == 0) {
        MessageBox(hDlg, "Font is NOT selected !", szAppName, MB_ICONSTOP | MB_OK);
        bValid = 0;
        return 0;
    }
    bValid = 1;
    return 1;
}
