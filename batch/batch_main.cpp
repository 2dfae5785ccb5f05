// tobaxil-batch: the dialog's conversion from the command line. It runs the
// real dialog (WinMain, the dialog procedure, its refresh and MakeFont) on
// the headless host and plays the options into its controls as a user's
// clicks, keys and typing.
#include "app/winmain.h"
#include "batch/batch_options.h"
#include "batch/dialog_script.h"
#include "batch/export_options.h"
#include "batch/progress.h"
#include "host/headless/frontend.h"
#include "host/headless/headless.h"
#include "win16.h"

#include <sys/stat.h>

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

int Run(batch::BATCH_OPTIONS& options) {
    std::string sError;
    const bool bQuery = batch::IsQuery(options);
    if (!options.sFont && !bQuery)
        return BadCommandLine("no font given: --font=NAME (see --list-fonts) or --font=FILE", true, true);
    if (!batch::CheckValues(options, sError)) return BadCommandLine(sError, false, false);
    if (options.sFont && batch::IsFontFile(*options.sFont) &&
        !headless::AddFontFile(*options.sFont, options.aFontFileFamilies, sError))
        return BadCommandLine("--font: cannot use the font file '" + *options.sFont + "': " + sError, false, false);
    if (!bQuery && options.sOutputDir && !options.sOutputDir->empty() && !MakeDirectories(*options.sOutputDir, sError))
        return Failure("--output-dir: " + sError);

    MakeIniFileName();
    if (!headless::UsePrivateSettings(szIniFileName, sError)) return Failure(sError);

    headless::Install();
    headless::SetFastForward(true);
    batch::DialogScript script(options);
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
    if (!options.bQuiet) {
        std::printf("%s\n", script.Summary().c_str());
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            return Failure(std::string("cannot write to standard output: ") + std::strerror(errno));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    batch::BATCH_OPTIONS options;
    batch::EXPORT_OPTIONS& exportOptions = batch::AddExportOptions();
    std::string sError;
    if (!batch::ParseOptions(argc, argv, options, sError)) return BadCommandLine(sError, false, true);
    if (options.bHelp) {
        int nHelp = Print(batch::HelpText());
        return nHelp ? nHelp : Print(batch::ExportHelpText());
    }
    if (options.bVersion) return Print("tobaxil-batch (tobaxil Ver. 0.2)\n");
    if (!batch::CheckExportOptions(argc, sError)) return BadCommandLine(sError, false, true);
    if (exportOptions.bUninstall) return batch::RunUninstall(exportOptions);
    batch::BeginExport(exportOptions);
    int nExit = batch::EndExport(exportOptions, Run(options));
    // As in the program it stands for, nothing is released at the end: the
    // platform's tables (windows, fonts) are left to the process's end
    // instead of to static destructors of unspecified order.
    std::fflush(nullptr);
    std::_Exit(nExit);
}
