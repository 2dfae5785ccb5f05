/* ft_limit: the FreeType limit of a three-file run. Renders the codes of
 * one BDF file of a fixed-pitch run (FT_LOAD_TARGET_NORMAL, mono) straight
 * into their cells and writes the same file the conversion wrote, byte for
 * byte: the header and the record fields are taken from that file, the
 * bitmaps are its own. On N threads, each renders a contiguous share of the
 * codes into memory; the shares are written in order.
 *
 *   ft_limit --font F --em-y N --width N --ascent N --height N --top N
 *            --pitch N --k N --backslash 0|1 --map M --ref REF --out OUT
 *            [--k N --backslash 0|1 --map M --ref REF --out OUT]...
 *            [--threads N] [--sync 1]
 *   ft_limit --font F --em-y N --width N --print-res-x 1
 *            (prints otf2bdf's -rh for the same horizontal em)
 *
 * M is an otf2bdf mapping file (BDF code, then Unicode code); codes it lacks
 * are drawn blank. --backslash 1 draws 0x5C and 0x60 as a mirrored slash
 * and a turned apostrophe, as a Shift-JIS cell does. With --sync 1 the file
 * is written as a durable replacement is: a temporary file, synced, then
 * renamed over OUT. Each --out ends a file, with the --k, --backslash, --map
 * and --ref given before it: one process writes the files of a run one after
 * the other, as the conversion does. */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char* pszFont;
static int nWidth;
static long nEmX64;
static int nEmY, nAscent, nHeight, nTop, nPitch, nK, bBackSlash, nThreads = 1;
static unsigned auMap[65536];
static unsigned auCodes[65536];
static int nCodes;
static char szHeader[8192];
static int nSWidth, nDWidth, nBbxW, nBbxH, nBbxX, nBbxY;

typedef struct {
    int nFirst, nLast;
    char* pOut;
    size_t nOut, nCap;
} SHARE;

static void Put(SHARE* s, const char* p, size_t n) {
    if (s->nOut + n > s->nCap) {
        s->nCap = (s->nOut + n) * 2;
        s->pOut = realloc(s->pOut, s->nCap);
    }
    memcpy(s->pOut + s->nOut, p, n);
    s->nOut += n;
}

/* Loads the glyph of u; its advance, or -1 when it has none. */
static int Load(FT_Face f, unsigned u) {
    FT_UInt gi = FT_Get_Char_Index(f, u);
    if (!gi || FT_Load_Glyph(f, gi, FT_LOAD_TARGET_NORMAL)) return -1;
    return (int)((f->glyph->advance.x + 32) >> 6);
}

/* The cell: nHeight rows of cbCell bytes, 1 bit a pixel, MSB leftmost. */
static int cbCell;

static int GetBit(const unsigned char* pCell, int x, int y) {
    return (pCell[y * cbCell + (x >> 3)] >> (7 - (x & 7))) & 1;
}

static void SetBit(unsigned char* pCell, int x, int y, int b) {
    unsigned char m = (unsigned char)(0x80 >> (x & 7));
    if (b) pCell[y * cbCell + (x >> 3)] |= m;
    else pCell[y * cbCell + (x >> 3)] &= (unsigned char)~m;
}

/* Renders the loaded glyph into the cell, whole bytes shifted into place;
 * ink left of the cell or past its bytes is clipped. */
