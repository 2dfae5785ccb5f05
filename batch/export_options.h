// The options of tobaxil-batch for the outputs beyond the three files:
// --unicode, --pcf, --otb, --install and --uninstall NAME. Their rows join
// the command line's table; what they ask for is made when the run
// completes (or, for --uninstall, instead of a run).
#pragma once
#include <string>
#include <vector>

namespace batch {

struct EXPORT_OPTIONS {
    unsigned int fuWhat = 0;  // EXPORT_UNICODE, EXPORT_PCF, EXPORT_OTB, EXPORT_INSTALL
    bool bUninstall = false;
    std::string sUninstall;   // the name to uninstall
    std::string sConfigHome;  // XDG_CONFIG_HOME as the user's environment had it
    bool bHadConfigHome = false;
    bool bSeries = false;  // --cells: the runs' outputs are made and installed together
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
// bQuiet: the report is not printed.
int RunUninstall(const EXPORT_OPTIONS& options, bool bQuiet);

// Before the run: the dialog makes what the options ask for when the run
// completes (the Unicode files at once, the tools while it closes); the
// run keeps its texts only for that and, with bSpecimen, for a glyph table.
void BeginExport(const EXPORT_OPTIONS& options, bool bSpecimen);
// What the export made, for the run's summary.
struct EXPORT_RESULT {
    std::vector<std::string> aFiles;  // base names, in the output directory
    std::string sXset;                // after an install: the command that adds its folder to X
    std::string sInstallDir;
    std::vector<std::string> aNotes;  // warnings (fc-cache failed, ...)
};

// After the run, with its exit status: waits for the tools and installs.
// Returns the run's status when it is not 0, else 0 with what was made in
// result, or 1 after printing the export's failure (one line).
int EndExport(const EXPORT_OPTIONS& options, int nRunExit, EXPORT_RESULT& result);

}  // namespace batch
