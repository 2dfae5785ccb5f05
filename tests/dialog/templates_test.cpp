// The resources: both dialog templates control by control as the resource
// script describes them, the icon, and golden screenshots of both dialogs
// as the headless host draws them.
#include "harness.h"

#include "host/headless/frontend.h"
#include "user/input.h"
#include "user/rcscript.h"
#include "user/resources.h"
#include "user/wm.h"

#include <algorithm>
#include <cstdint>

namespace {

// Each kind picks a branch of ExpectControl's switch. Pairs share a branch and differ in one
// point: LIST and SORTED_LIST in CBS_SORT, LABEL and CENTRED_LABEL in alignment, BUTTON and
// DEFBUTTON in the push button type.
enum KIND { LABEL, LIST, SORTED_LIST, EDITABLE_COMBO, EDIT, CHECK, BUTTON, CENTRED_LABEL, DEFBUTTON };

// What one control of a template must look like; positions and sizes are the template's dialog
// units, not pixels.
struct CONTROL_ROW {
    int id;
    KIND kind;
    const char* pszText;  // UTF-8
    int x, y, w, h;
    // Flags that must be present. WS_GROUP is also checked for absence on everything but labels,
    // and the edit flags are exact for an EDIT, so a flag left out here is a claim too.
    DWORD dwExtra;  // +G and the edit flags
    // Read for EDIT rows only; the other kinds have a fixed rule for WS_TABSTOP.
    bool bNoTabStop = false;
};

// Row i is compared with control i of the template, so the order counts: it is also the order in
// which Tab moves. A combo box's height includes its dropped list, which is why id 200 is 290 high
// in a dialog of 300.
const CONTROL_ROW aRootControls[] = {
    {-1, LABEL, "&1 Font", 2, 3, 28, 10, 0},
    {200, SORTED_LIST, "", 32, 2, 160, 290, 0},
    {210, BUTTON, "&2 DEFAULT VALUE", 168, 15, 72, 14, WS_GROUP},
    {-1, LABEL, "&3 X(dots)", 2, 18, 40, 10, 0},
    {201, EDIT, "", 44, 16, 24, 12, 0},
    {-1, LABEL, "&4 Y(dots)", 76, 18, 40, 10, 0},
    {202, EDIT, "", 120, 16, 24, 12, 0},
    {-1, LABEL, "&5 Weight", 2, 31, 40, 10, 0},
    {203, LIST, "", 44, 30, 72, 100, 0},
    {-1, LABEL, "&6 Pitch", 2, 45, 40, 8, 0},
    {206, LIST, "", 44, 44, 72, 100, 0},
    {-1, LABEL, "&7 Family", 2, 59, 40, 8, 0},
    {207, LIST, "", 44, 58, 72, 100, 0},
    {-1, LABEL, "&8 OutPrec", 2, 73, 40, 8, 0},
    {208, LIST, "", 44, 72, 72, 100, 0},
    {-1, LABEL, "&9 Quality", 2, 87, 40, 8, 0},
    {209, LIST, "", 44, 86, 72, 100, 0},
    {205, CHECK, "&A Italic", 2, 100, 44, 10, WS_GROUP},
    {-1, LABEL, "&B Sample", 2, 115, 36, 10, 0},
    {211, EDITABLE_COMBO, "", 44, 114, 74, 183, 0},
    {-1, LABEL, "&C CharSet", 2, 131, 40, 8, 0},
    {204, LIST, "", 44, 130, 72, 100, 0},
    {-1, LABEL, "&D Alphabet", 124, 31, 40, 8, 0},
    {213, LIST, "", 168, 30, 72, 100, 0},
    {-1, LABEL, "&E Hankaku", 124, 45, 40, 8, 0},
    {214, LIST, "", 168, 44, 72, 100, 0},
    {-1, LABEL, "&F Zenkaku", 124, 59, 40, 8, 0},
    {215, LIST, "", 168, 58, 72, 100, 0},
    {216, CHECK, "&G Fixed Pitch", 122, 72, 64, 10, WS_GROUP},
    {217, EDIT, "", 192, 72, 16, 12, 0},
    {218, CHECK, "&H My Height", 122, 87, 56, 10, WS_GROUP},
    {219, EDIT, "", 180, 86, 16, 12, ES_AUTOHSCROLL},
    {220, EDIT, "", 200, 86, 16, 12, ES_AUTOHSCROLL},
    {221, EDIT, "", 220, 86, 16, 12, ES_AUTOHSCROLL},
    {222, BUTTON, "&I P/H", 212, 71, 28, 14, 0},
    {-1, LABEL, "&J Font Name", 124, 102, 48, 10, 0},
    {225, EDIT, "", 172, 100, 48, 12, ES_LOWERCASE},
    {-1, LABEL, "Resolution &K X(dpi)", 228, 102, 76, 10, 0},
    {227, EDIT, "", 308, 100, 24, 12, 0},
    {-1, LABEL, "&L Y(dpi)", 340, 102, 32, 10, 0},
    {228, EDIT, "", 376, 100, 24, 12, 0},
    {-1, LABEL, "&M Directory", 124, 115, 44, 10, 0},
    {226, EDIT, "", 172, 114, 150, 12, ES_LOWERCASE | ES_AUTOHSCROLL},
    {237, CHECK, "&N Back slash", 122, 130, 64, 12, 0},
    {238, CHECK, "&O Back quote", 196, 130, 64, 12, 0},
    {-1, LABEL, "&P XLFD(Alpha)", 2, 144, 64, 8, 0},
    {229, EDIT, "", 68, 143, 276, 12, ES_AUTOHSCROLL},
    {-1, LABEL, "&Q XLFD(Hankaku)", 2, 158, 64, 8, 0},
    {230, EDIT, "", 68, 157, 276, 12, ES_AUTOHSCROLL},
    {-1, LABEL, "&R XLFD(Zenkaku)", 2, 172, 64, 8, 0},
    {231, EDIT, "", 68, 171, 276, 12, ES_AUTOHSCROLL},
    {233, CHECK, "&S Verbose", 332, 114, 47, 10, 0},
    {224, BUTTON, "&T END", 268, 128, 32, 14, 0},
    {223, BUTTON, "&U CONVERT START/STOP", 308, 128, 88, 14, WS_GROUP},
    {212, EDIT, "", 244, 2, 156, 96, ES_MULTILINE | ES_READONLY | WS_VSCROLL},
    {234, EDIT, "", 348, 143, 52, 12, ES_READONLY | ES_LOWERCASE, true},
    {235, EDIT, "", 348, 157, 52, 12, ES_READONLY | ES_LOWERCASE, true},
    {236, EDIT, "", 348, 171, 52, 12, ES_READONLY | ES_LOWERCASE, true},
};

// In template order, like the table above; only the button has an id that a dialog procedure could
// act on.
const CONTROL_ROW aAboutControls[] = {
    {-1, CENTRED_LABEL, "tobaxil Ver.0.2", 2, 9, 140, 8, 0},
    {-1, CENTRED_LABEL, "A Font Converter", 2, 25, 140, 8, 0},
    {-1, CENTRED_LABEL, "from Microsoft Windows", 2, 35, 140, 8, 0},
    {-1, CENTRED_LABEL, "to X-Window System", 2, 45, 140, 8, 0},
    {IDOK, DEFBUTTON, "OK", 51, 90, 40, 14, 0},
};

// The styles a row requires: class, kind bits and flags.
void ExpectControl(const CONTROL_ROW& r, const user::DLG_CONTROL& c, size_t nIndex) {
    // Names the row in each failure below, counting from 1. The checks are EXPECTs, so one run
    // shows all the differences of a control.
    SCOPED_TRACE("control #" + std::to_string(nIndex + 1) + " id " + std::to_string(r.id));
    EXPECT_EQ(r.id, c.id);
    // The table is UTF-8 and the template's text code page 932, so the row is converted before
    // comparing.
    EXPECT_EQ(dlgtest::Cp932(r.pszText), c.sText);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.w, c.w);
    EXPECT_EQ(r.h, c.h);
    DWORD s = c.dwStyle;
    // WS_DISABLED is in the mask but not in the expected value, so a disabled control fails.
    EXPECT_EQ((DWORD)(WS_CHILD | WS_VISIBLE), s & (WS_CHILD | WS_VISIBLE | WS_DISABLED));
    // One-way: it proves the row's flags are there and says nothing of further ones.
    EXPECT_EQ(r.dwExtra, s & r.dwExtra);
    // The bits common to every combo box here, the editable one included.
    const DWORD dwList = CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
    switch (r.kind) {
    case LABEL:
    case CENTRED_LABEL:
        EXPECT_EQ("STATIC", c.sClass);
        // The low four bits are a number, not flags: SS_LEFT is 0, so only comparing the whole
        // field can show it.
        EXPECT_EQ(r.kind == LABEL ? SS_LEFT : SS_CENTER, s & 0x0F);
        // Demanded of every label although the rows give 0; the WS_GROUP comparison at the end
        // leaves labels out for this reason.
        EXPECT_TRUE(s & WS_GROUP);
        EXPECT_FALSE(s & WS_TABSTOP);
        break;
    case LIST:
    case SORTED_LIST:
        EXPECT_EQ("COMBOBOX", c.sClass);
        // Again a number in two bits: CBS_DROPDOWN is 2 and CBS_DROPDOWNLIST 3, so a test of bit 2
        // alone would take one for the other.
        EXPECT_EQ(CBS_DROPDOWNLIST, s & 0x03);
        EXPECT_EQ(dwList, s & dwList);
        // Checked both ways: a plain LIST must keep the order in which its entries are added.
        EXPECT_EQ(r.kind == SORTED_LIST, (s & CBS_SORT) != 0);
        break;
    case EDITABLE_COMBO:
        EXPECT_EQ("COMBOBOX", c.sClass);
        EXPECT_EQ(CBS_DROPDOWN, s & 0x03);
        EXPECT_EQ(dwList | CBS_AUTOHSCROLL, s & (dwList | CBS_AUTOHSCROLL));
        EXPECT_FALSE(s & CBS_SORT);
        break;
    case EDIT: {
        EXPECT_EQ("EDIT", c.sClass);
        EXPECT_TRUE(s & WS_BORDER);
        EXPECT_EQ(!r.bNoTabStop, (s & WS_TABSTOP) != 0);
        EXPECT_EQ(ES_LEFT, s & 0x03);
        // No row asks for ES_UPPERCASE; it is in the mask so that a stray one fails. Likewise id
        // 225, with ES_LOWERCASE alone, must not have ES_AUTOHSCROLL.
        const DWORD dwEditFlags = ES_MULTILINE | ES_READONLY | ES_LOWERCASE | ES_AUTOHSCROLL | ES_UPPERCASE;
        EXPECT_EQ(r.dwExtra & dwEditFlags, s & dwEditFlags);
        break;
    }
    case CHECK:
        EXPECT_EQ("BUTTON", c.sClass);
        // BS_CHECKBOX is 2 and BS_AUTOCHECKBOX 3. The plain kind does not toggle itself on a
        // click; the dialog has to set the mark.
        EXPECT_EQ(BS_CHECKBOX, s & 0x0F) << "a check box of the non-automatic kind";
        EXPECT_TRUE(s & WS_TABSTOP);
        break;
    case BUTTON:
    case DEFBUTTON:
        EXPECT_EQ("BUTTON", c.sClass);
        EXPECT_EQ(r.kind == BUTTON ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON, s & 0x0F);
        EXPECT_TRUE(s & WS_TABSTOP);
        break;
    }
    // Makes WS_GROUP exact, since the one-way test above would miss a group start that the row
    // does not name.
    if (r.kind != LABEL && r.kind != CENTRED_LABEL) { EXPECT_EQ((r.dwExtra & WS_GROUP) != 0, (s & WS_GROUP) != 0); }
}

}  // namespace