static void Draw(FT_Face f, int xPen, unsigned char* pCell, int nW) {
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_MONO)) return;
    FT_Bitmap* bm = &f->glyph->bitmap;
    int gx = xPen + f->glyph->bitmap_left, gy = nAscent - f->glyph->bitmap_top;
    int nPitch = (int)(bm->width + 7) / 8;
    for (int r = 0; r < (int)bm->rows; r++) {
        int y = gy + r;
        if (y < 0 || y >= nHeight) continue;
        const unsigned char* pRow = bm->buffer + r * bm->pitch;
        if (gx >= 0) {
            unsigned char* pDst = pCell + y * cbCell;
            int nShift = gx & 7;
            for (int k = 0; k < nPitch; k++) {
                int i = (gx >> 3) + k;
                if (i >= cbCell) break;
                pDst[i] |= (unsigned char)(pRow[k] >> nShift);
                if (nShift && i + 1 < cbCell) pDst[i + 1] |= (unsigned char)(pRow[k] << (8 - nShift));
            }
        } else {
            for (int c = 0; c < (int)bm->width; c++) {
                int x = gx + c;
                if (x >= 0 && x < cbCell * 8 && (pRow[c >> 3] & (0x80 >> (c & 7)))) SetBit(pCell, x, y, 1);
            }
        }
    }
    (void)nW;
}

static void Swap(unsigned char* pCell, int x1, int y1, int x2, int y2) {
    int b1 = GetBit(pCell, x1, y1), b2 = GetBit(pCell, x2, y2);
    SetBit(pCell, x1, y1, b2);
    SetBit(pCell, x2, y2, b1);
}

static int InkBox(const unsigned char* pCell, int* bx1, int* bx2, int* by1, int* by2) {
    int bInk = 0;
    *bx1 = nPitch;
    *bx2 = 0;
    *by1 = nHeight;
    *by2 = 0;
    for (int y = 0; y < nHeight; y++)
        for (int x = 0; x < nPitch && x < cbCell * 8; x++)
            if (GetBit(pCell, x, y)) {
                bInk = 1;
                if (x < *bx1) *bx1 = x;
                if (y < *by1) *by1 = y;
                if (x > *bx2) *bx2 = x;
                if (y > *by2) *by2 = y;
            }
    return bInk;
}

static void* Render(void* pArg) {
    SHARE* s = pArg;
    FT_Library lib;
    FT_Face f;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, pszFont, 0, &f) || FT_Set_Char_Size(f, nEmX64, nEmY * 64, 72, 72)) {
        fprintf(stderr, "ft_limit: cannot open %s\n", pszFont);
        exit(1);
    }
    FT_Select_Charmap(f, FT_ENCODING_UNICODE);
    int nW = nBbxW;
    int cbRow = (nW + 7) / 8;
    unsigned char byLastMask = (nW % 8 == 0) ? 0xFF : (unsigned char)(0xFF << (8 - nW % 8));
    unsigned char* pCell = malloc((size_t)cbCell * nHeight + 1);
    char* pRecord = malloc((size_t)(cbRow * 2 + 2) * nBbxH + 256);
    static const char achHex[] = "0123456789abcdef";
    char achPairs[512];
    for (int i = 0; i < 256; i++) achPairs[2 * i] = achHex[i >> 4], achPairs[2 * i + 1] = achHex[i & 15];
    for (int i = s->nFirst; i < s->nLast; i++) {
        unsigned nCode = auCodes[i];
        memset(pCell, 0, (size_t)cbCell * nHeight);
        unsigned u = auMap[nCode];
        if (u) {
            int bSlash = bBackSlash && nCode == 0x5C, bQuote = bBackSlash && nCode == 0x60;
            int w = Load(f, u);
            int xx = (nPitch * nK - (w < 0 ? 0 : w)) / 2;
            if (w >= 0 && (!(bSlash || bQuote) || Load(f, bSlash ? 0x2F : 0x27) >= 0)) Draw(f, xx, pCell, nW);
            int bx1, bx2, by1, by2;
            if ((bSlash || bQuote) && InkBox(pCell, &bx1, &bx2, &by1, &by2)) {
                if (bSlash) {
                    for (int y = by1; y <= by2; y++)
                        for (int x = bx1; x < bx1 + (bx2 - bx1 + 1) / 2; x++) Swap(pCell, x, y, bx1 + bx2 - x, y);
                } else {
                    for (int y = by1; y <= by2; y++)
                        for (int x = 0; x < nPitch / 2; x++) Swap(pCell, x, y, nPitch - 1 - x, y);
                    for (int y = by1; y <= by1 + (by2 - by1) / 2; y++)
                        for (int x = 0; x < nPitch; x++) Swap(pCell, x, y, x, by1 + by2 - y);
                }
            }
        }
        char* p = pRecord;
        p +=
            sprintf(p, "STARTCHAR 0x%04x\r\nENCODING %u\r\nSWIDTH %d 0\r\nDWIDTH %d 0\r\nBBX %d %d %d %d\r\nBITMAP\r\n",
                    nCode, nCode, nSWidth, nDWidth, nBbxW, nBbxH, nBbxX, nBbxY);
        for (int r = nTop; r < nTop + nBbxH; r++) {
            const unsigned char* pRow = (r >= 0 && r < nHeight) ? pCell + r * cbCell : NULL;
            for (int b = 0; b < cbRow; b++) {
                unsigned v = pRow && b < cbCell ? pRow[b] : 0;
                if (b == cbRow - 1) v &= byLastMask;
                memcpy(p, achPairs + 2 * v, 2);
                p += 2;
            }
            *p++ = '\r';
            *p++ = '\n';
        }
        memcpy(p, "ENDCHAR\r\n", 9);
        p += 9;
        Put(s, pRecord, (size_t)(p - pRecord));
    }
    free(pRecord);
    free(pCell);
    FT_Done_Face(f);
    FT_Done_FreeType(lib);
    return NULL;
}

