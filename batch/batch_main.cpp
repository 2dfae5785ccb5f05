// tobaxil-batch: the dialog's conversion from the command line. It runs the
// real dialog (WinMain, the dialog procedure, its refresh and MakeFont) on
// the headless host and plays the options into its controls as a user's
// clicks, keys and pasted text.
#include "app/winmain.h"
#include "batch/batch_options.h"
#include "batch/dialog_script.h"
#include "batch/export_options.h"
#include "batch/font_list.h"
#include "batch/native_path.h"
#include "batch/progress.h"
#include "batch/glyph_picture_options.h"
#include "host/headless/frontend.h"
#include "host/headless/headless.h"
#include "win16.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// A bad command line: its one error line, then (bUsage) the usage line,
// (bHint) where to read more.
int BadCommandLine(const std::string& sError, bool bUsage, bool bHint) {
    std::fprintf(stderr, "tobaxil-batch: %s\n", sError.c_str());
    if (bUsage) std::fputs("Usage: tobaxil-batch [OPTION]... --font=FONT\n", stderr);
    if (bHint) std::fputs("Try 'tobaxil-batch --help' for more information.\n", stderr);
    return kExitUsage;
}

int Failure(const std::string& sError) {
    std::fprintf(stderr, "tobaxil-batch: %s\n", sError.c_str());
    return kExitFailed;
}

