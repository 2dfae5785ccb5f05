// The dialog on a desktop: the read-only font information shows the focus
// (caret and selection), its text is selected by keys and mouse and copied
// by Ctrl+C and Ctrl+Insert; Shift+F10 and the Menu key open the system
// menu wherever the focus is, and its "About..." entry the About box.
#include "harness.h"

#include "user/controls/control.h"
#include "user/input.h"
#include "user/wm.h"

namespace {

constexpr int kVkApps = 0x5D, kVkF10 = 0x79;

// The information field's pixels as its top-level surface shows them.
gdi::Surface FieldPixels() {
    HWND h = GetDlgItem(dlgwork.hDlg, IDC_FONTINFO);
    RECT rc = user::SurfaceRect(h);
    return dlgtest::Crop(*headless::Surface(dlgwork.hDlg), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

int CountColour(const gdi::Surface& s, uint32_t rgb) {
    int n = 0;
    for (uint32_t px : s.aPixels) n += (px & 0xFFFFFF) == rgb;
    return n;
}

constexpr uint32_t kHighlight = 0x000080;  // the selection's background

DWORD Sel() { return (DWORD)SendDlgItemMessage(dlgwork.hDlg, IDC_FONTINFO, EM_GETSEL, 0, 0); }

void Keys(int vk, unsigned fMods = 0) {
    ASSERT_TRUE(headless::Key(vk, fMods));
    dlgtest::Pump(0);
}

}  // namespace

DIALOG_TEST(Desktop, InformationFieldShowsTheFocusAndCopies) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    dlgtest::Advance(1000);
    std::string sInfo = dlgtest::ItemText(IDC_FONTINFO);
    ASSERT_GT(sInfo.size(), 40u);
    HWND hInfo = GetDlgItem(dlgwork.hDlg, IDC_FONTINFO);
    gdi::Surface unfocused = FieldPixels();
    EXPECT_EQ(0, CountColour(unfocused, kHighlight));

    // Tab from CONVERT reaches the field: all of it selected, and shown so.
    SetFocus(GetDlgItem(dlgwork.hDlg, IDC_CONVERT));
    Keys(VK_TAB);
    ASSERT_EQ(hInfo, GetFocus());
    EXPECT_EQ((DWORD)MAKELONG(0, sInfo.size()), Sel());
    EXPECT_GT(CountColour(FieldPixels(), kHighlight), 100) << "the selection is not shown";
    EXPECT_EQ(0, SendMessage(hInfo, EM_GETFIRSTVISIBLELINE, 0, 0)) << "the reader's view moved";
    Keys('C', user::MOD_CTRL);
    EXPECT_EQ(dlgtest::Utf8(dlgtest::Cp932(sInfo)), headless::ClipboardText());
    EXPECT_EQ(sInfo, headless::ClipboardText().substr(0, sInfo.size()));

    // Ctrl+Home: the caret alone, a one-pixel column that the unfocused field lacks.
    Keys(VK_HOME, user::MOD_CTRL);
    EXPECT_EQ((DWORD)MAKELONG(0, 0), Sel());
    gdi::Surface caret = FieldPixels();
    ASSERT_EQ(caret.aPixels.size(), unfocused.aPixels.size());
    int nDiffer = 0, xMin = caret.nWidth, xMax = -1;
    for (int y = 0; y < caret.nHeight; ++y)
        for (int x = 0; x < caret.nWidth; ++x)
            if (caret.aPixels[y * caret.nWidth + x] != unfocused.aPixels[y * caret.nWidth + x]) {
                ++nDiffer;
                xMin = std::min(xMin, x);
                xMax = std::max(xMax, x);
            }
    EXPECT_GT(nDiffer, 4) << "no caret is shown";
    EXPECT_EQ(xMin, xMax) << "the caret is one column wide";

    // Shift+End selects the first line; Ctrl+Insert copies it.
    size_t nFirstLine = sInfo.find("\r\n");
    ASSERT_NE(std::string::npos, nFirstLine);
    Keys(VK_END, user::MOD_SHIFT);
    EXPECT_EQ((DWORD)MAKELONG(0, nFirstLine), Sel());
    Keys(VK_INSERT, user::MOD_CTRL);
    EXPECT_EQ(sInfo.substr(0, nFirstLine), headless::ClipboardText());
    // Shift+Down extends to the next line; plain Down still scrolls the view.
    Keys(VK_DOWN, user::MOD_SHIFT);
    EXPECT_GT(HIWORD(Sel()), nFirstLine + 2);
    Keys(VK_DOWN);
    EXPECT_EQ(1, SendMessage(hInfo, EM_GETFIRSTVISIBLELINE, 0, 0));
    Keys(VK_UP);

    // A drag over the second line selects part of it, and the refresh that
    // rewrites the same text keeps the selection.
    RECT rc = user::SurfaceRect(hInfo);
    int nLine = user::controls::FontLineHeight(hInfo);
    int y = rc.top + 2 + nLine + nLine / 2;
    headless::MouseButton(dlgwork.hDlg, rc.left + 4, y, 1, true);
    headless::MouseMove(dlgwork.hDlg, rc.left + 60, y);
    headless::MouseButton(dlgwork.hDlg, rc.left + 60, y, 1, false);
    dlgtest::Pump(0);
    DWORD dwSel = Sel();
    EXPECT_GT(HIWORD(dwSel), LOWORD(dwSel));
    EXPECT_GE(LOWORD(dwSel), nFirstLine + 2) << "the drag started on the second line";
    EXPECT_LE(HIWORD(dwSel), sInfo.find("\r\n", nFirstLine + 2));
    std::string sXDots = dlgtest::ItemText(IDC_XDOTS);
    ASSERT_TRUE(dlgtest::Retype(IDC_XDOTS, sXDots.c_str()));
    dlgtest::Advance(1500);
    ASSERT_EQ(sInfo, dlgtest::ItemText(IDC_FONTINFO));
    SetFocus(hInfo);
    dlgtest::Pump(0);
    EXPECT_EQ(dwSel, Sel()) << "the refresh lost the selection";
    Keys('C', user::MOD_CTRL);
    EXPECT_EQ(sInfo.substr(LOWORD(dwSel), HIWORD(dwSel) - LOWORD(dwSel)), headless::ClipboardText());
    // The text stays as it was: the field is read-only.
    Keys(VK_DELETE);
    EXPECT_EQ(sInfo, dlgtest::ItemText(IDC_FONTINFO));
}

DIALOG_TEST(Desktop, ContextMenuKeysOpenTheSystemMenuAndAbout) {
    struct KEY_CASE {
        const char* pszName;
        int vk;
        unsigned fMods;
        int idFocus;
    };
    static const KEY_CASE aCases[] = {
        {"Shift+F10 in an edit", kVkF10, user::MOD_SHIFT, IDC_XDOTS},
        {"the Menu key in a list", kVkApps, 0, IDC_WEIGHT},
        {"Shift+F10 in the information", kVkF10, user::MOD_SHIFT, IDC_FONTINFO},
        {"the Menu key on a button", kVkApps, 0, IDC_CONVERT},
    };
    static int s_nAbouts = 0;
    static HWND s_hAbout = nullptr;
    std::vector<std::function<void()>> aSteps = {[] { headless::AdvanceClock(600); }};
    for (const KEY_CASE& c : aCases) {
        aSteps.push_back([&c] {
            SetFocus(GetDlgItem(hWndRoot, c.idFocus));
            ASSERT_TRUE(headless::Key(c.vk, c.fMods)) << c.pszName;
        });
        aSteps.push_back([&c] {
            EXPECT_FALSE(user::ShownPopups(hWndRoot).empty()) << c.pszName << ": no menu";
            ASSERT_TRUE(headless::Key('A'));
        });
        aSteps.push_back([&c] {
            s_hAbout = headless::TopLevelWindows().back();
            char sz[64] = "";
            GetWindowText(s_hAbout, sz, sizeof sz);
            EXPECT_STREQ("About 'tobaxil'", sz) << c.pszName;
            if (std::string(sz) == "About 'tobaxil'") ++s_nAbouts;
            headless::Key(VK_RETURN);
        });
        aSteps.push_back([&c] { EXPECT_FALSE(IsWindow(s_hAbout)) << c.pszName; });
    }
    // Plain F10 and Ctrl+Shift+F10 are not the menu's keys.
    aSteps.push_back([] { headless::Key(kVkF10); });
    aSteps.push_back([] {
        EXPECT_TRUE(user::ShownPopups(hWndRoot).empty()) << "F10 alone opened a menu";
        headless::Key(kVkF10, user::MOD_SHIFT | user::MOD_CTRL);
    });
    aSteps.push_back([] {
        EXPECT_TRUE(user::ShownPopups(hWndRoot).empty()) << "Ctrl+Shift+F10 opened a menu";
        headless::Key(VK_ESCAPE);
    });
    EXPECT_EQ(0, dlgtest::RunProgram(aSteps));
    EXPECT_EQ(4, s_nAbouts) << "each key opened the system menu and reached About";
}

// The system menu drops over the font box's left part; the About box that
// its entry opens takes the focus, and the box loses its highlight. What
// the host shows of the box is what USER painted, under the menu and
// beside it, while the About box is up and after it closed.
DIALOG_TEST(Desktop, TheFontBoxShowsOneHighlightAfterTheSystemMenuAndAbout) {
    static HWND s_hAbout = nullptr;
    auto Check = [](const char* pszWhen) {
        HWND hBox = GetDlgItem(hWndRoot, IDC_FONT);
        RECT rc = user::SurfaceRect(hBox);
        const int w = rc.right - rc.left, h = rc.bottom - rc.top;
        gdi::Surface painted = dlgtest::Crop(*headless::Surface(hWndRoot), rc.left, rc.top, w, h);
        gdi::Surface shown = dlgtest::Crop(headless::Shown(hWndRoot), rc.left, rc.top, w, h);
        EXPECT_TRUE(shown.aPixels == painted.aPixels) << "the font box shows what it no longer is " << pszWhen;
        return CountColour(painted, kHighlight);
    };
    static int s_nFocused = 0;
    std::vector<std::function<void()>> aSteps = {
        [] { headless::AdvanceClock(600); },
        [] { SetFocus(GetDlgItem(hWndRoot, IDC_FONT)); },
        [&] {
            s_nFocused = Check("when focused");
            EXPECT_GT(s_nFocused, 100) << "the focused font box shows no highlight";
            ASSERT_TRUE(headless::Key(kVkF10, user::MOD_SHIFT));
        },
        [] {
            HWND hBox = GetDlgItem(hWndRoot, IDC_FONT);
            ASSERT_FALSE(user::ShownPopups(hWndRoot).empty()) << "no system menu";
            RECT rcMenu = user::SurfaceRect(user::ShownPopups(hWndRoot).front());
            RECT rcBox = user::SurfaceRect(hBox);
            ASSERT_TRUE(rcMenu.right > rcBox.left && rcMenu.right < rcBox.right && rcMenu.top <= rcBox.bottom)
                << "the menu no longer covers a part of the font box";
            ASSERT_TRUE(headless::Key('A'));
        },
        [&] {
            s_hAbout = headless::TopLevelWindows().back();
            ASSERT_NE(s_hAbout, hWndRoot) << "no About box";
            EXPECT_EQ(0, Check("while the About box is up")) << "the font box keeps a highlight without the focus";
            headless::Key(VK_RETURN);
        },
        [&] {
            EXPECT_FALSE(IsWindow(s_hAbout));
            EXPECT_EQ(s_nFocused, Check("after the About box")) << "the highlight did not come back whole";
            headless::Key(VK_ESCAPE);
        },
    };
    EXPECT_EQ(0, dlgtest::RunProgram(aSteps));
}
