// fontconv.cpp: the BDF writer and the conversion run. A run writes the
// selected files (alphabet, hankaku, zenkaku) one glyph record per step of
// the message loop.
#include "dialog/dlgwork.h"
#include "app/winmain.h"
#include "convert/bdfquote.h"
#include "export/bdf_record.h"
#include "export/export.h"

// What differs between the three files.
static const struct {
    int nDefaultChar;
    unsigned int uChars;
    int k;  // width factor of a character's cell
} aConvFileInfo[3] = {
    {32, 256, 1},
    {32, 256, 1},
    {8481, 8836, 2},
};

static short CharSetOf(const DLGWORK* pWork, int nFile) {
    switch (nFile) {
    case XLFD_CHARSET_ALPHA: return pWork->nAlphaCharSet;
    case XLFD_CHARSET_HANKAKU: return pWork->nHankakuCharSet;
    default: return pWork->nZenkakuCharSet;
    }
}

static char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c; }

// The path of the current file, in full even where szPath cannot hold it.
static void FullPath(const DLGWORK* pWork, char* pszBuf, size_t cbBuf) {
    snprintf(pszBuf, cbBuf, "%s%s", pWork->szOutDir, pWork->aszFileName[pWork->nConvFile]);
}

// The scalable width of an advance A, in thousandths of the point size; 0
// when the resolution or the point size is 0.
static int ScalableWidth(int nAdvance, const XLFD* pXlfd) {
    if (pXlfd->nResolutionX == 0 || pXlfd->nPointSize == 0) return 0;
    double d =
        (double)nAdvance * 72.0 / (double)pXlfd->nResolutionX * 1000.0 / ((double)pXlfd->nPointSize / 10.0) + 0.5;
    d = ceil(d);
    if (d > 2147483647.0) return 2147483647;
    if (d < -2147483647.0) return -2147483647;
    return (int)d;
}

// ---------------------------------------------------------------------------
// BDF writer
// ---------------------------------------------------------------------------

// Writes to the current file's stream and hands the same bytes to the
// export, which makes its files of the run's text, never of the file read
// back. 0 on a write error.
static int PutOut(DLGWORK* pWork, const char* pch, size_t cb) {
    if (fwrite(pch, 1, cb, pWork->fp) != cb) return 0;
    ExportRunFileWrite(pWork->nConvFile, pch, cb);
    return 1;
}

// One sfnt table of the font selected in hDC, in a block of its own (free
// it); null with *pcb 0 when the font has none or memory is short.
static void* FontTable(HDC hDC, DWORD dwTag, size_t* pcb) {
    *pcb = 0;
    DWORD cb = GetFontData(hDC, dwTag, 0, 0, 0);
    if (cb == GDI_ERROR || cb == 0 || cb > 0x1000000ul) return 0;
    void* p = malloc(cb);
    if (p == 0) return 0;
    if (GetFontData(hDC, dwTag, 0, p, cb) != cb) {
        free(p);
        return 0;
    }
    *pcb = cb;
    return p;
}

// Tells the export where the realised font's baseline lies in the rows the
// file keeps, and hands it the font's names and vendor.
static void TellExportFont(int nFile, HDC hDC, int nAscentInCell) {
    size_t cbName, cbOs2;
    void* pName = FontTable(hDC, 0x656D616Eul, &cbName);  // 'name'
    void* pOs2 = FontTable(hDC, 0x322F534Ful, &cbOs2);    // 'OS/2'
    ExportRunFileFont(nFile, nAscentInCell, pName, cbName, pOs2, cbOs2);
    free(pName);
    free(pOs2);
}

