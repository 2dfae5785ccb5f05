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

bool Commit(const std::string& sTemp, const std::string& sPath, std::string& sError) {
    if (rename(sTemp.c_str(), sPath.c_str()) != 0) {
        sError = "can't write " + sPath + ": " + std::strerror(errno);
        unlink(sTemp.c_str());
        return false;
    }
    return true;
}

}  // namespace

const char* PackageOf(const std::string& sTool) {
    if (sTool == "fc-cache") return "fontconfig";
    if (sTool == "gzip") return "gzip";
    return "xfonts-utils";  // bdftopcf, fonttosfnt, mkfontdir
}

bool RunTool(const std::vector<std::string>& aArgv, const std::string& sStdin, const std::string& sStdout,
             std::string& sError) {
    std::vector<char*> apArgv;
    for (const std::string& s : aArgv) apArgv.push_back(const_cast<char*>(s.c_str()));
    apArgv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!sStdin.empty()) posix_spawn_file_actions_addopen(&actions, 0, sStdin.c_str(), O_RDONLY, 0);
    if (!sStdout.empty())
        posix_spawn_file_actions_addopen(&actions, 1, sStdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
    pid_t pid = 0;
    int nErr = posix_spawnp(&pid, apArgv[0], &actions, nullptr, apArgv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    const std::string& sTool = aArgv[0];
    if (nErr == ENOENT) {
        sError = sTool + " was not found: install the Debian package " + PackageOf(sTool) +
                 " (apt-get install " + PackageOf(sTool) + ")";
        return false;
    }
    if (nErr != 0) {
        sError = "can't run " + sTool + ": " + std::strerror(nErr);
        return false;
    }
    int nStatus = 0;
    while (waitpid(pid, &nStatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 127) {
        sError = sTool + " was not found: install the Debian package " + PackageOf(sTool) +
                 " (apt-get install " + PackageOf(sTool) + ")";
        return false;
    }
    if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0) {
        sError = sTool + " failed" + (sStdin.empty() && aArgv.size() > 1 ? " on " + aArgv.back() : std::string());
        if (WIFEXITED(nStatus)) sError += " (exit status " + std::to_string(WEXITSTATUS(nStatus)) + ")";
        return false;
    }
    return true;
}

bool MakePcf(const std::string& sBdf, std::string& sOut, std::string& sError) {
    std::string sBase = sBdf;
    if (sBase.size() > 4 && sBase.compare(sBase.size() - 4, 4, ".bdf") == 0) sBase.resize(sBase.size() - 4);
    sOut = sBase + ".pcf.gz";
    std::string sPcf = TempBeside(sBase + ".pcf");
    std::string sGz = TempBeside(sOut);
    bool bOk = RunTool({"bdftopcf", "-o", sPcf, sBdf}, "", "", sError) &&
               RunTool({"gzip", "-9", "-n", "-c"}, sPcf, sGz, sError) && Commit(sGz, sOut, sError);
    unlink(sPcf.c_str());
    unlink(sGz.c_str());
    return bOk;
}

bool MakeOtb(const std::string& sBdf, std::string& sOut, std::string& sError) {
    std::string sBase = sBdf;
    if (sBase.size() > 4 && sBase.compare(sBase.size() - 4, 4, ".bdf") == 0) sBase.resize(sBase.size() - 4);
    sOut = sBase + ".otb";
    std::string sTemp = TempBeside(sOut);
    bool bOk = RunTool({"fonttosfnt", "-b", "-c", "-g", "2", "-m", "2", "-o", sTemp, "--", sBdf}, "", "", sError) &&
               Commit(sTemp, sOut, sError);
    unlink(sTemp.c_str());
    return bOk;
}

}  // namespace fontexport
