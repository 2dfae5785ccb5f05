// engine_bench: the three-file conversion of IPA Gothic (X 9, Y 18, fixed
// pitch 9, My Height 0/18/0; ANSI, SHIFTJIS, SHIFTJIS: 9348 glyph records)
// against otf2bdf converting the same repertoires of the same font at the
// em size the conversion realised. Prints one "name: value" a line.
//
//   engine_bench --out DIR [--reps N] [--font PATH] [--engine-only]
#include "dialog/dlgwork.h"
#include "app/winmain.h"
#include "gdi/codepage.h"
#include "kernel/codepage.h"
#include "gdi/gdi_surface.h"
#include "host/headless/headless.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::string DosPath(const std::string& sPosix)
{
    std::string s = "z:";
    for (char c : sPosix)
        s += c == '/' ? '\\' : c;
    return s + "\\";
}

std::unique_ptr<DLGWORK> MakeWork(const std::string& sDosDir)
{
    std::unique_ptr<DLGWORK> p(new DLGWORK());
    DLGWORK& w = *p;
    w.nWidth = 9;
    w.nHeight = 18;
    w.lf.lfHeight = 18;
    w.lf.lfWidth = 9;
    w.lf.lfWeight = 400;
    w.lf.lfCharSet = SHIFTJIS_CHARSET;
    strcpy(w.lf.lfFaceName, "IPA\x83\x53\x83\x56\x83\x62\x83\x4E");
    w.bFixedPitch = 1;
    w.nFixedPitch = 9;
    w.bMyHeight = 1;
    w.nMyAscent = 18;
    w.nMyHeight = 18;
    w.bBackSlash = w.bBackQuote = 1;
    w.nAlphaCharSet = ANSI_CHARSET;
    w.nHankakuCharSet = w.nZenkakuCharSet = SHIFTJIS_CHARSET;
    snprintf(w.szOutDir, sizeof(w.szOutDir), "%s", sDosDir.c_str());
    strcpy(w.aszFileName[0], "ipag.a18");
    strcpy(w.aszFileName[1], "ipag.r18");
    strcpy(w.aszFileName[2], "ipag.k18");
    const char* apszName[3] = {"-ms-gothic-medium-r-normal--18-180-75-75-c-90-iso8859-1",
                               "-ms-gothic-medium-r-normal--18-180-75-75-c-90-jisx0201.1976-0",
                               "-ms-gothic-medium-r-normal--18-180-75-75-c-180-jisx0208.1983-0"};
    for (int i = 0; i < 3; i++) {
        strcpy(w.xlfd[i].szXlfd, apszName[i]);
        w.xlfd[i].Split();
    }
    return p;
}

// otf2bdf mapping files (-m): BDF code, then the font's Unicode code.
void WriteMaps(const std::string& sDir)
{
    FILE* fp = ::fopen((sDir + "/alpha.map").c_str(), "w");
    fprintf(fp, "REGISTRY ISO8859\nENCODING 1\n");
    for (int c = 0; c < 256; c++)
        if (uint32_t u; gdi::DecodeByte(ANSI_CHARSET, (uint8_t)c, u))
            fprintf(fp, "0x%02X 0x%04X\n", c, u);
    fclose(fp);
    fp = ::fopen((sDir + "/hankaku.map").c_str(), "w");
    fprintf(fp, "REGISTRY JISX0201.1976\nENCODING 0\n");
    for (int c = 0; c < 256; c++)
        if (uint32_t u; gdi::DecodeByte(SHIFTJIS_CHARSET, (uint8_t)c, u))
            fprintf(fp, "0x%02X 0x%04X\n", c, u);
    fclose(fp);
    fp = ::fopen((sDir + "/zenkaku.map").c_str(), "w");
    fprintf(fp, "REGISTRY JISX0208.1983\nENCODING 0\n");
    for (unsigned j1 = 0x21; j1 <= 0x7E; j1++)
        for (unsigned j2 = 0x21; j2 <= 0x7E; j2++) {
            unsigned short s = FONTCONVWORK::JisToSjis((unsigned short)(j1 << 8 | j2));
            const char aPair[2] = {(char)(s >> 8), (char)(s & 0xFF)};
            if (uint32_t u; kernel::Cp932CharToUnicode(aPair, 2, u))
                fprintf(fp, "0x%04X 0x%04X\n", j1 << 8 | j2, u);
        }
    fclose(fp);
}

