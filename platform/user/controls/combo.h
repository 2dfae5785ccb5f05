// The state of a combo box, shared by the "COMBOBOX" class and its
// drop-down list ("ComboLBox"), which shows the combo's entries and
// reports the user's choice back.
#pragma once
#include "win16.h"

#include <string>
#include <vector>

namespace user::controls {

struct ComboItem {
    std::string sText;  // code page 932
    LONG lData = 0;     // CB_SETITEMDATA
};

struct ComboState {
    std::vector<ComboItem> aItems;
    int nCurSel = -1;  // -1: no selection
    bool bDropped = false;
    HWND hwndEdit = nullptr;  // CBS_DROPDOWN: the edit field
    HWND hwndList = nullptr;  // the drop-down list while it is shown
    int nDropHeight = 0;      // the height the template gave: field and list
    int nFieldHeight = 0;
    bool bSettingText = false;  // the combo itself writes into its edit field
    bool bFocus = false;
    int nListTop = 0;   // first entry shown in the list
    int nListHot = -1;  // entry under the pointer or the keyboard
};

// The state of a live combo box, else null.
ComboState* ComboStateOf(HWND hwndCombo);
// The height of one entry of the list in the combo's font.
int ComboItemHeight(HWND hwndCombo);
// Entries the list shows at once.
int ComboListRows(HWND hwndCombo);
// The user chose an entry in the list: selects it (CBN_SELCHANGE when the
// selection changed) and closes the list (CBN_CLOSEUP). The combo box may
// be destroyed by its parent meanwhile.
void ComboChooseFromList(HWND hwndCombo, int nIndex);
// Closes the list without a choice (a click outside it).
void ComboCloseList(HWND hwndCombo);

}  // namespace user::controls
