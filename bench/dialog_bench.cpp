// dialog_bench: a conversion run in the real dialog on the headless host,
// timed from inside: tobaxil-batch's script sets the dialog up from the same
// options and presses CONVERT START/STOP; this program watches the message
// loop's turns (each PeekMessage polls the host driver) and prints
//   run_s            the run, from its first step to its end
//   longest_turn_ms  the longest gap between two turns of the loop in the run
//   stop_answer_ms   with --stop-after N: from the click on CONVERT
//                    START/STOP after N steps to the run's end
//   first_paint_unix_ns  with --first-paint: the clock (CLOCK_REALTIME) when
//                    the dialog is first presented; the program ends there
//   catalogue_equals_opened_faces  with --compare-catalogue: whether the
//                    font catalogue equals the one built by opening every face
// The dialog paints as on the SDL host: frames of 16 ms, on a clock that
// moves with real time as well as with the headless host's waits.
// Options: --verbose (Verbose on during the run), --stop-after N,
// --workers N (look-ahead workers; 0: none),
// --first-paint, --compare-catalogue, then tobaxil-batch's options.
#include "app/winmain.h"
#include "batch/batch_options.h"
#include "batch/dialog_script.h"
#include "dialog/dlgwork.h"
#include "gdi/face_tables.h"
#include "gdi/font_catalog.h"
#include "gdi/glyph_lookahead.h"
#include "host/headless/frontend.h"
#include "host/headless/headless.h"
#include "host/host.h"
#include "resources/resource.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

host::Driver s_wrapped{};
const host::Driver* s_pInner = nullptr;
bool s_bVerbose = false;
long s_nStopAfter = -1;
bool s_bInRun = false;
long s_nTurns = 0;
Clock::time_point s_tRunStart, s_tRunEnd, s_tLastTurn, s_tStopClicked;
double s_dLongestTurn = 0;
long s_nLongestAt = 0;
bool s_bStopClicked = false;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Turn() {
    auto now = Clock::now();
    if (bConvert && !s_bInRun) {
        s_bInRun = true;
        s_tRunStart = s_tLastTurn = now;
        if (s_bVerbose && IsDlgButtonChecked(hWndRoot, IDC_VERBOSE) != BST_CHECKED)
            headless::Click(hWndRoot, IDC_VERBOSE);
    } else if (s_bInRun) {
        double d = Ms(now - s_tLastTurn);
        if (d > s_dLongestTurn) {
            s_dLongestTurn = d;
            s_nLongestAt = s_nTurns;
        }
        s_tLastTurn = now;
        ++s_nTurns;
        if (!bConvert) {
            s_bInRun = false;
            s_tRunEnd = now;
        } else if (s_nStopAfter >= 0 && s_nTurns >= s_nStopAfter && !s_bStopClicked) {
            s_bStopClicked = true;
            s_tStopClicked = now;
            headless::Click(hWndRoot, IDC_CONVERT);
        }
    }
}

const Clock::time_point s_tStart = Clock::now();

uint64_t NowMs() {
    return s_pInner->NowMs() +
           (uint64_t)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s_tStart).count();
}

void Pump(int nTimeoutMs) {
    Turn();
    s_pInner->Pump(nTimeoutMs);
}

void PresentAndEnd(uint32_t idWindow, const uint32_t* pPixels, int w, int h, const host::DirtyRect* pDirty,
                   int nDirty) {
    if (s_pInner->Present) s_pInner->Present(idWindow, pPixels, w, h, pDirty, nDirty);
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    printf("first_paint_unix_ns: %lld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
    fflush(nullptr);
    headless::RemovePrivateSettings();  // _Exit runs no exit handler
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> aArgs = {argv[0]};
    bool bFirstPaint = false;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--verbose")) s_bVerbose = true;
        else if (!strcmp(argv[i], "--first-paint")) bFirstPaint = true;
        else if (!strcmp(argv[i], "--compare-catalogue")) {
            gdi::FaceTableCache none("");  // every face read
            bool bEqual = gdi::Families() == gdi::BuildCatalog(none);
            printf("catalogue_equals_opened_faces: %s\nfamilies: %zu\n", bEqual ? "yes" : "no", gdi::Families().size());
            return bEqual ? 0 : 1;
        } else if (!strcmp(argv[i], "--stop-after") && i + 1 < argc) s_nStopAfter = atol(argv[++i]);
        else if (!strcmp(argv[i], "--workers") && i + 1 < argc) gdi::SetLookAheadWorkers(atoi(argv[++i]));
        else aArgs.push_back(argv[i]);
    }
    batch::BATCH_OPTIONS options;
    std::string sError;
    if (!batch::ParseOptions((int)aArgs.size(), aArgs.data(), options, sError) ||
        !batch::CheckValues(options, sError)) {
        fprintf(stderr, "dialog_bench: %s\n", sError.c_str());
        return 2;
    }
    MakeIniFileName();
    if (!headless::UsePrivateSettings(szIniFileName, sError)) {
        fprintf(stderr, "dialog_bench: %s\n", sError.c_str());
        return 1;
    }
    headless::Install();
    headless::SetFastForward(true);
    batch::DialogScript script(options);
    headless::SetMessageBoxPolicy([&script](const headless::MESSAGE_BOX_RECORD& box) { return script.Answer(box); });
    headless::SetIdleHandler([&script] { return script.Step(); });
    headless::SetNothingPendingHandler([] { PostQuitMessage(headless::kExitIdleNothingScripted); });
    s_pInner = host::GetDriver();
    s_wrapped = *s_pInner;
    s_wrapped.Pump = Pump;
    s_wrapped.NowMs = NowMs;
    s_wrapped.nFrameMs = 16;
    if (bFirstPaint) s_wrapped.Present = PresentAndEnd;
    host::SetDriver(&s_wrapped);

    char szCmdLine[] = "";
    WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(1)), nullptr, szCmdLine, SW_SHOWNORMAL);
    headless::RemovePrivateSettings();
    bool bStopped = s_bStopClicked;
    if (!bStopped && !script.RunCompleted()) {
        fprintf(stderr, "dialog_bench: the run did not end\n");
        std::_Exit(1);
    }
    printf("run_s: %.3f\n", std::chrono::duration<double>(s_tRunEnd - s_tRunStart).count());
    printf("longest_turn_ms: %.1f\nlongest_turn_at: %ld\n", s_dLongestTurn, s_nLongestAt);
    printf("turns: %ld\n", s_nTurns);
    if (bStopped) printf("stop_answer_ms: %.1f\n", Ms(s_tRunEnd - s_tStopClicked));
    fflush(nullptr);
    std::_Exit(0);
}