long CountGlyphRecords(const std::string& sPath)
{
    FILE* fp = ::fopen(sPath.c_str(), "r");
    if (!fp)
        return 0;
    char sz[512];
    long n = 0;
    while (fgets(sz, sizeof(sz), fp))
        if (strncmp(sz, "STARTCHAR", 9) == 0)
            n++;
    fclose(fp);
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string sOut = "/tmp/tobaxil-bench";
    std::string sFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    int nReps = 3;
    bool bEngineOnly = false;  // for profiling: no otf2bdf
    for (int i = 1; i < argc; i++) {
        std::string sArg = argv[i];
        if (sArg == "--engine-only") {
            bEngineOnly = true;
            continue;
        }
        if (i + 1 >= argc)
            break;
        if (sArg == "--out") sOut = argv[i + 1];
        else if (sArg == "--reps") nReps = atoi(argv[i + 1]);
        else if (sArg == "--font") sFont = argv[i + 1];
        i++;
    }
    if (nReps < 1)
        nReps = 1;
    std::filesystem::create_directories(sOut + "/tobaxil");
    std::filesystem::create_directories(sOut + "/otf2bdf");
    headless::Install();

    // tobaxil: the run as the message loop drives it, one glyph per step.
    double dFirst = 0, dBest = 1e30;
    long nRecords = 0;
    int nEmY = 0;
    std::unique_ptr<DLGWORK> pWork = MakeWork(DosPath(sOut + "/tobaxil"));
    for (int r = 0; r < nReps; r++) {
        auto t0 = Clock::now();
        pWork->FontConvBegin();
        long nSteps = 0;
        while (pWork->FontConvLoop())
            nSteps++;
        double d = Seconds(t0);
        if (r == 0)
            dFirst = d;
        if (d < dBest)
            dBest = d;
        nRecords = nSteps;
        nEmY = gdi::RealisedEmPixels(pWork->fcwork.hDC);
    }
    if (!headless::MessageBoxes().empty()) {
        fprintf(stderr, "engine_bench: the run reported: %s\n", headless::MessageBoxes()[0].sText.c_str());
        return 1;
    }

    if (bEngineOnly) {
        printf("engine_first_run_s: %.3f\nengine_best_run_s: %.3f\n", dFirst, dBest);
        pWork->fcwork.Cleanup();
        return 0;
    }

    // The horizontal em that makes the average width 9 pixels.
    FT_Library ft;
    FT_Face face;
    if (FT_Init_FreeType(&ft) || FT_New_Face(ft, sFont.c_str(), 0, &face)) {
        fprintf(stderr, "engine_bench: cannot open %s\n", sFont.c_str());
        return 1;
    }
    auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    double dEmX = os2 ? 9.0 * face->units_per_EM / os2->xAvgCharWidth : nEmY;
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
    int nResX = (int)(72.0 * dEmX / nEmY + 0.5);

    // otf2bdf: the same three repertoires at that em size.
    WriteMaps(sOut);
    const char* apszMap[3] = {"alpha", "hankaku", "zenkaku"};
    double dOtfBest = 1e30;
    long nOtfRecords = 0;
    for (int r = 0; r < nReps; r++) {
        auto t0 = Clock::now();
        nOtfRecords = 0;
        for (const char* pszMap : apszMap) {
            std::string sBdf = sOut + "/otf2bdf/" + pszMap + ".bdf";
            std::string sCommand = "otf2bdf -p " + std::to_string(nEmY) + " -rv 72 -rh " +
                                   std::to_string(nResX) + " -m '" + sOut + "/" + pszMap +
                                   ".map' -o '" + sBdf + "' '" + sFont + "' >/dev/null 2>&1";
            // otf2bdf's status is not 0 when a mapped code has no glyph; the
            // file is written all the same.
            std::filesystem::remove(sBdf);
            int nStatus = system(sCommand.c_str());
            if (!std::filesystem::exists(sBdf)) {
                fprintf(stderr, "engine_bench: failed (%d): %s\n", nStatus, sCommand.c_str());
                return 1;
            }
        }
        double d = Seconds(t0);
        if (d < dOtfBest)
            dOtfBest = d;
    }
    for (const char* pszMap : apszMap)
        nOtfRecords += CountGlyphRecords(sOut + "/otf2bdf/" + pszMap + ".bdf");

    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    printf("glyph_records: %ld\n", nRecords);
    printf("realised_em_px: %d x %.2f\n", nEmY, dEmX);
    printf("engine_first_run_s: %.3f\n", dFirst);
    printf("engine_best_run_s: %.3f\n", dBest);
    printf("otf2bdf_glyph_records: %ld\n", nOtfRecords);
    printf("otf2bdf_best_run_s: %.3f\n", dOtfBest);
    // The first run renders every glyph, as each otf2bdf run does; later
    // runs find them in the platform's glyph cache, so the ratio that counts
    // is the first run's.
    printf("engine_vs_otf2bdf_ratio: %.3f\n", dFirst / dOtfBest);
    printf("engine_cached_run_vs_otf2bdf_ratio: %.3f\n", dBest / dOtfBest);
    printf("peak_rss_mb: %.1f\n", ru.ru_maxrss / 1024.0);
    pWork->fcwork.Cleanup();
    return 0;
}
