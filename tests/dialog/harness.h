// Test harness of the main dialog: every test runs in a process of its own,
// started from a fresh directory that holds a link of this executable, so
// that the settings file next to the executable (TOBAXIL.INI) is the test's
// own and the program's globals start at zero, also when ctest runs tests
// in parallel. The program is driven headless by control identifier: either
// through its real WinMain with a script of idle steps, or through WinMain's
// own pieces (InitInstance and MessageLoopStep) in a loop that can stop
// between two conversion steps.
#pragma once
#include "win16.h"
#include "app/winmain.h"
#include "dialog/callbacks.h"
#include "dialog/dlgwork.h"
#include "dialog/fontexport.h"
#include "dialog/preview.h"
#include "gdi/gdi_surface.h"
#include "host/headless/headless.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dlgtest {

// In the test's own process: true, and the body runs. In the process that
// ctest started: runs the test in a child process, reports its failures and
// returns false.
bool InOwnProcess();

// The test process's directory (native path, ending in '/'): the executable,
// the settings file and the current directory live there.
std::string TestDir();
// The native path of the settings file that the program uses.
std::string SettingsPath();
// Writes the settings file before the program starts; text is UTF-8 and is
// stored as code page 932, with CR LF line ends.
void WriteSettings(const std::string& sUtf8);
// The settings file's text, converted to UTF-8 ("" when there is none).
std::string ReadSettings();
// One key's value of the settings file, UTF-8; "<missing>" when absent.
std::string SettingsValue(const char* pszSection, const char* pszKey);

std::string Cp932(const std::string& sUtf8);
std::string Utf8(const std::string& sCp932);

// The text of a control of the main dialog, as UTF-8.
std::string ItemText(int idControl);
// Sets a control's text (UTF-8) as the program would (SetDlgItemText).
void SetItemText(int idControl, const char* pszUtf8);
// The row of a combo box whose text is exactly the UTF-8 text, or -1.
int FindComboRow(int idControl, const char* pszUtf8);
// The text of the selected row of a combo box (UTF-8), "" when none.
std::string SelectedText(int idControl);
// Replaces an edit's text as a user does (headless::Retype): a click into
// it, everything selected, the text typed over it; handled at once.
bool Retype(int idControl, const char* pszUtf8);

// The display name of IPA Gothic in the font box, UTF-8.
extern const char* const kIpaGothic;

// --- The real WinMain with a script ----------------------------------------

// Runs WinMain; each time the program waits, the next step runs (then the
// program handles what the step caused). When the steps are used up and
// the program waits, the test ends it with headless::kExitIdleNothingScripted.
// Returns WinMain's result.
int RunProgram(const std::vector<std::function<void()>>& aSteps);

// --- The dialog with a loop of the test's own --------------------------------

// Installs the headless host, then starts the program as WinMain does
// (InitInstance) and handles what waits. Returns hWndRoot (null on failure).
HWND OpenDialog();
// WinMain's loop step (MessageLoopStep), until no message waits and no run is in progress, or
// until nMaxSteps conversion steps were taken, or WM_QUIT (then *pbQuit).
// Returns the number of conversion steps taken.
int Pump(int nMaxSteps = 1 << 30, bool* pbQuit = nullptr);
// Advances the virtual clock in steps to each due timer, pumping at each.
void Advance(uint32_t nMs);

// --- Message boxes ----------------------------------------------------------

// The texts of the message boxes shown since the last ClearMessageBoxes.
std::vector<std::string> BoxTexts();
// Answers "Begin conversion ?" and "Stop Conversion ?" with the given
// answers (IDYES, IDNO), every other box with OK.
void AnswerQuestions(int nBegin, int nStop);

// --- Images -------------------------------------------------------------------

// A part of a surface.
gdi::Surface Crop(const gdi::Surface& s, int x, int y, int w, int h);
// Compares a surface exactly with tests/dialog/golden/<name>.png. On a
// mismatch writes <name>-actual.png, -expected.png and -diff.png under the
// build's tests/golden-failures and names the first differing pixel. With
// TOBAXIL_REBASELINE=1 in the environment, stores the surface as the golden
// image instead.
void ExpectGolden(const gdi::Surface& s, const std::string& sName);
// The same for a text file tests/dialog/golden/<name>.
void ExpectGoldenText(const std::string& sText, const std::string& sName);

}  // namespace dlgtest

// A test that runs in a process of its own (see above).
#define DIALOG_TEST(suite, name)                              \
    static void suite##_##name##_Body();                      \
    TEST(suite, name) {                                       \
        if (dlgtest::InOwnProcess()) suite##_##name##_Body(); \
    }                                                         \
    static void suite##_##name##_Body()
