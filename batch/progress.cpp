// The progress display of a conversion run (progress.h). The message loop
// never waits during a run, so no idle handler runs then; the display is
// updated from the host's polls instead, which the loop makes between the
// run's steps, at most a few times per second of real time.
#include "batch/progress.h"

#include "app/winmain.h"
#include "dialog/dlgwork.h"
#include "host/headless/headless.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace batch {

namespace {

constexpr auto kInterval = std::chrono::milliseconds(100);

std::chrono::steady_clock::time_point s_lastShown{};
bool s_bShowing = false;
int s_nLastFile = -1;
int s_nLastTotal = 0;
std::string s_sLastPath;

std::function<std::string(const std::string&)> s_nameOf;

void ShowLine(const std::string& sPath, int nDone, int nTotal) {
    std::fprintf(stderr, "\r%s: %d/%d glyphs", sPath.c_str(), nDone, nTotal);
    std::fflush(stderr);
    s_bShowing = true;
}

void Show() {
    if (!bConvert || !dlgwork.fp) return;
    const int nFile = static_cast<int>(dlgwork.nConvFile);
    auto now = std::chrono::steady_clock::now();
    if (nFile == s_nLastFile && now - s_lastShown < kInterval) return;
    s_lastShown = now;
    if (nFile != s_nLastFile) {
        // The file before is complete: show its last count on its own line.
        if (s_bShowing) {
            ShowLine(s_sLastPath, s_nLastTotal, s_nLastTotal);
            std::fputc('\n', stderr);
        }
        s_nLastFile = nFile;
        s_sLastPath = s_nameOf ? s_nameOf(dlgwork.szPath) : std::string(dlgwork.szPath);
    }
    const int nCols = dlgwork.wColLast - dlgwork.wColFirst + 1;
    const int nTotal = nCols * (dlgwork.wRowLast - dlgwork.wRowFirst + 1);
    const int nDone = (dlgwork.wRow - dlgwork.wRowFirst) * nCols + (dlgwork.wCol - dlgwork.wColFirst) + 1;
    s_nLastTotal = nTotal;
    ShowLine(s_sLastPath, nDone, nTotal);
}

}  // namespace

void StartProgress(bool bOn, std::function<std::string(const std::string&)> nameOf) {
    if (!bOn || !isatty(STDERR_FILENO)) return;
    s_nameOf = std::move(nameOf);
    headless::SetPollHandler(Show);
}

void EndProgress(bool bCompleted) {
    s_nLastFile = -1;  // the next run (--cells) begins on a line of its own
    if (!s_bShowing) return;
    if (bCompleted) ShowLine(s_sLastPath, s_nLastTotal, s_nLastTotal);
    std::fputc('\n', stderr);
    s_bShowing = false;
}

}  // namespace batch
