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

// Starts one command; its pid, or -1 with sError.
pid_t Spawn(const TOOL_JOB::STEP& step, std::string& sError) {
    std::vector<char*> apArgv;
    for (const std::string& s : step.aArgv) apArgv.push_back(const_cast<char*>(s.c_str()));
    apArgv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!step.sStdin.empty()) posix_spawn_file_actions_addopen(&actions, 0, step.sStdin.c_str(), O_RDONLY, 0);
    if (!step.sStdout.empty())
        posix_spawn_file_actions_addopen(&actions, 1, step.sStdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW,
                                         0644);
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
    pid_t pid = Spawn(step, sError);
    if (pid < 0) return false;
    int nStatus = 0;
    while (waitpid(pid, &nStatus, 0) < 0 && errno == EINTR) {
    }
    sError = Judge(step, nStatus);
    return sError.empty();
}

TOOL_JOB PcfJob(const std::string& sBdf) {
    TOOL_JOB job;
    job.sOut = WithoutBdf(sBdf) + ".pcf.gz";
    std::string sPcf = TempBeside(WithoutBdf(sBdf) + ".pcf");
    job.sTemp = TempBeside(job.sOut);
    // gzip -1: the files are read by every X server and fontconfig alike;
    // -9 costs ten times the time for 5 % of the size.
    job.aSteps = {{{"bdftopcf", "-o", sPcf, sBdf}, "", ""}, {{"gzip", "-1", "-n", "-c"}, sPcf, job.sTemp}};
    job.aTemps = {sPcf, job.sTemp};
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
    r.pid = Spawn(r.job.aSteps[r.iStep], r.sError);
    return r.pid >= 0;
}

void TOOL_RUNNER::Finish(RUNNING& r) {
    if (r.sError.empty() && rename(r.job.sTemp.c_str(), r.job.sOut.c_str()) != 0)
        r.sError = "can't write " + r.job.sOut + ": " + std::strerror(errno);
    for (const std::string& s : r.job.aTemps) unlink(s.c_str());
    r.bDone = true;
    r.pid = -1;
}

void TOOL_RUNNER::Start(TOOL_JOB job) {
    m_aJobs.push_back({std::move(job)});
    RUNNING& r = m_aJobs.back();
    if (r.job.aSteps.empty() || !Launch(r)) Finish(r);
}

bool TOOL_RUNNER::Wait(std::vector<std::string>& aMade, std::string& sError) {
    for (;;) {
        bool bRunning = false;
        for (const RUNNING& r : m_aJobs) bRunning = bRunning || r.pid >= 0;
        if (!bRunning) break;
        // Which child ended, without reaping it: a child that is not ours
        // stays for its owner, and we wait for our first one instead.
        siginfo_t info;
        std::memset(&info, 0, sizeof(info));
        if (waitid(P_ALL, 0, &info, WEXITED | WNOWAIT) != 0) {
            if (errno == EINTR) continue;
            break;  // no child left: nothing more to wait for
        }
        pid_t pid = info.si_pid;
        bool bOurs = false;
        for (const RUNNING& r : m_aJobs) bOurs = bOurs || (r.pid >= 0 && r.pid == pid);
        if (!bOurs)
            for (const RUNNING& r : m_aJobs)
                if (r.pid >= 0) {
                    pid = r.pid;
                    break;
                }
        int nStatus = 0;
        if (waitpid(pid, &nStatus, 0) < 0) {
            if (errno == EINTR) continue;
            nStatus = W_EXITCODE(1, 0);
        }
        for (RUNNING& r : m_aJobs) {
            if (r.pid != pid) continue;
            r.sError = Judge(r.job.aSteps[r.iStep], nStatus);
            if (!r.sError.empty() || ++r.iStep == r.job.aSteps.size() || !Launch(r)) Finish(r);
        }
    }
    bool bOk = true;
    for (RUNNING& r : m_aJobs) {
        if (r.pid >= 0 || !r.bDone) {
            r.sError = "lost track of " + r.job.aSteps[r.iStep].aArgv[0];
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