TEST(Templates, MainDialogControlByControl) {
    const user::DLG_TEMPLATE* p = user::FindDialogTemplate("RootWndDlg");
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("tobaxil Ver. 0.2", p->sCaption);
    // Ties the caption to the program's own string, so that neither can change alone.
    EXPECT_EQ(szAppName, p->sCaption);
    EXPECT_EQ(10, p->nPointSize);
    EXPECT_EQ("\x95\x57\x8F\x80\x83\x53\x83\x56\x83\x62\x83\x4E", p->sFace);
    EXPECT_EQ(1, p->x);
    EXPECT_EQ(1, p->y);
    EXPECT_EQ(400, p->w);
    EXPECT_EQ(300, p->h);
    const DWORD dwWanted = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT | DS_LOCALEDIT;
    EXPECT_EQ(dwWanted, p->dwStyle & dwWanted);
    EXPECT_FALSE(p->dwStyle & WS_VISIBLE) << "created hidden";
    EXPECT_FALSE(p->dwStyle & WS_THICKFRAME);
    EXPECT_FALSE(p->dwStyle & WS_MAXIMIZEBOX);
    // Must stop the test on a mismatch: the loop below runs to the template's count and would
    // index past the end of a shorter table.
    ASSERT_EQ(std::size(aRootControls), p->aControls.size());
    for (size_t i = 0; i < p->aControls.size(); i++) ExpectControl(aRootControls[i], p->aControls[i], i);
    for (const user::DLG_CONTROL& c : p->aControls) {
        // The table already implies this, but the rule stands by itself here and still fails if a
        // DEFBUTTON row is added above.
        if (c.sClass == "BUTTON") { EXPECT_NE(BS_DEFPUSHBUTTON, c.dwStyle & 0x0F) << "no default button"; }
    }
    // No control below the zenkaku XLFD row: the preview lives there.
    for (const user::DLG_CONTROL& c : p->aControls) {
        // 183 is the bottom of the zenkaku edit, 171 + 12. Combo boxes are exempt because their
        // height counts the dropped list: id 211 reaches 114 + 183 = 297.
        if (c.sClass != "COMBOBOX") { EXPECT_LE(c.y + c.h, 183) << "control " << c.id; }
    }
}

