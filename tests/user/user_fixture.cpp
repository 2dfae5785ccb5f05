/*
 * Backs the dialog tests with a resource script and icon held in memory, and with a dialog
 * procedure that logs what it receives. SetUp registers the embedded files, resets the headless
 * host and clears the shared globals, so a test starts with an empty log. Dialogs made through
 * MakeTestDialog report to TESTDLGPROC, which appends to g_aSeen; the Count functions then query
 * that log. SCRIPT feeds queued steps to the host's idle handler, one per call.
 */
#include "user_fixture.h"

namespace user_test {

std::vector<RECORD> g_aSeen;
BOOL g_bInitResult = TRUE;
std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> g_onMessage;

// The tests' own resource script, as the program's build would embed it.
static const char s_szHeader[] =
    "#define IDC_NAME 300\n"
    "#define IDC_FLAG 301\n"
    "#define IDC_GO 302\n"
    "#define IDC_LIST (303)\n"
    "#define IDC_TEXT 304\n"
    "#define IDC_NUMBER 305\n";

// Control ids resolve through testres.h, so its numbers must stay equal to the enum in
// user_fixture.h. The dialogs differ in syntax on purpose of coverage: BEGIN/END against braces, a
// doubled quote inside a caption, a NOT style, and a dialog with neither font nor controls.
static const char s_szScript[] =
    "// Test dialogs\n"
    "#include \"testres.h\"\n"
    "#include <windows.h>\n"
    "TestDlg DIALOG 10, 10, 200, 120\n"
    "STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | WS_VISIBLE\n"
    "CAPTION \"Test \"\"dialog\"\"\"\n"
    "FONT 10, \"DejaVu Sans\"\n"
    "BEGIN\n"
    "    LTEXT \"&Name\", -1, 4, 4, 40, 10\n"
    "    EDITTEXT IDC_NAME, 50, 4, 60, 12, ES_AUTOHSCROLL\n"
    "    CHECKBOX \"&Flag\", IDC_FLAG, 4, 20, 60, 10, WS_GROUP\n"
    "    PUSHBUTTON \"&Go\", IDC_GO, 4, 40, 40, 14, WS_GROUP\n"
    "    DEFPUSHBUTTON \"OK\", IDOK, 50, 40, 40, 14\n"
    "    PUSHBUTTON \"Cancel\", IDCANCEL, 100, 40, 40, 14\n"
    "    CONTROL \"&Text\", IDC_TEXT, \"static\", SS_LEFT | WS_GROUP, 4, 60, 40, 10\n"
    "    COMBOBOX IDC_LIST, 50, 60, 60, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n"
    "    EDITTEXT IDC_NUMBER, 120, 60, 40, 12, NOT WS_TABSTOP\n"
    "END\n"
    "\n"
    "Modal DIALOG 4, 4, 100, 60\n"
    "STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME\n"
    "CAPTION \"Modal\"\n"
    "{\n"
    "    DEFPUSHBUTTON \"OK\", IDOK, 10, 40, 40, 14\n"
    "    PUSHBUTTON \"Cancel\", IDCANCEL, 55, 40, 40, 14\n"
    "}\n"
    "\n"
    "Missing DIALOG 0, 0, 80, 40\n"
    "STYLE WS_POPUP | WS_CAPTION | DS_SETFONT\n"
    "CAPTION \"\xE6\xA8\x99\xE6\xBA\x96\"\n"
    "FONT 10, \"\xE6\xA8\x99\xE6\xBA\x96\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF\"\n"
    "BEGIN\n"
    "    LTEXT \"x\", -1, 0, 0, 40, 8\n"
    "END\n"
    "\n"
    "NoFont DIALOG 0, 0, 80, 40\n"
    "STYLE WS_POPUP\n"
    "BEGIN\n"
    "END\n"
    "\n"
    "TestIcon ICON \"test.ico\"\n"
    "STRINGTABLE\n"
    "BEGIN\n"
    "    1, \"ignored\"\n"
    "END\n";

// A 32 x 32 icon of 16 colours: red with a transparent top-left quarter.
static std::vector<unsigned char> MakeIco() {
    std::vector<unsigned char> a;
    // Values go out low byte first, as the ICO format requires; u32 relies on this by sending its
    // low half first.
    auto u16 = [&](unsigned v) {
        a.push_back(v & 0xFF);
        a.push_back(v >> 8);
    };
    auto u32 = [&](unsigned v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // At 4 bits a pixel, a 32-pixel row takes 16 bytes; the 1-bit mask row takes 4. With the
    // 40-byte header and 16 palette entries of 4 bytes, the image is 40 + 64 + 512 + 128 = 744
    // bytes.
    const unsigned cbXor = 16 * 32, cbAnd = 4 * 32, cbImage = 40 + 64 + cbXor + cbAnd;
    u16(0);
    u16(1);
    u16(1);
    a.push_back(32);
    a.push_back(32);
    a.push_back(16);
    a.push_back(0);
    u16(1);
    u16(4);
    u32(cbImage);
    // Offset of the image: the 6-byte file header plus one 16-byte directory entry.
    u32(22);
    u32(40);
    u32(32);
    // The height counts the colour rows and the mask rows together, hence twice 32.
    u32(64);
    u16(1);
    u16(4);
    u32(0);
    u32(cbXor + cbAnd);
    u32(0);
    u32(0);
    u32(16);
    u32(0);
    for (int i = 0; i < 16; ++i) {  // palette: index 1 red, the rest black
        a.push_back(0);
        a.push_back(0);
        a.push_back(i == 1 ? 0xFF : 0);
        a.push_back(0);
    }
    // Each byte holds two pixels, both palette index 1.
    for (unsigned i = 0; i < cbXor; ++i) a.push_back(0x11);
    // Rows are stored bottom-up: the top 16 rows are the last ones.
    for (int row = 0; row < 32; ++row) {
        // Set mask bits are transparent; two 0xFF bytes cover the left 16 pixels.
        bool bTop = row >= 16;
        a.push_back(bTop ? 0xFF : 0);
        a.push_back(bTop ? 0xFF : 0);
        a.push_back(0);
        a.push_back(0);
    }
    return a;
}

static std::vector<unsigned char> s_ico = MakeIco();
// The sizes leave out the terminating NUL of each text. The icon entry stays empty until SetUp
// fills it by index, so the order of entries matters.
static EMBEDDED_FILE s_aFiles[] = {
    {"testres.h", reinterpret_cast<const unsigned char*>(s_szHeader), sizeof s_szHeader - 1},
    {"TEST.RC", reinterpret_cast<const unsigned char*>(s_szScript), sizeof s_szScript - 1},
    {"test.ico", nullptr, 0},
    {nullptr, nullptr, 0},
};

BOOL CALLBACK TESTDLGPROC(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Recorded before the hook runs, so the hook finds its own message in the log and messages it
    // triggers come after it.
    g_aSeen.push_back(RECORD{hDlg, uMsg, wParam, lParam});
    if (g_onMessage) {
        BOOL b = g_onMessage(hDlg, uMsg, wParam, lParam);
        // A zero answer from the hook falls through to the default, so it cannot force FALSE for
        // WM_INITDIALOG; g_bInitResult does that.
        if (b) return b;
    }
    if (uMsg == WM_INITDIALOG) return g_bInitResult;
    return FALSE;
}

int CountSeen(UINT uMsg, HWND hwnd) {
    int n = 0;
    for (const RECORD& r : g_aSeen)
        if (r.uMsg == uMsg && (!hwnd || r.hwnd == hwnd)) ++n;
    return n;
}

// The notification code is read from the high word of lParam, the Win16 packing; a negative nCode
// matches any code.
int CountCommand(int id, int nCode) {
    int n = 0;
    for (const RECORD& r : g_aSeen)
        if (r.uMsg == WM_COMMAND && r.wParam == id && (nCode < 0 || HIWORD(r.lParam) == nCode)) ++n;
    return n;
}

void SCRIPT::Install() {
    // The handler keeps a pointer to this object, which must outlive any call of it.
    headless::SetIdleHandler([this] {
        if (m_steps.empty()) return false;
        // The step leaves the queue before it runs, so it may add steps or enter another wait
        // without being run twice.
        auto f = std::move(m_steps.front());
        m_steps.pop_front();
        f();
        return true;
    });
}

void UserTest::SetUp() {
    s_aFiles[2].pbyData = s_ico.data();
    s_aFiles[2].cbData = s_ico.size();
    RegisterEmbeddedFiles(s_aFiles);
    headless::Reset();
    // A wait with no input pending ends the test's loop, as a front end
    // whose script is spent ends its run.
    headless::SetNothingPendingHandler([] { PostQuitMessage(headless::kExitIdleNothingScripted); });
    // Cleared after the reset, so nothing logged during it reaches the test.
    g_aSeen.clear();
    g_bInitResult = TRUE;
    g_onMessage = nullptr;
}

void UserTest::TearDown() {
    // Dropped first, since the hook may capture locals of the finished test.
    g_onMessage = nullptr;
    headless::Reset();
    RegisterEmbeddedFiles(nullptr);
}

HWND UserTest::MakeTestDialog(const char* pszName, HWND hwndOwner) {
    return CreateDialog((HINSTANCE)1, pszName, hwndOwner, TESTDLGPROC);
}

}  // namespace user_test