int DLGWORK::FontConvHeader() {
    const int nFile = nConvFile;
    const int k = aConvFileInfo[nFile].k;
    char szMessage[300];
    char szFullPath[270];

    FullPath(this, szFullPath, sizeof(szFullPath));
    size_t cchPath = strnlen(szFullPath, sizeof(szPath) - 1);
    memcpy(szPath, szFullPath, cchPath);  // cut; such a path is refused below
    szPath[cchPath] = '\0';
    pXlfd = &xlfd[nFile];
    lf.lfCharSet = LOBYTE(CharSetOf(this, nFile));

    // Without a pattern buffer no glyph can be drawn: the file is not begun.
    if (!fcwork.Setup(hDlg, &lf, 2, bBackSlash, bBackQuote)) return 0;

    const TEXTMETRIC& tm = fcwork.tm;
    int nBoxWidth = bFixedPitch ? nFixedPitch * k + tm.tmOverhang : tm.tmMaxCharWidth + tm.tmOverhang;
    int nFontHeight = bMyHeight ? nMyHeight : tm.tmHeight;
    int nFontAscent = bMyHeight ? nMyAscent : tm.tmAscent;
    int nFontDescent = bMyHeight ? nMyDescent : tm.tmDescent;

    // The baseline is on row tm.tmAscent of the pattern buffer.
    int nAscentInCell = bMyHeight ? tm.tmAscent - nMyTop : tm.tmAscent;
    if (nAscentInCell < 0) nAscentInCell = 0;
    if (nAscentInCell > nFontHeight) nAscentInCell = nFontHeight;
    TellExportFont(nFile, fcwork.hDC, nAscentInCell);

    fp = 0;
    if (strlen(szFullPath) < sizeof(szPath)) fp = fopen(szPath, "w");
    if (fp == 0) {
        snprintf(szMessage, sizeof(szMessage), "can't open '%s'", szFullPath);
        MessageBox(hDlg, szMessage, szAppName, MB_ICONSTOP | MB_OK);
        return 0;
    }

    char szFoundryQ[128], szFamilyQ[128], szWeightQ[64], szSetWidthQ[64], szAddStyleQ[64];
    char szRegistryQ[64], szEncodingQ[64], szSlantQ[3], szSpacingQ[3];
    char szSlant[2] = {UpperAscii(pXlfd->cSlant), '\0'};
    char szSpacing[2] = {UpperAscii(pXlfd->cSpacing), '\0'};
    QuoteBdfString(szFoundryQ, sizeof(szFoundryQ), pXlfd->szFoundry);
    QuoteBdfString(szFamilyQ, sizeof(szFamilyQ), pXlfd->szFamily);
    QuoteBdfString(szWeightQ, sizeof(szWeightQ), pXlfd->szWeight);
    QuoteBdfString(szSlantQ, sizeof(szSlantQ), szSlant);
    QuoteBdfString(szSetWidthQ, sizeof(szSetWidthQ), pXlfd->szSetWidth);
    QuoteBdfString(szAddStyleQ, sizeof(szAddStyleQ), pXlfd->szAddStyle);
    QuoteBdfString(szSpacingQ, sizeof(szSpacingQ), szSpacing);
    QuoteBdfString(szRegistryQ, sizeof(szRegistryQ), pXlfd->szCharSetRegistry);
    QuoteBdfString(szEncodingQ, sizeof(szEncodingQ), pXlfd->szCharSetEncoding);

    static char achHeader[4096];
    int nResult = snprintf(achHeader, sizeof(achHeader),
                           "STARTFONT 2.1\n"
                           "COMMENT Converted by tobaxil Ver.0.1 from Microsoft Windows\n"
                           "FONT %s\n"
                           "SIZE %d %d %d\n"
                           "FONTBOUNDINGBOX %d %d %d %d\n"
                           "STARTPROPERTIES 19\n"
                           "FONT_ASCENT %d\n"
                           "FONT_DESCENT %d\n"
                           "DEFAULT_CHAR %d\n"
                           "COPYRIGHT \"depends on the original font\"\n"
                           "FONTNAME_REGISTRY \"\"\n"
                           "FOUNDRY \"%s\"\n"
                           "FAMILY_NAME \"%s\"\n"
                           "WEIGHT_NAME \"%s\"\n"
                           "SLANT \"%s\"\n"
                           "SETWIDTH_NAME \"%s\"\n"
                           "ADDSTYLE_NAME \"%s\"\n"
                           "PIXEL_SIZE %d\n"
                           "POINT_SIZE %d\n"
                           "RESOLUTION_X %d\n"
                           "RESOLUTION_Y %d\n"
                           "SPACING \"%s\"\n"
                           "AVERAGE_WIDTH %d\n"
                           "CHARSET_REGISTRY \"%s\"\n"
                           "CHARSET_ENCODING \"%s\"\n"
                           "ENDPROPERTIES\n"
                           "CHARS %u\n",
                           pXlfd->szXlfd, pXlfd->nPointSize / 10, pXlfd->nResolutionX, pXlfd->nResolutionY, nBoxWidth,
                           nFontHeight, 0, -nFontDescent, nFontAscent, nFontDescent, aConvFileInfo[nFile].nDefaultChar,
                           szFoundryQ, szFamilyQ, szWeightQ, szSlantQ, szSetWidthQ, szAddStyleQ, pXlfd->nPixelSize,
                           pXlfd->nPointSize, pXlfd->nResolutionX, pXlfd->nResolutionY, szSpacingQ,
                           pXlfd->nAverageWidth, szRegistryQ, szEncodingQ, aConvFileInfo[nFile].uChars);
    // The fields' capacities keep the header far below the buffer's.
    if (nResult < 0 || nResult >= (int)sizeof(achHeader)) return 0;
    return PutOut(this, achHeader, (size_t)nResult);
}

