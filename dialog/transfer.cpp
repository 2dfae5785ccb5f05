// transfer.cpp: moving the settings between the main dialog's controls and
// dlgwork: the first filling, the defaults of the selected font, and the
// transfer from the dialog that judges the values into bValid and rebuilds
// the LOGFONT, the rasterizer, the preview layout and the output names.
#include "dialog/dlgwork.h"
#include "app/winmain.h"
#include "dialog/preview.h"
#include "resources/resource.h"

// Fills the record and every control for the dialog hDlgNew: the font list,
// the option boxes, the five flags (all 1), the remembered cell size, output
// name and directory, resolutions 75 and empty XLFD names, and the limits.
// With no font selectable it shows "Font is NOT selected !" and goes on.
void DLGWORK::Setup(HWND hDlgNew) {
    hDlg = hDlgNew;

    FONT_LIST_Setup();
    GetFont();

    VAL_STR_Setup(aWeightList, 10, IDC_WEIGHT);
    VAL_STR_Setup(aCharSetList, 5, IDC_CHARSET);
    VAL_STR_Setup(aPitchList, 3, IDC_PITCH);
    VAL_STR_Setup(aFamilyList, 6, IDC_FAMILY);
    VAL_STR_Setup(aOutPrecList, 8, IDC_OUTPREC);
    VAL_STR_Setup(aQualityList, 3, IDC_QUALITY);
    VAL_STR_Setup(aSampleList, 26, IDC_SAMPLE);
    VAL_STR_Select(aSampleList, 26, IDC_SAMPLE, 0);
    VAL_STR_Setup(aCharSetList, 6, IDC_ALPHA_CHARSET);
    VAL_STR_Setup(aCharSetList, 6, IDC_HANKAKU_CHARSET);
    VAL_STR_Setup(aCharSetList, 6, IDC_ZENKAKU_CHARSET);

    bFixedPitch = 1;
    bMyHeight = 1;
    bVerbose = 1;
    bBackSlash = 1;
    bBackQuote = 1;

    nWidth = (short)GetPrivateProfileInt("FONT", "X(dots)", 9, szIniFileName);
    nHeight = (short)GetPrivateProfileInt("FONT", "Y(dots)", 18, szIniFileName);
    GetPrivateProfileString("MAIN", "FontName", "noname", szFontName, sizeof(szFontName), szIniFileName);
    GetPrivateProfileString("MAIN", "OutDir", "c:\\", szOutDir, sizeof(szOutDir), szIniFileName);

    nResX = 75;
    nResY = 75;
    for (int i = 0; i < 3; i++) {
        xlfd[i].nResolutionX = 75;
        xlfd[i].nResolutionY = 75;
        xlfd[i].szXlfd[0] = '\0';
    }

    SetDlgItemInt(hDlg, IDC_XDOTS, (UINT)(WORD)nWidth, FALSE);
    SetDlgItemInt(hDlg, IDC_YDOTS, (UINT)(WORD)nHeight, FALSE);
    SendDlgItemMessage(hDlg, IDC_FIXEDPITCH, BM_SETCHECK, (WPARAM)bFixedPitch, 0);
    SendDlgItemMessage(hDlg, IDC_MYHEIGHT, BM_SETCHECK, (WPARAM)bMyHeight, 0);
    SendDlgItemMessage(hDlg, IDC_VERBOSE, BM_SETCHECK, (WPARAM)bVerbose, 0);
    SetDlgItemText(hDlg, IDC_FONTNAME, szFontName);
    SetDlgItemText(hDlg, IDC_OUTDIR, szOutDir);
    SetDlgItemInt(hDlg, IDC_RESX, (UINT)(WORD)nResX, FALSE);
    SetDlgItemInt(hDlg, IDC_RESY, (UINT)(WORD)nResY, FALSE);
    SendDlgItemMessage(hDlg, IDC_BACKSLASH, BM_SETCHECK, (WPARAM)bBackSlash, 0);
    SendDlgItemMessage(hDlg, IDC_BACKQUOTE, BM_SETCHECK, (WPARAM)bBackQuote, 0);
    SetDlgItemText(hDlg, IDC_XLFD_ALPHA, xlfd[XLFD_CHARSET_ALPHA].szXlfd);
    SetDlgItemText(hDlg, IDC_XLFD_HANKAKU, xlfd[XLFD_CHARSET_HANKAKU].szXlfd);
    SetDlgItemText(hDlg, IDC_XLFD_ZENKAKU, xlfd[XLFD_CHARSET_ZENKAKU].szXlfd);

    SendDlgItemMessage(hDlg, IDC_SAMPLE, CB_LIMITTEXT, 256, 0);
    SendDlgItemMessage(hDlg, IDC_FONTNAME, EM_LIMITTEXT, 8, 0);
    SendDlgItemMessage(hDlg, IDC_XLFD_ALPHA, EM_LIMITTEXT, 255, 0);
    SendDlgItemMessage(hDlg, IDC_XLFD_HANKAKU, EM_LIMITTEXT, 255, 0);
    SendDlgItemMessage(hDlg, IDC_XLFD_ZENKAKU, EM_LIMITTEXT, 255, 0);
}

