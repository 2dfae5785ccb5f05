// The glyph-table options of tobaxil-batch: --specimen=FILE.png writes a
// page of the glyph table of one file of the run (the window's picture),
// --specimen-of=a|r|k|u|w chooses the file, --specimen-page=N the page.
// Their rows join the command line's table; the picture is made when the
// run and its export have completed.
#pragma once
#include <string>

namespace batch {

struct SPECIMEN_OPTIONS {
    std::string sPng;  // "" for none
    char chKind = 0;   // 0: the first of a, r, k that the run wrote
    long nPage = 1;    // from 1
};

// Adds the rows to the command line's table (before ParseOptions) and
// returns the options they fill.
SPECIMEN_OPTIONS& AddSpecimenOptions();

// After ParseOptions, before the run: --specimen-of and --specimen-page
// need --specimen, which needs a conversion (bQuery: the command asks for
// none) and a name that can be written (not a directory, in a folder that
// exists). False with a message in sError.
bool CheckSpecimenOptions(bool bQuery, std::string& sError);

// The lines of --help for these options.
const char* SpecimenHelpText();

// After a run that completed: writes the picture; the exit status (1
// after one line on standard error, and no file). Unless bQuiet, one line
// on standard output names the page and, for a Unicode file, the ranges
// it holds.
int WriteSpecimen(const SPECIMEN_OPTIONS& options, bool bQuiet);

}  // namespace batch
