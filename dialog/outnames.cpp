// outnames.cpp: the operations between the dialog and a conversion run: the
// default XLFD names of every refresh, the output base name and directory
// with their validators, the three output file names, and the checks and
// the question before a run starts.
#include "dialog/dlgwork.h"
#include "dialog/fontexport.h"
#include "app/winmain.h"
#include "resources/resource.h"

const char szFontNameChars[] = "abcdefghijklmnopqrstuvwxyz0123456789$&#%'-@_^(){}~!";
const char szOutDirChars[] = "abcdefghijklmnopqrstuvwxyz0123456789$&#%'-@_^(){}~!:.\\";

// The control of each file's XLFD name and of its file name, by XLFD_CHARSET.
static const int aidXlfd[3] = {IDC_XLFD_ALPHA, IDC_XLFD_HANKAKU, IDC_XLFD_ZENKAKU};
static const int aidFileName[3] = {IDC_FILE_ALPHA, IDC_FILE_HANKAKU, IDC_FILE_ZENKAKU};

// Bytes 0x09 to 0x0D and the blank; nothing of 0x80 or above.
static int bWhite(char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Removes leading white space and lower-cases A to Z, in place.
static void TrimAndLower(char* psz) {
    char* p = psz;
    while (*p != '\0' && bWhite(*p)) p++;
    if (p != psz) memmove(psz, p, strlen(p) + 1);
    for (p = psz; *p != '\0'; p++)
        if (*p >= 'A' && *p <= 'Z') *p = (char)(*p - 'A' + 'a');
}

// Length of the initial run of characters from pszAllowed.
static int RunLength(const char* psz, const char* pszAllowed) {
    int n = 0;
    while (psz[n] != '\0' && strchr(pszAllowed, psz[n]) != 0) n++;
    return n;
}

// After a run of n allowed characters: 1 when the text ends there or white
// space follows (the text is then cut there), 0 for any other character.
static int bEndsAfterRun(char* psz, int n) {
    if (psz[n] == '\0') return 1;
    if (!bWhite(psz[n])) return 0;
    psz[n] = '\0';
    return 1;
}

// The output base name, cleaned in place (leading white space removed, lower
// case, cut at white space). 1 when it is 1 to 8 allowed characters.
static int bValidFontName(char* psz) {
    TrimAndLower(psz);
    int n = RunLength(psz, szFontNameChars);
    if (n < 1 || n > 8) return 0;
    return bEndsAfterRun(psz, n);
}

// The output directory in a buffer of cbDir bytes, cleaned in place like the
// base name; a non-empty directory gets a closing back-slash unless it ends
// in one or in a colon. 1 when valid (an empty directory is); 0 also when
// the back-slash would not fit the buffer.
static int bValidOutDir(char* psz, int cbDir) {
    TrimAndLower(psz);
    int n = RunLength(psz, szOutDirChars);
    if (!bEndsAfterRun(psz, n)) return 0;
    if (n >= 1 && psz[n - 1] != '\\' && psz[n - 1] != ':') {
        if (n + 1 > cbDir - 1) return 0;
        psz[n] = '\\';
        psz[n + 1] = '\0';
    }
    return 1;
}

// The two height characters of the file names: 8 -> "08", 123 -> "c3".
static void HeightChars(int nHeight, char* pc1, char* pc2) {
    int nTens = nHeight / 10;
    *pc1 = (char)(nHeight < 100 ? '0' + nTens : 'a' + (nTens - 10));
    *pc2 = (char)('0' + nHeight % 10);
}

// The record's numbers as a transfer judges them. A change of font marks the
// record valid before its numbers are read again, so a start in between
// must not trust bValid alone.
static int bNumbersInRange(const DLGWORK* p) {
    return p->nWidth >= 1 && p->nWidth <= 255 && p->nHeight >= 1 && p->nHeight <= 255 && p->nFixedPitch >= 1 &&
           p->nFixedPitch <= 255 && p->nMyHeight >= 1 && p->nMyHeight <= 255;
}

static void ShowStop(HWND hDlg, const char* pszText) { MessageBox(hDlg, pszText, szAppName, MB_ICONSTOP | MB_OK); }

// Reads the resolutions into the record and the three XLFD records; while
// bValid is set, rebuilds the three default names from the realised font
// and shows them, else empties the three XLFD edits.
void DLGWORK::XLFDDefault() {
    BOOL bTranslated = FALSE;
    nResX = (short)GetDlgItemInt(hDlg, IDC_RESX, &bTranslated, FALSE);
    nResY = (short)GetDlgItemInt(hDlg, IDC_RESY, &bTranslated, FALSE);
    for (int i = 0; i < 3; i++) {
        xlfd[i].nResolutionX = nResX;
        xlfd[i].nResolutionY = nResY;
    }

    if (!bValid) {
        for (int i = 0; i < 3; i++) SetDlgItemText(hDlg, aidXlfd[i], "");
        return;
    }

    int bFixed = bFixedPitch ? 1 : 0;
    int nCharWidth = bFixedPitch ? nFixedPitch : fcwork.tm.tmAveCharWidth;
    int nPixelHeight = bMyHeight ? nMyHeight : fcwork.tm.tmHeight;
    // MakeDefault gives the point size 0 for a vertical resolution of 0.
    for (int i = 0; i < 3; i++)
        xlfd[i].MakeDefault((XLFD_CHARSET)i, &fcwork.lf, &fcwork.tm, bFixed, nCharWidth, nPixelHeight);
    for (int i = 0; i < 3; i++) SetDlgItemText(hDlg, aidXlfd[i], xlfd[i].szXlfd);
}

// Reads and cleans the base name and the directory and, while bValid is
// set, builds and shows the three file names (empty names otherwise). 1
// when name, directory and font parameters are valid. With bShowErrors the
// first bad entry is shown ("Font name is not valid", "Output directory
// name is not valid") and ends it with 0 before the names are touched.
int DLGWORK::MakeFileName(int bShowErrors) {
    int nResult = 1;

    GetDlgItemText(hDlg, IDC_FONTNAME, szFontName, sizeof(szFontName));
    if (!bValidFontName(szFontName)) {
        if (bShowErrors) {
            ShowStop(hDlg, "Font name is not valid");
            return 0;
        }
        nResult = 0;
    }

    GetDlgItemText(hDlg, IDC_OUTDIR, szOutDir, sizeof(szOutDir));
    if (!bValidOutDir(szOutDir, sizeof(szOutDir))) {
        if (bShowErrors) {
            ShowStop(hDlg, "Output directory name is not valid");
            return 0;
        }
        nResult = 0;
    }

    if (bValid) {
        int nFileHeight = bMyHeight ? nMyHeight : fcwork.tm.tmHeight;
        char c1, c2;
        HeightChars(nFileHeight, &c1, &c2);
        snprintf(aszFileName[XLFD_CHARSET_ALPHA], sizeof(aszFileName[0]), "%s.a%c%c", szFontName, c1, c2);
        snprintf(aszFileName[XLFD_CHARSET_HANKAKU], sizeof(aszFileName[0]), "%s.r%c%c", szFontName, c1, c2);
        snprintf(aszFileName[XLFD_CHARSET_ZENKAKU], sizeof(aszFileName[0]), "%s.k%c%c", szFontName, c1, c2);
    } else {
        for (int i = 0; i < 3; i++) aszFileName[i][0] = '\0';
        nResult = 0;
    }

    for (int i = 0; i < 3; i++) SetDlgItemText(hDlg, aidFileName[i], aszFileName[i]);
    return nResult;
}

// Checks everything a run needs, in order, showing the first failure and
// returning 0: the font parameters (bValid, and the record's numbers in
// range), each used file's XLFD name, the base
// name and the directory. Then asks "Begin conversion ?" and on Yes begins
// the run (bConvert tells whether it did). 1 once the question was asked.
int DLGWORK::MakeFont() {
    if (!bValid || !bNumbersInRange(this)) {
        ShowStop(hDlg, "Font parameters are not valid");
        return 0;
    }

    nAlphaCharSet = (short)VAL_STR_Selected(aCharSetList, 6, IDC_ALPHA_CHARSET);
    nHankakuCharSet = (short)VAL_STR_Selected(aCharSetList, 6, IDC_HANKAKU_CHARSET);
    nZenkakuCharSet = (short)VAL_STR_Selected(aCharSetList, 6, IDC_ZENKAKU_CHARSET);

    for (int i = 0; i < 3; i++) GetDlgItemText(hDlg, aidXlfd[i], xlfd[i].szXlfd, sizeof(xlfd[i].szXlfd));

    static const char* const apszXlfdError[3] = {
        "XLFD for alphabet font is not valid",
        "XLFD for HANKAKU-KANA font is not valid",
        "XLFD for ZENKAKU font is not valid",
    };
    const short anCharSet[3] = {nAlphaCharSet, nHankakuCharSet, nZenkakuCharSet};
    for (int i = 0; i < 3; i++) {
        if (anCharSet[i] == -1) continue;
        // A name the file could not carry is refused like one that does not parse.
        if (!xlfd[i].Split() || !xlfd[i].bFitsBdf()) {
            ShowStop(hDlg, apszXlfdError[i]);
            return 0;
        }
    }

    if (!MakeFileName(1)) return 0;

    if (MessageBox(hDlg, "Begin conversion ?", szAppName, MB_YESNO) == IDYES) {
        FontConvBegin();
        EXPORT_RunBegun();
    }
    return 1;
}
