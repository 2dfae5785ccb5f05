// xlfd.cpp: the XLFD record: merging the fields into a name, splitting a
// name into the fields, and the defaults taken from a realised Windows font.
#include "xlfd/xlfd.h"

// ---------------------------------------------------------------------------
// Merge and Split
// ---------------------------------------------------------------------------

int XLFD::Merge() {
    int n = snprintf(szXlfd, sizeof(szXlfd), "-%s-%s-%s-%c-%s-%s-%d-%d-%d-%d-%c-%d-%s-%s", szFoundry, szFamily,
                     szWeight, cSlant, szSetWidth, szAddStyle, nPixelSize, nPointSize, nResolutionX, nResolutionY,
                     cSpacing, nAverageWidth, szCharSetRegistry, szCharSetEncoding);
    if (n < 0) {
        szXlfd[0] = '\0';
        return 0;
    }
    return n < (int)sizeof(szXlfd) ? n : (int)sizeof(szXlfd) - 1;
}

// White space of the number conversion: 0x09 to 0x0D and 0x20.
static int bIsSpace(char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// The decimal value of a numeric field text, kept as its low 16 bits.
static short TextToShort(const char* psz) {
    while (bIsSpace(*psz)) psz++;
    if (*psz == '+') psz++;
    unsigned int uValue = 0;
    while (*psz >= '0' && *psz <= '9') {
        uValue = (uValue * 10 + (unsigned int)(*psz - '0')) & 0xFFFFu;
        psz++;
    }
    return (short)(WORD)uValue;
}

// How one field's run ended.
enum SCAN_RESULT { SCAN_STORED, SCAN_ENDED, SCAN_TOO_LONG };

// Reads the run of non-hyphen characters at *ppsz into pszField (capacity
// cbField - 1). An empty run is stored only when a hyphen follows it.
static SCAN_RESULT ScanRun(const char** ppsz, char* pszField, int cbField) {
    const char* psz = *ppsz;
    int cch = 0;
    while (psz[cch] != '\0' && psz[cch] != '-') cch++;
    if (cch == 0 && psz[0] == '\0') return SCAN_ENDED;
    if (cch > cbField - 1) return SCAN_TOO_LONG;
    memcpy(pszField, psz, (size_t)cch);
    pszField[cch] = '\0';
    *ppsz = psz + cch;
    return SCAN_STORED;
}

int XLFD::Split() {
    char aszNumber[5][32];  // pixel size, point size, res X, res Y, average width
    char* apszField[15] = {0,
                           szFoundry,
                           szFamily,
                           szWeight,
                           0,
                           szSetWidth,
                           szAddStyle,
                           aszNumber[0],
                           aszNumber[1],
                           aszNumber[2],
                           aszNumber[3],
                           0,
                           aszNumber[4],
                           szCharSetRegistry,
                           szCharSetEncoding};
    int acbField[15] = {0, 64, 64, 32, 0, 32, 32, 32, 32, 32, 32, 0, 32, 32, 32};

    const char* psz = szXlfd;
    int nStored = 0;  // fields stored so far
    for (int nField = 1; nField <= 14; nField++) {
        if (*psz != '-') break;
        psz++;
        if (nField == 4 || nField == 11) {
            if (*psz == '\0') break;
            if (nField == 4) cSlant = *psz;
            else cSpacing = *psz;
            psz++;
        } else {
            SCAN_RESULT result = ScanRun(&psz, apszField[nField], acbField[nField]);
            if (result == SCAN_TOO_LONG) return 0;  // a field past its capacity refuses the name
            if (result == SCAN_ENDED) break;
        }
        nStored = nField;
    }
    if (nStored < 12) return 0;

    nPixelSize = TextToShort(aszNumber[0]);
    nPointSize = TextToShort(aszNumber[1]);
    nResolutionX = TextToShort(aszNumber[2]);
    nResolutionY = TextToShort(aszNumber[3]);
    nAverageWidth = TextToShort(aszNumber[4]);
    return 1;
}

// A control character (a line end above all) would break a line of the file.
static int bHasControl(const char* psz) {
    for (; *psz != '\0'; psz++) {
        unsigned char c = (unsigned char)*psz;
        if (c < 0x20 || c == 0x7F) return 1;
    }
    return 0;
}

int XLFD::bFitsBdf() const {
    const char* apszText[] = {szXlfd,     szFoundry,  szFamily,          szWeight,
                              szSetWidth, szAddStyle, szCharSetRegistry, szCharSetEncoding};
    for (const char* psz : apszText) {
        if (bHasControl(psz)) return 0;
    }
    const char szChars[3] = {cSlant, cSpacing, '\0'};
    if (cSlant == '\0' || cSpacing == '\0' || bHasControl(szChars)) return 0;
    // SIZE takes whole points: a point size below 10 decipoints gives 0.
    return nPixelSize > 0 && nPointSize >= 10 && nResolutionX > 0 && nResolutionY > 0;
}

// ---------------------------------------------------------------------------
// Defaults from a Windows font
// ---------------------------------------------------------------------------

// Japanese style names in face names (Shift-JIS bytes), first match wins.
static const struct {
    const char* pszKey;
    const char* pszFamily;
} aFamilyKey[] = {
    {"\x91\xBE\x96\xBE", "futominchou"},
    {"\x8D\xD7\x96\xBE", "hosominchou"},
    {"\x96\xBE", "minchou"},
    {"\x91\xBE\x8A\xDB\x83\x53\x83\x56", "futomarugothic"},
    {"\x8D\xD7\x8A\xDB\x83\x53\x83\x56", "hosomarugothic"},
    {"\x8A\xDB\x83\x53\x83\x56", "marugothic"},
    {"\x91\xBE\x83\x53\x83\x56", "futogothic"},
    {"\x8D\xD7\x83\x53\x83\x56", "hosogothic"},
    {"\x83\x53\x83\x56", "gothic"},
    {"\x9E\xB2\x8F\x91", "kaisho"},
    {"\x8D\x73\x8F\x91", "gyousho"},
    {"\x91\x90\x8F\x91", "sousho"},
    {"\x96\xD1\x95\x4D", "mouhitsu"},
    {"\x8B\xB3\x89\xC8\x8F\x91", "kyoukasho"},
};

static const char* const aszWeightName[10] = {"",       "thin",     "extralight", "light",     "medium",
                                              "medium", "semibold", "bold",       "extrabold", "black"};

// A plain byte search of pszKey in the first cbText bytes of pchText.
static int bContains(const char* pchText, int cbText, const char* pszKey) {
    int cbKey = (int)strlen(pszKey);
    for (int i = 0; i + cbKey <= cbText; i++)
        if (memcmp(pchText + i, pszKey, (size_t)cbKey) == 0) return 1;
    return 0;
}

void XLFD::MakeDefault(XLFD_CHARSET nCharSet, const LOGFONT* lplf, const TEXTMETRIC* lptm, int bFixed, int nCharWidth,
                       int nPixelHeight) {
    MakeDefaultFoundry();
    MakeDefaultFamily(lplf);
    MakeDefaultWeight(lptm);
    MakeDefaultSlant(lptm);
    MakeDefaultWidth();
    MakeDefaultAddStyle();
    MakeDefaultPixelSizeEtc(nCharSet, lptm, bFixed, nCharWidth, nPixelHeight);
    MakeDefaultCharSet(nCharSet);
    Merge();
}

void XLFD::MakeDefaultFoundry() { strcpy(szFoundry, "ms"); }

void XLFD::MakeDefaultFamily(const LOGFONT* lplf) {
    const char* pchFace = lplf->lfFaceName;
    int cbFace = (int)strnlen(pchFace, sizeof(lplf->lfFaceName));
    for (const auto& key : aFamilyKey) {
        if (bContains(pchFace, cbFace, key.pszKey)) {
            strcpy(szFamily, key.pszFamily);
            return;
        }
    }

    // No style name: the ASCII letters of the face name up to its first
    // other byte, spaces dropped.
    int cch = 0;
    for (int i = 0; i < cbFace && cch < (int)sizeof(szFamily) - 1; i++) {
        unsigned char c = (unsigned char)pchFace[i];
        if (c >= 0x80) break;
        if (c == ' ') continue;
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) break;
        szFamily[cch++] = (char)c;
    }
    szFamily[cch] = '\0';
}