TEST(Templates, AboutBox) {
    const user::DLG_TEMPLATE* p = user::FindDialogTemplate("About");
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("About 'tobaxil'", p->sCaption);
    EXPECT_EQ(0, p->nPointSize) << "the system font";
    EXPECT_EQ(18, p->x);
    EXPECT_EQ(18, p->y);
    EXPECT_EQ(142, p->w);
    EXPECT_EQ(110, p->h);
    const DWORD dwWanted = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    EXPECT_EQ(dwWanted, p->dwStyle & dwWanted);
    ASSERT_EQ(std::size(aAboutControls), p->aControls.size());
    for (size_t i = 0; i < p->aControls.size(); i++) ExpectControl(aAboutControls[i], p->aControls[i], i);
}

// Reads the embedded icon file byte by byte at fixed offsets; its numbers are little-endian.
TEST(Templates, IconIsOne32By32ImageIn16Colours) {
    const user::RC_ICON* pIcon = user::FindIconResource("MainIcon");
    ASSERT_NE(nullptr, pIcon);
    const EMBEDDED_FILE* pFile = FindEmbeddedFile(pIcon->sFile.c_str());
    ASSERT_NE(nullptr, pFile);
    const unsigned char* b = pFile->pbyData;
    // File header, directory entry, bitmap header, 16 palette entries of 4 bytes, 32 x 32 pixels
    // at 4 bits (512 bytes) and the mask at 1 bit (128): 766 bytes. It also keeps the reads below
    // inside the file.
    ASSERT_GE(pFile->cbData, 6u + 16u + 40u + 64u + 512u + 128u);
    EXPECT_EQ(0, b[0] | b[1] << 8);  // reserved
    EXPECT_EQ(1, b[2] | b[3] << 8);  // an icon
    EXPECT_EQ(1, b[4] | b[5] << 8);  // one image
    EXPECT_EQ(32, b[6]);
    EXPECT_EQ(32, b[7]);
    EXPECT_EQ(16, b[8]);
    EXPECT_EQ(4, b[12] | b[13] << 8);  // bits per pixel
    // The top byte is cast first, because shifting an int of 128 or more left by 24 would overflow
    // it.
    uint32_t nOffset = b[18] | b[19] << 8 | b[20] << 16 | (uint32_t)b[21] << 24;
    // 6 + 16: the image follows the single directory entry at once. The next two checks rely on
    // it: b[22] starts the bitmap header with its size, and b[30] is its height.
    ASSERT_EQ(22u, nOffset);
    EXPECT_EQ(40, b[22]);
    // An icon's bitmap header gives the height of both masks together, 2 x 32.
    EXPECT_EQ(64, b[30]) << "XOR and AND masks";
    EXPECT_NE(nullptr, LoadIcon((HINSTANCE)(uintptr_t)1, "MainIcon"));
}

