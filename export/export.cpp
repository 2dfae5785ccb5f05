// export.cpp: the steps of an export, in order: Unicode files, PCF, OTB,
// install. Every step works on the texts of the run (or of the files read
// once by name); the tools get copies of them in a private folder.
#include "export/export.h"

#include "export/install.h"
#include "export/made_outputs.h"
#include "export/run_files.h"
#include "export/sfnt_writer.h"
#include "export/strike_groups.h"
#include "export/tools.h"
#include "export/unicode_fonts.h"

#include "crt/signal_cleanup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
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

// A folder of the export's own (mode 0700, an unpredictable name) where
// the tools read their inputs, removed with what it holds.
class PRIVATE_DIR {
public:
    PRIVATE_DIR() = default;
    PRIVATE_DIR(const PRIVATE_DIR&) = delete;
    PRIVATE_DIR& operator=(const PRIVATE_DIR&) = delete;
    ~PRIVATE_DIR() {
        if (!m_sDir.empty()) crt::RemovePrivateFolder(m_sDir);
    }
    // A new file of the folder holding the pieces of a text, one after the
    // other: its path, or "" with the reason in sError.
    std::string Put(const std::vector<std::string_view>& aText, std::string& sError) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_sDir.empty() && !Make(sError)) return "";
        const std::string sPath = m_sDir + "/" + std::to_string(m_nFiles++) + ".bdf";
        const int fd = open(sPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        bool bOk = fd >= 0;
        for (std::string_view sText : aText) {
            for (size_t nDone = 0; bOk && nDone < sText.size();) {
                const ssize_t n = write(fd, sText.data() + nDone, sText.size() - nDone);
                if (n < 0 && errno == EINTR) continue;
                bOk = n > 0;
                if (bOk) nDone += (size_t)n;
            }
        }
        const int nErr = errno;
        if (fd >= 0 && close(fd) != 0 && bOk) bOk = false;
        if (!bOk) {
            sError = "can't write a file in " + m_sDir + ": " + std::strerror(nErr ? nErr : errno);
            return "";
        }
        return sPath;
    }

private:
    // Removed on a signal too, and by a later run after SIGKILL.
    bool Make(std::string& sError) {
        if (crt::MakePrivateFolder(m_sDir)) return true;
        sError = std::string("can't make a private folder: ") + std::strerror(errno);
        return false;
    }
    std::mutex m_mutex;
    std::string m_sDir;
    unsigned m_nFiles = 0;
};

// A Unicode file of one run of a series, as its OTB's one strike: the
// series' OTB files are made of these when its last run has ended.
struct SERIES_FONT {
    std::string sName, sPath;
    fontexport::OTB_FONT font;
};

// The OTB of one Unicode file, made on a thread of its own: its file
// written (or, in a series, its strike kept), or why it could not be.
struct OTB_JOB {
    std::string sName, sPath;  // of the Unicode file
    std::string sOtb;          // written when bWritten
    bool bWritten = false;
    std::string sError;  // "NAME.otb: reason"
    std::unique_ptr<fontexport::OTB_FONT> pStrike;  // a series' strike
    std::thread worker;
};

// The export under way between ExportBegin and ExportEnd.
struct EXPORT_STATE {
    unsigned int fu = 0;
    std::string sName;
    std::string sError;  // a failure of the Unicode files, reported by ExportEnd
    std::vector<std::string> aUnicode;
    std::vector<std::string> aOtb;                // written
    std::string sOtbError;                        // the first OTB that could not be made
    bool bSeries = false;                         // one run a size (ExportSeriesBegin)
    bool bStopped = false;                        // a run of the series failed: nothing more is made
    std::vector<SERIES_FONT> aSeries[2];          // the normal and the wide fonts of the series
    std::map<std::string, std::string> mapSizes;  // an OTB of several strikes: " (16, 24 px)"
    std::string sInkLost;                         // of the runs of a series, a line each
    PRIVATE_DIR inputs;                           // outlives the tools, which read from it
    fontexport::TOOL_RUNNER runner;
    std::thread unicode;  // makes and writes the Unicode files
    std::list<OTB_JOB> aOtbJobs;  // started by the Unicode thread, in its order
    ~EXPORT_STATE() {
        if (unicode.joinable()) unicode.join();
        for (OTB_JOB& job : aOtbJobs)
            if (job.worker.joinable()) job.worker.join();
    }
};
EXPORT_STATE* s_pExport = nullptr;

