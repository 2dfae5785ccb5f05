// The resource script reader: dialog templates and icons from the standard
// Windows .rc text that the program embeds (UTF-8; strings are turned into
// code page 932). Understood: #include of embedded headers and their
// "#define NAME number" lines, "name DIALOG x, y, w, h" (DIALOGEX too) with
// STYLE, CAPTION, FONT, BEGIN/END or { }, the controls LTEXT, CTEXT, RTEXT,
// PUSHBUTTON, DEFPUSHBUTTON, CHECKBOX, AUTOCHECKBOX, RADIOBUTTON, GROUPBOX,
// EDITTEXT, COMBOBOX and CONTROL "text", id, "class", style, x, y, w, h,
// "name ICON "file.ico"", and style expressions with |, NOT and parentheses.
// Other statements are skipped.
#pragma once
#include "win16.h"

#include <string>
#include <vector>

namespace user {

struct DLG_CONTROL {
    std::string sClass;  // "BUTTON", "STATIC", "EDIT", "COMBOBOX", or as written
    std::string sText;   // code page 932
    int id = 0;
    DWORD dwStyle = 0;
    int x = 0, y = 0, w = 0, h = 0;  // dialog units
};

struct DLG_TEMPLATE {
    std::string sName;  // as written, or empty for a numeric name
    int nId = -1;       // numeric name (a number or a #define), else -1
    int x = 0, y = 0, w = 0, h = 0;
    DWORD dwStyle = 0;
    std::string sCaption;
    int nPointSize = 0;  // 0: no FONT statement
    std::string sFace;
    std::vector<DLG_CONTROL> aControls;
};

struct RC_ICON {
    std::string sName;
    int nId = -1;
    std::string sFile;
};

struct RESOURCE_SCRIPT {
    std::vector<DLG_TEMPLATE> aDialogs;
    std::vector<RC_ICON> aIcons;
};

struct RC_SYMBOL {
    const char* pszName;
    long lValue;
};
extern const RC_SYMBOL g_aRcSymbols[];

// Parses script text from a buffer (any bytes: this is also the entry of the
// reader's fuzz target). False on a syntax error, with the message
// "resource script: syntax error at line N: expected WHAT"; numbers and
// values beyond 32 bits and nesting deeper than 32 are such errors. What
// was read before the error is kept.
bool ParseResourceScript(const std::string& sText, RESOURCE_SCRIPT& script, std::string* psError);

// The program's resource script: the first embedded file ending in ".rc"
// (a registered table first), parsed once. Empty when there is none.
const RESOURCE_SCRIPT& ProgramResources();
// The dialog template of a name (a string compared without regard to case,
// or MAKEINTRESOURCE), or null.
const DLG_TEMPLATE* FindDialogTemplate(LPCSTR lpszName);
const RC_ICON* FindIconResource(LPCSTR lpszName);

}  // namespace user
