// The font box's entries for --list-fonts (font_list.h).
#include "batch/font_list.h"

#include "batch/dialog_script.h"
#include "batch/font_names.h"
#include "dialog/dlgwork.h"
#include "host/headless/frontend.h"
#include "resources/resource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace batch {

// Lends a control made from the dialog template to the global dlgwork, lets FONT_LIST_Setup fill
// it, and copies the rows out before DestroyWindow takes them away. The global handle is zero
// again before either later exit, so nothing is left pointing at the destroyed window.
bool PrintFontList(std::string& sError) {
    HWND hBox = headless::CreateTemplateControl("RootWndDlg", IDC_FONT);
    if (!hBox) {
        sError = "cannot make the font box";
        return false;
    }
    dlgwork.hDlg = hBox;
    dlgwork.FONT_LIST_Setup();
    const std::vector<std::string> aRows = ComboRows(hBox, IDC_FONT);
    DestroyWindow(hBox);
    dlgwork.hDlg = 0;
    // The dialog would start with "Font is NOT selected !".
    if (aRows.empty()) {
        sError = "no installed font: the font box is empty";
        return false;
    }
    std::string sList;
    for (const std::string& sRow : aRows) sList += ListedName(sRow) + "\n";
    // fputs may only fill the buffer; the flush brings out a full disk while errno can still name
    // it.
    if (std::fputs(sList.c_str(), stdout) < 0 || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        sError = std::string("cannot write the font list to standard output: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace batch
