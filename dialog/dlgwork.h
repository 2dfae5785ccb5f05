// dlgwork.h: the dialog work record. One global instance, dlgwork, holds
// every setting of the main dialog, the LOGFONT built from them, the preview
// layout, the glyph rasterizer, the three XLFD records and the state of a
// conversion run. Its methods are the dialog's and the conversion's
// operations; the conversion's live in convert/, the others in dialog/.
#pragma once
#include "win16.h"
#include "raster/fcwork.h"
#include "xlfd/xlfd.h"

// A value/string pair of the option tables.
struct VAL_STR {
    short nValue;
    const char* pszString;
};

// One installed font family, in the list headed by dlgwork.pFontList.
struct FONT_ITEM {
    FONT_ITEM* pNext;
    LOGFONT lf;
    TEXTMETRIC tm;
    short nFontType;  // TRUETYPE_FONTTYPE (4) marks a TrueType font
    char szName[48];  // face name, plus " (TrueType)" for TrueType fonts
};

// The option tables (dialog/), constant and with static storage.
extern const VAL_STR aWeightList[10];
extern const VAL_STR aCharSetList[6];
extern const VAL_STR aPitchList[3];
extern const VAL_STR aFamilyList[6];
extern const VAL_STR aOutPrecList[8];
extern const VAL_STR aQualityList[3];
extern const VAL_STR aSampleList[26];

// What the output base name and directory may hold (dialog/outnames.cpp);
// their validators lower-case A to Z first.
extern const char szFontNameChars[];
extern const char szOutDirChars[];

class DLGWORK {
public:
    HWND hDlg;
    FONT_ITEM* pFontList;
    FONT_ITEM* pFont;
    short nHeight;
    short nWidth;
    short nWeight;
    BOOL bItalic;
    short nPitch;
    short nFamily;
    short nOutPrec;
    short nQuality;
    char szSample[257];
    short nCharSet;
    short nAlphaCharSet;    // -1: the alphabet file is not written
    short nHankakuCharSet;  // -1: the hankaku file is not written
    short nZenkakuCharSet;  // -1: the zenkaku file is not written
    BOOL bFixedPitch;
    short nFixedPitch;
    BOOL bMyHeight;
    short nMyTop;
    short nMyAscent;
    short nMyDescent;
    short nMyHeight;
    BOOL bVerbose;
    char szFontName[9];
    char szOutDir[256];
    short nResX;
    short nResY;
    BOOL bBackSlash;
    BOOL bBackQuote;
    XLFD xlfd[3];  // indexed by XLFD_CHARSET
    BOOL bValid;
    LOGFONT lf;
    RECT rcSample;
    RECT rcMesh;
    RECT rcInvalid;
    short nZoom;
    short nSampleWidth;
    short nSampleHeight;
    short nSampleShift;
    FONTCONVWORK fcwork;
    char aszFileName[3][13];  // indexed by XLFD_CHARSET
    // The run fields: meaningful only during a conversion run.
    char szPath[256];
    FILE* fp;
    WORD wCol;
    WORD wColFirst;
    WORD wColLast;
    WORD wRow;
    WORD wRowFirst;
    WORD wRowLast;
    XLFD* pXlfd;
    XLFD_CHARSET nConvFile;
    BOOL bAlphaDone;
    BOOL bHankakuDone;
    BOOL bZenkakuDone;
    BOOL bConvFailed;  // the run ended in a failure (set by FontConvFail)

    // Font list (dialog/).
    void FONT_LIST_Setup();
    FONT_ITEM* FONT_LIST_GetCurSel();
    int GetFont();

    // Option tables (dialog/).
    void VAL_STR_Setup(const VAL_STR* pTable, int nCount, int idControl);
    const char* VAL_STR_ToStr(const VAL_STR* pTable, int nCount, int nValue);
    void VAL_STR_Select(const VAL_STR* pTable, int nCount, int idControl, int nValue);
    int VAL_STR_Selected(const VAL_STR* pTable, int nCount, int idControl);

