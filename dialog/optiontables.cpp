// optiontables.cpp: the option tables of the main dialog and the four
// operations that connect a table with a combo box. A table's row index is
// the row index of every box filled from it, so these boxes never sort.
#include "dialog/dlgwork.h"

const VAL_STR aWeightList[10] = {
    {0, "DEFAULT(0)"},       {100, "THIN(100)"},   {200, "EXTRALIGHT(200)"}, {300, "LIGHT(300)"},
    {400, "NORMAL(400)"},    {500, "MEDIUM(500)"}, {600, "SEMIBOLD(600)"},   {700, "BOLD(700)"},
    {800, "EXTRABOLD(800)"}, {900, "BLACK(900)"},
};

// The last row is the program's own: in a per-file box it means that the
// file is not written. The preview box uses only the first five rows.
const VAL_STR aCharSetList[6] = {
    {0, "ANSI"}, {1, "DEFAULT"}, {2, "SYMBOL"}, {128, "SHIFTJIS"}, {255, "OEM"}, {-1, "(NONE)"},
};

const VAL_STR aPitchList[3] = {
    {0, "DEFAULT"},
    {1, "FIXED"},
    {2, "VARIABLE"},
};

// Alphabetical, not in numeric order.
const VAL_STR aFamilyList[6] = {
    {0x50, "DECORATIVE"}, {0x00, "DONTCARE"}, {0x30, "MODERN"}, {0x10, "ROMAN"}, {0x40, "SCRIPT"}, {0x20, "SWISS"},
};

const VAL_STR aOutPrecList[8] = {
    {2, "CHARACTER_PRECIS"}, {0, "DEFAULT_PRECIS"}, {5, "DEVICE_PRECIS"}, {6, "RASTER_PRECIS"},
    {1, "STRING_PRECIS"},    {3, "STROKE_PRECIS"},  {4, "TT_PRECIS"},     {7, "TT_ONLY_PRECIS"},
};

const VAL_STR aQualityList[3] = {
    {0, "DEFAULT_QUALITY"},
    {1, "DRAFT_QUALITY"},
    {2, "PROOF_QUALITY"},
};

// Eight bytes each, Shift-JIS where Japanese. Rows 14 to 25 together hold
// every byte from 0xA0 to 0xFF in ascending order.
const VAL_STR aSampleList[26] = {
    {0, "ABCDEFGH"},
    {1, "abcdefgh"},
    {2, "12345678"},
    {3, "+-*/(){}"},
    {4, "`AB'/t\\n"},                         // back-slash then the letter n
    {5, "\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8"},  // half-width katakana
    {6, "\x82\xA0\x82\xA2\x82\xA4\x82\xA6"},  // hiragana a i u e
    {7, "\x83\x41\x83\x43\x83\x45\x83\x47"},  // katakana a i u e
    {8, "\x8A\xBF\x8E\x9A\x95\x5C\x8E\xA6"},  // kanji hyouji: holds 0x5C as a trail byte
    {9, "\x89\xA7\x8C\x7A\x97\x79\xEA\xA3"},
    {10, "\x82\x60\x82\x61\x82\x62\x82\x63"},  // full-width A B C D
    {11, "\x82\x81\x82\x82\x82\x83\x82\x84"},  // full-width a b c d
    {12, "\x82\x50\x82\x51\x82\x52\x82\x53"},  // full-width 1 2 3 4
    {13, "\x81\x7B\x81\x96\x81\x69\x81\x6A"},  // full-width + * ( )
    {14, "\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7"},
    {15, "\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF"},
    {16, "\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7"},
    {17, "\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF"},
    {18, "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7"},
    {19, "\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"},
    {20, "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7"},
    {21, "\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"},
    {22, "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7"},
    {23, "\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"},
    {24, "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7"},
    {25, "\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF"},
};

// Appends rows 0 to nCount - 1 to the box, in row order; does not empty it.
void DLGWORK::VAL_STR_Setup(const VAL_STR* pTable, int nCount, int idControl) {
    for (int i = 0; i < nCount; i++) SendDlgItemMessage(hDlg, idControl, CB_ADDSTRING, 0, (LPARAM)pTable[i].pszString);
}

// The string of the first row carrying nValue, or "? ? ? ?" when none does.
const char* DLGWORK::VAL_STR_ToStr(const VAL_STR* pTable, int nCount, int nValue) {
    for (int i = 0; i < nCount; i++)
        if (pTable[i].nValue == nValue) return pTable[i].pszString;
    return "? ? ? ?";
}

// Selects the first row carrying nValue; with none, selects index nCount,
// which leaves the box without selection. Sends no notification.
void DLGWORK::VAL_STR_Select(const VAL_STR* pTable, int nCount, int idControl, int nValue) {
    int i;
    for (i = 0; i < nCount; i++)
        if (pTable[i].nValue == nValue) break;
    SendDlgItemMessage(hDlg, idControl, CB_SETCURSEL, (WPARAM)i, 0);
}

// The value of the selected row; 0 when nothing is selected. The caller
// fills the box with no more than nCount rows; a selection past the table
// (a box filled elsewhere) also reads 0 rather than beyond the table.
int DLGWORK::VAL_STR_Selected(const VAL_STR* pTable, int nCount, int idControl) {
    LRESULT lIndex = SendDlgItemMessage(hDlg, idControl, CB_GETCURSEL, 0, 0);
    if (lIndex == CB_ERR || lIndex < 0 || lIndex >= nCount) return 0;
    return pTable[lIndex].nValue;
}
