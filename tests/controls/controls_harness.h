// A test dialog with one control of each kind, made by the dialog manager
// from a small resource script, and a record of the notifications its
// dialog procedure receives.
#pragma once
#include "win16.h"

#include <string>
#include <utility>
#include <vector>

namespace controls_test {

enum : int {
    IDC_AUTOEDIT = 101,   // ES_AUTOHSCROLL
    IDC_LOWEREDIT = 102,  // ES_LOWERCASE, fixed width
    IDC_READONLY = 103,   // ES_READONLY
    IDC_INFO = 104,       // ES_MULTILINE | ES_READONLY | WS_VSCROLL
    IDC_CHECK = 105,      // BS_CHECKBOX
    IDC_SORTED = 106,     // CBS_DROPDOWNLIST | CBS_SORT
    IDC_LIST = 107,       // CBS_DROPDOWNLIST
    IDC_COMBO = 108,      // CBS_DROPDOWN | CBS_AUTOHSCROLL
    IDC_BUTTON = 109,     // BS_PUSHBUTTON
    IDC_LABEL = 110,      // SS_LEFT
    IDC_DEFBUTTON = 111,  // BS_DEFPUSHBUTTON
};

// (control id, notification code) of every WM_COMMAND, in order.
using Notification = std::pair<int, int>;
std::vector<Notification>& Notifications();
// The notifications with this code (from any control).
int CountOf(int id, int nCode);

// Creates the test dialog (headless host installed and reset first).
HWND CreateTestDialog();

// Sends the bytes as WM_CHAR messages, one per byte, as typing does.
void TypeBytes(HWND hwnd, const std::string& s);
// The text of a control.
std::string TextOf(HWND hDlg, int id);

}  // namespace controls_test
