// The export options of tobaxil-batch, and what they make after the run.
#include "batch/export_options.h"

#include "dialog/fontexport.h"
#include "export/export.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace batch {

namespace {

// The settings of the batch run move XDG_CONFIG_HOME to a private folder;
// the install puts its fontconfig rule in the user's own.
void RestoreConfigHome(const EXPORT_OPTIONS& o) {
    if (o.bHadConfigHome) setenv("XDG_CONFIG_HOME", o.sConfigHome.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace

bool TakeExportOptions(int& argc, char** argv, EXPORT_OPTIONS& o, std::string& sError) {
    const char* psz = std::getenv("XDG_CONFIG_HOME");
    o.bHadConfigHome = psz != nullptr;
    o.sConfigHome = psz ? psz : "";
    int nOut = 1;
    for (int i = 1; i < argc; ++i) {
        const char* pszArg = argv[i];
        if (std::strcmp(pszArg, "--") == 0) {
            for (; i < argc; ++i) argv[nOut++] = argv[i];
            break;
        }
        if (std::strcmp(pszArg, "--unicode") == 0) o.fuWhat |= EXPORT_UNICODE;
        else if (std::strcmp(pszArg, "--pcf") == 0) o.fuWhat |= EXPORT_PCF;
        else if (std::strcmp(pszArg, "--otb") == 0) o.fuWhat |= EXPORT_OTB;
        else if (std::strcmp(pszArg, "--install") == 0) o.fuWhat |= EXPORT_INSTALL;
        else if (std::strncmp(pszArg, "--uninstall=", 12) == 0) {
            o.bUninstall = true;
            o.sUninstall = pszArg + 12;
        } else if (std::strcmp(pszArg, "--uninstall") == 0) {
            if (i + 1 >= argc) {
                sError = "option '--uninstall' needs a name (the --name of the installed run)";
                return false;
            }
            o.bUninstall = true;
            o.sUninstall = argv[++i];
        } else {
            argv[nOut++] = argv[i];
        }
    }
    argv[nOut] = nullptr;
    argc = nOut;
    if (o.bUninstall && o.sUninstall.empty()) {
        sError = "option '--uninstall' needs a name (the --name of the installed run)";
        return false;
    }
    if (o.bUninstall && (o.fuWhat != 0 || argc > 1)) {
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
           "                             fonts for GTK/Pango (fonttosfnt; implies --unicode)\n"
           "      --install              all of them, installed for this user in\n"
           "                             ~/.local/share/fonts/tobaxil (XDG_DATA_HOME) with\n"
           "                             fonts.dir, a fontconfig rule that accepts them and\n"
           "                             fc-cache; prints the xset command for X\n"
           "      --uninstall NAME       remove what --install put there for NAME\n";
}

int RunUninstall(const EXPORT_OPTIONS& o) {
    RestoreConfigHome(o);
    static char szReport[4096];
    if (!UninstallFonts(o.sUninstall.c_str(), szReport, sizeof(szReport))) {
        std::fprintf(stderr, "tobaxil-batch: %s\n", szReport);
        return 1;
    }
    std::fputs(szReport, stdout);
    return 0;
}

void BeginExport(const EXPORT_OPTIONS& o) {
    if (o.fuWhat != 0) EXPORT_SetAfterRun(o.fuWhat);
}

int EndExport(const EXPORT_OPTIONS& o, bool bRunCompleted) {
    if (o.fuWhat == 0) return 0;
    RestoreConfigHome(o);
    static char szReport[8192];
    int bOk = EXPORT_Finish(szReport, sizeof(szReport));
    if (!bRunCompleted) return 1;  // what a run that failed began was only waited for
    if (!bOk) {
        std::fprintf(stderr, "tobaxil-batch: %s\n", szReport);
        return 1;
    }
    std::fputs(szReport, stdout);
    return 0;
}

}  // namespace batch