// The PCF of one text (in pieces), named after sName beside the file at
// sPath: the tools read a copy of the text in the private folder.
bool StartPcf(EXPORT_STATE& st, const std::string& sName, const std::string& sPath,
              const std::vector<std::string_view>& aText, bool bHeld, std::string& sError) {
    using namespace fontexport;
    if (!(st.fu & EXPORT_PCF)) return true;
    const std::string sInput = st.inputs.Put(aText, sError);
    if (sInput.empty()) return false;
    st.runner.Start(PcfJob(sInput, BesideAs(sPath, PcfName(sName))), bHeld);
    return true;
}

// Writes the OTB of font as sOtb: true, else false with "NAME.otb: reason".
bool WriteOtb(const std::string& sOtb, const fontexport::OTB_FONT& font, std::string& sError) {
    using namespace fontexport;
    std::string sBytes;
    if (MakeOtb(font, sBytes, sError) && WriteFileAtomically(sOtb, sBytes, sError)) {
        NoteMadeOutput(sOtb, sBytes);
        return true;
    }
    sError = BaseName(sOtb) + ": " + sError;
    return false;
}

// Keeps what an OTB written for the report; the first failure too.
void NoteOtb(EXPORT_STATE& st, const std::string& sOtb, bool bWritten, const std::string& sError) {
    if (bWritten) st.aOtb.push_back(sOtb);
    else if (st.sOtbError.empty()) st.sOtbError = sError;
}

// The OTB of a Unicode file named sName (NAME.bdf gives NAME.otb) beside
// it at sPath, from its text, on a thread of its own; in a series, its
// strike kept for the series' files instead.
void StartOtbFile(EXPORT_STATE& st, const std::string& sName, const std::string& sPath,
                  std::shared_ptr<const std::string> pText) {
    using namespace fontexport;
    OTB_JOB& job = st.aOtbJobs.emplace_back();
    job.sName = sName;
    job.sPath = sPath;
    job.sOtb = BesideAs(sPath, sName.substr(0, sName.size() - 4) + ".otb");
    const bool bSeries = st.bSeries;
    job.worker = std::thread([&job, bSeries, pText = std::move(pText)]() mutable {
        BDF_FONT font;
        std::string sError;
        if (!ParseBdf(*pText, job.sPath, font, sError)) {
            job.sError = BaseName(job.sOtb) + ": " + sError;
            return;
        }
        pText.reset();
        if (bSeries) job.pStrike = std::make_unique<OTB_FONT>(OtbFontFromBdf({&font}));
        else job.bWritten = WriteOtb(job.sOtb, OtbFontFromBdf({&font}), job.sError);
    });
}

// Waits for the Unicode files and their OTB files, and takes in what they
// made in the order they were started.
void JoinUnicode(EXPORT_STATE& st) {
    if (st.unicode.joinable()) st.unicode.join();
    for (OTB_JOB& job : st.aOtbJobs) {
        job.worker.join();
        if (job.pStrike) {
            const std::string sStem = job.sName.substr(0, job.sName.size() - 4);
            const size_t iDot = sStem.rfind('.');
            const bool bWide = iDot != std::string::npos && sStem.compare(iDot + 1, 1, "w") == 0;
            st.aSeries[bWide ? 1 : 0].push_back({job.sName, job.sPath, std::move(*job.pStrike)});
        } else {
            NoteOtb(st, job.sOtb, job.bWritten, job.sError);
        }
    }
    st.aOtbJobs.clear();
}

// The cell of a strike: its narrowest advance, its size and its ascent.
fontexport::CELL_SHAPE ShapeOf(const fontexport::OTB_STRIKE& strike) {
    int nWidth = 0;
    for (const fontexport::OTB_GLYPH& g : strike.aGlyphs)
        if (g.nAdvance > 0 && (nWidth == 0 || g.nAdvance < nWidth)) nWidth = g.nAdvance;
    return {nWidth, strike.nPpem, strike.nAscent};
}