// The output of --help and --version, and its write error.
int Print(const char* pszText) {
    std::fputs(pszText, stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return Failure(std::string("cannot write to standard output: ") + std::strerror(errno));
    return 0;
}

// Makes the directory and its missing parents, as mkdir -p does.
bool MakeDirectories(const std::string& sDir, std::string& sError) {
    struct stat st;
    if (stat(sDir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        sError = "'" + sDir + "' is not a directory";
        return false;
    }
    for (size_t i = 1; i <= sDir.size(); ++i) {
        if (i < sDir.size() && sDir[i] != '/') continue;
        const std::string sPart = sDir.substr(0, i);
        if (mkdir(sPart.c_str(), 0777) != 0 && errno != EEXIST) {
            sError = "cannot make the directory '" + sPart + "': " + std::strerror(errno);
            return false;
        }
    }
    if (stat(sDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        sError = "cannot make the directory '" + sDir + "'";
        return false;
    }
    return true;
}

// A font file must be readable before fontconfig is asked about it, which
// would give no reason of its own.
bool ReadableFile(const std::string& sPath, std::string& sError) {
    const int fd = open(sPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        sError = std::strerror(errno);
        return false;
    }
    close(fd);
    return true;
}

// --version, in the form GNU programs give it; the version is the
// program's own (its name "tobaxil Ver. 0.2").
std::string VersionText() {
    const char* pszVer = std::strstr(szAppName, "Ver. ");
    const std::string sVersion = pszVer ? pszVer + 5 : szAppName;
    return "tobaxil-batch (tobaxil) " + sVersion +
           "\n"
           "Copyright (C) 2027 The tobaxil authors\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

// The run; the script it played in pScript, for the summary.
int Run(batch::BATCH_OPTIONS& options, batch::DialogScript*& pScript) {
    std::string sError;
    const bool bQuery = batch::IsQuery(options);
    if (!options.sFont && !bQuery)
        return BadCommandLine("no font given: --font=NAME (see --list-fonts) or --font=FILE", true, true);
    if (!batch::CheckValues(options, sError)) return BadCommandLine(sError, false, false);
    if (options.sFont && batch::IsFontFile(*options.sFont) &&
        (!ReadableFile(*options.sFont, sError) ||
         !headless::AddFontFile(*options.sFont, options.aFontFileFamilies, sError)))
        return BadCommandLine("--font: cannot use the font file '" + *options.sFont + "': " + sError, false, false);
    if (options.sNarrowFont && batch::IsFontFile(*options.sNarrowFont) &&
        (!ReadableFile(*options.sNarrowFont, sError) ||
         !headless::AddFontFile(*options.sNarrowFont, options.aNarrowFontFileFamilies, sError)))
        return BadCommandLine("--narrow-font: cannot use the font file '" + *options.sNarrowFont + "': " + sError,
                              false, false);
    if (options.sOutputDir && !options.sOutputDir->empty()) {
        std::string sNative;
        if (!batch::ResolveOutputDir(*options.sOutputDir, sNative, sError))
            return BadCommandLine("--output-dir: " + sError, false, false);
        options.sOutputDir = sNative;
    }
    if (!bQuery && options.sOutputDir && !options.sOutputDir->empty() && !MakeDirectories(*options.sOutputDir, sError))
        return Failure("--output-dir: " + sError);

    MakeIniFileName();
    if (!headless::UsePrivateSettings(szIniFileName, sError)) return Failure(sError);

    headless::Install();
    // The font list needs the font box alone: none of the rest of the dialog.
    if (options.bListFonts) {
        const bool bListed = batch::PrintFontList(sError);
        headless::RemovePrivateSettings();
        return bListed ? 0 : Failure(sError);
    }
    headless::SetFastForward(true);
    // Kept to the process's end, as the program's own tables are (main).
    pScript = new batch::DialogScript(options);
    batch::DialogScript& script = *pScript;
    headless::SetMessageBoxPolicy([&script](const headless::MESSAGE_BOX_RECORD& box) { return script.Answer(box); });
    headless::SetIdleHandler([&script] { return script.Step(); });
    // The script is spent and the program still waits: the run ends, failed.
    headless::SetNothingPendingHandler([] { PostQuitMessage(headless::kExitIdleNothingScripted); });
    batch::StartProgress(!options.bQuiet && !bQuery,
                         [&script](const std::string& sDos) { return script.NativeFile(sDos); });

    char szCmdLine[] = "";
    HINSTANCE hInst = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(1));
    int nResult = WinMain(hInst, nullptr, szCmdLine, SW_SHOWNORMAL);

    batch::EndProgress(script.RunCompleted() && !script.Failed());
    headless::RemovePrivateSettings();
    if (script.UsageError()) return kExitUsage;
    if (script.Failed() || nResult != 0 || headless::IdleEnded()) return kExitFailed;
    if (bQuery) return 0;
    if (!script.RunCompleted()) return Failure("the conversion did not run to its end");
    return 0;
}

// One line for the run: its files and the folder; after an install, where
// the fonts went, and the xset command on a line of its own. Warnings of
// the export go to standard error.
int PrintSummary(const batch::DialogScript& script, const batch::EXPORT_RESULT& result) {
    std::string sLine = script.Summary(result.aFiles);
    if (!result.sInstallDir.empty()) sLine += "; installed the PCF and OTB files in " + result.sInstallDir;
    if (!result.sXset.empty()) sLine += "; for X:\n  " + result.sXset;
    for (const std::string& sNote : result.aNotes) {
        const bool bMarked = sNote.compare(0, 9, "Warning: ") == 0;  // the export's own mark
        std::fprintf(stderr, "tobaxil-batch: warning: %s\n", sNote.c_str() + (bMarked ? 9 : 0));
    }
    std::printf("%s\n", sLine.c_str());
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return Failure(std::string("cannot write to standard output: ") + std::strerror(errno));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    batch::BATCH_OPTIONS options;
    batch::EXPORT_OPTIONS& exportOptions = batch::AddExportOptions();
    const batch::SPECIMEN_OPTIONS& specimenOptions = batch::AddSpecimenOptions();
    std::string sError;
    if (!batch::ParseOptions(argc, argv, options, sError)) return BadCommandLine(sError, false, true);
    if (options.bHelp) {
        int nHelp = Print(batch::HelpText());
        if (!nHelp) nHelp = Print(batch::ExportHelpText());
        return nHelp ? nHelp : Print(batch::SpecimenHelpText());
    }
    if (options.bVersion) return Print(VersionText().c_str());
    if (!batch::CheckExportOptions(argc - (options.bQuiet ? 1 : 0), sError)) return BadCommandLine(sError, false, true);
    if (!batch::CheckSpecimenOptions(batch::IsQuery(options), sError)) return BadCommandLine(sError, false, true);
    if (exportOptions.bUninstall) return batch::RunUninstall(exportOptions, options.bQuiet);
    exportOptions.bSeries = !options.aCells.empty();
    batch::BeginExport(exportOptions, !specimenOptions.sPng.empty());
    batch::DialogScript* pScript = nullptr;
    batch::EXPORT_RESULT result;
    int nExit = batch::EndExport(exportOptions, Run(options, pScript), result);
    if (nExit == 0 && pScript && !batch::IsQuery(options) && !options.bQuiet) nExit = PrintSummary(*pScript, result);
    if (nExit == 0 && pScript && !batch::IsQuery(options))
        nExit = batch::WriteSpecimen(specimenOptions, options.bQuiet);
    // As in the program it stands for, nothing is released at the end: the
    // platform's tables (windows, fonts) are left to the process's end
    // instead of to static destructors of unspecified order.
    std::fflush(nullptr);
    std::_Exit(nExit);
}