// The record is built in one buffer and written with one call (or in pieces
// of a full buffer), the rows read straight from the pattern buffer.
static char achRecord[16384];

static int PutText(char* pch, const char* psz) {
    int cch = (int)strlen(psz);
    memcpy(pch, psz, cch);
    return cch;
}

int DLGWORK::OneFontConv() {
    const unsigned int uCode = (unsigned int)wRow * 256 + wCol;
    fcwork.DrawChar((unsigned short)uCode, bFixedPitch ? nWidth : 0);
    return PutGlyphRecord(fcwork, (long)uCode, aConvFileInfo[nConvFile].k, nConvFile);
}

// Hands the bytes of a record to the run's file iOut: the current file's
// stream (and the export), or one of the export's own (EXPORT_RUN_*).
static int PutRecordOut(DLGWORK* pWork, int iOut, const char* pch, size_t cb) {
    if (iOut < 3) return PutOut(pWork, pch, cb);
    ExportRunFileWrite(iOut, pch, cb);
    return 1;
}

int DLGWORK::PutGlyphRecord(const FONTCONVWORK& work, long nEncoding, int k, int iOut) {
    const TEXTMETRIC& tm = work.tm;
    int nAdvance = bFixedPitch ? nFixedPitch * k : work.nTextWidth - tm.tmOverhang;
    int nBoxWidth = bFixedPitch ? nAdvance + tm.tmOverhang : work.nTextWidth;
    int nBoxHeight = bMyHeight ? nMyHeight : tm.tmHeight;
    int nBoxDescent = bMyHeight ? nMyDescent : tm.tmDescent;
    int nRow0 = bMyHeight ? nMyTop : 0;
    int cbRow = nBoxWidth > 0 ? (nBoxWidth + 7) / 8 : 0;
    // Bits of the last byte beyond the box width are written as 0.
    unsigned char byLastMask = (nBoxWidth % 8 == 0) ? 0xFF : (unsigned char)(0xFF << (8 - nBoxWidth % 8));

    // "STARTCHAR 0x%04x\nENCODING %u\nSWIDTH %d 0\nDWIDTH %d 0\nBBX %d %d %d %d\nBITMAP\n"
    char* pch = BdfPutRecordHead(achRecord, "0x", FALSE, nEncoding, ScalableWidth(nAdvance, pXlfd), nAdvance, nBoxWidth,
                                 nBoxHeight, 0, -nBoxDescent);

    char* pchEnd = achRecord + sizeof(achRecord) - 16;  // room for ENDCHAR
    const int cbBits = work.lpbyPatBuf ? work.bm.bmWidthBytes : 0;
    for (int r = nRow0; r < nRow0 + nBoxHeight; r++) {
        // Rows and bytes outside the pattern buffer are 0.
        const unsigned char* lpbyRow = 0;
        if (work.lpbyPatBuf != 0 && r >= 0 && r < work.bm.bmHeight)
            lpbyRow = work.lpbyPatBuf + (long)r * work.bm.bmWidthBytes;
        const int cbIn = lpbyRow != 0 ? (cbBits < cbRow ? cbBits : cbRow) : 0;
        // The row's digits and its newline in as many pieces as the buffer
        // needs: one for any width a glyph can have.
        for (int b = 0;;) {
            const long nPairs = pch < pchEnd ? (pchEnd - pch - 1) / 2 : 0;  // the newline's byte kept
            const int bStop = cbRow - b <= nPairs ? cbRow : b + (int)nPairs;
            for (; b < bStop; b++) {
                unsigned char by = b < cbIn ? lpbyRow[b] : 0;
                if (b == cbRow - 1) by &= byLastMask;
                pch = BdfPutHexByte(pch, by);
            }
            if (b == cbRow && pch < pchEnd) break;
            if (!PutRecordOut(this, iOut, achRecord, (size_t)(pch - achRecord))) return 0;
            pch = achRecord;
        }
        *pch++ = '\n';
    }
    pch += PutText(pch, "ENDCHAR\n");
    return PutRecordOut(this, iOut, achRecord, (size_t)(pch - achRecord));
}

