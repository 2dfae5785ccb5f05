// export.cpp: the steps of an export, in order: Unicode files, PCF, OTB,
// install.
#include "export/export.h"

#include "export/install.h"
#include "export/sfnt_writer.h"
#include "export/tools.h"
#include "export/unicode_fonts.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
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

namespace {

// The export under way between ExportBegin and ExportEnd.
struct EXPORT_STATE {
    unsigned int fu = 0;
    std::string sName;
    std::string sError;  // a failure of the Unicode files, reported by ExportEnd
    std::vector<std::string> aUnicode;
    std::vector<std::string> aOtb;  // written
    std::string sOtbError;          // the first OTB that could not be made
    fontexport::TOOL_RUNNER runner;
    std::thread unicode;  // makes and writes the Unicode files
    ~EXPORT_STATE() {
        if (unicode.joinable()) unicode.join();
    }
};
EXPORT_STATE* s_pExport = nullptr;

// The OTB beside a Unicode file, from its text; the first failure is kept
// for the report.
void MakeOtbFile(EXPORT_STATE& st, const std::string& sBdf, const std::string& sText) {
    using namespace fontexport;
    const std::string sOtb = sBdf.substr(0, sBdf.size() - 4) + ".otb";  // NAME.bdf -> NAME.otb
    BDF_FONT font;
    std::string sBytes, sError;
    if (ParseBdf(sText, sBdf, font, sError) && MakeOtb(OtbFontFromBdf({&font}), sBytes, sError) &&
        WriteFileAtomically(sOtb, sBytes, sError)) {
        st.aOtb.push_back(sOtb);
    } else if (st.sOtbError.empty()) {
        st.sOtbError = BaseName(sOtb) + ": " + sError;
    }
}

// The Unicode files, the PCF tools on each as soon as it is written, and
// its OTB.
void MakeUnicode(EXPORT_STATE& st, const fontexport::UNICODE_REQUEST& request) {
    using namespace fontexport;
    auto Made = [&](const std::string& sPath, const std::string& sText) {
        const bool bWritten = WriteFileAtomically(sPath, sText, st.sError);
        if (bWritten) {
            st.aUnicode.push_back(sPath);
            if (st.fu & EXPORT_PCF) st.runner.Start(PcfJob(sPath));
        }
        st.runner.Release();
        if (bWritten && (st.fu & EXPORT_OTB)) MakeOtbFile(st, sPath, sText);
        return bWritten;
    };
    if (!MakeUnicodeFiles(request, st.sError, Made) && st.sError.empty())
        st.sError = "the Unicode files could not be written";
    st.runner.Release();
}

}  // namespace

void ExportBegin(const EXPORT_JOB* pJob) {
    using namespace fontexport;
    delete s_pExport;  // an export never ended: its tools are waited for
    s_pExport = new EXPORT_STATE;
    EXPORT_STATE& st = *s_pExport;
    unsigned int fu = pJob->fuWhat;
    if (fu & EXPORT_INSTALL) fu |= EXPORT_PCF | EXPORT_OTB;
    if (fu & EXPORT_OTB) fu |= EXPORT_UNICODE;
    st.fu = fu;
    st.sName = pJob->pszName ? pJob->pszName : "";
    UNICODE_REQUEST request;
    // The tools start on the run's own files while the Unicode files are
    // made: the zenkaku file's at once, the small ones once the wide file
    // is made, so that they take no processor from the longest two.
    for (int i = 2; i >= 0; --i) {
        if (!pJob->apszBdf[i]) continue;
        request.aSource[i] = {pJob->apszBdf[i], pJob->anCodePage[i]};
        if (fu & EXPORT_PCF) st.runner.Start(PcfJob(pJob->apszBdf[i]), i < 2 && (fu & EXPORT_UNICODE));
    }
    request.bBackSlash = pJob->bBackSlash != 0;
    request.bBackQuote = pJob->bBackQuote != 0;
    // The Unicode files are made on a thread of their own, so that the
    // caller goes on meanwhile (ExportEnd waits for them).
    if (fu & EXPORT_UNICODE) st.unicode = std::thread(MakeUnicode, std::ref(st), request);
}

int ExportEnd(char* pszReport, int cbReport) {
    using namespace fontexport;
    if (!s_pExport) {
        Report("", pszReport, cbReport);
        return 1;
    }
    EXPORT_STATE& st = *s_pExport;
    std::string sError, sDone;
    std::vector<std::string> aMade, aPcf, aOtb;
    if (st.unicode.joinable()) st.unicode.join();
    bool bOk = st.runner.Wait(aMade, sError);
    aMade.insert(aMade.end(), st.aOtb.begin(), st.aOtb.end());
    if (bOk && !st.sOtbError.empty()) {
        bOk = false;
        sError = st.sOtbError;
    }
    int nResult = 0;
    if (!st.sError.empty()) {
        Report(st.sError, pszReport, cbReport);
    } else {
        std::sort(st.aUnicode.begin(), st.aUnicode.end());
        std::sort(aMade.begin(), aMade.end());
        for (const std::string& s : st.aUnicode) sDone += "Wrote " + BaseName(s) + "\n";
        for (const std::string& s : aMade) {
            sDone += "Wrote " + BaseName(s) + "\n";
            (s.size() > 4 && s.compare(s.size() - 4, 4, ".otb") == 0 ? aOtb : aPcf).push_back(s);
        }
        std::string sInstalled;
        if (!bOk) {
            Report(sDone + sError + "\nThe BDF files are kept.", pszReport, cbReport);
        } else if ((st.fu & EXPORT_INSTALL) &&
                   !InstallFonts(XdgDirsFromEnvironment(), st.sName, aPcf, aOtb, sInstalled, sError)) {
            Report(sDone + sError, pszReport, cbReport);
        } else {
            Report(sDone + sInstalled, pszReport, cbReport);
            nResult = 1;
        }
    }
    delete s_pExport;
    s_pExport = nullptr;
    return nResult;
}

int ExportFonts(const EXPORT_JOB* pJob, char* pszReport, int cbReport) {
    ExportBegin(pJob);
    return ExportEnd(pszReport, cbReport);
}

int UninstallFonts(const char* pszName, char* pszReport, int cbReport) {
    std::string sReport, sError;
    if (!fontexport::UninstallFonts(fontexport::XdgDirsFromEnvironment(), pszName ? pszName : "", sReport, sError))
        return Report(sError, pszReport, cbReport);
    Report(sReport, pszReport, cbReport);
    return 1;
}