// Takes weight, italic, pitch, family, precision, quality and the preview
// charset from the selected font and shows them; selects the per-file
// charsets from the rasterizer's charset tests as they stand. 0 (after
// "Font is NOT selected !") when no font is selected, else 1.
int DLGWORK::Default() {
    if (!GetFont()) return 0;

    const LOGFONT& lfFont = pFont->lf;
    nWeight = lfFont.lfWeight;
    bItalic = (BOOL)(BYTE)lfFont.lfItalic;
    nPitch = (short)(lfFont.lfPitchAndFamily & 0x03);
    nFamily = (short)(lfFont.lfPitchAndFamily & 0xF0);
    nOutPrec = (short)(BYTE)lfFont.lfOutPrecision;
    nQuality = (short)(BYTE)lfFont.lfQuality;
    nCharSet = (short)(BYTE)lfFont.lfCharSet;

    VAL_STR_Select(aWeightList, 10, IDC_WEIGHT, nWeight);
    VAL_STR_Select(aCharSetList, 5, IDC_CHARSET, nCharSet);
    SendDlgItemMessage(hDlg, IDC_ITALIC, BM_SETCHECK, (WPARAM)bItalic, 0);
    VAL_STR_Select(aPitchList, 3, IDC_PITCH, nPitch);
    VAL_STR_Select(aFamilyList, 6, IDC_FAMILY, nFamily);
    VAL_STR_Select(aOutPrecList, 8, IDC_OUTPREC, nOutPrec);
    VAL_STR_Select(aQualityList, 3, IDC_QUALITY, nQuality);

    VAL_STR_Select(aCharSetList, 6, IDC_ALPHA_CHARSET, fcwork.bHasANSICharSet ? 0 : -1);
    VAL_STR_Select(aCharSetList, 6, IDC_HANKAKU_CHARSET, fcwork.bHasSHIFTJISCharSet ? 128 : -1);
    VAL_STR_Select(aCharSetList, 6, IDC_ZENKAKU_CHARSET, fcwork.bHasSHIFTJISCharSet ? 128 : -1);
    return 1;
}

// X(dots) and Y(dots) from the selected font's average width and height,
// into the record and the edits. 0 when no font is selected, else 1.
int DLGWORK::DefaultSize() {
    if (!GetFont()) return 0;
    nHeight = pFont->tm.tmHeight;
    nWidth = pFont->tm.tmAveCharWidth;
    SetDlgItemInt(hDlg, IDC_XDOTS, (UINT)(WORD)nWidth, FALSE);
    SetDlgItemInt(hDlg, IDC_YDOTS, (UINT)(WORD)nHeight, FALSE);
    return 1;
}

