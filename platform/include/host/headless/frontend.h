// Services of the headless host for front ends that run the program on it
// (tobaxil-batch): the program's DOS paths and the host's native ones, a
// private settings file for a run, and font files registered for a run
// (text conversions are in codepage.h). Each is the platform's own rule,
// offered here so that a front end needs no platform internals.
#pragma once
#include "win16.h"

#include <string>
#include <vector>

namespace headless {

// --- Paths -------------------------------------------------------------------

// The native path of one of the program's DOS paths, through the platform's
// drive mapping. False for an unmapped drive.
bool DosToNativePath(const char* pszDos, std::string& sNative);
// The DOS form of a native path ("c:\fonts\out"); false when no drive
// holds it or a name has no code page 932 form.
bool NativeToDosPath(const std::string& sNative, std::string& sDos);
// Gives a native directory a drive letter of its own for the rest of the
// process; 0 when no letter is free.
char AssignDrive(const std::string& sNativeDir);

// --- A private settings file -------------------------------------------------

// Points the settings functions at an empty settings file in a new
// directory $TMPDIR/tobaxil-batch.XXXXXX (default /tmp), so that the
// program's settings file, named by pszDosSettingsFile, is neither read nor
// written; the platform's drive mapping stays the user's. The directory is
// removed by RemovePrivateSettings, at the process's normal exit, and on
// SIGTERM, SIGINT, SIGHUP, SIGQUIT and SIGPIPE (after which the signal ends
// the process as it would have). False with a reason when it cannot be made.
bool UsePrivateSettings(const char* pszDosSettingsFile, std::string& sError);
// Removes that directory and everything in it; safe to call again.
void RemovePrivateSettings();

// --- One control of a dialog template ---------------------------------------

// A hidden dialog window holding only the control idCtrl of the dialog
// template pszTemplate, of the template's class, style and text: for a front
// end that needs one control's content filled by the program's own code
// (the font box's entries) without the rest of the dialog, its font, its
// dialog procedure or a paint. Null when the template has no such control.
// DestroyWindow ends it.
HWND CreateTemplateControl(const char* pszTemplate, int idCtrl);

// --- Fonts -------------------------------------------------------------------

// Registers a font file for this process (fontconfig's application fonts),
// so that the font list and the mapper take it as an installed font. Must
// be called before the program lists its fonts. Fills aFamilies with the
// family names (UTF-8, every language) of its faces. False with a reason
// when the file cannot be read or holds no font.
bool AddFontFile(const std::string& sPath, std::vector<std::string>& aFamilies, std::string& sError);
// Every family name (UTF-8, every language) of the installed fonts that
// fontconfig lists under sUtf8Name.
std::vector<std::string> FamilyNames(const std::string& sUtf8Name);
// Every installed family (font files registered for the run included) as
// the font box lists it: the name its entry shows (code page 932, at most
// 31 bytes, without " (TrueType)") and all of the family's names (UTF-8,
// every language, in full).
struct FONT_BOX_FAMILY {
    std::string sEntry;
    std::vector<std::string> aNames;
};
std::vector<FONT_BOX_FAMILY> FontBoxFamilies();

}  // namespace headless
