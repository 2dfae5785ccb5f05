// tools.cpp: running bdftopcf and the others.
#include "export/tools.h"
#include "export/made_outputs.h"

#include "export/bdf_font.h"
#include "kernel/processors.h"

#include "crt/signal_cleanup.h"

#include <zlib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace fontexport {

namespace {

std::string WithoutBdf(const std::string& sBdf) {
    if (sBdf.size() > 4 && sBdf.compare(sBdf.size() - 4, 4, ".bdf") == 0) return sBdf.substr(0, sBdf.size() - 4);
    return sBdf;
}

std::string NotFound(const std::string& sTool) {
    return sTool + " was not found: install the Debian package " + PackageOf(sTool) + " (apt-get install " +
           PackageOf(sTool) + ")";
}

std::vector<std::string> CurrentEnvironment() {
    std::vector<std::string> aEnv;
    for (char** pp = environ; pp && *pp; ++pp) aEnv.emplace_back(*pp);
    return aEnv;
}

// The program a command names, found as execvp finds it: a name with a
// slash as it is, otherwise the first executable regular file of that name
// in the PATH of aEnv; "" when there is none (bDenied: one was there, not
// executable). Looked up here, once, so that the child runs it at once and
// the lookup reads no environment that another thread may be changing.
std::string FindProgram(const std::string& sName, const std::vector<std::string>& aEnv, bool& bDenied) {
    bDenied = false;
    if (sName.find('/') != std::string::npos) return sName;
    std::string sPath = "/bin:/usr/bin";  // the C library's default
    for (const std::string& s : aEnv)
        if (s.compare(0, 5, "PATH=") == 0) sPath = s.substr(5);
    for (size_t nStart = 0;;) {
        size_t nEnd = sPath.find(':', nStart);
        std::string sDir = sPath.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
        std::string sFile = (sDir.empty() ? std::string() : sDir + "/") + sName;
        struct stat st;
        if (stat(sFile.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            if (access(sFile.c_str(), X_OK) == 0) return sFile;
            bDenied = true;
        }
        if (nEnd == std::string::npos) return "";
        nStart = nEnd + 1;
    }
}

// Starts one command, stdin and stdout from the step's files or from the
// given descriptors (-1: none), with the environment aEnv; its pid, or -1
// with sError.
pid_t Spawn(const TOOL_JOB::STEP& step, int fdIn, int fdOut, const std::vector<std::string>& aEnv,
            std::string& sError) {
    bool bDenied = false;
    const std::string sProgram = FindProgram(step.aArgv[0], aEnv, bDenied);
    if (sProgram.empty()) {
        sError = bDenied ? "can't run " + step.aArgv[0] + ": " + std::strerror(EACCES) : NotFound(step.aArgv[0]);
        return -1;
    }
    std::vector<char*> apArgv, apEnv;
    for (const std::string& s : step.aArgv) apArgv.push_back(const_cast<char*>(s.c_str()));
    apArgv.push_back(nullptr);
    for (const std::string& s : aEnv) apEnv.push_back(const_cast<char*>(s.c_str()));
    apEnv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (fdIn >= 0) posix_spawn_file_actions_adddup2(&actions, fdIn, 0);
    else if (!step.sStdin.empty()) posix_spawn_file_actions_addopen(&actions, 0, step.sStdin.c_str(), O_RDONLY, 0);
    if (fdOut >= 0) posix_spawn_file_actions_adddup2(&actions, fdOut, 1);
    else if (!step.sStdout.empty())
        posix_spawn_file_actions_addopen(&actions, 1, step.sStdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW,
                                         0644);
    // Started and noted with the signals held, so that a signal ends it
    // with the run; it starts with the signals as they were.
    crt::HeldSignals held;
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setsigmask(&attr, &held.Before());
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    int nErr = posix_spawn(&pid, sProgram.c_str(), &actions, &attr, apArgv.data(), apEnv.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (nErr == 0) crt::NoteChild(pid);
    if (nErr == ENOENT) sError = NotFound(step.aArgv[0]);
    else if (nErr != 0) sError = "can't run " + step.aArgv[0] + ": " + std::strerror(nErr);
    return nErr == 0 ? pid : -1;
}

// Everything from fd until end of file, which is closed, gzipped as it is
// read into sGzipped: one gzip member as `gzip -1 -n` makes it, no name,
// no time stamp (-1: the files are read by every X server and fontconfig
// alike; -9 costs ten times the time for 5 % of the size). Only the
// compressed bytes are held. False on a read error (errno) or when zlib
// fails (errno 0); fd is read to its end either way, so that its writer
// ends.
bool ReadGzipped(int fd, std::string& sGzipped) {
    z_stream z{};
    bool bZlib = deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    int nReadErr = 0;
    char achIn[65536];
    char achOut[65536];
    for (bool bEnd = false; !bEnd;) {
        ssize_t n = read(fd, achIn, sizeof achIn);
        if (n < 0 && errno == EINTR) continue;
        bEnd = n <= 0;
        if (n < 0) nReadErr = errno;
        if (!bZlib) continue;
        z.next_in = reinterpret_cast<Bytef*>(achIn);
        z.avail_in = n > 0 ? (uInt)n : 0;
        int nRet = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef*>(achOut);
            z.avail_out = sizeof achOut;
            nRet = deflate(&z, bEnd ? Z_FINISH : Z_NO_FLUSH);
            sGzipped.append(achOut, sizeof achOut - z.avail_out);
        } while (nRet == Z_OK && (z.avail_out == 0 || bEnd));
        if (nRet != Z_OK && nRet != Z_BUF_ERROR && !(bEnd && nRet == Z_STREAM_END)) bZlib = false;
    }
    close(fd);
    deflateEnd(&z);
    errno = nReadErr;
    return nReadErr == 0 && bZlib;
}

int WaitFor(pid_t pid) {
    // Forgotten while it is a zombie, whose pid no other process can take.
    siginfo_t info{};
    while (waitid(P_PID, (id_t)pid, &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    crt::ForgetChild(pid);
    int nStatus = 0;
    while (waitpid(pid, &nStatus, 0) < 0)
        if (errno != EINTR) return W_EXITCODE(1, 0);
    // A handled signal ended it: the process ends by that signal on the
    // handler's thread, so this one reports no failure meanwhile (bounded,
    // should an earlier handler let the process go on).
    for (int nTry = 0; nTry < 500 && crt::Ending(); ++nTry) usleep(10000);
    return nStatus;
}

// The message for a command's exit status; "" for success.
std::string Judge(const TOOL_JOB::STEP& step, int nStatus) {
    const std::string& sTool = step.aArgv[0];
    if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) return "";
    if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 127) return NotFound(sTool);
    std::string s = sTool + " failed";
    if (step.sStdin.empty() && step.aArgv.size() > 1) s += " on " + step.aArgv.back();
    if (WIFEXITED(nStatus)) s += " (exit status " + std::to_string(WEXITSTATUS(nStatus)) + ")";
    else if (WIFSIGNALED(nStatus)) s += std::string(" (") + strsignal(WTERMSIG(nStatus)) + ")";
    return s;
}

}  // namespace

// The steps of a job that run at once (one and those it pipes into), as
// started: their pids, or the reason they could not all start.
struct TOOL_RUNNER::GROUP {
    size_t iStep = 0, iLast = 0;
    std::vector<pid_t> aPids;
    std::string sError;
    int fdOutput = -1;  // the read end of the job's last step's stdout (bGzipOut)
};

namespace {

// Starts the group of steps beginning at iStep.
TOOL_RUNNER::GROUP Launch(const TOOL_JOB& job, size_t iStep, const std::vector<std::string>& aEnv) {
    TOOL_RUNNER::GROUP group;
    group.iStep = group.iLast = iStep;
    while (job.aSteps[group.iLast].bPipe && group.iLast + 1 < job.aSteps.size()) ++group.iLast;
    std::vector<int> aPipeFds;  // read, write of each pipe, in order
    for (size_t i = iStep; i < group.iLast; ++i) {
        int afd[2];
        if (pipe2(afd, O_CLOEXEC) != 0) {
            group.sError = std::string("can't make a pipe: ") + std::strerror(errno);
            break;
        }
        aPipeFds.push_back(afd[0]);
        aPipeFds.push_back(afd[1]);
    }
    int fdLastOut = -1;
    if (job.bGzipOut && group.iLast + 1 == job.aSteps.size() && group.sError.empty()) {
        int afd[2];
        if (pipe2(afd, O_CLOEXEC) != 0) group.sError = std::string("can't make a pipe: ") + std::strerror(errno);
        else {
            group.fdOutput = afd[0];
            fdLastOut = afd[1];
        }
    }
    for (size_t i = iStep; i <= group.iLast && group.sError.empty(); ++i) {
        size_t k = i - iStep;
        int fdIn = k > 0 ? aPipeFds[(k - 1) * 2] : -1;
        int fdOut = i < group.iLast ? aPipeFds[k * 2 + 1] : fdLastOut;
        pid_t pid = Spawn(job.aSteps[i], fdIn, fdOut, aEnv, group.sError);
        if (pid >= 0) group.aPids.push_back(pid);
    }
    // The others of a group whose start failed see their pipes closed and
    // end.
    for (int fd : aPipeFds) close(fd);
    if (fdLastOut >= 0) close(fdLastOut);
    return group;
}

// Waits for a started group; "" when every step succeeded, else the first
// failure in pipe order.
std::string Judge(const TOOL_JOB& job, const TOOL_RUNNER::GROUP& group) {
    std::vector<int> aStatus;
    for (pid_t pid : group.aPids) aStatus.push_back(WaitFor(pid));
    if (!group.sError.empty()) return group.sError;
    for (size_t k = 0; k < aStatus.size(); ++k) {
        // A step that died of its reader's end (SIGPIPE) names no cause
        // when that reader failed: the reader's failure is reported.
        const bool bBrokenPipe = WIFSIGNALED(aStatus[k]) && WTERMSIG(aStatus[k]) == SIGPIPE;
        if (bBrokenPipe && k + 1 < aStatus.size() && !Judge(job.aSteps[group.iStep + k + 1], aStatus[k + 1]).empty())
            continue;
        std::string sError = Judge(job.aSteps[group.iStep + k], aStatus[k]);
        if (!sError.empty()) return sError;
    }
    return "";
}

// Runs the steps of a job to their end, the groups one after the other,
// the first group as already started; "" on success, else the first
// failure.
std::string RunSteps(const TOOL_JOB& job, TOOL_RUNNER::GROUP first, const std::vector<std::string>& aEnv) {
    for (TOOL_RUNNER::GROUP group = std::move(first);;) {
        // The output is read before the steps are waited for: they end
        // only once it is read.
        std::string sGzipped;
        const bool bRead = group.fdOutput < 0 || ReadGzipped(group.fdOutput, sGzipped);
        const int nErr = errno;
        std::string sError = Judge(job, group);
        if (!sError.empty()) return sError;
        const std::string& sTool = job.aSteps[group.iLast].aArgv[0];
        if (!bRead)
            return nErr ? "can't read the output of " + sTool + ": " + std::strerror(nErr)
                        : "can't compress the output of " + sTool;
        if (group.iLast + 1 < job.aSteps.size()) {
            group = Launch(job, group.iLast + 1, aEnv);
            continue;
        }
        if (!job.bGzipOut) return "";
        if (!WriteFileAtomically(job.sOut, sGzipped, sError)) return sError;
        NoteMadeOutput(job.sOut, sGzipped);
        return "";
    }
}

}  // namespace

const char* PackageOf(const std::string& sTool) {
    if (sTool == "fc-cache") return "fontconfig";
    return "xfonts-utils";  // bdftopcf, mkfontdir
}

bool RunTool(const std::vector<std::string>& aArgv, const std::string& sStdin, const std::string& sStdout,
             std::string& sError) {
    TOOL_JOB::STEP step{aArgv, sStdin, sStdout};
    pid_t pid = Spawn(step, -1, -1, CurrentEnvironment(), sError);
    if (pid < 0) return false;
    sError = Judge(step, WaitFor(pid));
    return sError.empty();
}

std::string PcfName(const std::string& sBdf) { return WithoutBdf(sBdf) + ".pcf.gz"; }

TOOL_JOB PcfJob(const std::string& sBdf, const std::string& sOut) {
    TOOL_JOB job;
    job.sOut = sOut;
    job.aSteps = {{{"bdftopcf", sBdf}, "", ""}};
    job.bGzipOut = true;
    return job;
}

TOOL_RUNNER::TOOL_RUNNER() : m_aEnv(CurrentEnvironment()) {}

TOOL_RUNNER::~TOOL_RUNNER() {
    std::vector<std::string> aMade;
    std::string sError;
    Wait(aMade, sError);
}

void TOOL_RUNNER::Start(TOOL_JOB job, bool bHeld) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_aJobs.push_back(std::make_unique<RUN>());
    RUN& r = *m_aJobs.back();
    r.job = std::move(job);
    if (r.job.aSteps.empty()) {
        Finish(r);
        return;
    }
    if (m_nMaxWorkers == 0) m_nMaxWorkers = (unsigned)kernel::UsableProcessors();
    if (bHeld || m_nBusy >= m_nMaxWorkers) {
        r.state = bHeld ? STATE::HELD : STATE::QUEUED;
        return;
    }
    // A processor is free: the tools start here and now (a new thread
    // would first wait to be scheduled), and a worker waits for them.
    r.state = STATE::RUNNING;
    ++m_nBusy;
    lock.unlock();
    GROUP first = Launch(r.job, 0, m_aEnv);
    lock.lock();
    m_aWorkers.emplace_back(&TOOL_RUNNER::Work, this, &r, std::move(first));
}

