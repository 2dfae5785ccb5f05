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

namespace batch {

bool PrintFontList(std::string& sError) {
    HWND hBox = headless::CreateTemplateControl("RootWndDlg", IDC_FONT);
    if (!hBox) {
        sError = "cannot make the font box";
        return false;
    }
    dlgwork.hDlg = hBox;
    dlgwork.FONT_LIST_Setup();
    std::string sList;
    for (const std::string& sRow : ComboRows(hBox, IDC_FONT)) sList += ListedName(sRow) + "\n";
    DestroyWindow(hBox);
    dlgwork.hDlg = 0;
    if (std::fputs(sList.c_str(), stdout) < 0 || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        sError = std::string("cannot write the font list to standard output: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace batch