DIALOG_TEST(Templates, GoldenMainDialogAndAboutBox) {
    // Static so that the lambdas, which capture nothing, can set it in one step and read it in a
    // later one.
    static HWND hAbout = nullptr;
    int nExit = dlgtest::RunProgram({
        [] { headless::AdvanceClock(600); },
        [] {
            const gdi::Surface* p = headless::Surface(hWndRoot);
            ASSERT_NE(nullptr, p);
            dlgtest::ExpectGolden(*p, "rootwnddlg");
            // The system menu holds the appended entry after a separator.
            user::Window* pWindow = user::LiveWindow(hWndRoot);
            ASSERT_NE(nullptr, pWindow);
            // Guards back() and the index size() - 2, which would wrap round with fewer than two
            // entries.
            ASSERT_GE(pWindow->aSysMenu.size(), 2u);
            const user::MenuItem& last = pWindow->aSysMenu.back();
            EXPECT_EQ((UINT)IDM_ABOUT, last.idItem);
            EXPECT_EQ("&About...", last.sText);
            EXPECT_EQ((UINT)MF_SEPARATOR, pWindow->aSysMenu[pWindow->aSysMenu.size() - 2].fuFlags & MF_SEPARATOR);
            // Open it as a user would: Alt+Space, then the entry's mnemonic.
            ASSERT_TRUE(headless::Key(VK_SPACE, user::MOD_ALT));
        },
        [] { ASSERT_TRUE(headless::Key('A')); },
        [] {
            // The About box's own modal loop waits: it is open now.
            hAbout = headless::TopLevelWindows().back();
            // If the box had not opened and the main window came last, this stops the step before
            // the wrong window is compared with the About picture.
            ASSERT_NE(hWndRoot, hAbout);
            char sz[64];
            GetWindowText(hAbout, sz, sizeof(sz));
            EXPECT_STREQ("About 'tobaxil'", sz);
            const gdi::Surface* p = headless::Surface(hAbout);
            ASSERT_NE(nullptr, p);
            dlgtest::ExpectGolden(*p, "about");
            ASSERT_TRUE(headless::Key(VK_RETURN));
        },
        [] {
            EXPECT_FALSE(IsWindow(hAbout)) << "Enter, the default OK button, ends it";
            // With the box gone the key reaches the main dialog and ends the run.
            headless::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(0, nExit);
}

// One control of a template made alone (the batch's font list): a hidden
// dialog holding just that control, of the template's class and style, so
// that the font box sorts its entries as the dialog's does; nothing for a
// control or template the resources do not hold.
DIALOG_TEST(Templates, OneControlMadeAlone) {
    // No RunProgram here, so the test sets up the headless host itself.
    headless::Install();
    const user::DLG_TEMPLATE* t = user::FindDialogTemplate("RootWndDlg");
    ASSERT_NE(nullptr, t);
    const auto it = std::find_if(t->aControls.begin(), t->aControls.end(),
                                 [](const user::DLG_CONTROL& c) { return c.id == IDC_FONT; });
    ASSERT_NE(t->aControls.end(), it);
    HWND hDlg = headless::CreateTemplateControl("RootWndDlg", IDC_FONT);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_FALSE(IsWindowVisible(hDlg));
    const user::Window* pDlg = user::LiveWindow(hDlg);
    ASSERT_NE(nullptr, pDlg);
    ASSERT_EQ(1u, pDlg->aChildren.size());
    HWND hBox = GetDlgItem(hDlg, IDC_FONT);
    ASSERT_EQ(pDlg->aChildren[0], hBox);
    const user::Window* pBox = user::LiveWindow(hBox);
    ASSERT_NE(nullptr, pBox);
    EXPECT_EQ(it->sClass, pBox->sClass);
    // WS_CHILD is added because the control is made as a child whatever the template's style says.
    EXPECT_EQ(it->dwStyle | WS_CHILD, pBox->dwStyle);
    // Chosen to tell the orders apart: unsorted they would read "bCa", sorted by byte value "Cab",
    // and only a sort that ignores case gives "abC".
    for (const char* psz : {"b", "C", "a"}) SendMessage(hBox, CB_ADDSTRING, 0, (LPARAM)psz);
    std::string sOrder;
    for (int i = 0; i < 3; ++i) {
        // Starts empty, so an entry that is not fetched adds nothing and shows up in the
        // comparison.
        char sz[8] = "";
        SendMessage(hBox, CB_GETLBTEXT, i, (LPARAM)sz);
        sOrder += sz;
    }
    EXPECT_EQ("abC", sOrder);
    DestroyWindow(hDlg);
    EXPECT_FALSE(IsWindow(hBox));
    EXPECT_EQ(nullptr, headless::CreateTemplateControl("RootWndDlg", 12345));
    EXPECT_EQ(nullptr, headless::CreateTemplateControl("NoSuchDialog", IDC_FONT));
}
