// tobaxil-batch: the dialog's conversion from the command line. It runs the
// real dialog (WinMain, the dialog procedure, its refresh and MakeFont) on
// the headless host and plays the options into its controls.
#include "batch/batch_options.h"
#include "batch/dialog_script.h"
#include "batch/export_options.h"
#include "batch/private_settings.h"
#include "batch/progress.h"
#include "host/headless/headless.h"
#include "win16.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

}  // namespace

int main(int argc, char** argv) {
    batch::BATCH_OPTIONS options;
    batch::EXPORT_OPTIONS exportOptions;
    std::string sError;
    if (!batch::TakeExportOptions(argc, argv, exportOptions, sError) ||
        !batch::ParseOptions(argc, argv, options, sError)) {
        std::fprintf(stderr, "tobaxil-batch: %s\nTry 'tobaxil-batch --help'.\n", sError.c_str());
        return kExitUsage;
    }
    if (options.bHelp) {
        std::fputs(batch::HelpText(), stdout);
        std::fputs(batch::ExportHelpText(), stdout);
        return 0;
    }
    if (options.bVersion) {
        std::printf("tobaxil-batch (tobaxil Ver. 0.2)\n");
        return 0;
    }
    if (exportOptions.bUninstall) return batch::RunUninstall(exportOptions);
    if (!batch::UsePrivateSettings(sError)) {
        std::fprintf(stderr, "tobaxil-batch: %s\n", sError.c_str());
        return kExitFailed;
    }

    if (!batch::IsQuery(options)) batch::BeginExport(exportOptions);
    headless::Install();
    headless::SetFastForward(true);
    batch::DialogScript script(options);
    headless::SetMessageBoxPolicy([&script](const headless::MESSAGE_BOX_RECORD& box) { return script.Answer(box); });
    headless::SetIdleHandler([&script] { return script.Step(); });
    batch::StartProgress(!options.bQuiet && !batch::IsQuery(options));

    char szCmdLine[] = "";
    HINSTANCE hInst = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(1));
    int nResult = WinMain(hInst, nullptr, szCmdLine, SW_SHOWNORMAL);

    batch::EndProgress(script.RunCompleted() && !script.Failed());
    batch::RemovePrivateSettings();
    int nExit = 0;
    if (script.UsageError()) {
        nExit = kExitUsage;
    } else if (script.Failed() || nResult != 0 || headless::IdleEnded()) {
        nExit = kExitFailed;
    } else if (!batch::IsQuery(options) && !script.RunCompleted()) {
        std::fprintf(stderr, "tobaxil-batch: the conversion did not run to its end\n");
        nExit = kExitFailed;
    }
    if (!batch::IsQuery(options)) {
        int nExport = batch::EndExport(exportOptions, nExit == 0);
        if (nExit == 0) nExit = nExport;
    }
    // As in the program it stands for, nothing is released at the end: the
    // platform's tables (windows, fonts) are left to the process's end
    // instead of to static destructors of unspecified order.
    std::fflush(nullptr);
    std::_Exit(nExit);
}
