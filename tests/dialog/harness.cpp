// Test harness of the main dialog (harness.h).
#include "harness.h"

#include "kernel/codepage.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dlgtest {

namespace {

// Set only in the child's environment: its presence tells InOwnProcess which side it is on, and
// its value is the test's directory with the closing slash that TestDir relies on.
const char kChildEnv[] = "TOBAXIL_DIALOG_TEST_DIR";

// readlink writes no terminating zero, so one byte of the buffer is kept back for it. Returns an
// empty string when the link cannot be read.
std::string ExecutablePath() {
    char sz[4096];
    ssize_t n = readlink("/proc/self/exe", sz, sizeof(sz) - 1);
    if (n < 0) return {};
    sz[n] = '\0';
    return sz;
}

std::string DirOf(const std::string& sPath) {
    size_t i = sPath.rfind('/');
    return i == std::string::npos ? "." : sPath.substr(0, i);
}

// A file that cannot be opened reads as an empty string, so callers cannot tell it from an empty
// one. Binary mode keeps carriage returns.
std::string ReadFile(const std::string& sPath) {
    std::ifstream in(sPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& sPath, const std::string& sText) {
    std::ofstream out(sPath, std::ios::binary);
    out << sText;
}

}  // namespace

const char* const kIpaGothic = "IPAゴシック (TrueType)";

// True only in the child, where the test body is to run. The parent starts the same executable
// again, filtered to the current test, waits for it and returns false whether it passed or failed;
// a failure reaches the parent's results through ADD_FAILURE.
bool InOwnProcess() {
    if (std::getenv(kChildEnv)) return true;

    const testing::TestInfo* pInfo = testing::UnitTest::GetInstance()->current_test_info();
    std::string sFilter = std::string(pInfo->test_suite_name()) + "." + pInfo->name();
    std::string sExe = ExecutablePath();
    std::string sRuns = DirOf(sExe) + "/dialog-runs";
    // The result is not looked at because the directory usually exists already; if it could not be
    // made, mkdtemp below fails and reports it.
    mkdir(sRuns.c_str(), 0755);
    std::string sTemplate = sRuns + "/r-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated buffer.
    std::vector<char> name(sTemplate.begin(), sTemplate.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        ADD_FAILURE() << "cannot make a directory in " << sRuns;
        return false;
    }
    std::string sDir = name.data();
    std::string sChildExe = sDir + "/test_dialog";
    // A hard link costs no copying but cannot cross file systems, and some refuse it; then the
    // executable is copied and made runnable.
    if (link(sExe.c_str(), sChildExe.c_str()) != 0) {
        std::error_code ec;
        std::filesystem::copy_file(sExe, sChildExe, ec);
        chmod(sChildExe.c_str(), 0755);
    }
    mkdir((sDir + "/config").c_str(), 0755);
    std::string sOutput = sDir + "/output.txt";

    pid_t pid = fork();
    if (pid == 0) {
        setenv(kChildEnv, (sDir + "/").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (sDir + "/config").c_str(), 1);
        // The suite checks no leaks (the program frees nothing at its end).
        const char* pszAsan = std::getenv("ASAN_OPTIONS");
        std::string sAsan = pszAsan ? pszAsan : "";
        // A caller's own choice of detect_leaks stands; otherwise the option is appended, so
        // "abort_on_error=1" becomes "abort_on_error=1:detect_leaks=0". It is set before execl
        // because the sanitizer reads it at program start.
        if (sAsan.find("detect_leaks") == std::string::npos)
            setenv("ASAN_OPTIONS", (sAsan.empty() ? "detect_leaks=0" : sAsan + ":detect_leaks=0").c_str(), 1);
        // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
        // otherwise run or be written twice. Codes 126 (no chdir) and 127 (no exec) appear in the
        // parent's failure message.
        if (chdir(sDir.c_str()) != 0) _exit(126);
        int fd = open(sOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        // The pending alarm survives execl, and its signal ends the new program by default, which
        // the parent then reports as "killed by signal".
        alarm(300);  // a hung child must not hang the suite
        std::string sArg = "--gtest_filter=" + sFilter;
        execl(sChildExe.c_str(), sChildExe.c_str(), sArg.c_str(), "--gtest_color=no", (char*)nullptr);
        _exit(127);
    }
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    std::string sText = ReadFile(sOutput);
    // Exit status 0 is not enough: a filter that matches no test, or a program that exits early,
    // also gives 0. The summary line proves that one test ran to its end.
    bool bPassed =
        WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0 && sText.find("[  PASSED  ] 1 test") != std::string::npos;
    if (bPassed) {
        std::error_code ec;
        std::filesystem::remove_all(sDir, ec);
    } else {
        std::string sHow = WIFSIGNALED(nStatus) ? "killed by signal " + std::to_string(WTERMSIG(nStatus))
                                                : "exit status " + std::to_string(WEXITSTATUS(nStatus));
        ADD_FAILURE() << "the test's own process failed (" << sHow << "), kept in " << sDir << ":\n" << sText;
    }
    return false;
}

std::string TestDir() {
    const char* psz = std::getenv(kChildEnv);
    return psz ? psz : "./";
}

std::string SettingsPath() { return TestDir() + "TOBAXIL.INI"; }

std::string Cp932(const std::string& sUtf8) {
    std::string s;
    if (!kernel::Utf8ToCp932(sUtf8, s)) ADD_FAILURE() << "not code page 932: " << sUtf8;
    return s;
}

// Text that does not convert becomes a marker instead of a failure here, so the caller's
// comparison fails and shows it.
std::string Utf8(const std::string& sCp932) {
    std::string s;
    if (!kernel::Cp932ToUtf8(sCp932, s)) return "<not cp932>";
    return s;
}

// Takes bare \n line ends and stores \r\n, so "a\nb" becomes "a\r\nb"; input that already had \r
// would get a second one. Working on bytes after conversion is sound, since no trail byte of code
// page 932 equals \n.
void WriteSettings(const std::string& sUtf8) {
    std::string s;
    for (char c : Cp932(sUtf8)) {
        if (c == '\n') s += '\r';
        s += c;
    }
    WriteFile(SettingsPath(), s);
}

std::string ReadSettings() {
    std::string s = ReadFile(SettingsPath());
    std::string t;
    for (char c : s)
        if (c != '\r') t += c;
    return Utf8(t);
}

// Reads through the profile API from the program's own szIniFileName, so the program must have set
// that first. The default "<missing>" tells an absent key from an empty value.
std::string SettingsValue(const char* pszSection, const char* pszKey) {
    char sz[512];
    GetPrivateProfileString(pszSection, pszKey, "<missing>", sz, sizeof(sz), szIniFileName);
    return Utf8(sz);
}

std::string ItemText(int idControl) {
    char sz[1100];
    sz[0] = '\0';
    GetDlgItemText(dlgwork.hDlg, idControl, sz, sizeof(sz));
    return Utf8(sz);
}

void SetItemText(int idControl, const char* pszUtf8) {
    SetDlgItemText(dlgwork.hDlg, idControl, Cp932(pszUtf8).c_str());
}

// Finds the first row that equals the text exactly, or -1. CB_GETLBTEXT takes no buffer size, so
// the length is asked first; it excludes the closing zero, so 299 bytes fit and a row of 300 is
// passed over.
int FindComboRow(int idControl, const char* pszUtf8) {
    std::string sWanted = Cp932(pszUtf8);
    LRESULT nCount = SendDlgItemMessage(dlgwork.hDlg, idControl, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < nCount; i++) {
        char sz[300];
        if (SendDlgItemMessage(dlgwork.hDlg, idControl, CB_GETLBTEXTLEN, i, 0) >= (LRESULT)sizeof(sz)) continue;
        SendDlgItemMessage(dlgwork.hDlg, idControl, CB_GETLBTEXT, i, (LPARAM)sz);
        if (sWanted == sz) return i;
    }
    return -1;
}

std::string SelectedText(int idControl) {
    LRESULT n = SendDlgItemMessage(dlgwork.hDlg, idControl, CB_GETCURSEL, 0, 0);
    if (n == CB_ERR) return "";
    char sz[300];
    SendDlgItemMessage(dlgwork.hDlg, idControl, CB_GETLBTEXT, n, (LPARAM)sz);
    return Utf8(sz);
}

bool Retype(int idControl, const char* pszUtf8) { return headless::Retype(dlgwork.hDlg, idControl, pszUtf8); }

// Runs the real WinMain and feeds it one step per idle call, so the program handles what a step
// caused before the next one starts. Once the steps are used up the handler returns false, and the
// nothing-pending handler can end the loop with its own exit code instead of leaving the test
// waiting.
int RunProgram(const std::vector<std::function<void()>>& aSteps) {
    headless::Install();
    size_t iNext = 0;
    headless::SetIdleHandler([&aSteps, &iNext] {
        if (iNext >= aSteps.size()) return false;
        // The index moves on before the step runs, so a step that enters a nested message loop
        // leads to the next step and not to itself again.
        aSteps[iNext++]();
        return true;
    });
    headless::SetNothingPendingHandler([] { PostQuitMessage(headless::kExitIdleNothingScripted); });
    char szCmdLine[] = "";
    int nResult = WinMain((HINSTANCE)(uintptr_t)1, nullptr, szCmdLine, SW_SHOWNORMAL);
    // The idle handler refers to iNext and aSteps of this call, so it must be gone before they
    // are.
    headless::SetIdleHandler(nullptr);
    headless::SetNothingPendingHandler(nullptr);
    return nResult;
}

// For tests that drive the loop themselves with Pump and Advance instead of scripting WinMain.
// Returns nullptr when the program fails to initialise.
HWND OpenDialog() {
    headless::Install();
    if (!InitInstance((HINSTANCE)(uintptr_t)1, SW_SHOWNORMAL)) return nullptr;
    Pump();
    return hWndRoot;
}

// Handles messages until the loop is idle or quits, and returns the number of conversion steps
// made. With nMaxSteps 2, the third pass after two LOOP_CONVERT results carries LOOP_NOCONVERT, so
// messages are still handled but conversion stays where it is.
int Pump(int nMaxSteps, bool* pbQuit) {
    int nSteps = 0;
    if (pbQuit) *pbQuit = false;
    for (;;) {
        UINT fuFlags = LOOP_NOWAIT | (nSteps >= nMaxSteps ? LOOP_NOCONVERT : 0);
        int nExitCode = 0;
        switch (MessageLoopStep(fuFlags, &nExitCode)) {
        case LOOP_QUIT:
            if (pbQuit) *pbQuit = true;
            return nSteps;
        case LOOP_CONVERT: nSteps++; break;
        case LOOP_IDLE: return nSteps;
        default: break;
        }
    }
}

// Moves the clock one millisecond at a time and pumps after each, so timers due at different times
// are handled in turn and not all at the end. The end is fixed before the first Pump, so any clock
// time passing there counts.
void Advance(uint32_t nMs) {
    uint64_t tEnd = headless::Now() + nMs;
    Pump();
    while (headless::Now() < tEnd) {
        headless::AdvanceClock(1);
        Pump();
    }
}

std::vector<std::string> BoxTexts() {
    std::vector<std::string> a;
    for (const auto& r : headless::MessageBoxes()) a.push_back(Utf8(r.sText));
    return a;
}

// The answers are captured by value because the policy outlives this call. Other Yes/No boxes get
// IDYES and the rest IDOK; the mask drops icon and default-button bits before the comparison.
void AnswerQuestions(int nBegin, int nStop) {
    headless::SetMessageBoxPolicy([nBegin, nStop](const headless::MESSAGE_BOX_RECORD& r) {
        if (r.sText == "Begin conversion ?") return nBegin;
        if (r.sText == "Stop Conversion ?") return nStop;
        return (r.fuStyle & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    });
}

// The result is w by h even where the rectangle leaves the surface; such points become magenta.
// With x = -1, column 0 is magenta and column 1 holds the source's column 0.
gdi::Surface Crop(const gdi::Surface& s, int x, int y, int w, int h) {
    gdi::Surface t;
    t.Resize(w, h);
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) {
            int sx = x + i, sy = y + j;
            t.aPixels[(size_t)j * w + i] = (sx >= 0 && sy >= 0 && sx < s.nWidth && sy < s.nHeight)
                                               ? s.aPixels[(size_t)sy * s.nWidth + sx]
                                               : 0xFF00FF;
        }
    return t;
}

namespace {

std::string GoldenDir() {
    const char* psz = std::getenv("TOBAXIL_SOURCE_DIR");
    if (psz && *psz) return std::string(psz) + "/tests/dialog/golden/";
    return DirOf(__FILE__) + "/golden/";
}

std::string FailureDir() {
    const char* psz = std::getenv("TOBAXIL_BINARY_DIR");
    // Without the build directory in the environment: next to the directory
    // of the test processes (build/tests/dialog-runs/r-*/).
    std::string s = psz && *psz ? std::string(psz) + "/tests/golden-failures/" : TestDir() + "../../golden-failures/";
    std::error_code ec;
    std::filesystem::create_directories(s, ec);
    return s;
}

bool Rebaseline() {
    const char* psz = std::getenv("TOBAXIL_REBASELINE");
    return psz && std::string(psz) == "1";
}

}  // namespace

// When rebaselining, the surface replaces the golden image and nothing is compared. Otherwise a
// missing image, another size or a differing pixel fails the test and leaves images in FailureDir.
void ExpectGolden(const gdi::Surface& s, const std::string& sName) {
    std::string sGolden = GoldenDir() + sName + ".png";
    if (Rebaseline()) {
        ASSERT_TRUE(gdi::SavePng(s, sGolden)) << sGolden;
        return;
    }
    gdi::Surface expected;
    if (!gdi::LoadPng(sGolden, expected)) {
        gdi::SavePng(s, FailureDir() + sName + "-actual.png");
        ADD_FAILURE() << "no golden image " << sGolden << " (run scripts/rebaseline-goldens); actual image in "
                      << FailureDir();
        return;
    }
    int nFirstX = -1, nFirstY = -1;
    // The loop below visits only the actual surface's pixels. If that is 8 wide and the golden 10,
    // all 8 columns may match, and only this flag shows the difference.
    bool bSizes = expected.nWidth == s.nWidth && expected.nHeight == s.nHeight;
    gdi::Surface diff;
    diff.Resize(s.nWidth, s.nHeight);
    for (int y = 0; y < s.nHeight; y++)
        for (int x = 0; x < s.nWidth; x++) {
            uint32_t a = s.aPixels[(size_t)y * s.nWidth + x];
            bool bIn = x < expected.nWidth && y < expected.nHeight;
            uint32_t e = bIn ? expected.aPixels[(size_t)y * expected.nWidth + x] : 0xFFFFFFFF;
            // The top byte is no part of the colour and is ignored. Pixels outside the golden
            // count as different and turn red in the diff.
            bool bSame = bIn && (a & 0xFFFFFF) == (e & 0xFFFFFF);
            diff.aPixels[(size_t)y * s.nWidth + x] = bSame ? 0xFFFFFF : 0xFF0000;
            if (!bSame && nFirstX < 0) {
                nFirstX = x;
                nFirstY = y;
            }
        }
    if (bSizes && nFirstX < 0) return;
    std::string sBase = FailureDir() + sName;
    gdi::SavePng(s, sBase + "-actual.png");
    gdi::SavePng(expected, sBase + "-expected.png");
    gdi::SavePng(diff, sBase + "-diff.png");
    // Only with equal sizes is the first differing pixel sure to exist and to lie inside both
    // images, as the message below needs when it indexes them.
    if (!bSizes)
        ADD_FAILURE() << sName << ": size " << s.nWidth << "x" << s.nHeight << ", golden " << expected.nWidth << "x"
                      << expected.nHeight << "; images in " << sBase << "-*.png";
    else
        ADD_FAILURE() << sName << ": first differing pixel at (" << nFirstX << ", " << nFirstY << "): actual 0x"
                      << std::hex << s.aPixels[(size_t)nFirstY * s.nWidth + nFirstX] << ", golden 0x"
                      << expected.aPixels[(size_t)nFirstY * expected.nWidth + nFirstX] << std::dec << "; images in "
                      << sBase << "-*.png";
}

// Compares exact bytes. A missing golden file reads as empty, so any non-empty text fails against
// it.
void ExpectGoldenText(const std::string& sText, const std::string& sName) {
    std::string sGolden = GoldenDir() + sName;
    if (Rebaseline()) {
        WriteFile(sGolden, sText);
        return;
    }
    std::string sExpected = ReadFile(sGolden);
    if (sExpected != sText) {
        WriteFile(FailureDir() + sName + "-actual", sText);
        EXPECT_EQ(sExpected, sText) << "golden text " << sGolden << "; actual in " << FailureDir();
    }
}

}  // namespace dlgtest
