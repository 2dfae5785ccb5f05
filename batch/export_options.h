// The options of tobaxil-batch for the outputs beyond the three files:
// --unicode, --pcf, --otb, --install and --uninstall NAME. They are taken
// out of the command line before the dialog's options are parsed, and acted
// on after the run (or instead of it, for --uninstall).
#pragma once
#include <string>

namespace batch {

struct EXPORT_OPTIONS {
    unsigned int fuWhat = 0;   // EXPORT_UNICODE, EXPORT_PCF, EXPORT_OTB, EXPORT_INSTALL
    bool bUninstall = false;
    std::string sUninstall;    // the name to uninstall
    std::string sConfigHome;   // XDG_CONFIG_HOME as the user's environment had it
    bool bHadConfigHome = false;
};

// Removes the export options from argv (argc shrinks), keeping the others
// in their order. False with a message in sError for --uninstall without a
// name, or --uninstall together with a conversion option.
bool TakeExportOptions(int& argc, char** argv, EXPORT_OPTIONS& options, std::string& sError);

// The lines of --help for these options.
const char* ExportHelpText();

// --uninstall: removes the installed fonts of the name; the exit status.
int RunUninstall(const EXPORT_OPTIONS& options);

// Before the run: the dialog makes what the options ask for when the run
// completes (the Unicode files at once, the tools while it closes).
void BeginExport(const EXPORT_OPTIONS& options);
// After WinMain: waits for the tools, installs, prints the report on
// standard output (a failure on standard error); the exit status (0, or 1
// for a failure). With bRunCompleted false it only waits.
int EndExport(const EXPORT_OPTIONS& options, bool bRunCompleted);

}  // namespace batch
