// The export options of tobaxil-batch, and what they make after the run.
#include "batch/export_options.h"

#include "batch/batch_options.h"

#include "dialog/fontexport.h"
#include "export/export.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>

namespace batch {

namespace {

// The settings of the batch run move XDG_CONFIG_HOME to a private folder;
// the install puts its fontconfig rule in the user's own.
void RestoreConfigHome(const EXPORT_OPTIONS& o) {
    // A variable that was unset must be unset again, not set to an empty string, so the flag is
    // kept apart from the value. The 1 lets setenv replace the private folder that is there by
    // now.
    if (o.bHadConfigHome) setenv("XDG_CONFIG_HOME", o.sConfigHome.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

EXPORT_OPTIONS s_options;

std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> aLines;
    for (size_t i = 0; i < s.size();) {
        size_t iEnd = s.find('\n', i);
        if (iEnd == std::string::npos) iEnd = s.size();
        if (iEnd > i) aLines.push_back(s.substr(i, iEnd - i));
        i = iEnd + 1;
    }
    return aLines;
}

bool Begins(const std::string& s, const char* pszStart) { return s.compare(0, std::strlen(pszStart), pszStart) == 0; }

// The export's report, line by line: "Wrote FILE" for each file it made,
// after an install "Installed ..." and the xset command; anything else is
// a note (or, after a failure, the reason).
void ReadReport(const std::string& sReport, EXPORT_RESULT& result) {
    for (const std::string& sLine : Lines(sReport)) {
        if (Begins(sLine, "Wrote ") || Begins(sLine, "wrote ")) {
            result.aFiles.push_back(sLine.substr(6));
        } else if (Begins(sLine, "  xset +fp ")) {
            result.sXset = sLine.substr(2);
            const size_t iEnd = sLine.find(" && ");
            result.sInstallDir = sLine.substr(11, iEnd == std::string::npos ? std::string::npos : iEnd - 11);
        } else if (!Begins(sLine, "Installed ") && !Begins(sLine, "To add the folder")) {
            result.aNotes.push_back(sLine);
        }
    }
}

// A failure's report as one line: the files made before it are left out.
std::string FailureLine(const std::string& sReport) {
    EXPORT_RESULT result;
    ReadReport(sReport, result);
    std::string sLine;
    for (const std::string& sNote : result.aNotes) sLine += (sLine.empty() ? "" : "; ") + sNote;
    return sLine.empty() ? "the export failed" : sLine;
}

#define EXPORT_OPT(body)                                                  \
    [](BATCH_OPTIONS&, const char* pszArg, std::string& sError) -> bool { \
        (void)pszArg;                                                     \
        (void)sError;                                                     \
        body;                                                             \
        return true;                                                      \
    }
const OPTION_SPEC kExportOptions[] = {
    {"unicode", no_argument, 0, EXPORT_OPT(s_options.fuWhat |= EXPORT_UNICODE)},
    {"pcf", no_argument, 0, EXPORT_OPT(s_options.fuWhat |= EXPORT_PCF)},
    {"otb", no_argument, 0, EXPORT_OPT(s_options.fuWhat |= EXPORT_OTB)},
    {"install", no_argument, 0, EXPORT_OPT(s_options.fuWhat |= EXPORT_INSTALL)},
    {"narrow-font", required_argument, 0,
     [](BATCH_OPTIONS& o, const char* pszArg, std::string&) -> bool {
         o.sNarrowFont = pszArg;
         s_options.fuWhat |= EXPORT_UNICODE;
         return true;
     }},
    {"uninstall", required_argument, 0,
     [](BATCH_OPTIONS&, const char* pszArg, std::string& sError) -> bool {
         if (!pszArg || !*pszArg) {
             sError = "option '--uninstall' needs a name (the --name of the installed run)";
             return false;
         }
         s_options.bUninstall = true;
         s_options.sUninstall = pszArg;
         return true;
     }},
};
#undef EXPORT_OPT

}  // namespace

EXPORT_OPTIONS& AddExportOptions() {
    // Has to run before the batch settings move the variable, or RestoreConfigHome would put the
    // private folder back. The value is copied because a later setenv may invalidate the pointer
    // from getenv.
    const char* psz = std::getenv("XDG_CONFIG_HOME");
    s_options.bHadConfigHome = psz != nullptr;
    s_options.sConfigHome = psz ? psz : "";
    AddOptions(kExportOptions, sizeof(kExportOptions) / sizeof(kExportOptions[0]));
    return s_options;
}

// argc includes the program name: 2 for "--uninstall=a", 3 for "--uninstall a". "--uninstall=a
// --pcf" also makes 3, but is refused because fuWhat is not 0.
bool CheckExportOptions(int argc, std::string& sError) {
    // "--uninstall=NAME" is one word, "--uninstall NAME" two.
    if (s_options.bUninstall && (s_options.fuWhat != 0 || argc > 3 || (argc == 3 && s_options.sUninstall.empty()))) {
        sError = "--uninstall NAME takes no other options";
        return false;
    }
    return true;
}

const char* ExportHelpText() {
    return "\n"
           "Beyond the three files (after the run, in the output directory):\n"
           "      --unicode              also NAME.uHH.bdf (normal) and NAME.wHH.bdf (double\n"
           "                             width): ISO 10646-1, LF line ends, for xterm -u8\n"
           "      --pcf                  FILE.pcf.gz of every BDF file written (bdftopcf)\n"
           "      --otb                  NAME.uHH.otb and NAME.wHH.otb, OpenType bitmap\n"
           "                             fonts for GTK/Pango (implies --unicode)\n"
           "      --narrow-font=FONT     the narrow characters of the Unicode files (Latin,\n"
           "                             Greek, Cyrillic, symbols) from FONT, a name or a\n"
           "                             file as for --font, where it has them (implies\n"
           "                             --unicode)\n"
           "      --install              all of them, installed for this user in\n"
           "                             ~/.local/share/fonts/tobaxil (XDG_DATA_HOME) with\n"
           "                             fonts.dir, a fontconfig rule that accepts them and\n"
           "                             fc-cache; prints the xset command for X\n"
           "      --uninstall NAME       remove what --install put there for NAME\n";
}

int RunUninstall(const EXPORT_OPTIONS& o, bool bQuiet) {
    RestoreConfigHome(o);
    static char szReport[4096];
    if (!UninstallFonts(o.sUninstall.c_str(), szReport, sizeof(szReport))) {
        std::fprintf(stderr, "tobaxil-batch: %s\n", FailureLine(szReport).c_str());
        return 1;
    }
    if (bQuiet) return 0;
    // One line, in the summary's terms ("removed 7 files of ipag from
    // DIR"); what else the report says is a warning.
    const std::vector<std::string> aLines = Lines(szReport);
    for (size_t i = 1; i < aLines.size(); ++i) std::fprintf(stderr, "tobaxil-batch: warning: %s\n", aLines[i].c_str());
    std::string sLine = aLines.empty() ? std::string() : aLines[0];
    if (!sLine.empty() && sLine[0] >= 'A' && sLine[0] <= 'Z') sLine[0] = static_cast<char>(sLine[0] - 'A' + 'a');
    if (!sLine.empty() && sLine.back() == '.') sLine.pop_back();
    std::printf("%s\n", sLine.c_str());
    return 0;
}

void BeginExport(const EXPORT_OPTIONS& o, bool bSpecimen) {
    if (o.fuWhat != 0 && o.bSeries) ExportSeriesBegin();
    EXPORT_SetAfterRun(o.fuWhat, bSpecimen);
}

int EndExport(const EXPORT_OPTIONS& o, int nRunExit, EXPORT_RESULT& result) {
    if (o.fuWhat == 0) return nRunExit;
    RestoreConfigHome(o);
    // A failed run of a series: what the runs before it made is not installed.
    if (nRunExit != 0 && o.bSeries) ExportSeriesStop();
    static char szReport[8192];
    int bOk = EXPORT_Finish(szReport, sizeof(szReport));
    if (nRunExit != 0) return nRunExit;  // what a failed run began was only waited for
    if (!bOk) {
        std::fprintf(stderr, "tobaxil-batch: %s\n", FailureLine(szReport).c_str());
        return 1;
    }
    ReadReport(szReport, result);
    // Never silently: the Unicode files' glyphs that the cell cuts (the
    // export tells them of each run of a series).
    if (!o.bSeries && ExportInkLostReport(szReport, sizeof(szReport)) > 0) result.aNotes.push_back(szReport);
    return 0;
}

}  // namespace batch
