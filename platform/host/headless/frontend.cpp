// Paths and fonts for front ends (frontend.h): the platform's own
// conversions and mappings, and fontconfig's application fonts.
#include "host/headless/frontend.h"

#include "gdi/app_fonts.h"
#include "gdi/font_catalog.h"
#include "kernel/dospath.h"
#include "user/rcscript.h"
#include "user/user_internal.h"
#include "user/wm.h"

namespace headless {

bool DosToNativePath(const char* pszDos, std::string& sNative) { return DosToNative(pszDos, sNative); }
bool NativeToDosPath(const std::string& sNative, std::string& sDos) { return NativeToDos(sNative, sDos); }
char AssignDrive(const std::string& sNativeDir) { return DosAssignDrive(sNativeDir); }

// Makes a single control of a dialog template, alone in a dialog of its own; the template's other
// controls are not created. The handle returned is the dialog's, not the control's: the caller
// finds the control in it by idCtrl and destroys the dialog when done. Null when the template or
// the id is not found, or when either window cannot be created.
HWND CreateTemplateControl(const char* pszTemplate, int idCtrl) {
    const user::DLG_TEMPLATE* t = user::FindDialogTemplate(pszTemplate);
    if (!t) return nullptr;
    for (const user::DLG_CONTROL& c : t->aControls) {
        // If several controls share the id, the first in template order is taken, as each path
        // below returns.
        if (c.id != idCtrl) continue;
        HWND hDlg = user::CreateDialogWindow(t->dwStyle, std::string(), 0, 0, 0, 0, nullptr, nullptr, nullptr, false);
        if (!hDlg) return nullptr;
        // WS_CHILD is added whatever the template's style says, so the control is made as a child
        // of hDlg.
        if (!user::CreateWindowEx(0, c.sClass.c_str(), c.sText.c_str(), c.dwStyle | WS_CHILD, 0, 0, 0, 0, hDlg, c.id,
                                  nullptr)) {
            // The dialog already exists here, and a null return would leave the caller no handle
            // to destroy it with.
            DestroyWindow(hDlg);
            return nullptr;
        }
        return hDlg;
    }
    return nullptr;
}

bool AddFontFile(const std::string& sPath, std::vector<std::string>& aFamilies, std::string& sError) {
    return gdi::AddApplicationFont(sPath, aFamilies, sError);
}

std::vector<std::string> FamilyNames(const std::string& sUtf8Name) { return gdi::AllNamesOfFamily(sUtf8Name); }

std::vector<FONT_BOX_FAMILY> FontBoxFamilies() {
    std::vector<FONT_BOX_FAMILY> aFamilies;
    // One entry per family, in the order gdi::Families() gives them.
    for (const gdi::FamilyInfo& fam : gdi::Families()) aFamilies.push_back({fam.sDisplayName, fam.aNames});
    return aFamilies;
}

}  // namespace headless