void XLFD::MakeDefaultWeight(const TEXTMETRIC* lptm) {
    int nIndex = lptm->tmWeight / 100;
    strcpy(szWeight, (nIndex >= 1 && nIndex <= 9) ? aszWeightName[nIndex] : "");
}

void XLFD::MakeDefaultSlant(const TEXTMETRIC* lptm) { cSlant = lptm->tmItalic ? 'i' : 'r'; }

void XLFD::MakeDefaultWidth() { strcpy(szSetWidth, "normal"); }

void XLFD::MakeDefaultAddStyle() { szAddStyle[0] = '\0'; }

void XLFD::MakeDefaultPixelSizeEtc(XLFD_CHARSET nCharSet, const TEXTMETRIC* lptm, int bFixed, int nCharWidth,
                                   int nPixelHeight) {
    nPixelSize = (short)nPixelHeight;
    cSpacing = bFixed ? 'c' : 'p';
    nAverageWidth = (short)(nCharWidth * 10);
    if (nCharSet == XLFD_CHARSET_ZENKAKU) nAverageWidth = (short)(nAverageWidth * 2);

    // Without a vertical resolution there is no point size.
    if (nResolutionY == 0) {
        nPointSize = 0;
        return;
    }
    double dPoints = ceil((double)nPixelSize / (double)nResolutionY * 72.0 + 0.5);
    nPointSize = (short)((int)dPoints * 10);
}

void XLFD::MakeDefaultCharSet(XLFD_CHARSET nCharSet) {
    switch (nCharSet) {
    case XLFD_CHARSET_ALPHA:
        strcpy(szCharSetRegistry, "iso8859");
        strcpy(szCharSetEncoding, "1");
        break;
    case XLFD_CHARSET_HANKAKU:
        strcpy(szCharSetRegistry, "jisx0201.1976");
        strcpy(szCharSetEncoding, "0");
        break;
    case XLFD_CHARSET_ZENKAKU:
        strcpy(szCharSetRegistry, "jisx0208.1983");
        strcpy(szCharSetEncoding, "0");
        break;
    }
}