// The OTB files of a series: for the normal and the wide fonts each, one
// file a group of sizes that can share one, a strike a size.
void MakeSeriesOtbs(EXPORT_STATE& st) {
    using namespace fontexport;
    for (std::vector<SERIES_FONT>& aFonts : st.aSeries) {
        std::vector<CELL_SHAPE> aShapes;
        for (const SERIES_FONT& f : aFonts) aShapes.push_back(ShapeOf(f.font.aStrikes.front()));
        for (const std::vector<size_t>& aGroup : GroupCells(aShapes)) {
            OTB_FONT font = aFonts[aGroup.front()].font;
            font.aStrikes.clear();
            std::vector<std::string> aNames;
            std::string sSizes;
            for (size_t i : aGroup) {
                font.aStrikes.push_back(std::move(aFonts[i].font.aStrikes.front()));
                aNames.push_back(aFonts[i].sName);
                sSizes += (sSizes.empty() ? "" : ", ") + std::to_string(font.aStrikes.back().nPpem);
            }
            const std::string sOtb = BesideAs(aFonts[aGroup.front()].sPath, GroupOtbName(aNames));
            std::string sError;
            NoteOtb(st, sOtb, WriteOtb(sOtb, font, sError), sError);
            if (aGroup.size() > 1) st.mapSizes[sOtb] = " (" + sSizes + " px)";
        }
        aFonts.clear();
    }
}

// The Unicode files, the PCF tools on each as soon as it is written, and
// its OTB.
void MakeUnicode(EXPORT_STATE& st, const fontexport::UNICODE_REQUEST& request) {
    using namespace fontexport;
    // The one-file font is for readers of BDF alone: no PCF, no OTB.
    auto Made = [&](const std::string& sName, const std::string& sPath, const std::shared_ptr<const std::string>& pText) {
        const std::string& sText = *pText;
        const bool bCompiled = !IsOneFileFontName(sName);
        bool bWritten = WriteFileAtomically(sPath, sText, st.sError);
        if (bWritten) {
            st.aUnicode.push_back(sPath);
            if (bCompiled) NoteRunUnicodeFile(UnicodeFileKind(sName), sPath, sText);
            // What bdftopcf can address, written from the text's own pieces.
            std::string sCharsLine;
            if (bCompiled)
                bWritten = StartPcf(st, sName, sPath, WithinBasicPlanePieces(sText, sCharsLine), false, st.sError);
        }
        st.runner.Release();
        if (bWritten && bCompiled && (st.fu & EXPORT_OTB)) StartOtbFile(st, sName, sPath, pText);
        return bWritten;
    };
    if (!MakeUnicodeFiles(request, st.sError, Made) && st.sError.empty())
        st.sError = "the Unicode files could not be written";
    st.runner.Release();
}

// The text of file i of the job: the run's, else (when the job allows) the
// file read once by name and checked; null with the reason in sError.
std::shared_ptr<const std::string> SourceText(const EXPORT_JOB* pJob, int i, std::string& sError) {
    using namespace fontexport;
    const std::string sPath = pJob->apszBdf[i];
    if (auto pText = RunFileText(i, sPath)) return pText;
    if (!pJob->bReadByName) {
        sError = sPath + ": not written by the run that ended";
        return nullptr;
    }
    auto pText = std::make_shared<std::string>();
    BDF_FONT font;
    if (!LoadBdfFile(sPath, *pText, sError) || !ParseBdf(*pText, sPath, font, sError)) return nullptr;
    return pText;
}

bool s_bSeries = false;  // ExportSeriesBegin until ExportEnd

}  // namespace

void ExportSeriesBegin(void) {
    delete s_pExport;
    s_pExport = nullptr;
    s_bSeries = true;
}

void ExportSeriesStop(void) {
    if (!s_pExport) return;
    JoinUnicode(*s_pExport);
    s_pExport->bStopped = true;
}

