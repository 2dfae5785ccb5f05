// tools.cpp: running bdftopcf, gzip, fonttosfnt and the others.
#include "export/tools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace fontexport {

namespace {

// A temporary name beside sPath, for output renamed when complete.
std::string TempBeside(const std::string& sPath) {
    size_t nSlash = sPath.rfind('/');
    std::string sDir = nSlash == std::string::npos ? std::string() : sPath.substr(0, nSlash + 1);
    std::string sName = nSlash == std::string::npos ? sPath : sPath.substr(nSlash + 1);
    return sDir + "." + sName + "." + std::to_string(getpid()) + ".tmp";
}

std::string WithoutBdf(const std::string& sBdf) {
    if (sBdf.size() > 4 && sBdf.compare(sBdf.size() - 4, 4, ".bdf") == 0) return sBdf.substr(0, sBdf.size() - 4);
    return sBdf;
}

std::string NotFound(const std::string& sTool) {
    return sTool + " was not found: install the Debian package " + PackageOf(sTool) + " (apt-get install " +
           PackageOf(sTool) + ")";
}

// Starts one command, stdin and stdout from the step's files or from the
// given descriptors (-1: none); its pid, or -1 with sError.
pid_t Spawn(const TOOL_JOB::STEP& step, int fdIn, int fdOut, const std::vector<int>& aClose, std::string& sError) {
    std::vector<char*> apArgv;
    for (const std::string& s : step.aArgv) apArgv.push_back(const_cast<char*>(s.c_str()));
    apArgv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (fdIn >= 0) posix_spawn_file_actions_adddup2(&actions, fdIn, 0);
    else if (!step.sStdin.empty()) posix_spawn_file_actions_addopen(&actions, 0, step.sStdin.c_str(), O_RDONLY, 0);
    if (fdOut >= 0) posix_spawn_file_actions_adddup2(&actions, fdOut, 1);
    else if (!step.sStdout.empty())
        posix_spawn_file_actions_addopen(&actions, 1, step.sStdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW,
                                         0644);
    for (int fd : aClose) posix_spawn_file_actions_addclose(&actions, fd);
    pid_t pid = -1;
    int nErr = posix_spawnp(&pid, apArgv[0], &actions, nullptr, apArgv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nErr == ENOENT) sError = NotFound(step.aArgv[0]);
    else if (nErr != 0) sError = "can't run " + step.aArgv[0] + ": " + std::strerror(nErr);
    return nErr == 0 ? pid : -1;
}

// The message for a command's exit status; "" for success.
std::string Judge(const TOOL_JOB::STEP& step, int nStatus) {
    const std::string& sTool = step.aArgv[0];
    if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) return "";
    if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 127) return NotFound(sTool);
    std::string s = sTool + " failed";
    if (step.sStdin.empty() && step.aArgv.size() > 1) s += " on " + step.aArgv.back();
    if (WIFEXITED(nStatus)) s += " (exit status " + std::to_string(WEXITSTATUS(nStatus)) + ")";
    return s;
}

}  // namespace

const char* PackageOf(const std::string& sTool) {
    if (sTool == "fc-cache") return "fontconfig";
    if (sTool == "gzip") return "gzip";
    return "xfonts-utils";  // bdftopcf, fonttosfnt, mkfontdir
}

bool RunTool(const std::vector<std::string>& aArgv, const std::string& sStdin, const std::string& sStdout,
             std::string& sError) {
    TOOL_JOB::STEP step{aArgv, sStdin, sStdout};
    pid_t pid = Spawn(step, -1, -1, {}, sError);
    if (pid < 0) return false;
    int nStatus = 0;
    while (waitpid(pid, &nStatus, 0) < 0 && errno == EINTR) {}
    sError = Judge(step, nStatus);
    return sError.empty();
}

TOOL_JOB PcfJob(const std::string& sBdf) {
    TOOL_JOB job;
    job.sOut = WithoutBdf(sBdf) + ".pcf.gz";
    job.sTemp = TempBeside(job.sOut);
    // gzip -1: the files are read by every X server and fontconfig alike;
    // -9 costs ten times the time for 5 % of the size.
    job.aSteps = {{{"bdftopcf", sBdf}, "", "", true}, {{"gzip", "-1", "-n", "-c"}, "", job.sTemp}};
    job.aTemps = {job.sTemp};
    return job;
}

TOOL_JOB OtbJob(const std::string& sBdf) {
    TOOL_JOB job;
    job.sOut = WithoutBdf(sBdf) + ".otb";
    job.sTemp = TempBeside(job.sOut);
    job.aSteps = {{{"fonttosfnt", "-b", "-g", "2", "-m", "2", "-o", job.sTemp, "--", sBdf}, "", ""}};
    job.aTemps = {job.sTemp};
    return job;
}

