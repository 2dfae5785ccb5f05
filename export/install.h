// install.h: installing the fonts of a run for the user, by the XDG base
// directory rules. $XDG_DATA_HOME/fonts/tobaxil (default
// ~/.local/share/fonts/tobaxil) is a link to the complete set in use, a
// hidden folder beside it: the PCF files with their fonts.dir for the X
// server, the OTB files in its otb/ folder, where fontconfig finds them,
// the fontconfig rule that accepts exactly those files (the distribution's
// rule may reject all bitmap fonts) and the manifest. The rule is read
// through $XDG_CONFIG_HOME/fontconfig/conf.d/99-tobaxil.conf, a link to the
// set's rule, so that the files, fonts.dir and the rule change together.
//
// An install or uninstall makes the new set complete in a new hidden
// folder and then replaces the link in one step: stopped or failed at any
// moment, it leaves the earlier set or the new one, whole. A stopped run's
// leftover folder is removed by the next.
#pragma once
#include <string>
#include <vector>

namespace fontexport {

struct XDG_DIRS {
    std::string sDataHome;    // $XDG_DATA_HOME, else ~/.local/share
    std::string sConfigHome;  // $XDG_CONFIG_HOME, else ~/.config
    std::string sCacheHome;   // $XDG_CACHE_HOME, else ~/.cache
    std::string sHome;        // $HOME ("/" when unset): never made, never removed
};

// The directories by the environment as it stands (a relative XDG value is
// ignored, as the rules say).
XDG_DIRS XdgDirsFromEnvironment();

// The installed font folder (the link).
std::string FontDir(const XDG_DIRS& dirs);

// Installs the files of NAME (the run's base name): any earlier files of
// NAME are replaced, those of other names kept. sReport gets what was done
// and the command that adds the folder to the X server's font path, and a
// warning when fc-cache failed (the fonts are installed all the same:
// fontconfig reads a folder without a cache). False with sError, and the
// earlier install as it was, for a bad name, a file that cannot be read or
// written, mkfontdir failing or missing, a rule file in conf.d that
// tobaxil did not write, or source files in the install folder itself.
bool InstallFonts(const XDG_DIRS& dirs, const std::string& sName, const std::vector<std::string>& aPcf,
                  const std::vector<std::string>& aOtb, std::string& sReport, std::string& sError);

// Removes what InstallFonts put there for NAME and nothing else: a file only
// when the manifest records it with its present content, a folder only when
// the install made it (never HOME), the rule only when tobaxil wrote it,
// fontconfig's caches of the install folder only. What is left is named in
// sReport. False with sError when NAME is no run's base name or nothing of
// NAME is installed.
bool UninstallFonts(const XDG_DIRS& dirs, const std::string& sName, std::string& sReport, std::string& sError);

}  // namespace fontexport