// The fixed pitch from the record's width, top 0, ascent the record's
// height, descent 0; shows them. Needs no font; always 1.
int DLGWORK::DefaultMyPitchAndHeight() {
    nFixedPitch = nWidth;
    SetDlgItemInt(hDlg, IDC_FIXEDPITCH_WIDTH, (UINT)(WORD)nFixedPitch, FALSE);
    nMyTop = 0;
    nMyAscent = nHeight;
    nMyDescent = 0;
    nMyHeight = (short)(nMyAscent + nMyDescent);
    SetDlgItemInt(hDlg, IDC_MYTOP, (UINT)(WORD)nMyTop, TRUE);
    SetDlgItemInt(hDlg, IDC_MYASCENT, (UINT)(WORD)nMyAscent, FALSE);
    SetDlgItemInt(hDlg, IDC_MYDESCENT, (UINT)(WORD)nMyDescent, FALSE);
    return 1;
}

// Reads an unsigned number edit into *pnValue (16 bits, as the dialog
// reports it, 0 for no number); 0 when the text was no number or the value
// is outside nMin to nMax.
static int ReadUnsignedInRange(HWND hDlg, int idControl, short* pnValue, int nMin, int nMax) {
    BOOL bTranslated = FALSE;
    *pnValue = (short)GetDlgItemInt(hDlg, idControl, &bTranslated, FALSE);
    return bTranslated && *pnValue >= nMin && *pnValue <= nMax;
}

// Reads every control into the record; bValid ends 1 only when a font is
// selected and every number is in range (widths, heights and pitch 1 to
// 255, ascent + descent 1 to 255, top any signed number). Then sets the
// rasterizer up, rebuilds the output file names and the XLFD names. Returns
// bValid; with no font selected, 0 at once after "Font is NOT selected !".
int DLGWORK::FromDlgBoxToDlgWork() {
    if (!GetFont()) return 0;

    if (!ReadUnsignedInRange(hDlg, IDC_XDOTS, &nWidth, 1, 255)) bValid = 0;
    if (!ReadUnsignedInRange(hDlg, IDC_YDOTS, &nHeight, 1, 255)) bValid = 0;

    nWeight = (short)VAL_STR_Selected(aWeightList, 10, IDC_WEIGHT);
    nPitch = (short)VAL_STR_Selected(aPitchList, 3, IDC_PITCH);
    nFamily = (short)VAL_STR_Selected(aFamilyList, 6, IDC_FAMILY);
    nOutPrec = (short)VAL_STR_Selected(aOutPrecList, 8, IDC_OUTPREC);
    nQuality = (short)VAL_STR_Selected(aQualityList, 3, IDC_QUALITY);

    GetDlgItemText(hDlg, IDC_SAMPLE, szSample, sizeof(szSample));
    nCharSet = (short)VAL_STR_Selected(aCharSetList, 5, IDC_CHARSET);

    if (!ReadUnsignedInRange(hDlg, IDC_FIXEDPITCH_WIDTH, &nFixedPitch, 1, 255)) bValid = 0;

    BOOL bTranslated = FALSE;
    nMyTop = (short)GetDlgItemInt(hDlg, IDC_MYTOP, &bTranslated, TRUE);
    if (!bTranslated) bValid = 0;
    if (!ReadUnsignedInRange(hDlg, IDC_MYASCENT, &nMyAscent, -32768, 32767)) bValid = 0;
    if (!ReadUnsignedInRange(hDlg, IDC_MYDESCENT, &nMyDescent, -32768, 32767)) bValid = 0;
    nMyHeight = (short)(nMyAscent + nMyDescent);
    if (nMyHeight < 1 || nMyHeight > 255) bValid = 0;

    SetupFcwork();
    MakeFileName(0);
    XLFDDefault();
    return bValid;
}

// While bValid is set: builds lf from the selected font and the record's
// overrides, sets the rasterizer up for the sample and lays the preview
// out. While bValid is 0 nothing changes.
void DLGWORK::SetupFcwork() {
    if (!bValid || pFont == 0) return;

    lf = pFont->lf;
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfWeight = nWeight;
    lf.lfCharSet = LOBYTE(nCharSet);
    lf.lfItalic = LOBYTE(bItalic);
    lf.lfPitchAndFamily = LOBYTE(nPitch | nFamily);
    lf.lfOutPrecision = LOBYTE(nOutPrec);
    lf.lfQuality = LOBYTE(nQuality);

    fcwork.Setup(hDlg, &lf, lstrlen(szSample), bBackSlash, bBackQuote);
    PreviewLayout(this);
}