void TOOL_RUNNER::Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& p : m_aJobs)
        if (p->state == STATE::HELD) {
            p->state = STATE::QUEUED;
            AddWorker();  // one for each, while there are processors
        }
}

// The first queued job (with m_mutex held).
TOOL_RUNNER::RUN* TOOL_RUNNER::NextRunnable() {
    for (auto& p : m_aJobs)
        if (p->state == STATE::QUEUED) return p.get();
    return nullptr;
}

void TOOL_RUNNER::AddWorker() {
    if (m_nMaxWorkers == 0) m_nMaxWorkers = (unsigned)kernel::UsableProcessors();
    if (m_nBusy >= m_nMaxWorkers || !NextRunnable()) return;
    ++m_nBusy;
    m_aWorkers.emplace_back(&TOOL_RUNNER::Work, this, nullptr, GROUP());
}

void TOOL_RUNNER::Work(RUN* pStarted, GROUP first) {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (RUN* pRun = pStarted ? pStarted : NextRunnable(); pRun; pRun = NextRunnable()) {
        RUN& r = *pRun;
        r.state = STATE::RUNNING;
        lock.unlock();
        GROUP group = pRun == pStarted ? std::move(first) : Launch(r.job, 0, m_aEnv);
        std::string sError = RunSteps(r.job, std::move(group), m_aEnv);
        lock.lock();
        r.sError = sError;
        Finish(r);
    }
    --m_nBusy;
    m_cvIdle.notify_all();
}

void TOOL_RUNNER::Finish(RUN& r) {
    if (r.sError.empty() && !r.job.sTemp.empty() && rename(r.job.sTemp.c_str(), r.job.sOut.c_str()) != 0)
        r.sError = "can't write " + r.job.sOut + ": " + std::strerror(errno);
    for (const std::string& s : r.job.aTemps) unlink(s.c_str());
    r.state = STATE::DONE;
}

bool TOOL_RUNNER::Wait(std::vector<std::string>& aMade, std::string& sError) {
    Release();
    std::vector<std::thread> aWorkers;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cvIdle.wait(lock, [this] { return m_nBusy == 0; });
        aWorkers.swap(m_aWorkers);
    }
    for (std::thread& t : aWorkers) t.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    bool bOk = true;
    for (auto& p : m_aJobs) {
        const RUN& r = *p;
        if (!r.sError.empty() && bOk) {
            sError = r.sError;
            bOk = false;
        }
        if (r.sError.empty()) aMade.push_back(r.job.sOut);
    }
    m_aJobs.clear();
    return bOk;
}

}  // namespace fontexport