/* One file of the run. */
typedef struct {
    int nK, bBackSlash;
    const char *pszMap, *pszRef, *pszOut;
} JOB;

static int RunFile(const JOB* pJob, int bSync, int nWantThreads) {
    nK = pJob->nK;
    bBackSlash = pJob->bBackSlash;
    memset(auMap, 0, sizeof auMap);
    nCodes = 0;
    FILE* fp = fopen(pJob->pszMap, "r");
    char sz[1024];
    if (!fp) return 1;
    while (fgets(sz, sizeof sz, fp)) {
        unsigned c, u;
        if (sscanf(sz, "0x%x 0x%x", &c, &u) == 2 && c < 65536) auMap[c] = u;
    }
    fclose(fp);
    /* The header up to CHARS, the fields of the first record, the codes. */
    fp = fopen(pJob->pszRef, "rb");
    if (!fp) return 1;
    size_t nHeader = 0;
    int bInHeader = 1, bFirst = 1;
    while (fgets(sz, sizeof sz, fp)) {
        if (bInHeader) {
            size_t n = strlen(sz);
            if (nHeader + n < sizeof szHeader) memcpy(szHeader + nHeader, sz, n), nHeader += n;
            if (!strncmp(sz, "CHARS ", 6)) bInHeader = 0;
            continue;
        }
        unsigned c;
        if (sscanf(sz, "ENCODING %u", &c) == 1) auCodes[nCodes++] = c;
        if (bFirst) {
            sscanf(sz, "SWIDTH %d", &nSWidth);
            sscanf(sz, "DWIDTH %d", &nDWidth);
            if (sscanf(sz, "BBX %d %d %d %d", &nBbxW, &nBbxH, &nBbxX, &nBbxY) == 4) bFirst = 0;
        }
    }
    fclose(fp);
    szHeader[nHeader] = 0;
    int nThreads = nWantThreads > nCodes ? (nCodes > 0 ? nCodes : 1) : nWantThreads;
    cbCell = (nBbxW + 7) / 8 + 1;
    SHARE* aShares = calloc((size_t)nThreads, sizeof(SHARE));
    pthread_t* aThreads = calloc((size_t)nThreads, sizeof(pthread_t));
    for (int t = 0; t < nThreads; t++) {
        aShares[t].nFirst = (int)((long)nCodes * t / nThreads);
        aShares[t].nLast = (int)((long)nCodes * (t + 1) / nThreads);
        if (t > 0) pthread_create(&aThreads[t], NULL, Render, &aShares[t]);
    }
    Render(&aShares[0]);
    for (int t = 1; t < nThreads; t++) pthread_join(aThreads[t], NULL);
    char szTemp[4096];
    snprintf(szTemp, sizeof szTemp, "%s.tmp", pJob->pszOut);
    fp = fopen(bSync ? szTemp : pJob->pszOut, "wb");
    if (!fp) return 1;
    fputs(szHeader, fp);
    for (int t = 0; t < nThreads; t++) fwrite(aShares[t].pOut, 1, aShares[t].nOut, fp), free(aShares[t].pOut);
    free(aShares);
    free(aThreads);
    fputs("ENDFONT\r\n", fp);
    if (!bSync) return fclose(fp) == 0 ? 0 : 1;
    if (fflush(fp) != 0 || fsync(fileno(fp)) != 0) return 1;
    if (fclose(fp) != 0) return 1;
    return rename(szTemp, pJob->pszOut) == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    JOB aJobs[8], job = {0, 0, 0, 0, 0};
    int nJobs = 0, bPrintResX = 0, bSync = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* a = argv[i];
        const char* v = argv[i + 1];
        if (!strcmp(a, "--font")) pszFont = v;
        else if (!strcmp(a, "--em-y")) nEmY = atoi(v);
        else if (!strcmp(a, "--width")) nWidth = atoi(v);
        else if (!strcmp(a, "--ascent")) nAscent = atoi(v);
        else if (!strcmp(a, "--height")) nHeight = atoi(v);
        else if (!strcmp(a, "--top")) nTop = atoi(v);
        else if (!strcmp(a, "--pitch")) nPitch = atoi(v);
        else if (!strcmp(a, "--k")) job.nK = atoi(v);
        else if (!strcmp(a, "--backslash")) job.bBackSlash = atoi(v);
        else if (!strcmp(a, "--threads")) nThreads = atoi(v);
        else if (!strcmp(a, "--map")) job.pszMap = v;
        else if (!strcmp(a, "--ref")) job.pszRef = v;
        else if (!strcmp(a, "--out")) {
            job.pszOut = v;
            if (nJobs < 8) aJobs[nJobs++] = job;
        } else if (!strcmp(a, "--print-res-x")) bPrintResX = 1;
        else if (!strcmp(a, "--sync")) bSync = atoi(v);
    }
    if (pszFont && bPrintResX) {
        /* otf2bdf's horizontal resolution for the same horizontal em. */
        FT_Library lib;
        FT_Face f;
        if (FT_Init_FreeType(&lib) || FT_New_Face(lib, pszFont, 0, &f) || nEmY <= 0) return 1;
        TT_OS2* os2 = FT_Get_Sfnt_Table(f, FT_SFNT_OS2);
        long nAvg = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : f->max_advance_width / 2;
        printf("%d\n", (int)(72.0 * nWidth * f->units_per_EM / nAvg / nEmY + 0.5));
        return 0;
    }
    if (!pszFont || nJobs == 0 || nThreads < 1) {
        fprintf(stderr, "ft_limit: missing arguments\n");
        return 2;
    }
    for (int j = 0; j < nJobs; j++)
        if (!aJobs[j].pszMap || !aJobs[j].pszRef) {
            fprintf(stderr, "ft_limit: missing arguments\n");
            return 2;
        }
    /* The horizontal em that makes the OS/2 average width nWidth pixels. */
    FT_Library lib;
    FT_Face f;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, pszFont, 0, &f)) return 1;
    TT_OS2* os2 = FT_Get_Sfnt_Table(f, FT_SFNT_OS2);
    long nAvg = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : f->max_advance_width / 2;
    nEmX64 = ((long long)nWidth * f->units_per_EM * 64 + nAvg / 2) / nAvg;
    FT_Done_Face(f);
    FT_Done_FreeType(lib);
    for (int j = 0; j < nJobs; j++)
        if (RunFile(&aJobs[j], bSync, nThreads) != 0) return 1;
    return 0;
}