    // Transfer and defaults (dialog/).
    int DefaultMyPitchAndHeight();
    int DefaultSize();
    int Default();
    void Setup(HWND hDlgNew);
    int FromDlgBoxToDlgWork();
    void XLFDDefault();
    void SetupFcwork();

    // Preview and font information (dialog/).
    void ShowMesh(HDC hDC, int nFirst, int nLast, int nPenStyle, unsigned long crColor);
    void ShowSample(HDC hDC);
    void ShowFontInfo();
    void ShowConvFont(HDC hDC);

    // Output names and conversion start (dialog/).
    int MakeFileName(int bShowErrors);
    int MakeFont();

    // Settings file (dialog/).
    void SaveInfo();

    // BDF writer (convert/).
    // Renders code wRow * 256 + wCol and appends its glyph record to fp;
    // 0 on the first failed write (the record may be cut short).
    int OneFontConv();
    // Sets the rasterizer up for file nConvFile, creates szOutDir + its
    // name and writes the header. 0 when the rasterizer cannot be set up
    // (no file begun), when the file cannot be created or the path does not
    // fit szPath ("can't open", fp null), or when the write fails (fp open).
    int FontConvHeader();

    // Conversion run (convert/).
    // Starts a run: no file open, none taken up, bConvert 1. Always 1.
    int FontConvBegin();
    // One step: one glyph record, and at a file's end "ENDFONT", its close
    // and the next file's header. 1 while the run goes on; 0 when it has
    // ended (normally, or after "Write error on FILE"), with fp null and
    // bConvert 0. A failed flush or close of a complete file is a failure.
    int FontConvLoop();
    // Ends a run at once, closing the open file where it stands. Always 1.
    int FontConvStop();
    // After a complete run, for the Unicode files: renders through the
    // run's realised font the code points it maps that the files anCodePage
    // (EXPORT_JOB's) lack, by the run's cell rules, and hands them to the
    // export (export.h). A character whose ink is wider than its narrow
    // cell is drawn from the font realised at half the width instead.
    // pszNarrowFont (a font box entry; null or "" for none) names a second
    // font for the normal file: every character of it that the font maps,
    // but those the export draws itself and those whose glyph there the
    // cell would cut, comes from that font, realised at the narrow cell on
    // the run font's baseline, and so do the one-cell characters only that
    // font maps (but those the cell would cut). 0 when the
    // rasterizer cannot be set up. A glyph the Unicode files hold whose
    // ink reaches outside its cell is told to the export (ExportRunInkLost).
    int CodePointConv(const int anCodePage[3], const char* pszNarrowFont);
    // While a run goes that CodePointConv follows: its font's code points
    // are rendered ahead (behind the run's own glyphs) until the End, which
    // Stop and a failed run call too.
    // Begin: 1 when they are rendered ahead (not on one processor).
    int CodePointsAheadBegin();
    void CodePointsAheadEnd();
    int CodePointsAheadHeld() const { return hdcCodePointsAhead != 0; }

private:
    // Helpers of the conversion (convert/).
    int TakeUpNextFile();  // 1 taken up, 0 failed, -1 no file left
    int FontConvFail();    // closes, reports, ends the run; returns 0
    // The glyph record of what work drew last, k cells wide, at code
    // nEncoding, to file iOut (nConvFile, or an EXPORT_RUN_* of the export);
    // 0 on the first failed write.
    int PutGlyphRecord(const FONTCONVWORK& work, long nEncoding, int k, int iOut);
    // The run file whose font CodePointConv draws with (its character set
    // in *pnCharSet); -1: none.
    int CodePointFile(short* pnCharSet) const;
    HDC hdcCodePointsAhead;  // holds that font while the run goes
    HFONT hfontCodePointsAhead;
    // 1 when a code point drawn in k cells by the font selected into hDC
    // (the run's, or one of its size), or by hFont when not null, as a
    // record of the run keeps it, has ink outside the cell's columns or
    // rows; row r of the run's cell is row r + nRowShift of what that font
    // draws at the top.
    int InkLost(HDC hDC, HFONT hFont, DWORD dwCodePoint, int k, int nRowShift);
};

extern DLGWORK dlgwork;  // defined in dialog/