void ExportBegin(const EXPORT_JOB* pJob) {
    using namespace fontexport;
    if (s_bSeries && s_pExport) {
        // The next run of a series: its files join those of the runs before.
        JoinUnicode(*s_pExport);
    } else {
        delete s_pExport;  // an export never ended: its tools are waited for
        s_pExport = new EXPORT_STATE;
        s_pExport->bSeries = s_bSeries;
    }
    EXPORT_STATE& st = *s_pExport;
    // The glyphs a run cut are told of each run of a series: the next run
    // forgets them.
    static char szInkLost[4096];
    for (int i = 0; st.bSeries && i < 3; ++i) {
        if (!pJob->apszBdf[i]) continue;
        if (ExportInkLostReport(szInkLost, sizeof(szInkLost)) > 0)
            st.sInkLost += "Warning: the run of " + BaseName(pJob->apszBdf[i]) + ": " + szInkLost + "\n";
        break;
    }
    unsigned int fu = pJob->fuWhat;
    if (fu & EXPORT_INSTALL) fu |= EXPORT_PCF | EXPORT_OTB;
    if (fu & EXPORT_OTB) fu |= EXPORT_UNICODE;
    st.fu = fu;
    st.sName = pJob->pszName ? pJob->pszName : "";
    KeepMadeOutputs((fu & EXPORT_INSTALL) != 0);
    UNICODE_REQUEST request;
    bool bAllRun = true;
    for (int i = 0; i < 3; ++i) {
        if (!pJob->apszBdf[i]) continue;
        request.aSource[i] = {pJob->apszBdf[i], pJob->anCodePage[i], SourceText(pJob, i, st.sError),
                              RunFileFacts(i, pJob->apszBdf[i])};
        if (!request.aSource[i].pText) return;  // nothing is made
        bAllRun = bAllRun && RunFileText(i, pJob->apszBdf[i]) == request.aSource[i].pText;
    }
    // What the run rendered beyond its files belongs to its files alone.
    if (bAllRun) request.run = RunCodePoints();
    // The tools start on the run's own files while the Unicode files are
    // made: the zenkaku file's at once, the small ones once the wide file
    // is made, so that they take no processor from the longest two.
    for (int i = 2; i >= 0; --i) {
        if (!request.aSource[i].pText) continue;
        const UNICODE_SOURCE& source = request.aSource[i];
        if (!StartPcf(st, BaseName(source.sPath), source.sPath, {*source.pText}, i < 2 && (fu & EXPORT_UNICODE),
                      st.sError))
            return;
    }
    request.bBackSlash = pJob->bBackSlash != 0;
    request.bBackQuote = pJob->bBackQuote != 0;
    request.sRunName = st.sName;
    // The Unicode files are made on a thread of their own, so that the
    // caller goes on meanwhile (ExportEnd waits for them).
    if (fu & EXPORT_UNICODE) st.unicode = std::thread(MakeUnicode, std::ref(st), request);
}

int ExportEnd(char* pszReport, int cbReport) {
    using namespace fontexport;
    if (!s_pExport) {
        s_bSeries = false;
        Report("", pszReport, cbReport);
        return 1;
    }
    EXPORT_STATE& st = *s_pExport;
    std::string sError, sDone;
    std::vector<std::string> aMade, aPcf, aOtb;
    JoinUnicode(st);
    if (st.bSeries && !st.bStopped && st.sError.empty()) MakeSeriesOtbs(st);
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
            sDone += "Wrote " + BaseName(s) + st.mapSizes[s] + "\n";
            (s.size() > 4 && s.compare(s.size() - 4, 4, ".otb") == 0 ? aOtb : aPcf).push_back(s);
        }
        std::string sInstalled;
        if (!bOk) {
            Report(sDone + sError + "\nThe BDF files are kept.", pszReport, cbReport);
        } else if ((st.fu & EXPORT_INSTALL) && !st.bStopped &&
                   !InstallFonts(XdgDirsFromEnvironment(), st.sName, aPcf, aOtb, sInstalled, sError)) {
            Report(sDone + sError, pszReport, cbReport);
        } else {
            Report(sDone + st.sInkLost + sInstalled, pszReport, cbReport);
            nResult = 1;
        }
    }
    delete s_pExport;
    s_pExport = nullptr;
    s_bSeries = false;
    KeepMadeOutputs(false);
    return nResult;
}

int ExportFonts(const EXPORT_JOB* pJob, char* pszReport, int cbReport) {
    ExportBegin(pJob);
    return ExportEnd(pszReport, cbReport);
}

int ExportFileProblem(const char* pszNative) {
    struct stat st;
    if (!pszNative || stat(pszNative, &st) != 0) return pszNative ? errno : EINVAL;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    return access(pszNative, R_OK) == 0 ? 0 : errno;
}

int UninstallFonts(const char* pszName, char* pszReport, int cbReport) {
    std::string sReport, sError;
    if (!fontexport::UninstallFonts(fontexport::XdgDirsFromEnvironment(), pszName ? pszName : "", sReport, sError))
        return Report(sError, pszReport, cbReport);
    Report(sReport, pszReport, cbReport);
    return 1;
}
