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
    std::vector<std::string> aBdf, aUnicode, aPcf, aOtb;
    UNICODE_REQUEST request;
    for (int i = 0; i < 3; ++i) {
        if (!pJob->apszBdf[i]) continue;
        aBdf.push_back(pJob->apszBdf[i]);
        request.aSource[i] = {pJob->apszBdf[i], pJob->anCodePage[i]};
    }
    request.bBackSlash = pJob->bBackSlash != 0;
    request.bBackQuote = pJob->bBackQuote != 0;
    std::string sError, sDone;
    if (fu & EXPORT_UNICODE) {
        if (!WriteUnicodeFonts(request, aUnicode, sError)) return Report(sError, pszReport, cbReport);
        for (const std::string& s : aUnicode) {
            aBdf.push_back(s);
            sDone += "Wrote " + BaseName(s) + "\n";
        }
    }
    const char* pszKept = "\nThe BDF files are kept.";
    if (fu & EXPORT_PCF)
        for (const std::string& s : aBdf) {
            std::string sOut;
            if (!MakePcf(s, sOut, sError)) return Report(sDone + sError + pszKept, pszReport, cbReport);
            aPcf.push_back(sOut);
            sDone += "Wrote " + BaseName(sOut) + "\n";
        }
    if (fu & EXPORT_OTB)
        for (const std::string& s : aUnicode) {
            std::string sOut;
            if (!MakeOtb(s, sOut, sError)) return Report(sDone + sError + pszKept, pszReport, cbReport);
            aOtb.push_back(sOut);
            sDone += "Wrote " + BaseName(sOut) + "\n";
        }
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
