// fontinfo.cpp: the metrics of the font realised for the preview, as text in
// the read-only field IDC_FONTINFO.
#include "dialog/dlgwork.h"
#include "resources/resource.h"

// Replaces the field's text with 22 lines (each ended by CR LF) naming the
// rasterizer's face and metrics; empties it while bValid is 0. Values that
// no option table lists are named "? ? ? ?".
void DLGWORK::ShowFontInfo() {
    char szInfo[1024];
    szInfo[0] = '\0';
    if (bValid) {
        const TEXTMETRIC& tm = fcwork.tm;
        char szFace[LF_FACESIZE];
        memcpy(szFace, fcwork.lf.lfFaceName, sizeof(szFace));
        szFace[LF_FACESIZE - 1] = '\0';
        snprintf(szInfo, sizeof(szInfo),
                 "FaceName        : %s\r\n"
                 "Height          : %d\r\n"
                 "Ascent          : %d\r\n"
                 "Descent         : %d\r\n"
                 "InternalLeading : %d\r\n"
                 "ExternalLeading : %d\r\n"
                 "AveCharWidth    : %d\r\n"
                 "MaxCharWidth    : %d\r\n"
                 "Weight          : %d %s\r\n"
                 "Italic          : %d\r\n"
                 "Underlined      : %d\r\n"
                 "StruckOut       : %d\r\n"
                 "PitchAndFamily  : 0x%02x\r\n"
                 "  (Pitch)       : %s\r\n"
                 "  (Family)      : %s\r\n"
                 "CharSet         : 0x%02x %s\r\n"
                 "Overhang        : %d\r\n"
                 "DigitizedAspect : X:Y = %d:%d\r\n"
                 "FirstChar       : 0x%02x\r\n"
                 "LastChar        : 0x%02x\r\n"
                 "DefaultChar     : 0x%02x\r\n"
                 "BreakChar       : 0x%02x\r\n",
                 szFace, tm.tmHeight, tm.tmAscent, tm.tmDescent, tm.tmInternalLeading, tm.tmExternalLeading,
                 tm.tmAveCharWidth, tm.tmMaxCharWidth, tm.tmWeight, VAL_STR_ToStr(aWeightList, 10, tm.tmWeight),
                 (unsigned)tm.tmItalic, (unsigned)tm.tmUnderlined, (unsigned)tm.tmStruckOut,
                 (unsigned)tm.tmPitchAndFamily, VAL_STR_ToStr(aPitchList, 3, tm.tmPitchAndFamily & 0x03),
                 VAL_STR_ToStr(aFamilyList, 6, tm.tmPitchAndFamily & 0xF0), (unsigned)tm.tmCharSet,
                 VAL_STR_ToStr(aCharSetList, 5, tm.tmCharSet), tm.tmOverhang, tm.tmDigitizedAspectX,
                 tm.tmDigitizedAspectY, (unsigned)tm.tmFirstChar, (unsigned)tm.tmLastChar, (unsigned)tm.tmDefaultChar,
                 (unsigned)tm.tmBreakChar);
    }
    SendDlgItemMessage(hDlg, IDC_FONTINFO, WM_SETTEXT, 0, (LPARAM)szInfo);
}