TOOL_RUNNER::~TOOL_RUNNER() {
    std::vector<std::string> aMade;
    std::string sError;
    Wait(aMade, sError);
}

bool TOOL_RUNNER::Launch(RUNNING& r) {
    // The group: this step and those its output is piped into.
    size_t iLast = r.iStep;
    while (r.job.aSteps[iLast].bPipe && iLast + 1 < r.job.aSteps.size()) ++iLast;
    r.aPids.assign(iLast - r.iStep + 1, -1);
    r.aStatus.assign(r.aPids.size(), 0);
    std::vector<int> aPipeFds;  // read, write of each pipe, in order
    for (size_t i = r.iStep; i < iLast; ++i) {
        int afd[2];
        if (pipe2(afd, O_CLOEXEC) != 0) {
            r.sError = std::string("can't make a pipe: ") + std::strerror(errno);
            for (int fd : aPipeFds) close(fd);
            r.aPids.clear();
            return false;
        }
        aPipeFds.push_back(afd[0]);
        aPipeFds.push_back(afd[1]);
    }
    bool bOk = true;
    for (size_t i = r.iStep; i <= iLast && bOk; ++i) {
        size_t k = i - r.iStep;
        int fdIn = k > 0 ? aPipeFds[(k - 1) * 2] : -1;
        int fdOut = i < iLast ? aPipeFds[k * 2 + 1] : -1;
        r.aPids[k] = Spawn(r.job.aSteps[i], fdIn, fdOut, {}, r.sError);
        bOk = r.aPids[k] >= 0;
    }
    for (int fd : aPipeFds) close(fd);
    if (!bOk) {
        // The others of the group see their pipe closed and end; wait for them.
        for (pid_t& pid : r.aPids)
            if (pid >= 0) {
                int nStatus;
                while (waitpid(pid, &nStatus, 0) < 0 && errno == EINTR) {}
                pid = -1;
            }
        r.aPids.clear();
    }
    return bOk;
}

void TOOL_RUNNER::Finish(RUNNING& r) {
    if (r.sError.empty() && rename(r.job.sTemp.c_str(), r.job.sOut.c_str()) != 0)
        r.sError = "can't write " + r.job.sOut + ": " + std::strerror(errno);
    for (const std::string& s : r.job.aTemps) unlink(s.c_str());
    r.bDone = true;
    r.aPids.clear();
}

void TOOL_RUNNER::Start(TOOL_JOB job) {
    m_aJobs.push_back({std::move(job)});
    RUNNING& r = m_aJobs.back();
    if (r.job.aSteps.empty() || !Launch(r)) Finish(r);
}

namespace {

bool Running(const std::vector<pid_t>& aPids) {
    for (pid_t pid : aPids)
        if (pid >= 0) return true;
    return false;
}

}  // namespace

bool TOOL_RUNNER::Wait(std::vector<std::string>& aMade, std::string& sError) {
    for (;;) {
        pid_t pidFirst = -1;
        for (const RUNNING& r : m_aJobs)
            for (pid_t pid : r.aPids)
                if (pid >= 0 && pidFirst < 0) pidFirst = pid;
        if (pidFirst < 0) break;
        // Which child ended, without reaping it: a child that is not ours
        // stays for its owner, and we wait for our first one instead.
        siginfo_t info;
        std::memset(&info, 0, sizeof(info));
        if (waitid(P_ALL, 0, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) continue;
        pid_t pid = pidFirst;
        for (const RUNNING& r : m_aJobs)
            for (pid_t p : r.aPids)
                if (p >= 0 && p == info.si_pid) pid = p;
        int nStatus = 0;
        if (waitpid(pid, &nStatus, 0) < 0) {
            if (errno == EINTR) continue;
            nStatus = W_EXITCODE(1, 0);
        }
        for (RUNNING& r : m_aJobs) {
            for (size_t k = 0; k < r.aPids.size(); ++k)
                if (r.aPids[k] == pid) {
                    r.aPids[k] = -1;
                    r.aStatus[k] = nStatus;
                }
            if (r.bDone || r.aPids.empty() || Running(r.aPids)) continue;
            // The group has ended: the first failure in pipe order counts.
            for (size_t k = 0; k < r.aStatus.size() && r.sError.empty(); ++k)
                r.sError = Judge(r.job.aSteps[r.iStep + k], r.aStatus[k]);
            r.iStep += r.aStatus.size();
            if (!r.sError.empty() || r.iStep == r.job.aSteps.size() || !Launch(r)) Finish(r);
        }
    }
    bool bOk = true;
    for (RUNNING& r : m_aJobs) {
        if (!r.bDone) {
            if (r.sError.empty()) r.sError = "lost track of " + r.job.aSteps[r.iStep].aArgv[0];
            Finish(r);
        }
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