// ---------------------------------------------------------------------------
// Conversion run
// ---------------------------------------------------------------------------

int DLGWORK::FontConvBegin() {
    if (fp) {
        DosFdiscard(fp);  // left over from an interrupted run
    }
    fp = 0;
    bConvert = 1;
    bAlphaDone = 0;
    bHankakuDone = 0;
    bZenkakuDone = 0;
    bConvFailed = 0;
    ExportRunBegin();
    return 1;
}

// A stopped file is dropped: its name keeps the earlier complete file.
int DLGWORK::FontConvStop() {
    if (fp) {
        DosFdiscard(fp);
        ExportRunFileDrop(nConvFile);  // what the run completed before stays the run's
    }
    fp = 0;
    bConvert = 0;
    CodePointsAheadEnd();
    return 1;
}

// Ends the run after a failure: drops the file (its name keeps the earlier
// complete file), tells the user.
int DLGWORK::FontConvFail() {
    char szMessage[300];
    char szFullPath[270];
    if (fp) DosFdiscard(fp);
    fp = 0;
    ExportRunFileDrop(nConvFile);
    FullPath(this, szFullPath, sizeof(szFullPath));
    snprintf(szMessage, sizeof(szMessage), "Write error on FILE '%s'", szFullPath);
    MessageBox(hDlg, szMessage, szAppName, MB_ICONSTOP | MB_OK);
    bConvert = 0;
    bConvFailed = 1;
    CodePointsAheadEnd();
    return 0;
}

// Takes up the next selected file and writes its header: 1 done, 0 failed,
// -1 when no file is left.
int DLGWORK::TakeUpNextFile() {
    BOOL* apbDone[3] = {&bAlphaDone, &bHankakuDone, &bZenkakuDone};
    int nFile = 0;
    while (nFile < 3 && (*apbDone[nFile] || CharSetOf(this, nFile) == -1)) nFile++;
    if (nFile == 3) return -1;
    *apbDone[nFile] = 1;
    nConvFile = (XLFD_CHARSET)nFile;
    if (!FontConvHeader()) return 0;
    if (nFile == XLFD_CHARSET_ZENKAKU) {
        wColFirst = wCol = 0x21;
        wColLast = 0x7E;
        wRowFirst = wRow = 0x21;
        wRowLast = 0x7E;
    } else {
        wColFirst = wCol = 0;
        wColLast = 0xFF;
        wRowFirst = wRow = wRowLast = 0;
    }
    return 1;
}

int DLGWORK::FontConvLoop() {
    if (fp) {
        if (++wCol > wColLast) {
            wCol = wColFirst;
            wRow++;
        }
        if (wRow <= wRowLast) {
            if (!OneFontConv()) return FontConvFail();
            if (bVerbose && hDlg) InvalidateRect(hDlg, &rcSample, TRUE);
            return 1;
        }
        // The file is complete. What the stream holds back is written now,
        // so that a full disk is reported rather than taken for success.
        if (!PutOut(this, "ENDFONT\n", 8) || fflush(fp) != 0) return FontConvFail();
        FILE* fpDone = fp;
        fp = 0;
        if (fclose(fpDone) != 0) return FontConvFail();
        // The name now holds the run's text: the export may take it as the file's.
        char szNative[512];
        if (DosNativePath(szPath, szNative, sizeof(szNative))) ExportRunFileDone(nConvFile, szNative);
        else ExportRunFileDrop(nConvFile);
    }

    int nTaken = TakeUpNextFile();
    if (nTaken < 0) {
        bConvert = 0;
        return 0;
    }
    if (nTaken == 0 || !OneFontConv()) return FontConvFail();
    if (bVerbose && hDlg) InvalidateRect(hDlg, &rcSample, TRUE);
    return 1;
}
