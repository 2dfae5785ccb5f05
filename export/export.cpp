// export.cpp: the steps of an export, in order: Unicode files, PCF, OTB,
// install.
#include "export/export.h"

#include "export/install.h"
#include "export/tools.h"
#include "export/unicode_fonts.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int Report(const std::string& s, char* pszReport, int cbReport) {
    if (pszReport && cbReport > 0) std::snprintf(pszReport, (size_t)cbReport, "%s", s.c_str());
    return 0;
}

std::string BaseName(const std::string& sPath) {
    size_t n = sPath.rfind('/');
    return n == std::string::npos ? sPath : sPath.substr(n + 1);
}

}  // namespace

int ExportFonts(const EXPORT_JOB* pJob, char* pszReport, int cbReport) {
    using namespace fontexport;
    unsigned int fu = pJob->fuWhat;
    if (fu & EXPORT_INSTALL) fu |= EXPORT_PCF | EXPORT_OTB;
    if (fu & EXPORT_OTB) fu |= EXPORT_UNICODE;
    UNICODE_REQUEST request;
    TOOL_RUNNER runner;
    // The tools start on the run's own files while the Unicode files are
    // made, the longest (the zenkaku file's) first.
    for (int i = 2; i >= 0; --i) {
        if (!pJob->apszBdf[i]) continue;
        request.aSource[i] = {pJob->apszBdf[i], pJob->anCodePage[i]};
        if (fu & EXPORT_PCF) runner.Start(PcfJob(pJob->apszBdf[i]));
    }
    request.bBackSlash = pJob->bBackSlash != 0;
    request.bBackQuote = pJob->bBackQuote != 0;
    std::string sError, sDone;
    std::vector<std::string> aUnicode, aMade, aPcf, aOtb;
    if (fu & EXPORT_UNICODE) {
        auto StartTools = [&](const std::string& s) {
            if (fu & EXPORT_OTB) runner.Start(OtbJob(s));  // the longest first
            if (fu & EXPORT_PCF) runner.Start(PcfJob(s));
        };
        if (!WriteUnicodeFonts(request, aUnicode, sError, StartTools)) {
            std::string sIgnored;
            runner.Wait(aMade, sIgnored);
            return Report(sError, pszReport, cbReport);
        }
        for (const std::string& s : aUnicode) sDone += "Wrote " + BaseName(s) + "\n";
    }
    bool bOk = runner.Wait(aMade, sError);
    for (const std::string& s : aMade) {
        sDone += "Wrote " + BaseName(s) + "\n";
        (s.size() > 4 && s.compare(s.size() - 4, 4, ".otb") == 0 ? aOtb : aPcf).push_back(s);
    }
    if (!bOk) return Report(sDone + sError + "\nThe BDF files are kept.", pszReport, cbReport);
    if (fu & EXPORT_INSTALL) {
        std::string sInstalled;
        if (!InstallFonts(XdgDirsFromEnvironment(), pJob->pszName ? pJob->pszName : "", aPcf, aOtb, sInstalled,
                          sError))
            return Report(sDone + sError, pszReport, cbReport);
        sDone += sInstalled;
    }
    Report(sDone, pszReport, cbReport);
    return 1;
}

int UninstallFonts(const char* pszName, char* pszReport, int cbReport) {
    std::string sReport, sError;
    if (!fontexport::UninstallFonts(fontexport::XdgDirsFromEnvironment(), pszName ? pszName : "", sReport, sError))
        return Report(sError, pszReport, cbReport);
    Report(sReport, pszReport, cbReport);
    return 1;
}
