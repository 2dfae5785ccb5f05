// The options of tobaxil-batch for the outputs beyond the three files:
// --unicode, --pcf, --otb, --install and --uninstall NAME. Their rows join
// the command line's table; what they ask for is made when the run
// completes (or, for --uninstall, instead of a run).
#pragma once
#include <string>

namespace batch {

struct EXPORT_OPTIONS {
    unsigned int fuWhat = 0;  // EXPORT_UNICODE, EXPORT_PCF, EXPORT_OTB, EXPORT_INSTALL
    bool bUninstall = false;
    std::string sUninstall;   // the name to uninstall
    std::string sConfigHome;  // XDG_CONFIG_HOME as the user's environment had it
    bool bHadConfigHome = false;
};

// Adds the rows to the command line's table (before ParseOptions) and
// returns the options they fill.
EXPORT_OPTIONS& AddExportOptions();

// After ParseOptions: --uninstall takes no other option (argc counts the
// words of the command line). False with a message in sError.
bool CheckExportOptions(int argc, std::string& sError);

// The lines of --help for these options.
const char* ExportHelpText();

// --uninstall: removes the installed fonts of the name; the exit status.
int RunUninstall(const EXPORT_OPTIONS& options);

// Before the run: the dialog makes what the options ask for when the run
// completes (the Unicode files at once, the tools while it closes).
void BeginExport(const EXPORT_OPTIONS& options);
// After the run, with its exit status: waits for the tools, installs,
// prints the report on standard output (a failure on standard error).
// Returns the run's status when it is not 0, else 0 or 1 for a failure of
// the export.
int EndExport(const EXPORT_OPTIONS& options, int nRunExit);

}  // namespace batch
