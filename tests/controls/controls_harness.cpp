// The test dialog of the control tests.
#include "controls_harness.h"

#include "host/headless/headless.h"
#include "user/resources.h"

namespace controls_test {

namespace {

// Builds a dialog from an in-memory resource script and logs the WM_COMMAND messages that reach
// its dialog procedure. CreateTestDialog makes the dialog with TestDlgProc, which appends to the
// one list that Notifications returns and CountOf searches. That list outlives each dialog. The
// control numbers in the script must be kept equal to the IDC_ values in the header by hand.
const char kScript[] =
    "TestDlg DIALOG 0, 0, 220, 160\n"
    "STYLE WS_CAPTION | WS_SYSMENU | WS_VISIBLE\n"
    "CAPTION \"controls\"\n"
    "BEGIN\n"
    "  CONTROL \"\", 101, \"EDIT\", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 4, 4, 60, 12\n"
    "  CONTROL \"\", 102, \"EDIT\", ES_LOWERCASE | WS_BORDER | WS_TABSTOP, 4, 20, 48, 12\n"
    "  CONTROL \"\", 103, \"EDIT\", ES_READONLY | ES_AUTOHSCROLL | WS_BORDER, 4, 36, 60, 12\n"
    "  CONTROL \"\", 104, \"EDIT\", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER, 110, 4, 100, 40\n"
    "  CONTROL \"&Check\", 105, \"BUTTON\", BS_CHECKBOX | WS_TABSTOP, 4, 52, 60, 10\n"
    "  CONTROL \"\", 106, \"COMBOBOX\", CBS_DROPDOWNLIST | CBS_HASSTRINGS | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 4, 66, "
    "80, 60\n"
    "  CONTROL \"\", 107, \"COMBOBOX\", CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 90, 66, 80, 60\n"
    "  CONTROL \"\", 108, \"COMBOBOX\", CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 4, "
    "84, 80, 60\n"
    "  CONTROL \"&Push\", 109, \"BUTTON\", BS_PUSHBUTTON | WS_TABSTOP, 110, 50, 40, 14\n"
    "  CONTROL \"&Label\", 110, \"STATIC\", SS_LEFT | WS_GROUP, 110, 140, 40, 10\n"
    "  CONTROL \"OK\", 111, \"BUTTON\", BS_DEFPUSHBUTTON | WS_TABSTOP, 160, 50, 40, 14\n"
    "END\n";

// The size leaves out the literal's closing NUL. The table is passed on without a count, so the
// null entry marks its end.
const EMBEDDED_FILE kFiles[] = {
    {"controls.rc", reinterpret_cast<const unsigned char*>(kScript), sizeof(kScript) - 1},
    {nullptr, nullptr, 0},
};

BOOL CALLBACK TestDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_INITDIALOG) return TRUE;
    if (uMsg == WM_COMMAND) {
        // Win16 packing: the control id is wParam and the code is the high word of lParam.
        Notifications().push_back({(int)wParam, (int)HIWORD(lParam)});
        return TRUE;
    }
    return FALSE;
}

}  // namespace

std::vector<Notification>& Notifications() {
    static std::vector<Notification> s_aNotifications;
    return s_aNotifications;
}

int CountOf(int id, int nCode) {
    int n = 0;
    for (const Notification& note : Notifications())
        if (note.first == id && note.second == nCode) ++n;
    return n;
}

// The script is registered before CreateDialog looks up "TestDlg". Clearing comes last, so
// commands sent during creation are not counted.
HWND CreateTestDialog() {
    headless::Install();
    headless::Reset();
    RegisterEmbeddedFiles(kFiles);
    HWND hDlg = CreateDialog(nullptr, "TestDlg", nullptr, TestDlgProc);
    headless::DispatchPending();
    Notifications().clear();
    return hDlg;
}

void TypeBytes(HWND hwnd, const std::string& s) {
    // Unsigned, so that a byte such as 0x82 is not sent as a negative number.
    for (unsigned char ch : s) SendMessage(hwnd, WM_CHAR, ch, 0);
}

std::string TextOf(HWND hDlg, int id) {
    // Holds 511 bytes and the NUL; longer text is cut.
    char sz[512] = "";
    GetDlgItemText(hDlg, id, sz, sizeof sz);
    return sz;
}

}  // namespace controls_test
