// tools.h: the field's tools, run as programs: bdftopcf for PCF (its
// output gzipped in the process), mkfontdir and fc-cache for an installed
// font directory. A tool that is
// not on PATH gives a message that names the Debian package holding it.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace fontexport {

// Runs argv[0] (looked up in PATH) with stdin and stdout redirected from
// and to the named files ("" keeps them; stderr stays). True when it exits
// with status 0; otherwise false with a message in sError: for a tool not
// found, "bdftopcf was not found: install the Debian package xfonts-utils".
bool RunTool(const std::vector<std::string>& aArgv, const std::string& sStdin, const std::string& sStdout,
             std::string& sError);

// The Debian package that holds a tool ("xfonts-utils" for bdftopcf).
const char* PackageOf(const std::string& sTool);

// One output made by tools: commands run one after the other, each with
// its stdin and stdout files, then sTemp renamed to sOut. The temporary
// files are removed whatever happens.
struct TOOL_JOB {
    struct STEP {
        std::vector<std::string> aArgv;
        std::string sStdin, sStdout;
        bool bPipe = false;  // stdout goes to the next step's stdin; both run at once
    };
    std::vector<STEP> aSteps;
    std::vector<std::string> aTemps;  // removed at the end
    std::string sTemp, sOut;          // renamed when every step succeeded
    // The last step's stdout is read through a pipe, gzipped here and
    // written as sOut through the one safe writer (sTemp is not used).
    bool bGzipOut = false;
};

// The name of the PCF file of a BDF file PATH (a trailing ".bdf" dropped):
// PATH.pcf.gz.
std::string PcfName(const std::string& sBdf);
// sOut from the BDF file sBdf: bdftopcf, its output gzipped as
// distributions ship PCF files (through zlib: no gzip program, no second
// pass over a file).
TOOL_JOB PcfJob(const std::string& sBdf, const std::string& sOut);

// Runs jobs side by side on worker threads, at most one job per usable
// processor at a time, in the order of Start: each Start queues a job at
// once, so that the tools work while the caller goes on (Start may be
// called from any thread); Wait runs them all to their end. Each worker
// waits for its own children only.
class TOOL_RUNNER {
public:
    TOOL_RUNNER();  // the tools get the environment of this moment
    TOOL_RUNNER(const TOOL_RUNNER&) = delete;
    TOOL_RUNNER& operator=(const TOOL_RUNNER&) = delete;
    ~TOOL_RUNNER();

    // A held job waits for Release (or Wait): small ones that would only
    // take processors from the longest.
    void Start(TOOL_JOB job, bool bHeld = false);
    void Release();
    // Waits for every job. True when all succeeded; otherwise false with
    // the first failure (in the order of Start) in sError. The paths made
    // are appended to aMade in the order of Start.
    bool Wait(std::vector<std::string>& aMade, std::string& sError);

    struct GROUP;  // steps started together

private:
    enum class STATE { HELD, QUEUED, RUNNING, DONE };
    struct RUN {
        TOOL_JOB job;
        STATE state = STATE::QUEUED;
        std::string sError;
    };

    void Work(RUN* pStarted, GROUP first);  // pStarted: a job whose first group is started
    RUN* NextRunnable();
    void Finish(RUN& r);  // with m_mutex held
    void AddWorker();     // with m_mutex held

    const std::vector<std::string> m_aEnv;
    std::mutex m_mutex;
    std::condition_variable m_cvIdle;
    std::vector<std::unique_ptr<RUN>> m_aJobs;
    std::vector<std::thread> m_aWorkers;
    unsigned m_nBusy = 0;  // workers not yet ended
    unsigned m_nMaxWorkers = 0;
};

}  // namespace fontexport
