// install.h: installing the fonts of a run for the user, by the XDG base
// directory rules: the PCF files with a fresh fonts.dir in
// $XDG_DATA_HOME/fonts/tobaxil (default ~/.local/share/fonts/tobaxil) for
// the X server, the OTB files in its otb/ folder, where fontconfig finds
// them, a fontconfig rule $XDG_CONFIG_HOME/fontconfig/conf.d/99-tobaxil.conf
// that accepts exactly those files (the distribution's rule may reject all
// bitmap fonts), and fc-cache on the folder.
//
// What install creates that was not there (folders, fontconfig's cache
// files) is noted in the folder's .tobaxil-created, so that uninstalling
// the last name leaves the home directory as it was.
#pragma once
#include <string>
#include <vector>

namespace fontexport {

struct XDG_DIRS {
    std::string sDataHome;    // $XDG_DATA_HOME, else ~/.local/share
    std::string sConfigHome;  // $XDG_CONFIG_HOME, else ~/.config
    std::string sCacheHome;   // $XDG_CACHE_HOME, else ~/.cache
};

// The directories by the environment as it stands (a relative XDG value is
// ignored, as the rules say).
XDG_DIRS XdgDirsFromEnvironment();

// The installed font folder.
std::string FontDir(const XDG_DIRS& dirs);

// Installs the files of NAME (the run's base name): any earlier files of
// NAME are replaced. sReport gets what was done and the command that adds
// the folder to the X server's font path. False with sError for a bad name,
// a file that cannot be copied, or a tool that fails or is missing.
bool InstallFonts(const XDG_DIRS& dirs, const std::string& sName, const std::vector<std::string>& aPcf,
                  const std::vector<std::string>& aOtb, std::string& sReport, std::string& sError);

// Removes what InstallFonts put there for NAME, and nothing else. False
// with sError when nothing of NAME is installed.
bool UninstallFonts(const XDG_DIRS& dirs, const std::string& sName, std::string& sReport, std::string& sError);

}  // namespace fontexport
