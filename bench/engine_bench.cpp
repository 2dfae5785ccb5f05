// engine_bench: conversion runs of IPA Gothic at one size (the engine
// tests' fixture: X, Y, fixed pitch X, My Height 0/Y/0; ANSI, SHIFTJIS,
// SHIFTJIS), stepped as the message loop steps them, one glyph record a
// step. Prints one "name: value" a line:
//   first_run_s          the first run (every glyph new to the process)
//   best_run_s           the best of --runs runs
//   cpu_s                CPU time of the first run, all threads
//   longest_step_ms      the longest step of the first run (longest_step_at:
//                        which step, from 0)
//   peak_rss_mb          the process's peak after the first run, after the
//   second_peak_rss_mb   second and after the last (--runs runs in a row)
//   last_peak_rss_mb
//   idle_rss_mb          resident memory before the first run and
//   after_rss_mb         after the last
//   em_y, ascent, height   the realised font (for ft_limit)
// and writes otf2bdf mapping files of the three repertoires into --out.
//
//   engine_bench --out DIR [--size X Y] [--files ahk] [--runs N] [--workers N]
#include "engine/engine_fixture.h"
#include "gdi/codepage.h"
#include "kernel/codepage.h"
#include "gdi/gdi_surface.h"
#include "gdi/glyph_lookahead.h"
#include "host/headless/headless.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#undef fopen  // the bench's own files are POSIX paths

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double CpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

double PeakRssMb() {
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024.0;
}

double RssMb() {
    FILE* fp = ::fopen("/proc/self/statm", "r");
    long nPages = 0, nResident = 0;
    if (fp) {
        if (fscanf(fp, "%ld %ld", &nPages, &nResident) != 2) nResident = 0;
        fclose(fp);
    }
    return nResident * 4096.0 / (1024 * 1024);
}

// otf2bdf mapping files (-m): BDF code, then the font's Unicode code.
void WriteMaps(const std::string& sDir) {
    FILE* fp = ::fopen((sDir + "/alpha.map").c_str(), "w");
    fprintf(fp, "REGISTRY ISO8859\nENCODING 1\n");
    for (int c = 0; c < 256; c++)
        if (uint32_t u; gdi::DecodeByte(ANSI_CHARSET, (uint8_t)c, u)) fprintf(fp, "0x%02X 0x%04X\n", c, u);
    fclose(fp);
    fp = ::fopen((sDir + "/hankaku.map").c_str(), "w");
    fprintf(fp, "REGISTRY JISX0201.1976\nENCODING 0\n");
    for (int c = 0; c < 256; c++)
        if (uint32_t u; gdi::DecodeByte(SHIFTJIS_CHARSET, (uint8_t)c, u)) fprintf(fp, "0x%02X 0x%04X\n", c, u);
    fclose(fp);
    fp = ::fopen((sDir + "/zenkaku.map").c_str(), "w");
    fprintf(fp, "REGISTRY JISX0208.1983\nENCODING 0\n");
    for (unsigned j1 = 0x21; j1 <= 0x7E; j1++)
        for (unsigned j2 = 0x21; j2 <= 0x7E; j2++) {
            unsigned short s = FONTCONVWORK::JisToSjis((unsigned short)(j1 << 8 | j2));
            const char aPair[2] = {(char)(s >> 8), (char)(s & 0xFF)};
            if (uint32_t u; kernel::Cp932CharToUnicode(aPair, 2, u)) fprintf(fp, "0x%04X 0x%04X\n", j1 << 8 | j2, u);
        }
    fclose(fp);
}

}  // namespace

int main(int argc, char** argv) {
    std::string sOut = "/tmp/tobaxil-bench";
    std::string sFiles = "ahk";
    int nX = 9, nY = 18, nRuns = 1, nWorkers = -1;
    for (int i = 1; i < argc; i++) {
        std::string sArg = argv[i];
        if (sArg == "--size" && i + 2 < argc) {
            nX = atoi(argv[++i]);
            nY = atoi(argv[++i]);
        } else if (i + 1 < argc) {
            if (sArg == "--out") sOut = argv[i + 1];
            else if (sArg == "--runs") nRuns = std::max(1, atoi(argv[i + 1]));
            else if (sArg == "--files") sFiles = argv[i + 1];
            else if (sArg == "--workers") nWorkers = atoi(argv[i + 1]);
            i++;
        }
    }
    std::filesystem::create_directories(sOut);
    headless::Install();
    gdi::SetLookAheadWorkers(nWorkers);

    std::string sDos = "z:";
    for (char c : std::filesystem::absolute(sOut).string()) sDos += c == '/' ? '\\' : c;
    std::unique_ptr<DLGWORK> pWork = engine_test::MakeIpaWork(sDos + "\\", nX, nY);
    if (!pWork) return 1;
    if (sFiles.find('a') == std::string::npos) pWork->nAlphaCharSet = -1;
    if (sFiles.find('h') == std::string::npos) pWork->nHankakuCharSet = -1;
    if (sFiles.find('k') == std::string::npos) pWork->nZenkakuCharSet = -1;

    double dIdle = RssMb(), dFirst = 0, dBest = 1e30, dCpu = 0, dLongest = 0, dPeakFirst = 0;
    long nStep = 0, nLongestAt = 0;
    double dPeakSecond = 0;
    for (int r = 0; r < nRuns; r++) {
        double dCpu0 = CpuSeconds();
        auto t0 = Clock::now();
        pWork->FontConvBegin();
        for (;;) {
            auto tStep = Clock::now();
            int bMore = pWork->FontConvLoop();
            double dStep = Seconds(Clock::now() - tStep) * 1000;
            if (r == 0 && dStep > dLongest) {
                dLongest = dStep;
                nLongestAt = nStep;
            }
            ++nStep;
            if (!bMore) break;
        }
        double d = Seconds(Clock::now() - t0);
        if (r == 0) {
            dFirst = d;
            dCpu = CpuSeconds() - dCpu0;
            dPeakFirst = PeakRssMb();
        }
        dBest = std::min(dBest, d);
        if (r == 1) dPeakSecond = PeakRssMb();
    }
    if (!headless::MessageBoxes().empty()) {
        fprintf(stderr, "engine_bench: the run reported: %s\n", headless::MessageBoxes()[0].sText.c_str());
        return 1;
    }
    WriteMaps(sOut);
    const TEXTMETRIC& tm = pWork->fcwork.tm;
    // The font of the last file is still realised in the rasterizer's DC.
    printf("em_y: %d\n", gdi::RealisedEmPixels(pWork->fcwork.hDC));
    printf("ascent: %d\nheight: %d\n", tm.tmAscent, tm.tmHeight);
    printf("first_run_s: %.3f\nbest_run_s: %.3f\ncpu_s: %.3f\n", dFirst, dBest, dCpu);
    printf("longest_step_ms: %.1f\nlongest_step_at: %ld\n", dLongest, nLongestAt);
    printf(
        "idle_rss_mb: %.1f\npeak_rss_mb: %.1f\nsecond_peak_rss_mb: %.1f\nlast_peak_rss_mb: %.1f\nafter_rss_mb: %.1f\n",
        dIdle, dPeakFirst, dPeakSecond, PeakRssMb(), RssMb());
    pWork->fcwork.Cleanup();
    fflush(nullptr);
    std::_Exit(0);
}
